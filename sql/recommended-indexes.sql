-- Indexes recommended for the hospital's SQL Server.
--
-- The program looks rows up by these columns on roads that a busy unit runs
-- every day (a charge slip's lines, a receivable list, the day's assessments,
-- the requests still without a treatment record). On years of history each
-- look-up without its index reads a whole table, inside the save's
-- transaction. The embedded databases carry the same indexes (src/hisdb/schema).
-- Run once by the database administrator; a statement whose index is already
-- there does nothing.

-- The dialysis request log book, by admission and request (charge posting, the
-- treatment sheet), by admission and slip (the record status), and its open
-- requests (the list of result entry).
IF NOT EXISTS (SELECT 1 FROM Velmora.sys.indexes WHERE name = 'ixVelmoraLogbook_Request'
               AND object_id = OBJECT_ID('Velmora.dbo.tbvelmoraLogbook'))
    CREATE INDEX ixVelmoraLogbook_Request ON Velmora.dbo.tbvelmoraLogbook (IdNum, RequestNum);
IF NOT EXISTS (SELECT 1 FROM Velmora.sys.indexes WHERE name = 'ixVelmoraLogbook_Ref'
               AND object_id = OBJECT_ID('Velmora.dbo.tbvelmoraLogbook'))
    CREATE INDEX ixVelmoraLogbook_Ref ON Velmora.dbo.tbvelmoraLogbook (IdNum, RefNum);
IF NOT EXISTS (SELECT 1 FROM Velmora.sys.indexes WHERE name = 'ixVelmoraLogbook_Status'
               AND object_id = OBJECT_ID('Velmora.dbo.tbvelmoraLogbook'))
    CREATE INDEX ixVelmoraLogbook_Status ON Velmora.dbo.tbvelmoraLogbook (RecordStatus) INCLUDE (IdNum, RequestNum);
IF NOT EXISTS (SELECT 1 FROM Velmora.sys.indexes WHERE name = 'ixVelmoraLogbook_Slip'
               AND object_id = OBJECT_ID('Velmora.dbo.tbvelmoraLogbook'))
    CREATE INDEX ixVelmoraLogbook_Slip ON Velmora.dbo.tbvelmoraLogbook (RefNum);

-- The stored treatment record, its monitor readings and the dialysis file.
IF NOT EXISTS (SELECT 1 FROM Velmora.sys.indexes WHERE name = 'ixVelmoraResultEntry_Request'
               AND object_id = OBJECT_ID('Velmora.dbo.tbVelmoraResultEntry'))
    CREATE INDEX ixVelmoraResultEntry_Request ON Velmora.dbo.tbVelmoraResultEntry (IdNum, RequestNum);
IF NOT EXISTS (SELECT 1 FROM Velmora.sys.indexes WHERE name = 'ixVelmoraMonitor_Request'
               AND object_id = OBJECT_ID('Velmora.dbo.tbVelmoraMonitor'))
    CREATE INDEX ixVelmoraMonitor_Request ON Velmora.dbo.tbVelmoraMonitor (IdNum, RequestNum);
IF NOT EXISTS (SELECT 1 FROM Velmora.sys.indexes WHERE name = 'ixVelmoraMasterFile_HospNum'
               AND object_id = OBJECT_ID('Velmora.dbo.tbvelmoramasterfile'))
    CREATE INDEX ixVelmoraMasterFile_HospNum ON Velmora.dbo.tbvelmoramasterfile (HospNum);

-- The day's assessments (Assessment Status), by their date.
IF NOT EXISTS (SELECT 1 FROM Velmora.sys.indexes WHERE name = 'ixKidneyAssessment_Date'
               AND object_id = OBJECT_ID('Velmora.dbo.tbKidneyAssessment'))
    CREATE INDEX ixKidneyAssessment_Date ON Velmora.dbo.tbKidneyAssessment (AssessDate);
