-- The lines of official receipts issued at the cashier: what a cash patient has
-- paid for, one row per exam or fee (RevenueID 'MD' for a doctor's fee, whose
-- quantity is left NULL).
CREATE TABLE tbCashReceiptLine (
  LineID       INTEGER PRIMARY KEY,
  RefNum       TEXT NOT NULL COLLATE NOCASE,   -- the official receipt number
  IdNum        TEXT COLLATE NOCASE,
  HospNum      TEXT COLLATE NOCASE,
  RevenueID    TEXT NOT NULL COLLATE NOCASE,
  ItemID       TEXT NOT NULL COLLATE NOCASE,
  Description  TEXT,
  Quantity     REAL,
  Amount       REAL,
  TransDate    TEXT NOT NULL
);
CREATE INDEX ixCashReceiptLine_RefNum ON tbCashReceiptLine (RefNum);
