-- The lines of the charge slip being printed: one table for the whole unit,
-- emptied at every draw of a slip number.
CREATE TABLE tbKidneyChargePrint (
  PrintID        INTEGER PRIMARY KEY,
  ItemID         TEXT,
  Amount         TEXT,
  Quantity       TEXT,
  RevenueID      TEXT,
  Description    TEXT,
  PackageName    TEXT,
  PackageCode    TEXT,
  PackageAmount  TEXT
);
