-- The station's global charge slip: the rows of the slip an employee prints,
-- as the unit's global dump writes them (code, description, quantity, price,
-- amount), under the employee, in the order they were written. The charge
-- slip report file logged on to the station reads them.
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
