-- Items of the service departments (section items) with their rates per price
-- class A to E, as the code search lists them.
CREATE TABLE IF NOT EXISTS tbCoOtherRevenue (
  RevenueID    TEXT NOT NULL COLLATE NOCASE,
  ItemID       TEXT NOT NULL COLLATE NOCASE,
  Description  TEXT NOT NULL COLLATE NOCASE,
  RateA        REAL NOT NULL DEFAULT 0,
  RateB        REAL NOT NULL DEFAULT 0,
  RateC        REAL NOT NULL DEFAULT 0,
  RateD        REAL NOT NULL DEFAULT 0,
  RateE        REAL NOT NULL DEFAULT 0,
  Status       TEXT NOT NULL DEFAULT 'A',
  PRIMARY KEY (RevenueID, ItemID)
);
