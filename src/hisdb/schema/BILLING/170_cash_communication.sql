-- Cash communications: what a patient on cash basis is to pay before a service,
-- one row per communication (RefNum). Status NULL or ' ' open, 'C' cancelled
-- (CancelType 'B' or 'I' as the cancel was asked).
CREATE TABLE IF NOT EXISTS tbCashCommunication (
  RefNum      TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  HospNum     TEXT COLLATE NOCASE,
  IdNum       TEXT COLLATE NOCASE,
  RequestNum  TEXT COLLATE NOCASE,
  TransDate   TEXT,
  DoctorID    TEXT COLLATE NOCASE,
  RoomID      TEXT COLLATE NOCASE,
  Amount      REAL NOT NULL DEFAULT 0,
  Status      TEXT,
  CancelType  TEXT,
  CancelDate  TEXT
);
CREATE INDEX ixCashCommunication_Request ON tbCashCommunication (HospNum, RequestNum);