-- A name's assessments (Assessment Status, "Show Previous Assessments"): the
-- lines of the names beginning with the typed text, with every column the list
-- groups and totals; and an assessment's package lines, which the list sums
-- for the assessments that have them. (The embedded databases keep the package
-- lines alone in a filtered index; the server's filtered indexes take no OR, so
-- here the index holds every line by number.)
IF NOT EXISTS (SELECT 1 FROM Velmora.sys.indexes WHERE name = 'ixKidneyAssessment_NameList'
               AND object_id = OBJECT_ID('Velmora.dbo.tbKidneyAssessment'))
    CREATE INDEX ixKidneyAssessment_NameList ON Velmora.dbo.tbKidneyAssessment (PatientName, AssessmentNum)
        INCLUDE (HospNum, DoctorID, DoctorName, UserID, IdNum, AssessDate, RevenueID, Amount, PackageCode,
                 PackageAmount, Status);
IF NOT EXISTS (SELECT 1 FROM Velmora.sys.indexes WHERE name = 'ixKidneyAssessment_PackageLines'
               AND object_id = OBJECT_ID('Velmora.dbo.tbKidneyAssessment'))
    CREATE INDEX ixKidneyAssessment_PackageLines ON Velmora.dbo.tbKidneyAssessment (AssessmentNum)
        INCLUDE (PackageCode, PackageAmount, RevenueID, Amount);

-- An admission's stock movements (its receivables and cancellations), among
-- every ward's.
IF NOT EXISTS (SELECT 1 FROM INVENTORY.sys.indexes WHERE name = 'ixInvStockcard_IdNum'
               AND object_id = OBJECT_ID('INVENTORY.dbo.tbInvStockcard'))
    CREATE INDEX ixInvStockcard_IdNum ON INVENTORY.dbo.tbInvStockcard (IdNum, Refnum);

-- A slip number looked up among the posted charges before it is handed out.
IF NOT EXISTS (SELECT 1 FROM STATION.sys.indexes WHERE name = 'ixNursePatientCharges_RefNum'
               AND object_id = OBJECT_ID('STATION.dbo.tbNursePatientCharges'))
    CREATE INDEX ixNursePatientCharges_RefNum ON STATION.dbo.tbNursePatientCharges (RefNum);

-- The paid items still waiting to be charged (the cash communication list).
IF NOT EXISTS (SELECT 1 FROM BILLING.sys.indexes WHERE name = 'ixCashCommunicationItem_Waiting'
               AND object_id = OBJECT_ID('BILLING.dbo.tbCashCommunicationItem'))
    CREATE INDEX ixCashCommunicationItem_Waiting ON BILLING.dbo.tbCashCommunicationItem (RefNum)
        WHERE ChargedRequest IS NULL;

-- The range reports (audit, adjustments, daily, monthly) by their dates: the
-- log book by station and day requested or cancelled, the receivables, the
-- unit's charges and cash charges by day.
IF NOT EXISTS (SELECT 1 FROM STATION.sys.indexes WHERE name = 'ixNurseLogBook_StationDate'
               AND object_id = OBJECT_ID('STATION.dbo.tbNurseLogBook'))
    CREATE INDEX ixNurseLogBook_StationDate ON STATION.dbo.tbNurseLogBook (StationID, RequestDate);
IF NOT EXISTS (SELECT 1 FROM STATION.sys.indexes WHERE name = 'ixNurseLogBook_StationCancel'
               AND object_id = OBJECT_ID('STATION.dbo.tbNurseLogBook'))
    CREATE INDEX ixNurseLogBook_StationCancel ON STATION.dbo.tbNurseLogBook (StationID, CancelDate)
        WHERE RecordStatus = 'C';
IF NOT EXISTS (SELECT 1 FROM STATION.sys.indexes WHERE name = 'ixNursePatientCharges_TransDate'
               AND object_id = OBJECT_ID('STATION.dbo.tbNursePatientCharges'))
    CREATE INDEX ixNursePatientCharges_TransDate ON STATION.dbo.tbNursePatientCharges (TransDate);
IF NOT EXISTS (SELECT 1 FROM Velmora.sys.indexes WHERE name = 'ixKidneyCharges_TransDate'
               AND object_id = OBJECT_ID('Velmora.dbo.tbKidneyCharges'))
    CREATE INDEX ixKidneyCharges_TransDate ON Velmora.dbo.tbKidneyCharges (TransDate, TransType)
        INCLUDE (IdNum, RefNum, ItemID, LocationID, CancelDate);
