-- Drug classifications and the generic-name master: a medicine can be requested
-- by its generic entry, priced by the pharmacy when it serves it.
CREATE TABLE IF NOT EXISTS tbInvClassification (
  ClassificationID    TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  ClassificationName  TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS tbInvGeneric (
  GenericID         TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  GenericName       TEXT NOT NULL COLLATE NOCASE,
  ClassificationID  TEXT COLLATE NOCASE,
  Status            INTEGER NOT NULL DEFAULT 0   -- 1: inactive
);
CREATE INDEX IF NOT EXISTS ixInvGeneric_Name ON tbInvGeneric (GenericName COLLATE NOCASE);
