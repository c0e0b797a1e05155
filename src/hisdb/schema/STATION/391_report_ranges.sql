-- The unit's range reports read the log book by station and day (the audit:
-- requested, the adjustments: cancelled) and the receivables by day, instead
-- of reading every line ever written.
CREATE INDEX ixNurseLogBook_StationDate ON tbNurseLogBook (StationID, RequestDate);
CREATE INDEX ixNurseLogBook_StationCancel ON tbNurseLogBook (StationID, CancelDate) WHERE RecordStatus = 'C';
CREATE INDEX ixNursePatientCharges_TransDate ON tbNursePatientCharges (TransDate);
