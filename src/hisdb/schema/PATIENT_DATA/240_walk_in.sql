-- Walk-in (cash) patients of the patient database: one row per walk-in, by his
-- hospital number ("W" and six digits, drawn from tbWalkInCounter). BirthDate is
-- 'YYYY-MM-DD' or NULL; CivilStatusid 0 child, 1 single, 2 married, 3 widow or
-- widower, 4 separated, 5 divorced, or empty.
CREATE TABLE tbWalkIn (
  HospNum        TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  LastName       TEXT NOT NULL COLLATE NOCASE,
  FirstName      TEXT COLLATE NOCASE,
  MiddleName     TEXT COLLATE NOCASE,
  BirthDate      TEXT,
  Age            TEXT,
  Sex            TEXT,
  CivilStatusid  TEXT,
  Address1       TEXT,   -- house number and street
  Address2       TEXT,   -- barangay
  ZipCode        TEXT,   -- BUILD_FILE..tbCoAddress
  RegDate        TEXT NOT NULL
);
CREATE INDEX ixWalkIn_LastName ON tbWalkIn (LastName COLLATE NOCASE, FirstName COLLATE NOCASE);

CREATE TABLE tbWalkInCounter (
  CounterName  TEXT NOT NULL PRIMARY KEY,
  Value        INTEGER NOT NULL
);
INSERT INTO tbWalkInCounter (CounterName, Value) VALUES ('WalkIn', 0);
