-- Master files of the hospital: nursing stations, rooms, doctors, diets and the
-- small code lists the patient records refer to.

CREATE TABLE tbCoStation (
  StationID  TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  Station    TEXT NOT NULL
);

-- RoomClassID is the price class of everything charged to a patient in the room:
-- 'A' (ward) to 'E' (suite).
CREATE TABLE tbCoRoom (
  RoomID       TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  RoomClassID  TEXT NOT NULL CHECK (RoomClassID IN ('A','B','C','D','E')),
  StationID    TEXT NOT NULL COLLATE NOCASE,
  Description  TEXT,
  Beds         INTEGER NOT NULL DEFAULT 1,
  RoomRate     REAL NOT NULL DEFAULT 0
);
CREATE INDEX ixRoom_Station ON tbCoRoom (StationID);

CREATE TABLE tbCoDoctor (
  DoctorID        TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  LastName        TEXT NOT NULL COLLATE NOCASE,
  FirstName       TEXT COLLATE NOCASE,
  MiddleName      TEXT COLLATE NOCASE,
  Specialization  TEXT,
  Status          TEXT NOT NULL DEFAULT 'A'
);
CREATE INDEX ixDoctor_LastName ON tbCoDoctor (LastName COLLATE NOCASE);

CREATE TABLE tbCoDiet (
  DietID  TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  Diet    TEXT NOT NULL
);

CREATE TABLE tbCoCivilStatus (
  CivilStatusID  TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  Description    TEXT NOT NULL
);

CREATE TABLE tbCoHowAdmitted (
  HowAdmittedID  TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  Description    TEXT NOT NULL
);
