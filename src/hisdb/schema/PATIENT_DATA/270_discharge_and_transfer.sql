-- The discharge of an admission: its result ('1' recovered .. '5' diagnosis
-- only), disposition ('1' discharged .. '6' HPR) and the employee who did it;
-- the procedures done during the stay.
ALTER TABLE tbPatient ADD COLUMN DcrResult TEXT;
ALTER TABLE tbPatient ADD COLUMN DcrDisposition TEXT;
ALTER TABLE tbPatient ADD COLUMN DischargedBy TEXT COLLATE NOCASE;
ALTER TABLE tbPatient ADD COLUMN Procedures TEXT;

-- Room transfers of admissions, newest last.
CREATE TABLE tbRoomTransfer (
  TransferID     INTEGER PRIMARY KEY,
  IdNum          TEXT NOT NULL COLLATE NOCASE,
  OldRoom        TEXT COLLATE NOCASE,
  NewRoom        TEXT NOT NULL COLLATE NOCASE,
  TransferDate   TEXT NOT NULL,
  TransferredBy  TEXT COLLATE NOCASE,
  Remarks        TEXT,
  Flag           TEXT
);
CREATE INDEX ixRoomTransfer_IdNum ON tbRoomTransfer (IdNum);
