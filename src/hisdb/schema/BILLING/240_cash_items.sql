-- What the cashier was paid under a cash communication: the payer's name as the
-- cashier wrote it, and one row per paid item. ChargedRequest holds the unit's
-- request number once the item has been charged to the patient (NULL: waiting).
ALTER TABLE tbCashCommunication ADD COLUMN PatientName TEXT;

CREATE TABLE tbCashCommunicationItem (
  ItemRow         INTEGER PRIMARY KEY,
  RefNum          TEXT NOT NULL COLLATE NOCASE,
  ItemID          TEXT NOT NULL COLLATE NOCASE,
  Description     TEXT,
  Quantity        REAL NOT NULL DEFAULT 1,
  Price           REAL NOT NULL DEFAULT 0,
  Amount          REAL NOT NULL DEFAULT 0,
  ChargedRequest  TEXT COLLATE NOCASE
);
CREATE INDEX ixCashCommunicationItem_Ref ON tbCashCommunicationItem (RefNum, ItemID);
