-- The nursing station's exam catalogues, their prices per price class and the
-- request log book.

-- Departments that carry out requests. IsOther marks the departments offered in
-- the workstation's "Other Departments" list (each has its own exam picker).
CREATE TABLE tbNurseDepartment (
  RevenueID  TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  ItemName   TEXT NOT NULL,
  IsOther    INTEGER NOT NULL DEFAULT 0
);

-- Every exam of every department. Status 'A' = active; Common 'Y' = shown in the
-- workstation's short lists; SectionCode is used by the laboratory only.
CREATE TABLE tbNurseExam (
  RevenueID    TEXT NOT NULL COLLATE NOCASE,
  Code         TEXT NOT NULL COLLATE NOCASE,
  Description  TEXT NOT NULL,
  SectionCode  TEXT,
  Status       TEXT NOT NULL DEFAULT 'A',
  Common       TEXT NOT NULL DEFAULT 'N',
  PRIMARY KEY (RevenueID, Code)
);

-- Price of an exam per price class ('A' to 'E', the class of the patient's room).
CREATE TABLE tbNurseExamRate (
  RevenueID  TEXT NOT NULL COLLATE NOCASE,
  Code       TEXT NOT NULL COLLATE NOCASE,
  RateClass  TEXT NOT NULL COLLATE NOCASE CHECK (RateClass IN ('A','B','C','D','E')),
  Amount     REAL NOT NULL,
  PRIMARY KEY (RevenueID, Code, RateClass)
);

-- The catalogues as the workstation reads them (by bare name).
CREATE VIEW LaboratoryExams AS
  SELECT Code, Description, SectionCode AS sectioncode, Status, Common FROM tbNurseExam WHERE RevenueID = 'LB';
CREATE VIEW XrayExams AS
  SELECT Code, Description, Status, Common FROM tbNurseExam WHERE RevenueID = 'XR';
CREATE VIEW UltraExams AS
  SELECT Code, Description, Status, Common FROM tbNurseExam WHERE RevenueID = 'US';
CREATE VIEW PTExams AS
  SELECT Code, Description, Status, Common FROM tbNurseExam WHERE RevenueID = 'PT';
CREATE VIEW CTExams AS
  SELECT Code, Description, Status, Common FROM tbNurseExam WHERE RevenueID = 'CT';
CREATE VIEW RTSExams AS
  SELECT Code, Description, Status, Common FROM tbNurseExam WHERE RevenueID = 'PA';
CREATE VIEW AudioExams AS
  SELECT Code, Description, Status, Common FROM tbNurseExam WHERE RevenueID = 'AU';
CREATE VIEW HSExams AS
  SELECT Code, Description, Status, Common FROM tbNurseExam WHERE RevenueID = 'HS';
CREATE VIEW NuclearExams AS
  SELECT Code, Description, Status, Common FROM tbNurseExam WHERE RevenueID = 'NU';
CREATE VIEW OtherExams AS
  SELECT ItemName, RevenueID FROM tbNurseDepartment WHERE IsOther = 1;

-- The request log book: one line per exam, medicine or supply requested by a
-- unit for a patient. RecordStatus ' ' (one blank) = pending, 'P' = processed by
-- the serving department, 'R' = result released, 'C' = cancelled by the unit.
CREATE TABLE tbNurseLogBook (
  LogID         INTEGER PRIMARY KEY,
  HospNum       TEXT NOT NULL COLLATE NOCASE,
  IdNum         TEXT NOT NULL COLLATE NOCASE,
  PatientType   TEXT,              -- 'I' / 'O'
  ItemID        TEXT NOT NULL COLLATE NOCASE,
  Amount        REAL,              -- NULL when no price was found
  Quantity      REAL,
  Dosage        TEXT,
  SectionCode   TEXT,
  RequestDate   TEXT NOT NULL,     -- 'YYYY-MM-DD HH:MM:SS'
  RevenueID     TEXT NOT NULL COLLATE NOCASE,  -- serving department
  DoctorID      TEXT COLLATE NOCASE,
  Reference     TEXT,              -- kept blank by the requesting units
  UserID        TEXT COLLATE NOCASE,           -- employee who requested
  Remarks       TEXT,
  Description   TEXT,
  StationID     TEXT COLLATE NOCASE,           -- requesting unit
  Stat          TEXT,              -- 'Y' stat / 'N' routine
  IsGeneric     TEXT,              -- '1' when a medicine was asked by generic name
  RecordStatus  TEXT NOT NULL DEFAULT ' ',
  ProcessDate   TEXT,
  ProcessBy     TEXT,
  ResultDate    TEXT,
  ResultBy      TEXT,
  CancelDate    TEXT,
  CancelBy      TEXT
);
CREATE INDEX ixNurseLogBook_IdNum ON tbNurseLogBook (IdNum, RecordStatus);
CREATE INDEX ixNurseLogBook_Item ON tbNurseLogBook (IdNum, ItemID, RevenueID);
CREATE INDEX ixNurseLogBook_HospNum ON tbNurseLogBook (HospNum);
