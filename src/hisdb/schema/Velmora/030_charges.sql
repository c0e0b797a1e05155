-- The unit's posted charges: one row per charge line written under a charge slip,
-- and one row per cancellation of such a line. TransType 'D' is a posted line,
-- 'C' the cancellation of one; a cancellation repeats the line's amount and
-- quantity as positive values, so a line's net is its 'D' amount less its 'C'
-- amounts. Dates are text 'YYYY-MM-DD HH:MM:SS'.
CREATE TABLE tbKidneyCharges (
  ChargeID     INTEGER PRIMARY KEY,
  HospNum      TEXT NOT NULL COLLATE NOCASE,
  IdNum        TEXT NOT NULL COLLATE NOCASE,   -- admission or out-patient registration
  ItemID       TEXT NOT NULL COLLATE NOCASE,   -- item code; the package code on a package line
  Amount       REAL NOT NULL DEFAULT 0,
  Quantity     REAL NOT NULL DEFAULT 0,
  TransDate    TEXT NOT NULL,
  RevenueID    TEXT NOT NULL COLLATE NOCASE,   -- department (revenue) code
  ChargeFlag   TEXT,
  UserID       TEXT COLLATE NOCASE,            -- employee who posted (or cancelled) the line
  Description  TEXT,
  PatientType  TEXT,                           -- 'I' in-patient, 'O' out-patient
  TransType    TEXT NOT NULL DEFAULT 'D' CHECK (TransType IN ('D','C')),
  RoomID       TEXT COLLATE NOCASE,            -- room, or 'OPD/ER'
  StationID    TEXT COLLATE NOCASE,            -- the unit that posted ('TQ')
  DoctorID     TEXT COLLATE NOCASE,            -- requesting doctor
  RefNum       TEXT NOT NULL COLLATE NOCASE,   -- charge slip number
  RequestNum   TEXT COLLATE NOCASE,
  DoctorName   TEXT,
  PackageCode  TEXT COLLATE NOCASE             -- the package a line came from, if any
);
CREATE INDEX ixKidneyCharges_IdNum ON tbKidneyCharges (IdNum, RefNum);
CREATE INDEX ixKidneyCharges_TransDate ON tbKidneyCharges (TransDate);
CREATE INDEX ixKidneyCharges_RefNum ON tbKidneyCharges (RefNum);
