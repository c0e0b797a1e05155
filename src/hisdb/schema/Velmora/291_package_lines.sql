-- The package table holds the columns the hospital's package table has: the
-- line key of its own goes (the lines come back in the order they were stored).
CREATE TABLE tbHemoPackage_new (
  PackageCode      TEXT NOT NULL COLLATE NOCASE,
  PackageName      TEXT,
  PackageType      TEXT,            -- '1' HMO, '0' NON-HMO
  PackageAmount    TEXT,
  RevenueID        TEXT COLLATE NOCASE,
  ItemID           TEXT COLLATE NOCASE,
  ItemDescription  TEXT,
  Quantity         TEXT,
  Amount           TEXT,
  UserID           TEXT COLLATE NOCASE
);
INSERT INTO tbHemoPackage_new (PackageCode, PackageName, PackageType, PackageAmount, RevenueID, ItemID,
                               ItemDescription, Quantity, Amount, UserID)
  SELECT PackageCode, PackageName, PackageType, PackageAmount, RevenueID, ItemID, ItemDescription, Quantity,
         Amount, UserID
  FROM tbHemoPackage ORDER BY PackageLineID;
DROP TABLE tbHemoPackage;
ALTER TABLE tbHemoPackage_new RENAME TO tbHemoPackage;
CREATE INDEX ixHemoPackage_Code ON tbHemoPackage (PackageCode);
