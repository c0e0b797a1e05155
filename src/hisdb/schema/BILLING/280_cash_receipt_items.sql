-- One table holds what the cashier was paid, whichever road of the unit reads it:
-- the items of a cash communication now carry the department (RevenueID) of each
-- paid item, and a doctor's fee, paid as an amount, keeps its quantity NULL. The
-- receipt lines kept apart so far move under their communication, whose header
-- takes the receipt's patient, date and total.
CREATE TABLE tbCashCommunicationItem_new (
  ItemRow         INTEGER PRIMARY KEY,
  RefNum          TEXT NOT NULL COLLATE NOCASE,
  RevenueID       TEXT COLLATE NOCASE,
  ItemID          TEXT NOT NULL COLLATE NOCASE,
  Description     TEXT,
  Quantity        REAL DEFAULT 1,
  Price           REAL NOT NULL DEFAULT 0,
  Amount          REAL NOT NULL DEFAULT 0,
  ChargedRequest  TEXT COLLATE NOCASE
);
INSERT INTO tbCashCommunicationItem_new (ItemRow, RefNum, ItemID, Description, Quantity, Price, Amount, ChargedRequest)
  SELECT ItemRow, RefNum, ItemID, Description, Quantity, Price, Amount, ChargedRequest FROM tbCashCommunicationItem;
DROP TABLE tbCashCommunicationItem;
ALTER TABLE tbCashCommunicationItem_new RENAME TO tbCashCommunicationItem;
CREATE INDEX ixCashCommunicationItem_Ref ON tbCashCommunicationItem (RefNum, ItemID);

INSERT INTO tbCashCommunication (RefNum, HospNum, IdNum, TransDate, Amount)
  SELECT RefNum, max(HospNum), max(IdNum), min(TransDate), sum(ifnull(Amount, 0)) FROM tbCashReceiptLine
  WHERE RefNum NOT IN (SELECT RefNum FROM tbCashCommunication) GROUP BY RefNum;
INSERT INTO tbCashCommunicationItem (RefNum, RevenueID, ItemID, Description, Quantity, Price, Amount)
  SELECT RefNum, RevenueID, ItemID, Description, Quantity,
         CASE WHEN Quantity > 0 THEN ifnull(Amount, 0) / Quantity ELSE ifnull(Amount, 0) END, ifnull(Amount, 0)
  FROM tbCashReceiptLine ORDER BY LineID;
DROP TABLE tbCashReceiptLine;
