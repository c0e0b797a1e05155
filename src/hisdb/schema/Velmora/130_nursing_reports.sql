-- Rows the unit's nursing reports print, prepared by the procedure of each report
-- just before it is printed; every preparation replaces the rows before.

-- The diet list: the unit's patients now admitted, with their diet.
CREATE TABLE tbKidneyDietList (
  IdNum        TEXT NOT NULL COLLATE NOCASE,
  HospNum      TEXT COLLATE NOCASE,
  PatientName  TEXT,
  RoomID       TEXT COLLATE NOCASE,
  Station      TEXT,
  DietID       TEXT COLLATE NOCASE,
  Diet         TEXT,
  Doctor       TEXT
);

-- The requests and orders of one admission, with where each one stands.
CREATE TABLE tbKidneyRequestStatus (
  IdNum        TEXT NOT NULL COLLATE NOCASE,
  HospNum      TEXT COLLATE NOCASE,
  PatientName  TEXT,
  RoomID       TEXT COLLATE NOCASE,
  RequestDate  TEXT,
  RevenueID    TEXT COLLATE NOCASE,
  Department   TEXT,
  ItemID       TEXT COLLATE NOCASE,
  Description  TEXT,
  Quantity     REAL,
  Remarks      TEXT,
  Status       TEXT,   -- Pending, Processed, With result, Cancelled
  RequestedBy  TEXT
);