IF NOT EXISTS (SELECT 1 FROM Velmora.sys.indexes WHERE name = 'ixKidneyCashCharges_TransDate'
               AND object_id = OBJECT_ID('Velmora.dbo.tbKidneyCashCharges'))
    CREATE INDEX ixKidneyCashCharges_TransDate ON Velmora.dbo.tbKidneyCashCharges (TransDate);

-- The account of the unit's charges (the lists of posted charges and
-- receivables, the request cancellation, the re-print, the range reports): a
-- request's lines by its number, an admission's cash charges, the requests of
-- receivables and paid requests by their slip and the day they were made and
-- cancelled, the unit's lines whose request was cancelled by that day; a line's
-- cancellations by its admission, slip and kind.
IF NOT EXISTS (SELECT 1 FROM Velmora.sys.indexes WHERE name = 'ixKidneyCharges_IdNum'
               AND object_id = OBJECT_ID('Velmora.dbo.tbKidneyCharges'))
    CREATE INDEX ixKidneyCharges_IdNum ON Velmora.dbo.tbKidneyCharges (IdNum, RefNum, TransType);
IF NOT EXISTS (SELECT 1 FROM Velmora.sys.indexes WHERE name = 'ixKidneyCharges_Request'
               AND object_id = OBJECT_ID('Velmora.dbo.tbKidneyCharges'))
    CREATE INDEX ixKidneyCharges_Request ON Velmora.dbo.tbKidneyCharges (RequestNum);
IF NOT EXISTS (SELECT 1 FROM Velmora.sys.indexes WHERE name = 'ixKidneyCharges_CancelDate'
               AND object_id = OBJECT_ID('Velmora.dbo.tbKidneyCharges'))
    CREATE INDEX ixKidneyCharges_CancelDate ON Velmora.dbo.tbKidneyCharges (CancelDate) WHERE CancelDate IS NOT NULL;
IF NOT EXISTS (SELECT 1 FROM Velmora.sys.indexes WHERE name = 'ixKidneyCashCharges_IdNum'
               AND object_id = OBJECT_ID('Velmora.dbo.tbKidneyCashCharges'))
    CREATE INDEX ixKidneyCashCharges_IdNum ON Velmora.dbo.tbKidneyCashCharges (IdNum);
IF NOT EXISTS (SELECT 1 FROM Velmora.sys.indexes WHERE name = 'ixKidneyReceivableRequest_RefNum'
               AND object_id = OBJECT_ID('Velmora.dbo.tbKidneyReceivableRequest'))
    CREATE INDEX ixKidneyReceivableRequest_RefNum ON Velmora.dbo.tbKidneyReceivableRequest (RefNum);
IF NOT EXISTS (SELECT 1 FROM Velmora.sys.indexes WHERE name = 'ixKidneyReceivableRequest_TransDate'
               AND object_id = OBJECT_ID('Velmora.dbo.tbKidneyReceivableRequest'))
    CREATE INDEX ixKidneyReceivableRequest_TransDate ON Velmora.dbo.tbKidneyReceivableRequest (TransDate);
IF NOT EXISTS (SELECT 1 FROM Velmora.sys.indexes WHERE name = 'ixKidneyReceivableRequest_CancelDate'
               AND object_id = OBJECT_ID('Velmora.dbo.tbKidneyReceivableRequest'))
    CREATE INDEX ixKidneyReceivableRequest_CancelDate ON Velmora.dbo.tbKidneyReceivableRequest (CancelDate);

-- The request cancellation's search by a slip's first characters ("C5", a
-- whole slip number) finds the lines of those slips by their number. The
-- server compares the number without regard to case in its own order, so an
-- index by the number serves it (the embedded databases need one of their own
-- that ignores case).
IF NOT EXISTS (SELECT 1 FROM Velmora.sys.indexes WHERE name = 'ixKidneyCharges_RefNum'
               AND object_id = OBJECT_ID('Velmora.dbo.tbKidneyCharges'))
    CREATE INDEX ixKidneyCharges_RefNum ON Velmora.dbo.tbKidneyCharges (RefNum);
