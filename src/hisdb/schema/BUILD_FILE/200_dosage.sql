-- The dosage master: how often a medicine is given; Frequency is the number of
-- doses a day that a request proposes as its quantity.
CREATE TABLE IF NOT EXISTS tbCoDosage (
  DosageID   TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  Dosage     TEXT NOT NULL COLLATE NOCASE,
  Frequency  TEXT,
  Status     TEXT NOT NULL DEFAULT 'A'
);
