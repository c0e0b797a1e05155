-- User rights of the nursing stations' programs.
-- EmployeeRights: "" (no right) or "|" followed by a right's ItemID for each
-- right granted, e.g. "|1|13".
CREATE TABLE tbNurseUserRights (
  EmployeeID      TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  EmployeeRights  TEXT NOT NULL DEFAULT '',
  UpdatedBy       TEXT COLLATE NOCASE,
  UpdatedOn       TEXT
);

-- The catalogue of right items offered in the rights editor. ItemID is at most
-- two characters (the editor reads it from the end of a line); Status 'A' =
-- offered.
CREATE TABLE tbNurseUserSettings (
  ItemID       TEXT NOT NULL COLLATE NOCASE PRIMARY KEY CHECK (length(ItemID) BETWEEN 1 AND 2),
  Description  TEXT NOT NULL,
  Status       TEXT NOT NULL DEFAULT 'A'
);
-- The rights the program checks.
INSERT INTO tbNurseUserSettings (ItemID, Description, Status) VALUES ('1', 'Request Exams, Medicines and Supplies', 'A');
INSERT INTO tbNurseUserSettings (ItemID, Description, Status) VALUES ('3', 'Post Charges', 'A');
INSERT INTO tbNurseUserSettings (ItemID, Description, Status) VALUES ('9', 'Assessment Entry and Status', 'A');
INSERT INTO tbNurseUserSettings (ItemID, Description, Status) VALUES ('10', 'View Results', 'A');
INSERT INTO tbNurseUserSettings (ItemID, Description, Status) VALUES ('13', 'Receivable Entry', 'A');
