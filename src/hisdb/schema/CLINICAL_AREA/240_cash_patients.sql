-- Cash patients of the clinical areas: people served for cash who have no
-- admission or out-patient registration. HospNum is the cash patient's number,
-- IdNum the number his cash charges are kept under; both are drawn from
-- tbCashPatientCounter. BirthDate is 'YYYY-MM-DD' or NULL when not known.
CREATE TABLE tbPTCashPatient (
  HospNum        TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  IdNum          TEXT NOT NULL COLLATE NOCASE,
  LastName       TEXT NOT NULL COLLATE NOCASE,
  FirstName      TEXT COLLATE NOCASE,
  MiddleName     TEXT COLLATE NOCASE,
  HouseStreet    TEXT,
  Barangay       TEXT,
  ZipCode        TEXT,
  BirthDate      TEXT,
  Age            TEXT,
  Sex            TEXT,
  CivilStatusid  TEXT,
  RegDate        TEXT NOT NULL
);
CREATE INDEX ixPTCashPatient_LastName ON tbPTCashPatient (LastName COLLATE NOCASE, FirstName COLLATE NOCASE);

CREATE TABLE tbCashPatientCounter (
  CounterName  TEXT NOT NULL PRIMARY KEY,
  Value        INTEGER NOT NULL
);
INSERT INTO tbCashPatientCounter (CounterName, Value) VALUES ('CashPatient', 0);
