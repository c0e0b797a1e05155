-- The program's register of the "C...K" slip numbers its draws handed out (prefix
-- tq_; on the hospital's server the script contract/tarquel-objects.sql creates
-- the same). Every road's draw enters its number here, so that no other road
-- hands it out again, whichever counter it draws from.
CREATE TABLE tq_SlipNumber (
  RefNum   TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
  Road     TEXT,
  DrawnOn  TEXT
);

-- The print values of each saved assessment line, in grid order, kept for the
-- re-print of its charge slip: the hospital's procedures keep the lines where
-- the program does not read them, and the slip prints its lines from the shared
-- print table, which the re-print fills again from these (its patient and
-- doctor from here).
CREATE TABLE tq_AssessmentSlipLine (
  AssessmentNum  TEXT NOT NULL COLLATE NOCASE,
  LineNo         INTEGER NOT NULL,
  RevenueID      TEXT,
  ItemID         TEXT,
  Particular     TEXT,
  Quantity       TEXT,
  Price          TEXT,
  Amount         TEXT,
  PackageCode    TEXT,
  PackageAmount  TEXT,
  PackageName    TEXT,
  EmployeeID     TEXT,
  PatientName    TEXT,
  DoctorName     TEXT
);
CREATE UNIQUE INDEX ixTqAssessmentSlipLine ON tq_AssessmentSlipLine (AssessmentNum, LineNo);
