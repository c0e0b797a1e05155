-- Charges posted to a patient's account by the nursing stations. TransType 'D'
-- is a posted line, 'C' the cancellation of one (amount and quantity kept
-- positive), so a line's net is its 'D' amount less its 'C' amounts.
CREATE TABLE tbNursePatientCharges (
  ChargeID     INTEGER PRIMARY KEY,
  PatientType  TEXT,
  IdNum        TEXT NOT NULL COLLATE NOCASE,
  HospNum      TEXT NOT NULL COLLATE NOCASE,
  RefNum       TEXT NOT NULL COLLATE NOCASE,
  RevenueID    TEXT NOT NULL COLLATE NOCASE,
  ItemID       TEXT NOT NULL COLLATE NOCASE,
  Quantity     REAL NOT NULL DEFAULT 0,
  Amount       REAL NOT NULL DEFAULT 0,
  DoctorID     TEXT COLLATE NOCASE,
  UserID       TEXT COLLATE NOCASE,
  RoomID       TEXT COLLATE NOCASE,
  ChargeType   TEXT,                      -- 'P' professional fee, 'D' department charge
  SectionCode  TEXT,
  TransType    TEXT NOT NULL DEFAULT 'D' CHECK (TransType IN ('D','C')),
  TransDate    TEXT NOT NULL,
  LineRef      TEXT                       -- on a cancellation: the listed line it cancels
);
CREATE INDEX ixNursePatientCharges_IdNum ON tbNursePatientCharges (IdNum, ItemID, RefNum);

-- Rows of the charge slip being printed, keyed by the slip so that two
-- workstations printing at once never see each other's rows.
CREATE TABLE tbORChargePrint (
  RefNum       TEXT NOT NULL COLLATE NOCASE,
  ItemKey      TEXT,
  Amount       TEXT,
  Quantity     TEXT,
  RevenueID    TEXT,
  Description  TEXT
);
CREATE INDEX ixORChargePrint_RefNum ON tbORChargePrint (RefNum);

-- Diet orders of admitted patients, newest last.
CREATE TABLE tbNurseDiet (
  DietID      INTEGER PRIMARY KEY,
  IdNum       TEXT NOT NULL COLLATE NOCASE,
  HospNum     TEXT NOT NULL COLLATE NOCASE,
  DietCode    TEXT NOT NULL COLLATE NOCASE,
  OrderDate   TEXT NOT NULL,
  Remarks     TEXT,
  OrderedBy   TEXT,
  ExtraMeal   TEXT
);
CREATE INDEX ixNurseDiet_IdNum ON tbNurseDiet (IdNum);
