-- The keys of the dialysis tables compare as the server compares them, without
-- regard to trailing blanks (SQLite's RTRIM collation): a plain comparison
-- keeps that meaning and plain indexes serve it.
-- @collate-rtrim tbvelmoraLogbook: HospNum, IdNum, RefNum, RequestNum, RecordStatus
-- @collate-rtrim tbVelmoraResultEntry: HospNum, IdNum, RequestNum
-- @collate-rtrim tbVelmoraMonitor: HospNum, IdNum, RequestNum, DialysisTime
-- @collate-rtrim tbvelmoramasterfile: HospNum, IdNum
DROP INDEX IF EXISTS uxVelmoraResultEntry_Request;
CREATE UNIQUE INDEX uxVelmoraResultEntry_Request ON tbVelmoraResultEntry (IdNum, RequestNum);
DROP INDEX IF EXISTS ixVelmoraMonitor_Request;
CREATE INDEX ixVelmoraMonitor_Request ON tbVelmoraMonitor (IdNum, RequestNum);
DROP INDEX IF EXISTS uxVelmoraMasterFile_HospNum;
CREATE UNIQUE INDEX uxVelmoraMasterFile_HospNum ON tbvelmoramasterfile (HospNum);
DROP INDEX IF EXISTS ixVelmoraLogbook_Request;
CREATE INDEX ixVelmoraLogbook_Request ON tbvelmoraLogbook (IdNum, RequestNum);
DROP INDEX IF EXISTS ixVelmoraLogbook_Ref;
CREATE INDEX ixVelmoraLogbook_Ref ON tbvelmoraLogbook (IdNum, RefNum);
-- The requests still without a result, for the list of result entry: a few
-- among years of requests.
CREATE INDEX ixVelmoraLogbook_Open ON tbvelmoraLogbook (RequestNum) WHERE RecordStatus IS NOT 'R';
