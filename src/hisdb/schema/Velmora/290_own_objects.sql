-- The program's own objects in the unit's database (prefix tq_; on the hospital's
-- server the script contract/tarquel-objects.sql creates the same).

-- The unit's settings that the program keeps itself, moved out of the hospital's
-- tbKidneySettings: the section code of paid requests and the deletion password's
-- hash. One row.
CREATE TABLE tq_UnitSettings (
  SectionCode           TEXT,
  DeletionPasswordHash  TEXT
);
INSERT INTO tq_UnitSettings (SectionCode, DeletionPasswordHash)
  VALUES ((SELECT SectionCode FROM tbKidneySettings WHERE SectionCode IS NOT NULL LIMIT 1),
          (SELECT DeletionPasswordHash FROM tbKidneySettings WHERE DeletionPasswordHash IS NOT NULL LIMIT 1));
ALTER TABLE tbKidneySettings DROP COLUMN SectionCode;
ALTER TABLE tbKidneySettings DROP COLUMN DeletionPasswordHash;

-- The contents of posted packages that are not kept in stock, as the program
-- posted them under a slip (positive) and reversed them (negative), so that a
-- cancellation reverses what was posted whatever the package holds by then.
CREATE TABLE tq_PostedPackageContent (
  ContentID    INTEGER PRIMARY KEY,
  RefNum       TEXT NOT NULL COLLATE NOCASE,
  PackageCode  TEXT NOT NULL COLLATE NOCASE,
  ItemID       TEXT NOT NULL COLLATE NOCASE,
  RevenueID    TEXT COLLATE NOCASE,
  Description  TEXT,
  Quantity     REAL NOT NULL DEFAULT 0,
  Amount       REAL NOT NULL DEFAULT 0,
  PatientType  TEXT
);
CREATE INDEX ixTqPostedPackageContent_Ref ON tq_PostedPackageContent (RefNum, PackageCode);
INSERT INTO tq_PostedPackageContent (RefNum, PackageCode, ItemID, RevenueID, Description, Quantity, Amount,
                                     PatientType)
  SELECT RefNum, PackageCode, ItemID, RevenueID, Description, Quantity, Amount, PatientType
  FROM tbKidneyPackageContent ORDER BY ContentID;
