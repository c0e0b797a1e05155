-- The employee master holds no department code: nothing reads it.
ALTER TABLE tbPasswordMaster DROP COLUMN DeptCode;
