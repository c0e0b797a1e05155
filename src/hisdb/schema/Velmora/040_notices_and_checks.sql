-- Discharge notices that concern the unit's patients: one per admission,
-- given by the ward (the nurse who gave it, when, the discharge order it comes
-- from) and cleared by the unit (who, when, remarks). A notice is pending while
-- ClearDate is empty. Dates are text 'YYYY-MM-DD HH:MM:SS'.
CREATE TABLE tbKidneyDischargeNotice (
  IdNum           TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  HospNum         TEXT NOT NULL COLLATE NOCASE,
  NoticeDate      TEXT NOT NULL,
  OrderedDate     TEXT,
  BillUpTo        TEXT,
  DischargeNurse  TEXT,
  Remarks         TEXT,
  UserId          TEXT COLLATE NOCASE,   -- employee who cleared the notice
  ClearDate       TEXT,
  ClearRemarks    TEXT
);
CREATE INDEX ixDischargeNotice_Pending ON tbKidneyDischargeNotice (ClearDate);

-- The unit's dialysis request log book: one row per dialysis request charged to
-- a patient; RecordStatus 'R' once its result (the treatment record) is entered.
CREATE TABLE IF NOT EXISTS tbvelmoraLogbook (
  LogID         INTEGER PRIMARY KEY,
  HospNum       TEXT COLLATE NOCASE,
  IdNum         TEXT COLLATE NOCASE,
  RefNum        TEXT COLLATE NOCASE,
  RequestNum    TEXT COLLATE NOCASE,
  RecordStatus  TEXT
);

-- Stored treatment records (one per dialysis treatment).
CREATE TABLE IF NOT EXISTS tbVelmoraResultEntry (
  IdNum       TEXT COLLATE NOCASE,
  HospNum     TEXT COLLATE NOCASE,
  RequestNum  TEXT COLLATE NOCASE
);

-- Saved summaries of medicines, one row per line, by admission.
CREATE TABLE IF NOT EXISTS tbhemosummarymeds (
  IdNum        TEXT NOT NULL COLLATE NOCASE,
  DateOrdered  TEXT,
  DrugName     TEXT,
  Dosage       TEXT,
  Freq         TEXT,
  DrugDate     TEXT,
  RowNum       TEXT
);
CREATE INDEX IF NOT EXISTS ixHemoSummaryMeds_IdNum ON tbhemosummarymeds (IdNum);
