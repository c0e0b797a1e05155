-- The discharge notice as the unit writes it from the discharge order window:
-- the patient's name and the employee who wrote it, the operation, diagnosis,
-- procedures and doctors' fees, and its record status: 'S' saved, 'F' final,
-- 'P' processing sheet printed by billing. A final or printed notice is no
-- longer written from the unit.
ALTER TABLE tbKidneyDischargeNotice ADD COLUMN PatientName TEXT;
ALTER TABLE tbKidneyDischargeNotice ADD COLUMN EmployeeCode TEXT COLLATE NOCASE;
ALTER TABLE tbKidneyDischargeNotice ADD COLUMN OperationDate TEXT;
ALTER TABLE tbKidneyDischargeNotice ADD COLUMN FinalDiagnosis TEXT;
ALTER TABLE tbKidneyDischargeNotice ADD COLUMN Procedures TEXT;
ALTER TABLE tbKidneyDischargeNotice ADD COLUMN MedicalFees TEXT;
ALTER TABLE tbKidneyDischargeNotice ADD COLUMN RecordStatus TEXT NOT NULL DEFAULT 'S';

-- A charged request of the unit that has been cancelled: when. Its lines stay;
-- the reversing charge is posted to the patient's account.
ALTER TABLE tbKidneyCharges ADD COLUMN CancelDate TEXT;
CREATE INDEX ixKidneyCharges_RequestNum ON tbKidneyCharges (RequestNum);

-- Requests that the wards' nurses send to the unit, one row per exam. The unit
-- posts one as its charge under a charge slip and prints the request form;
-- ChargeSlip is set from then on.
CREATE TABLE tbHemoNurseRequest (
  RequestID    INTEGER PRIMARY KEY,
  RequestNum   TEXT NOT NULL COLLATE NOCASE,
  HospNum      TEXT NOT NULL COLLATE NOCASE,
  IdNum        TEXT NOT NULL COLLATE NOCASE,
  PatientType  TEXT,                       -- 'I' / 'O'
  ItemID       TEXT NOT NULL COLLATE NOCASE,
  RevenueID    TEXT NOT NULL COLLATE NOCASE DEFAULT 'HD',
  Quantity     REAL NOT NULL DEFAULT 1,
  Amount       REAL NOT NULL DEFAULT 0,
  RequestDate  TEXT NOT NULL,              -- 'YYYY-MM-DD HH:MM:SS'
  RoomID       TEXT COLLATE NOCASE,
  DoctorID     TEXT COLLATE NOCASE,
  StationID    TEXT COLLATE NOCASE,        -- requesting ward
  RequestedBy  TEXT,
  Remarks      TEXT,
  ChargeSlip   TEXT COLLATE NOCASE,
  PostDate     TEXT,
  PostedBy     TEXT COLLATE NOCASE
);
CREATE INDEX ixHemoNurseRequest_IdNum ON tbHemoNurseRequest (IdNum, ItemID);
