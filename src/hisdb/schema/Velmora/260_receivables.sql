-- The unit's charge-slip counter of receivables (and of "Post Charges" Save):
-- one row, ChargeSlip holds the next number to hand out.
CREATE TABLE tbKidneyChargeSlip (
  ChargeSlip  INTEGER NOT NULL DEFAULT 1
);
INSERT INTO tbKidneyChargeSlip (ChargeSlip) VALUES (1);

-- Receivable lines recorded as requests of the unit, one row per saved line.
CREATE TABLE tbKidneyReceivableRequest (
  RequestID    INTEGER PRIMARY KEY,
  IdNum        TEXT NOT NULL COLLATE NOCASE,
  HospNum      TEXT NOT NULL COLLATE NOCASE,
  RefNum       TEXT NOT NULL COLLATE NOCASE,
  RevenueID    TEXT NOT NULL COLLATE NOCASE,
  ItemID       TEXT NOT NULL COLLATE NOCASE,
  Amount       REAL NOT NULL DEFAULT 0,
  DoctorID     TEXT COLLATE NOCASE,
  PatientType  TEXT,
  RoomID       TEXT COLLATE NOCASE,
  UserID       TEXT COLLATE NOCASE,
  TransDate    TEXT NOT NULL
);
CREATE INDEX ixKidneyReceivableRequest_IdNum ON tbKidneyReceivableRequest (IdNum, RefNum);
