-- Released results of the other diagnostic departments as the nursing station
-- reads them. Dates are text 'YYYY-MM-DD HH:MM:SS'.

-- Laboratory: one row per released result (Reference is the result's CS number),
-- with its lines below.
CREATE TABLE tbNurseLabResult (
  Reference    TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  RequestNum   TEXT NOT NULL COLLATE NOCASE,
  IdNum        TEXT NOT NULL COLLATE NOCASE,
  HospNum      TEXT COLLATE NOCASE,
  LabExamID    TEXT,
  LabExam      TEXT,
  SectionName  TEXT,
  ResultDate   TEXT,
  MedTech      TEXT,
  Pathologist  TEXT
);
CREATE INDEX ixNurseLabResult_IdNum ON tbNurseLabResult (IdNum);

CREATE TABLE tbNurseLabResultLine (
  Reference     TEXT NOT NULL COLLATE NOCASE,
  LineNo        INTEGER NOT NULL,
  Test          TEXT NOT NULL,
  Result        TEXT,
  Unit          TEXT,
  NormalValues  TEXT,
  Flag          TEXT,      -- 'H' high, 'L' low, '' normal
  PRIMARY KEY (Reference, LineNo)
);

-- Heart station: Form tells the result's report: 'A' 2D echo, 'B' venous duplex
-- (lower), 'C' cerebro, 'D' ECG.
CREATE TABLE tbNurseHeartResult (
  RequestNum    TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  IdNum         TEXT NOT NULL COLLATE NOCASE,
  HospNum       TEXT COLLATE NOCASE,
  ExamName      TEXT,
  TransDate     TEXT,
  ResultDate    TEXT,
  Form          TEXT,
  AttnDoctor    TEXT COLLATE NOCASE,   -- BUILD_FILE..tbCoDoctor
  Cardiologist  TEXT COLLATE NOCASE,   -- BUILD_FILE..tbCoDoctor
  Findings      TEXT,
  Impression    TEXT
);
CREATE INDEX ixNurseHeartResult_IdNum ON tbNurseHeartResult (IdNum);

-- Nuclear medicine ('NU') and pulmonary ('PA') results.
CREATE TABLE tbNurseDeptResult (
  RevenueID       TEXT NOT NULL,
  TransNo         TEXT NOT NULL COLLATE NOCASE,
  IdNum           TEXT NOT NULL COLLATE NOCASE,
  ExamName        TEXT,
  TransDate       TEXT,
  ResultDate      TEXT,
  DoctorID        TEXT COLLATE NOCASE,
  Interpretation  TEXT,
  PRIMARY KEY (RevenueID, TransNo)
);
CREATE INDEX ixNurseDeptResult_IdNum ON tbNurseDeptResult (IdNum, RevenueID);

-- Rehabilitation medicine.
CREATE TABLE tbNursePTResult (
  RefNo              TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  ReqNo              TEXT COLLATE NOCASE,
  IdNum              TEXT NOT NULL COLLATE NOCASE,
  ExamName           TEXT,
  ResultDate         TEXT,
  Result             TEXT,
  InitialEvaluation  TEXT,
  Endorsement        TEXT
);
CREATE INDEX ixNursePTResult_IdNum ON tbNursePTResult (IdNum);
