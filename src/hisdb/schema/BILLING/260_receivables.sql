-- Cash-update marks of posted lines, one per slip line.
CREATE TABLE tbBillCashUpdate (
  RefNum     TEXT NOT NULL COLLATE NOCASE,
  RevenueID  TEXT NOT NULL COLLATE NOCASE,
  ItemID     TEXT NOT NULL COLLATE NOCASE,
  Flag       TEXT
);

-- When a receivable account last received charges.
CREATE TABLE tbReceivableOtherInfo (
  IdNum       TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  LateCharge  TEXT,
  UpdatedOn   TEXT NOT NULL
);
