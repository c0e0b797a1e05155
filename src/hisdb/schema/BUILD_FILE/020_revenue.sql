-- Revenue centres (departments that charges are posted to). WithItems 'Y': the
-- centre's charges are chosen from item codes; SearchInventory 1: its items come
-- from the drug and supply inventory at LocationID; KidneyActive 'Y': the unit
-- charges to it.
CREATE TABLE tbCoRevenueCode (
  RevenueID        TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  ItemName         TEXT NOT NULL COLLATE NOCASE,
  WithItems        TEXT,
  SearchInventory  INTEGER,
  LocationID       TEXT COLLATE NOCASE,
  KidneyActive     TEXT NOT NULL DEFAULT 'N'
);
CREATE INDEX ixRevenueCode_ItemName ON tbCoRevenueCode (ItemName COLLATE NOCASE);
