-- Hospital bill lines of in-patient admissions and out-patient visits, as the
-- billing office posts them. Refnum is the charge slip the line came on.
-- RevenueID 'MD' marks a doctor's professional fee (DoctorID set); every other
-- line belongs to the hospital bill.
CREATE TABLE IF NOT EXISTS tbBillDailyBill (
  LineID       INTEGER PRIMARY KEY,
  IdNum        TEXT NOT NULL COLLATE NOCASE,
  Refnum       TEXT COLLATE NOCASE,
  RevenueID    TEXT COLLATE NOCASE,
  ItemID       TEXT COLLATE NOCASE,
  Description  TEXT,
  DoctorID     TEXT COLLATE NOCASE,
  Quantity     REAL,
  Amount       REAL,
  TransDate    TEXT,
  UserID       TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS ixBillDailyBill_IdNum ON tbBillDailyBill (IdNum);
CREATE INDEX IF NOT EXISTS ixBillDailyBill_Refnum ON tbBillDailyBill (Refnum);

CREATE TABLE IF NOT EXISTS tbBillOPDailyOut (
  LineID       INTEGER PRIMARY KEY,
  IdNum        TEXT NOT NULL COLLATE NOCASE,
  Refnum       TEXT COLLATE NOCASE,
  RevenueID    TEXT COLLATE NOCASE,
  ItemID       TEXT COLLATE NOCASE,
  Description  TEXT,
  DoctorID     TEXT COLLATE NOCASE,
  Quantity     REAL,
  Amount       REAL,
  TransDate    TEXT,
  UserID       TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS ixBillOPDailyOut_IdNum ON tbBillOPDailyOut (IdNum);
CREATE INDEX IF NOT EXISTS ixBillOPDailyOut_Refnum ON tbBillOPDailyOut (Refnum);
