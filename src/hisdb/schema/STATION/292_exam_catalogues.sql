-- The catalogues of the department pickers deliver the fields the hospital's
-- do: code, description and status (only the laboratory, X-ray and ultrasound
-- catalogues carry the short-list flag Common).
DROP VIEW PTExams;
CREATE VIEW PTExams AS
  SELECT Code, Description, Status FROM tbNurseExam WHERE RevenueID = 'PT';
DROP VIEW CTExams;
CREATE VIEW CTExams AS
  SELECT Code, Description, Status FROM tbNurseExam WHERE RevenueID = 'CT';
DROP VIEW RTSExams;
CREATE VIEW RTSExams AS
  SELECT Code, Description, Status FROM tbNurseExam WHERE RevenueID = 'PA';
DROP VIEW AudioExams;
CREATE VIEW AudioExams AS
  SELECT Code, Description, Status FROM tbNurseExam WHERE RevenueID = 'AU';
DROP VIEW HSExams;
CREATE VIEW HSExams AS
  SELECT Code, Description, Status FROM tbNurseExam WHERE RevenueID = 'HS';
DROP VIEW NuclearExams;
CREATE VIEW NuclearExams AS
  SELECT Code, Description, Status FROM tbNurseExam WHERE RevenueID = 'NU';
