-- Employees who may log in. PasswordHash holds a salted slow hash only.
CREATE TABLE tbPasswordMaster (
  EMPLOYEEID      TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  FirstName       TEXT,
  MiddleName      TEXT,
  LastName        TEXT,
  Initial         TEXT,
  PasswordHash    TEXT,
  IsSupervisor    INTEGER NOT NULL DEFAULT 0,
  SettingsHash    TEXT,
  DeptCode        TEXT
);
