-- Departments that have cleared an admission for discharge (ClearDate set).
CREATE TABLE IF NOT EXISTS tbNurseDeptClearance (
  IdNum      TEXT NOT NULL COLLATE NOCASE,
  RevenueID  TEXT NOT NULL COLLATE NOCASE,
  ClearDate  TEXT,
  ClearedBy  TEXT,
  PRIMARY KEY (IdNum, RevenueID)
);
