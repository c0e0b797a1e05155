-- The unit's cash charges: one row per exam paid under an official receipt and
-- charged to the patient, all exams of one charging under one request number.
-- Dates are text 'YYYY-MM-DD HH:MM:SS'.
CREATE TABLE tbKidneyCashCharges (
  ChargeID    INTEGER PRIMARY KEY,
  HospNum     TEXT NOT NULL COLLATE NOCASE,
  IdNum       TEXT NOT NULL COLLATE NOCASE,
  ItemID      TEXT NOT NULL COLLATE NOCASE,
  Amount      REAL NOT NULL DEFAULT 0,
  Quantity    REAL NOT NULL DEFAULT 0,
  UserID      TEXT COLLATE NOCASE,
  ChargeType  TEXT NOT NULL,            -- 'C' cash
  RoomID      TEXT COLLATE NOCASE,
  DoctorID    TEXT COLLATE NOCASE,
  ORNumber    TEXT NOT NULL COLLATE NOCASE,
  StationID   TEXT COLLATE NOCASE,
  RequestNum  TEXT NOT NULL COLLATE NOCASE,
  TransDate   TEXT NOT NULL
);
CREATE INDEX ixKidneyCashCharges_Request ON tbKidneyCashCharges (RequestNum);
CREATE INDEX ixKidneyCashCharges_OR ON tbKidneyCashCharges (ORNumber);
