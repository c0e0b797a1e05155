-- Stock locations; InventoryType 'C' marks a central-supply location.
CREATE TABLE IF NOT EXISTS tbInvLocation (
  LocationID     TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  Description    TEXT,
  InventoryType  TEXT
);

-- Stock movements; Refnum is the charge slip or document that moved the stock.
CREATE TABLE IF NOT EXISTS tbInvStockcard (
  StockcardID  INTEGER PRIMARY KEY,
  ItemID       TEXT COLLATE NOCASE,
  LocationID   TEXT COLLATE NOCASE,
  Refnum       TEXT COLLATE NOCASE,
  Quantity     REAL,
  TransDate    TEXT,
  PackageID    TEXT
);
CREATE INDEX IF NOT EXISTS ixInvStockcard_Refnum ON tbInvStockcard (Refnum);
