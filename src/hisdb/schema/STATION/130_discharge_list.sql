-- The discharges of one day for one nursing unit, prepared by
-- Nurse_dischargeList just before the list is printed; every preparation
-- replaces the rows before.
CREATE TABLE tbNurseDischargeList (
  StationID     TEXT NOT NULL COLLATE NOCASE,
  DischargeDay  TEXT NOT NULL,   -- 'YYYY-MM-DD'
  IdNum         TEXT NOT NULL COLLATE NOCASE,
  HospNum       TEXT COLLATE NOCASE,
  PatientName   TEXT,
  RoomID        TEXT COLLATE NOCASE,
  AdmDate       TEXT,
  DcrDate       TEXT,
  Doctor        TEXT
);
