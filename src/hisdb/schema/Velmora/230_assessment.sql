-- Assessments: priced quotations for patients who pay before being served, one
-- row per priced line under the assessment number (TQ-n). Status is NULL while
-- the assessment stands, 'R' once revoked.
CREATE TABLE tbKidneyAssessment (
  AssessLineID    INTEGER PRIMARY KEY,
  AssessmentNum   TEXT NOT NULL COLLATE NOCASE,
  PatientName     TEXT COLLATE NOCASE,
  ItemID          TEXT COLLATE NOCASE,
  RevenueID       TEXT COLLATE NOCASE,
  Description     TEXT,
  Quantity        REAL,
  Amount          REAL NOT NULL DEFAULT 0,
  StationID       TEXT COLLATE NOCASE,
  UserID          TEXT COLLATE NOCASE,
  IdNum           TEXT COLLATE NOCASE,
  HospNum         TEXT COLLATE NOCASE,
  PackageCode     TEXT COLLATE NOCASE,
  PackageAmount   REAL,
  DoctorID        TEXT COLLATE NOCASE,
  DoctorName      TEXT,
  AssessDate      TEXT NOT NULL,
  Status          TEXT,
  RevokedBy       TEXT,
  RevokeDate      TEXT
);
CREATE INDEX ixKidneyAssessment_Num ON tbKidneyAssessment (AssessmentNum);
CREATE INDEX ixKidneyAssessment_Name ON tbKidneyAssessment (PatientName);
