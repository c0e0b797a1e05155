-- Diagnosis codes (ICD-10) offered by the diagnosis-code search.
CREATE TABLE IF NOT EXISTS tbCoICD10 (
  ICDCode      TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  Description  TEXT NOT NULL COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS ixCoICD10_Description ON tbCoICD10 (Description COLLATE NOCASE);
