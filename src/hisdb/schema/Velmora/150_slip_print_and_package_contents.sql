-- Print rows belong to their slip: a draw clears only its own slip's rows and
-- the slip report reads its own lines, whatever other workstations print.
ALTER TABLE tbKidneyChargePrint ADD COLUMN SlipNumber TEXT COLLATE NOCASE;
CREATE INDEX ixKidneyChargePrint_Slip ON tbKidneyChargePrint (SlipNumber);

-- The contents of a posted package that are not kept in stock: they carry no
-- price of their own on the bill (the package line does) and record what was
-- posted under the slip, so that a cancellation reverses exactly that.
CREATE TABLE tbKidneyPackageContent (
  ContentID    INTEGER PRIMARY KEY,
  HospNum      TEXT NOT NULL COLLATE NOCASE,
  IdNum        TEXT NOT NULL COLLATE NOCASE,
  ItemID       TEXT NOT NULL COLLATE NOCASE,
  Amount       REAL NOT NULL DEFAULT 0,
  Quantity     REAL NOT NULL DEFAULT 0,
  TransDate    TEXT NOT NULL,
  RevenueID    TEXT COLLATE NOCASE,
  UserID       TEXT COLLATE NOCASE,
  Description  TEXT,
  PatientType  TEXT,
  RoomID       TEXT COLLATE NOCASE,
  StationID    TEXT COLLATE NOCASE,
  DoctorID     TEXT COLLATE NOCASE,
  RefNum       TEXT NOT NULL COLLATE NOCASE,
  DoctorName   TEXT,
  PackageCode  TEXT NOT NULL COLLATE NOCASE
);
CREATE INDEX ixKidneyPackageContent_Ref ON tbKidneyPackageContent (RefNum, PackageCode);
