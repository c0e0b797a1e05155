-- The rights table holds the employee and the rights list, as the hospital's
-- does; who saved a list and when is what the saving procedure keeps of its own.
CREATE TABLE tbNurseUserRightsUpdate (
  EmployeeID  TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  UpdatedBy   TEXT COLLATE NOCASE,
  UpdatedOn   TEXT
);
INSERT INTO tbNurseUserRightsUpdate (EmployeeID, UpdatedBy, UpdatedOn)
  SELECT EmployeeID, UpdatedBy, UpdatedOn FROM tbNurseUserRights;
ALTER TABLE tbNurseUserRights DROP COLUMN UpdatedBy;
ALTER TABLE tbNurseUserRights DROP COLUMN UpdatedOn;
