-- The assessment counter: one row, the number the next assessment takes.
CREATE TABLE tbAssessmentNum (
  AssessmentNum INTEGER NOT NULL
);
INSERT INTO tbAssessmentNum (AssessmentNum) VALUES (1);
