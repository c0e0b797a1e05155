-- Admission packages of the nursing stations: fixed bundles of items that a
-- station may copy into a charge entry as ordinary lines. StationCode is the
-- station number the package serves (the unit's is 14).
CREATE TABLE tbAdmPackage (
  PackageCode  TEXT NOT NULL COLLATE NOCASE,
  Description  TEXT NOT NULL,
  GrossAmount  REAL NOT NULL DEFAULT 0,
  StationCode  INTEGER NOT NULL,
  PRIMARY KEY (StationCode, PackageCode)
);

-- The items of an admission package. Amount is for the whole quantity;
-- Selected '1' marks an item copied unless the nurse crosses it out, '2' one
-- left out unless she ticks it.
CREATE TABLE tbAdmPackageItem (
  ItemLineID   INTEGER PRIMARY KEY,
  PackageCode  TEXT NOT NULL COLLATE NOCASE,
  StationCode  INTEGER NOT NULL,
  ItemID       TEXT NOT NULL COLLATE NOCASE,
  RevenueID    TEXT NOT NULL COLLATE NOCASE,
  Description  TEXT,
  Quantity     REAL NOT NULL DEFAULT 1,
  Amount       REAL NOT NULL DEFAULT 0,
  LocationID   TEXT COLLATE NOCASE,
  Selected     TEXT NOT NULL DEFAULT '1'
);
CREATE INDEX ixAdmPackageItem_Code ON tbAdmPackageItem (StationCode, PackageCode);
