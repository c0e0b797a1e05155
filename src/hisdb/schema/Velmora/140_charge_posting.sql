-- Per-employee charge-slip sequence of "Print/Save": one row per employee.
CREATE TABLE tbHemoChargeSlip (
  EmployeeID  TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  ChargeSlip  INTEGER NOT NULL DEFAULT 0
);

-- The unit's packages: one row per package line, all lines of a package under
-- its PackageCode. Values are kept as the builder typed them (text).
CREATE TABLE tbHemoPackage (
  PackageLineID    INTEGER PRIMARY KEY,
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
CREATE INDEX ixHemoPackage_Code ON tbHemoPackage (PackageCode);

-- The stock location a medicine or supply line was served from (blank for
-- other lines); the cancellation returns the stock there.
ALTER TABLE tbKidneyCharges ADD COLUMN LocationID TEXT COLLATE NOCASE;
