-- Patients, their in-patient admissions and out-patient registrations.
-- Dates are text 'YYYY-MM-DD HH:MM:SS'; an empty (NULL) BillingDate means the
-- account is still open, an empty DcrDate that the patient is not discharged.

-- The patient master: one row per hospital number.
CREATE TABLE tbMaster (
  HospNum        TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  LastName       TEXT NOT NULL COLLATE NOCASE,
  FirstName      TEXT COLLATE NOCASE,
  MiddleName     TEXT COLLATE NOCASE,
  Sex            TEXT,              -- 'M' / 'F'
  BirthDate      TEXT,              -- 'YYYY-MM-DD'
  BloodType      TEXT,
  CivilStatus    TEXT,              -- BUILD_FILE..tbCoCivilStatus.CivilStatusID
  HouseStreet    TEXT,
  Barangay       TEXT,
  Town           TEXT,
  Province       TEXT,
  AccountNum     TEXT COLLATE NOCASE, -- who pays: the patient's own number or a company account
  SeniorCitizen  INTEGER NOT NULL DEFAULT 0,
  Allergies      TEXT,
  ContactNumber  TEXT
);
-- The patient list searches by last-name prefix without regard to case.
CREATE INDEX ixMaster_LastName ON tbMaster (LastName COLLATE NOCASE, FirstName COLLATE NOCASE);

-- In-patient admissions: one row per admission (IdNum, numeric text).
CREATE TABLE tbPatient (
  IdNum               TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  HospNum             TEXT NOT NULL COLLATE NOCASE,
  AdmDate             TEXT NOT NULL,
  DcrDate             TEXT,
  BillingDate         TEXT,
  RoomID              TEXT COLLATE NOCASE,   -- BUILD_FILE..tbCoRoom; empty for an incomplete record
  AttendingDr1        TEXT COLLATE NOCASE,   -- BUILD_FILE..tbCoDoctor.DoctorID
  AttendingDr2        TEXT COLLATE NOCASE,
  Age                 TEXT,
  AccountNum          TEXT COLLATE NOCASE,
  Company             TEXT,
  HowAdmitted         TEXT,                  -- BUILD_FILE..tbCoHowAdmitted.HowAdmittedID
  AdmittingDiagnosis  TEXT,
  ChiefComplaint      TEXT,
  AdmittingImpression TEXT,
  Latecharges         INTEGER NOT NULL DEFAULT 0,
  -- departments the admission may be charged to on account (1) or only in cash (0)
  Okeylab             INTEGER,
  Okeyxray            INTEGER,
  Okeyultra           INTEGER,
  OkeyAU              INTEGER,
  OkeyCT              INTEGER,
  OkeyHS              INTEGER,
  OkeyNU              INTEGER,
  OkeyPT              INTEGER,
  OkeyRTS             INTEGER
);
CREATE INDEX ixPatient_HospNum ON tbPatient (HospNum);
CREATE INDEX ixPatient_AdmDate ON tbPatient (AdmDate);
-- current admissions (not discharged) are listed most often
CREATE INDEX ixPatient_Current ON tbPatient (DcrDate, HospNum);

-- Per-admission record kept by billing: clearance flags per department and the diet.
CREATE TABLE tbpatient2 (
  Idnum      TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  Okeylab    INTEGER,
  Okeyxray   INTEGER,
  Okeyultra  INTEGER,
  OkeyPH     INTEGER,   -- pharmacy
  OkeyCS     INTEGER,   -- central supply
  OkeyHM     INTEGER,   -- the unit's own charges
  OkeyDI     INTEGER,   -- cash basis for the unit (1 = under cash basis)
  DietID     TEXT COLLATE NOCASE   -- BUILD_FILE..tbCoDiet.DietID
);

-- Out-patient registrations (IdNum: letters and digits, never numeric).
CREATE TABLE tbOutPatient (
  IdNum          TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  HospNum        TEXT NOT NULL COLLATE NOCASE,
  AccountNum     TEXT COLLATE NOCASE,
  PatientType    TEXT,                   -- 'O' out-patient, 'W' walk-in, 'E' emergency
  DoctorID1      TEXT COLLATE NOCASE,
  DoctorID2      TEXT COLLATE NOCASE,
  DoctorID3      TEXT COLLATE NOCASE,
  AdmDate        TEXT NOT NULL,
  DcrDate        TEXT,
  BillingDate    TEXT,
  Company        TEXT,
  Age            TEXT,
  ChiefComplaint TEXT,
  HowAdmitted    TEXT,
  BloodPressure  TEXT,
  Temperature    TEXT,
  Weight         TEXT,
  Latecharges    INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ixOutPatient_HospNum ON tbOutPatient (HospNum);
CREATE INDEX ixOutPatient_AdmDate ON tbOutPatient (AdmDate);
