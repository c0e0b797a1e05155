-- Radiology results released by the X-ray, ultrasound and CT sections: one row
-- per examination of a confinement, with the reading doctor's interpretation.
CREATE TABLE IF NOT EXISTS tbRadResult (
  TransNo         TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  IdNum           TEXT NOT NULL COLLATE NOCASE,
  HospNum         TEXT NOT NULL COLLATE NOCASE,
  Section         TEXT NOT NULL,      -- 'XR' X-ray, 'US' ultrasound, 'CT' CT scan
  ExamName        TEXT,
  TransDate       TEXT,               -- 'YYYY-MM-DD HH:MM:SS'
  ResultDate      TEXT,
  DoctorID        TEXT COLLATE NOCASE,
  Interpretation  TEXT
);
CREATE INDEX IF NOT EXISTS ixRadResult_IdNum ON tbRadResult (IdNum, Section);
CREATE INDEX IF NOT EXISTS ixRadResult_HospNum ON tbRadResult (HospNum);
