-- Masters of the patient's personal data.
CREATE TABLE IF NOT EXISTS tbCoNationality (
  NationalityID  TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  Description    TEXT
);
CREATE TABLE IF NOT EXISTS tbCoReligion (
  ReligionID     TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  Description    TEXT
);
