-- The patient list reads every registration of a last-name prefix: the names
-- and the registrations it shows come from these indexes alone, without a look
-- into the tables for each of the thousands of rows of a previous-registration
-- search.
CREATE INDEX IF NOT EXISTS ixMaster_NameList ON tbMaster (LastName COLLATE NOCASE, FirstName COLLATE NOCASE, HospNum, MiddleName);
CREATE INDEX IF NOT EXISTS ixPatient_HospNumList ON tbPatient (HospNum, DcrDate, IdNum, AdmDate, BillingDate);
CREATE INDEX IF NOT EXISTS ixOutPatient_HospNumList ON tbOutPatient (HospNum, DcrDate, IdNum, AdmDate, BillingDate);
