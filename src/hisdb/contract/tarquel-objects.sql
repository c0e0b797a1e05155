-- Tarquel's own objects on the hospital's SQL Server (2012 or later).
--
-- Tarquel uses the hospital's databases as they are; what it needs beyond them
-- it keeps in a few objects of its own, all named with the prefix tq_ so that
-- nobody takes them for the hospital's. Run this script once, before the program
-- is first started against the server, as a user who may create tables,
-- procedures, roles and certificates in the databases Velmora and INVENTORY,
-- create certificates and users in BILLING and grant INSERT on BILLING's two
-- bill tables (a member of db_owner in the three databases may):
--
--     sqlcmd -S <server> -U <user> -b -i tarquel-objects.sql
--
-- -b stops the run at the batch in which a statement fails, with exit status 1
-- (without it sqlcmd runs the next batches and exits 0, and a failed signing
-- shows only when the first stock return is refused). A re-run, once the
-- failure is mended, completes what the first run began.
--
-- (Where that user may not make the certificate and its user in BILLING, the
-- README's server set-up says what the DBA grants it there once.)
--
-- Rights, database by database:
-- - Velmora and INVENTORY: the script makes the database role tarquel_program
--   and grants it on each of the program's own objects only what the program
--   does to it (see the grants at the end of each database's part). It deletes
--   from none of them, updates only the package mark of a stock movement
--   (UPDATE on tq_StockCardMovement is granted on its column PackageID only),
--   and appends stock movements only through the procedure tq_AppendStockCard
--   (EXECUTE). A right the role held from an earlier run of the script and no
--   longer needs is revoked.
-- - INVENTORY: the procedure tq_AppendStockCard also charges a medicine or
--   supply to the patient's bill in BILLING. No ownership chain crosses from
--   INVENTORY into BILLING, so the procedure is signed with the certificate
--   tq_AppendStockCardSigner, whose private key is dropped once the procedure is
--   signed (module signing).
-- - BILLING: the certificate's public part and a user made from it,
--   tq_AppendStockCardSigner, which maps to no log-in. That user alone is
--   granted INSERT on dbo.tbBillDailyBill and dbo.tbBillOPDailyOut: the server
--   adds its rights to the caller's only while the signed procedure runs, so the
--   program's log-in writes a bill line only through the procedure.
-- The role is granted nothing on the hospital's own tables and procedures; the
-- program's rights there are the hospital's to give, as for its other programs
-- (hospital-objects.txt lists what it uses). The program's log-in is a user of
-- Velmora, INVENTORY and BILLING, and joins the role in the two databases that
-- have it:
--
--     USE Velmora;   ALTER ROLE tarquel_program ADD MEMBER <user>;
--     USE INVENTORY; ALTER ROLE tarquel_program ADD MEMBER <user>;
--
-- In BILLING it needs no role of the script's: being a user there lets the
-- signed procedure's bill lines in. A run on a server where an earlier version
-- made the role in BILLING revokes the bill inserts it held; the role is then
-- empty and may be dropped (USE BILLING; ALTER ROLE tarquel_program DROP MEMBER
-- <user>; DROP ROLE tarquel_program;).
--
-- Running it again keeps what is there: tables, indexes and the role are made
-- only when missing, the procedure is altered in place (so its EXECUTE grant and
-- any other grant on it stay), and the grants are given again, which changes
-- nothing. An ALTER drops the procedure's signature, and the certificate kept no
-- private key to sign again with, so every run replaces the certificate, its
-- copy and its user in BILLING and their two grants with new ones and signs the
-- altered procedure anew; a call of the procedure while the script runs may be
-- refused its bill line (run it while no workstation posts). The embedded
-- databases of the program create the same objects by themselves.
--
-- Collation: the slip numbers are compared across the databases (the adjustment
-- report matches INVENTORY..tq_StockCardMovement.Refnum with
-- Velmora..tq_SlipNumber.RefNum). The movement's Refnum therefore takes
-- Velmora's collation, whatever INVENTORY's default is; every other key of these
-- tables is compared within its own database and takes that database's default.

SET NOCOUNT ON;
GO

------------------------------------------------------------------------------
-- Velmora: the unit's settings that the program keeps itself.
------------------------------------------------------------------------------
USE Velmora;
GO
IF DATABASE_PRINCIPAL_ID(N'tarquel_program') IS NULL
    CREATE ROLE tarquel_program;
GO

-- One row. SectionCode: the section under which the unit's typed exam lines of
-- paid requests are requested and charged (empty: the unit code "TQ").
-- DeletionPasswordHash: the deletion password of the receivable entry, kept only
-- as a salted slow hash (set with "tarquel --deletion-password-hash", below).
IF OBJECT_ID(N'dbo.tq_UnitSettings', N'U') IS NULL
    CREATE TABLE dbo.tq_UnitSettings (
        SectionCode          varchar(10)  NULL,
        DeletionPasswordHash varchar(255) NULL
    );
GO
IF NOT EXISTS (SELECT 1 FROM dbo.tq_UnitSettings)
    INSERT INTO dbo.tq_UnitSettings (SectionCode, DeletionPasswordHash) VALUES (NULL, NULL);
GO

-- The contents of posted packages that are not kept in stock, as the program
-- posted them under a slip (positive) and reversed them (negative), so that a
-- cancellation reverses what was posted whatever the package holds by then.
IF OBJECT_ID(N'dbo.tq_PostedPackageContent', N'U') IS NULL
    CREATE TABLE dbo.tq_PostedPackageContent (
        ContentID   int IDENTITY(1, 1) NOT NULL PRIMARY KEY,
        RefNum      varchar(20)    NOT NULL,
        PackageCode varchar(20)    NOT NULL,
        ItemID      varchar(20)    NOT NULL,
        RevenueID   varchar(10)    NULL,
        Description varchar(200)   NULL,
        Quantity    decimal(18, 4) NOT NULL DEFAULT 0,
        Amount      decimal(18, 2) NOT NULL DEFAULT 0,
        PatientType char(1)        NULL
    );
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixTqPostedPackageContent_Ref')
    CREATE INDEX ixTqPostedPackageContent_Ref ON dbo.tq_PostedPackageContent (RefNum, PackageCode);
GO

-- Every "C...K" slip number the program's draws handed out (charge slips,
-- receivables, paid requests), whichever counter it came from: a number entered
-- here is never handed out again, and the key refuses a second save that drew
-- the same number at the same moment.
IF OBJECT_ID(N'dbo.tq_SlipNumber', N'U') IS NULL
    CREATE TABLE dbo.tq_SlipNumber (
        RefNum  varchar(20) NOT NULL PRIMARY KEY,
        Road    varchar(20) NULL,
        DrawnOn datetime    NULL
    );
GO

-- The print values of each saved assessment line, in grid order, kept for the
-- re-print of its charge slip (the slip prints its lines from
-- tbKidneyChargePrint, which the re-print fills again from these through the
-- dump procedures, and its patient and doctor from here).
IF OBJECT_ID(N'dbo.tq_AssessmentSlipLine', N'U') IS NULL
    CREATE TABLE dbo.tq_AssessmentSlipLine (
        AssessmentNum varchar(20)  NOT NULL,
        LineNo        int          NOT NULL,
        RevenueID     varchar(10)  NULL,
        ItemID        varchar(20)  NULL,
        Particular    varchar(200) NULL,
        Quantity      varchar(30)  NULL,
        Price         varchar(30)  NULL,
        Amount        varchar(30)  NULL,
        PackageCode   varchar(20)  NULL,
        PackageAmount varchar(30)  NULL,
        PackageName   varchar(200) NULL,
        EmployeeID    varchar(20)  NULL,
        PatientName   varchar(200) NULL,
        DoctorName    varchar(200) NULL
    );
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixTqAssessmentSlipLine')
    CREATE UNIQUE INDEX ixTqAssessmentSlipLine ON dbo.tq_AssessmentSlipLine (AssessmentNum, LineNo);
GO

-- Who revoked an assessment and when: the hospital's revocation procedure takes
-- the assessment's hospital number, number and assessing employee only, so the
-- program keeps the revoking employee here, written with the revocation.
IF OBJECT_ID(N'dbo.tq_AssessmentRevocation', N'U') IS NULL
    CREATE TABLE dbo.tq_AssessmentRevocation (
        AssessmentNum varchar(20) NOT NULL PRIMARY KEY,
        HospNum       varchar(20) NULL,
        RevokedBy     varchar(20) NOT NULL,
        RevokedOn     datetime    NOT NULL
    );
GO

-- Who cancelled a request and when: the hospital's cancellation procedure is
-- told the request number alone, and a request paid by official receipt leaves
-- no charge that would name him; the account of the unit's charges reads it.
IF OBJECT_ID(N'dbo.tq_RequestCancellation', N'U') IS NULL
    CREATE TABLE dbo.tq_RequestCancellation (
        RequestNum  varchar(20) NOT NULL,
        RefNum      varchar(20) NULL,
        CancelledBy varchar(20) NOT NULL,
        CancelledOn datetime    NOT NULL
    );
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixTqRequestCancellation')
    CREATE INDEX ixTqRequestCancellation ON dbo.tq_RequestCancellation (RequestNum);
GO

-- What the program does to each: it reads the settings (the administrator sets
-- the deletion password's hash), enters package contents, slip numbers,
-- assessment slip lines, revocations and request cancellations and reads back
-- all but the revocations, and changes or deletes none of them.
GRANT SELECT ON dbo.tq_UnitSettings TO tarquel_program;
GRANT SELECT, INSERT ON dbo.tq_PostedPackageContent TO tarquel_program;
GRANT SELECT, INSERT ON dbo.tq_SlipNumber TO tarquel_program;
GRANT SELECT, INSERT ON dbo.tq_AssessmentSlipLine TO tarquel_program;
GRANT INSERT ON dbo.tq_AssessmentRevocation TO tarquel_program;
GRANT SELECT, INSERT ON dbo.tq_RequestCancellation TO tarquel_program;
-- What earlier runs of the script granted beyond it.
REVOKE INSERT, UPDATE, DELETE ON dbo.tq_UnitSettings FROM tarquel_program;
REVOKE UPDATE, DELETE ON dbo.tq_PostedPackageContent FROM tarquel_program;
REVOKE UPDATE, DELETE ON dbo.tq_SlipNumber FROM tarquel_program;
REVOKE UPDATE, DELETE ON dbo.tq_AssessmentSlipLine FROM tarquel_program;
REVOKE SELECT, UPDATE, DELETE ON dbo.tq_AssessmentRevocation FROM tarquel_program;
REVOKE UPDATE, DELETE ON dbo.tq_RequestCancellation FROM tarquel_program;
GO

------------------------------------------------------------------------------
-- INVENTORY: the stock-card movements that the program's drug master appends.
------------------------------------------------------------------------------
USE INVENTORY;
GO
IF DATABASE_PRINCIPAL_ID(N'tarquel_program') IS NULL
    CREATE ROLE tarquel_program;
GO

-- One row per movement the program appended: what the hospital's stock card
-- (tbInvStockcard) is told of it, and the rest of the movement, which the
-- program reads back to reverse it.
IF OBJECT_ID(N'dbo.tq_StockCardMovement', N'U') IS NULL
    CREATE TABLE dbo.tq_StockCardMovement (
        StockcardID int IDENTITY(1, 1) NOT NULL PRIMARY KEY,
        HospNum     varchar(20)   NULL,
        IdNum       varchar(20)   NULL,
        ItemID      varchar(20)   NOT NULL,
        TransDate   datetime      NULL,
        Refnum      varchar(20)   NOT NULL,
        Quantity    decimal(18, 4) NULL,
        Amount      decimal(18, 2) NULL,
        UserID      varchar(20)   NULL,
        Remarks     varchar(100)  NULL,
        LocationID  varchar(20)   NULL,
        RoomID      varchar(20)   NULL,
        StockType   varchar(5)    NULL,
        TransType   char(1)       NOT NULL DEFAULT 'D',
        PatientType char(1)       NULL,
        PackageID   varchar(20)   NULL,
        RevenueID   varchar(10)   NULL
    );
GO
-- The charge line's department of a movement (a table made before it lacks the
-- column; its movements keep none and count against the slip's item).
IF COL_LENGTH(N'dbo.tq_StockCardMovement', N'RevenueID') IS NULL
    ALTER TABLE dbo.tq_StockCardMovement ADD RevenueID varchar(10) NULL;
GO
-- Refnum in Velmora's collation (see the head of the script); a table made
-- before in INVENTORY's is brought to it, its indexes made again below.
DECLARE @velmora sysname = CONVERT(sysname, DATABASEPROPERTYEX(N'Velmora', 'Collation'));
IF EXISTS (SELECT 1 FROM sys.columns WHERE object_id = OBJECT_ID(N'dbo.tq_StockCardMovement')
           AND name = N'Refnum' AND collation_name <> @velmora)
BEGIN
    IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixTqStockCardMovement_Refnum')
        DROP INDEX ixTqStockCardMovement_Refnum ON dbo.tq_StockCardMovement;
    IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixTqStockCardMovement_IdNum')
        DROP INDEX ixTqStockCardMovement_IdNum ON dbo.tq_StockCardMovement;
    IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixTqStockCardMovement_TransDate')
        DROP INDEX ixTqStockCardMovement_TransDate ON dbo.tq_StockCardMovement;
    EXEC (N'ALTER TABLE dbo.tq_StockCardMovement ALTER COLUMN Refnum varchar(20) COLLATE ' + @velmora + N' NOT NULL');
END;
GO
-- A slip's item is looked up with the kind of movement, and the range reports
-- walk a period's movements by day with their kind, package and slip; the two
-- indexes, made before without the kind, are made again.
IF EXISTS (SELECT 1 FROM sys.indexes i WHERE i.object_id = OBJECT_ID(N'dbo.tq_StockCardMovement')
           AND i.name IN (N'ixTqStockCardMovement_Refnum', N'ixTqStockCardMovement_TransDate')
           AND NOT EXISTS (SELECT 1 FROM sys.index_columns ic JOIN sys.columns c
                             ON c.object_id = ic.object_id AND c.column_id = ic.column_id
                           WHERE ic.object_id = i.object_id AND ic.index_id = i.index_id AND c.name = N'TransType'))
BEGIN
    IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixTqStockCardMovement_Refnum')
        DROP INDEX ixTqStockCardMovement_Refnum ON dbo.tq_StockCardMovement;
    IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixTqStockCardMovement_TransDate')
        DROP INDEX ixTqStockCardMovement_TransDate ON dbo.tq_StockCardMovement;
END;
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixTqStockCardMovement_Refnum')
    CREATE INDEX ixTqStockCardMovement_Refnum ON dbo.tq_StockCardMovement (Refnum, ItemID, TransType);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixTqStockCardMovement_IdNum')
    CREATE INDEX ixTqStockCardMovement_IdNum ON dbo.tq_StockCardMovement (IdNum, Refnum);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixTqStockCardMovement_TransDate')
    CREATE INDEX ixTqStockCardMovement_TransDate ON dbo.tq_StockCardMovement (TransDate, TransType, PackageID, Refnum);
GO

-- One stock-card movement: hospital number, admission number, item code, date and
-- time ("MM/DD/YYYY hh:mm:ss AM/PM"), reference (charge slip) number, quantity,
-- amount, employee, remarks, stock location, room, stock type, movement kind ("C"
-- a cancellation, else a posting), patient type, package code and the charge
-- line's department (optional). Answers the movement's key (StockcardID).
--
-- The patient's bill follows the medicine or supply as the hospital's charge
-- procedures keep it for the unit's other lines, in the same transaction:
-- - on a receivable's slip (registered with the road 'receivable'), the
--   movement is charged as it comes (a return, negative, takes it off), under
--   the department it names, else its location's;
-- - the return ("C", no package) of a stock line of the unit's own slip takes
--   that line off the bill, whole, under the line's department, description and
--   doctor (a discount's sign turned, a doctor's fee his); a line whose request
--   was cancelled is off the bill already, by the request's reversing charge;
-- - anything else (a posting on the unit's slip, which the unit's charge line
--   charges; package contents, which are inside the package) leaves the bill.
-- The confinement bill takes an in-patient's admission, the out-patient bill
-- any other.
--
-- The movement goes into the hospital's stock card under its item code and
-- reference number, which is all the program reads there. A site whose stock card
-- must also carry the quantity, location or date of a movement adds those
-- columns to the first INSERT below.
-- Made once as a stub, then altered: a procedure dropped and made again would
-- lose its grants.
IF OBJECT_ID(N'dbo.tq_AppendStockCard', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.tq_AppendStockCard AS RETURN;');
GO
ALTER PROCEDURE dbo.tq_AppendStockCard
    @HospNum     varchar(20),
    @IdNum       varchar(20),
    @ItemID      varchar(20),
    @TransDate   varchar(30),
    @Refnum      varchar(20),
    @Quantity    varchar(30),
    @Amount      varchar(30),
    @UserID      varchar(20),
    @Remarks     varchar(100),
    @LocationID  varchar(20),
    @RoomID      varchar(20),
    @StockType   varchar(5),
    @TransType   varchar(1),
    @PatientType varchar(1),
    @PackageID   varchar(20),
    @RevenueID   varchar(10) = NULL
AS
BEGIN
    SET NOCOUNT ON;
    IF LTRIM(RTRIM(ISNULL(@ItemID, ''))) = '' OR LTRIM(RTRIM(ISNULL(@Refnum, ''))) = ''
       OR LTRIM(RTRIM(ISNULL(@LocationID, ''))) = ''
    BEGIN
        RAISERROR(N'Procedure tq_AppendStockCard: the item code, reference number and location are required.', 16, 1);
        RETURN;
    END;
    -- Every value is converted before anything is written, and the two rows go
    -- together: called on its own the procedure is one transaction, and an error
    -- undoes it whole.
    SET XACT_ABORT ON;
    DECLARE @When datetime = CONVERT(datetime, @TransDate, 101);
    DECLARE @Qty decimal(18, 4) = CONVERT(decimal(18, 4), NULLIF(LTRIM(RTRIM(@Quantity)), ''));
    DECLARE @Amt decimal(18, 2) = CONVERT(decimal(18, 2), NULLIF(LTRIM(RTRIM(@Amount)), ''));
    DECLARE @Key int;
    BEGIN TRANSACTION;
    INSERT INTO dbo.tbInvStockcard (ItemID, Refnum) VALUES (LTRIM(RTRIM(@ItemID)), RTRIM(@Refnum));
    INSERT INTO dbo.tq_StockCardMovement (HospNum, IdNum, ItemID, TransDate, Refnum, Quantity, Amount, UserID,
                                          Remarks, LocationID, RoomID, StockType, TransType, PatientType, PackageID,
                                          RevenueID)
    VALUES (RTRIM(@HospNum), RTRIM(@IdNum), LTRIM(RTRIM(@ItemID)), @When, RTRIM(@Refnum), @Qty, @Amt,
            LTRIM(RTRIM(@UserID)), @Remarks, LTRIM(RTRIM(@LocationID)), LTRIM(RTRIM(@RoomID)),
            LTRIM(RTRIM(@StockType)), CASE WHEN UPPER(LTRIM(RTRIM(@TransType))) = 'C' THEN 'C' ELSE 'D' END,
            LTRIM(RTRIM(@PatientType)), NULLIF(LTRIM(RTRIM(@PackageID)), ''), NULLIF(LTRIM(RTRIM(@RevenueID)), ''));
    SET @Key = CAST(SCOPE_IDENTITY() AS int);

    DECLARE @Adm varchar(20) = LTRIM(RTRIM(ISNULL(@IdNum, '')));
    DECLARE @Ref varchar(20) = LTRIM(RTRIM(@Refnum));
    DECLARE @Item varchar(20) = LTRIM(RTRIM(@ItemID));
    DECLARE @Dept varchar(10) = LTRIM(RTRIM(ISNULL(@RevenueID, '')));
    DECLARE @BillDept varchar(10), @BillDescription varchar(200), @BillDoctor varchar(20);
    DECLARE @BillQty decimal(18, 4), @BillAmt decimal(18, 2), @Found bit = 0;
    DECLARE @Receivable bit = CASE WHEN EXISTS (SELECT 1 FROM Velmora.dbo.tq_SlipNumber
                                                WHERE RefNum = @Ref AND Road = 'receivable') THEN 1 ELSE 0 END;
    IF @Adm <> '' AND UPPER(LTRIM(RTRIM(@TransType))) = 'C' AND LTRIM(RTRIM(ISNULL(@PackageID, ''))) = ''
       AND @Receivable = 0
    BEGIN
        SELECT TOP 1 @BillDept = RevenueID, @BillDescription = Description, @BillDoctor = DoctorID, @Found = 1
        FROM Velmora.dbo.tbKidneyCharges
        WHERE TransType = 'D' AND CancelDate IS NULL AND IdNum = @Adm AND RefNum = @Ref AND ItemID = @Item
          AND LocationID IS NOT NULL AND (@Dept = '' OR RevenueID = @Dept)
        ORDER BY ChargeID;
        IF @Found = 1
        BEGIN
            SET @BillQty = -ABS(ISNULL(@Qty, 0));
            SET @BillAmt = CASE WHEN UPPER(@BillDept) = 'SM' THEN ABS(ISNULL(@Amt, 0)) ELSE -ABS(ISNULL(@Amt, 0)) END;
            IF UPPER(@BillDept) = 'MD'
                SET @BillDoctor = @Item;
        END;
    END
    ELSE IF @Adm <> '' AND @Receivable = 1
    BEGIN
        SET @Found = 1;
        SET @BillDept = NULLIF(@Dept, '');
        IF @BillDept IS NULL
            SELECT TOP 1 @BillDept = RevenueID FROM BUILD_FILE.dbo.tbCoRevenueCode
            WHERE LocationID = LTRIM(RTRIM(@LocationID)) ORDER BY KidneyActive DESC, RevenueID;
        SET @BillDept = ISNULL(@BillDept, '');
        SET @BillQty = ISNULL(@Qty, 0);
        SET @BillAmt = ISNULL(@Amt, 0);
    END;
    IF @Found = 1
    BEGIN
        IF @BillDescription IS NULL
            SELECT TOP 1 @BillDescription = Name FROM (
                SELECT Description AS Name, 1 AS Preference FROM BUILD_FILE.dbo.tbCoOtherRevenue
                WHERE RevenueID = @BillDept AND ItemID = @Item
                UNION ALL SELECT ItemName, 2 FROM INVENTORY.dbo.tbInvMaster WHERE ItemID = @Item
                UNION ALL SELECT ItemName, 3 FROM BUILD_FILE.dbo.tbCoRevenueCode WHERE RevenueID = @BillDept) n
            ORDER BY Preference;
        SET @BillDescription = ISNULL(@BillDescription, @BillDept);
        SET @BillDoctor = NULLIF(LTRIM(RTRIM(@BillDoctor)), '');
        IF EXISTS (SELECT 1 FROM PATIENT_DATA.dbo.tbPatient WHERE IdNum = @Adm)
            INSERT INTO BILLING.dbo.tbBillDailyBill (IdNum, Refnum, RevenueID, ItemID, Description, DoctorID, Quantity,
                                                     Amount, TransDate)
            VALUES (@Adm, @Ref, @BillDept, @Item, @BillDescription, @BillDoctor, @BillQty, @BillAmt, @When);
        ELSE
            INSERT INTO BILLING.dbo.tbBillOPDailyOut (IdNum, Refnum, RevenueID, ItemID, Description, DoctorID, Quantity,
                                                      Amount, TransDate)
            VALUES (@Adm, @Ref, @BillDept, @Item, @BillDescription, @BillDoctor, @BillQty, @BillAmt, @When);
    END;
    COMMIT TRANSACTION;
    SELECT @Key AS StockcardID;
END;
GO

-- The program reads the movements and marks a movement's package (its one
-- column it updates); it appends them only through the procedure, whose owner
-- writes them. What earlier runs of the script granted beyond that is revoked
-- first: a revoke of UPDATE on the table takes its column grants with it.
REVOKE INSERT, UPDATE, DELETE ON dbo.tq_StockCardMovement FROM tarquel_program;
GRANT SELECT ON dbo.tq_StockCardMovement TO tarquel_program;
GRANT UPDATE (PackageID) ON dbo.tq_StockCardMovement TO tarquel_program;
GRANT EXECUTE ON dbo.tq_AppendStockCard TO tarquel_program;
GO

-- The bill lines of tq_AppendStockCard (see the head of the script). The ALTER
-- above dropped the procedure's signature, so the certificate is made anew:
-- first what an earlier run left goes (the user and the certificate's copy in
-- BILLING, then the signature and the certificate here), then a new certificate
-- signs the procedure. Its private key is encrypted with a password drawn at
-- random for this batch and kept nowhere, and dropped as soon as the procedure
-- is signed: nothing else can ever carry this certificate's signature, and
-- there is no key to back up. Its public part is copied into BILLING, where the
-- next part makes its user. The expiry is set far ahead so that no check of
-- expiring certificates flags one that every run replaces.
BEGIN TRY
    EXEC BILLING.sys.sp_executesql N'
        IF DATABASE_PRINCIPAL_ID(N''tq_AppendStockCardSigner'') IS NOT NULL
            DROP USER tq_AppendStockCardSigner;
        IF CERT_ID(N''tq_AppendStockCardSigner'') IS NOT NULL
            DROP CERTIFICATE tq_AppendStockCardSigner;';
    IF EXISTS (SELECT 1 FROM sys.crypt_properties AS p
               JOIN sys.certificates AS c ON c.thumbprint = p.thumbprint
               WHERE p.class = 1 AND p.major_id = OBJECT_ID(N'dbo.tq_AppendStockCard')
                 AND c.name = N'tq_AppendStockCardSigner')
        DROP SIGNATURE FROM dbo.tq_AppendStockCard BY CERTIFICATE tq_AppendStockCardSigner;
    IF CERT_ID(N'tq_AppendStockCardSigner') IS NOT NULL
        DROP CERTIFICATE tq_AppendStockCardSigner;

    DECLARE @secret nvarchar(128) = N'Tq-' + CONVERT(nvarchar(64), CRYPT_GEN_RANDOM(16), 2)
                                    + LOWER(CONVERT(nvarchar(64), CRYPT_GEN_RANDOM(16), 2));
    DECLARE @expiry nchar(8) = CONVERT(nchar(8), DATEADD(YEAR, 50, GETUTCDATE()), 112);
    DECLARE @sql nvarchar(max) =
        N'CREATE CERTIFICATE tq_AppendStockCardSigner ENCRYPTION BY PASSWORD = ' + QUOTENAME(@secret, N'''')
        + N' WITH SUBJECT = N''Tarquel: the bill lines of INVENTORY..tq_AppendStockCard'','
        + N' EXPIRY_DATE = ''' + @expiry + N''';';
    EXEC sys.sp_executesql @sql;
    SET @sql = N'ADD SIGNATURE TO dbo.tq_AppendStockCard BY CERTIFICATE tq_AppendStockCardSigner WITH PASSWORD = '
        + QUOTENAME(@secret, N'''') + N';';
    EXEC sys.sp_executesql @sql;
    SET @secret = NULL;
    ALTER CERTIFICATE tq_AppendStockCardSigner REMOVE PRIVATE KEY;

    SET @sql = N'CREATE CERTIFICATE tq_AppendStockCardSigner FROM BINARY = '
        + CONVERT(nvarchar(max), CERTENCODED(CERT_ID(N'tq_AppendStockCardSigner')), 1) + N';';
    EXEC BILLING.sys.sp_executesql @sql;
END TRY
BEGIN CATCH
    THROW;
END CATCH;
GO

------------------------------------------------------------------------------
-- BILLING: the bill lines the stock-card procedure writes.
------------------------------------------------------------------------------
USE BILLING;
GO
-- INVENTORY..tq_AppendStockCard charges a medicine or supply to the patient's
-- bill (and takes a returned one off). The server checks these inserts against
-- the procedure's caller, whose rights it joins, while the procedure runs, with
-- those of the user of the certificate that signed it: that user alone may
-- insert the bill lines. The program itself writes no bill line, and its log-in
-- (a user of BILLING) holds no right here from this script.
IF DATABASE_PRINCIPAL_ID(N'tq_AppendStockCardSigner') IS NULL
    CREATE USER tq_AppendStockCardSigner FROM CERTIFICATE tq_AppendStockCardSigner;
GO
GRANT INSERT ON dbo.tbBillDailyBill TO tq_AppendStockCardSigner;
GRANT INSERT ON dbo.tbBillOPDailyOut TO tq_AppendStockCardSigner;
GO
-- What earlier versions of the script granted the program's role here.
IF DATABASE_PRINCIPAL_ID(N'tarquel_program') IS NOT NULL
BEGIN
    REVOKE INSERT ON dbo.tbBillDailyBill FROM tarquel_program;
    REVOKE INSERT ON dbo.tbBillOPDailyOut FROM tarquel_program;
END;
GO
