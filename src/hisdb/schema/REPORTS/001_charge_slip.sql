-- The hospital's reports database: rows that a program writes for a report
-- file to read. The charge slip of a paid request: one row per printed line,
-- under the employee who prints it, in the order the lines were written.
CREATE TABLE tbGlobalChargeSlip (
  SlipRow      INTEGER PRIMARY KEY AUTOINCREMENT,
  ItemCode     TEXT COLLATE NOCASE,
  Description  TEXT,
  Quantity     NUMERIC,
  Price        NUMERIC,
  Amount       NUMERIC,
  UserID       TEXT NOT NULL COLLATE RTRIM
);
CREATE INDEX ixGlobalChargeSlip_UserID ON tbGlobalChargeSlip (UserID, SlipRow);
