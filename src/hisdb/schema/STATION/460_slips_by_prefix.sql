-- The request cancellation finds the account's lines of the slips a typed
-- number begins by this: a slip's beginning is compared without regard to
-- case, as the server compares it.
CREATE INDEX ixNursePatientCharges_RefNumNoCase ON tbNursePatientCharges (RefNum COLLATE NOCASE);
