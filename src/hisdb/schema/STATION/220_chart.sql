-- Vital signs recorded by the nursing units: one row per reading.
CREATE TABLE IF NOT EXISTS tbNurseVitalSigns (
  VitalID          INTEGER PRIMARY KEY,
  IdNum            TEXT NOT NULL COLLATE NOCASE,
  VitalDate        TEXT NOT NULL,      -- 'YYYY-MM-DD HH:MM:SS'
  BloodPressure    TEXT,               -- '120/80'
  Temperature      TEXT,
  PulseRate        TEXT,
  RespiratoryRate  TEXT,
  EncodedBy        TEXT COLLATE NOCASE -- employee
);
CREATE INDEX IF NOT EXISTS ixNurseVitalSigns_IdNum ON tbNurseVitalSigns (IdNum, VitalDate);

-- The nursing profile taken on admission: history items are codes ('1'..'18'
-- past history, '1'..'8' family history, '1'..'3' personal and social history).
CREATE TABLE IF NOT EXISTS tbNurseProfile (
  Hospnum          TEXT NOT NULL COLLATE NOCASE,
  IDNum            TEXT NOT NULL COLLATE NOCASE,
  PH1 TEXT, PH2 TEXT, PH3 TEXT, PH4 TEXT,
  FH1 TEXT, FH2 TEXT, FH3 TEXT, FH4 TEXT,
  PSH1 TEXT, PSH2 TEXT, PSH3 TEXT,
  briefhistory     TEXT,
  PEskin TEXT, PEheadneck TEXT, PEthorax TEXT, PEabdomen TEXT, PEextremeties TEXT,
  PElympnodes TEXT, PEgenitalia TEXT, PErectal TEXT, PEneurological TEXT,
  PRIMARY KEY (Hospnum, IDNum)
);
