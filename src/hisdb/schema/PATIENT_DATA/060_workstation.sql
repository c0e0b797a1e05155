-- The patient list asks for the current (not discharged) out-patient registrations.
CREATE INDEX IF NOT EXISTS ixOutPatient_Current ON tbOutPatient (DcrDate, HospNum);
