-- Released results of the radiology department: X-ray ('XR'), ultrasound ('US')
-- and CT scan ('CT'), one row per examination. The interpretation is the text
-- the reading doctor released: rich text (RTF) or, from older entries, plain.
-- Dates are text 'YYYY-MM-DD HH:MM:SS'.
CREATE TABLE tbRadioResult (
  Section         TEXT NOT NULL,
  TransNo         TEXT NOT NULL COLLATE NOCASE,
  HospNum         TEXT NOT NULL COLLATE NOCASE,
  IdNum           TEXT COLLATE NOCASE,
  ExamName        TEXT,
  TransDate       TEXT,
  ResultDate      TEXT,
  DoctorID        TEXT COLLATE NOCASE,   -- BUILD_FILE..tbCoDoctor: radiologist or sonologist
  Films           INTEGER,
  Interpretation  TEXT,
  PRIMARY KEY (Section, TransNo)
);
CREATE INDEX ixRadioResult_HospNum ON tbRadioResult (HospNum, Section);
