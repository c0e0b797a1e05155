-- The unit's settings: one row.
CREATE TABLE tbKidneySettings (
  HemoPackageId     TEXT,
  ShowPackagedetail INTEGER,
  EnableAssessment  INTEGER
);
