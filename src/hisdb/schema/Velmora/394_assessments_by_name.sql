-- The assessment list by last name groups the lines of each assessment: an
-- index holding every column it reads, in the order of its grouping, serves a
-- name prefix without reading the table or sorting the lines. It takes the
-- place of the index on the name alone.
CREATE INDEX ixKidneyAssessment_NameList ON tbKidneyAssessment (PatientName, AssessmentNum, HospNum, DoctorID,
  DoctorName, UserID, IdNum, AssessDate, RevenueID, Amount, PackageCode, PackageAmount, Status);
DROP INDEX ixKidneyAssessment_Name;
-- An assessment's lines by number, with what tells a package line: whether an
-- assessment has any is answered from the index alone.
CREATE INDEX ixKidneyAssessment_NumPackage ON tbKidneyAssessment (AssessmentNum, PackageCode, PackageAmount);
DROP INDEX ixKidneyAssessment_Num;
