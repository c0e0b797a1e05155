-- The drug and supply master: one row per item.
CREATE TABLE IF NOT EXISTS tbInvMaster (
  ItemID         TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  ItemName       TEXT NOT NULL COLLATE NOCASE,
  GenericName    TEXT COLLATE NOCASE,
  InventoryCode  TEXT,                 -- stock type of its movements ('CS', 'PH', ...)
  Status         INTEGER NOT NULL DEFAULT 0   -- 1: inactive
);
CREATE INDEX IF NOT EXISTS ixInvMaster_Name ON tbInvMaster (ItemName COLLATE NOCASE);

-- Items stocked per location, with their selling prices there.
CREATE TABLE IF NOT EXISTS tbInvItemLocation (
  ItemID           TEXT NOT NULL COLLATE NOCASE,
  LocationID       TEXT NOT NULL COLLATE NOCASE,
  SellingPriceIn   REAL NOT NULL DEFAULT 0,   -- in-patient selling price
  SellingPriceOut  REAL NOT NULL DEFAULT 0,   -- out-patient selling price
  PRIMARY KEY (LocationID, ItemID)
);

-- What a stock movement records beyond item, location, reference and quantity.
-- TransType 'C' marks a cancellation (stock back); Amount carries its sign.
ALTER TABLE tbInvStockcard ADD COLUMN HospNum TEXT COLLATE NOCASE;
ALTER TABLE tbInvStockcard ADD COLUMN IdNum TEXT COLLATE NOCASE;
ALTER TABLE tbInvStockcard ADD COLUMN Amount REAL;
ALTER TABLE tbInvStockcard ADD COLUMN UserID TEXT COLLATE NOCASE;
ALTER TABLE tbInvStockcard ADD COLUMN Remarks TEXT;
ALTER TABLE tbInvStockcard ADD COLUMN RoomID TEXT COLLATE NOCASE;
ALTER TABLE tbInvStockcard ADD COLUMN StockType TEXT;
ALTER TABLE tbInvStockcard ADD COLUMN TransType TEXT;
ALTER TABLE tbInvStockcard ADD COLUMN PatientType TEXT;
CREATE INDEX IF NOT EXISTS ixInvStockcard_Item ON tbInvStockcard (ItemID, Refnum);
