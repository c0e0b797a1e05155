-- The nursing station's print table holds the print rows of one slip at a time,
-- as the hospital's does: no slip number of its own; PrintID keeps the order
-- they were written in.
CREATE TABLE tbORChargePrint_new (
  PrintID      INTEGER PRIMARY KEY,
  ItemKey      TEXT,
  Amount       TEXT,
  Quantity     TEXT,
  RevenueID    TEXT,
  Description  TEXT
);
-- Rows a slip left behind are no slip's any more: they do not move.
DROP TABLE tbORChargePrint;
ALTER TABLE tbORChargePrint_new RENAME TO tbORChargePrint;
