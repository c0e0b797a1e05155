-- The assessment list asks of every assessment it shows whether it has package
-- lines, and sums the packages of those that have: a small index of the
-- package lines alone answers both, where the index of every line by number
-- was searched once per assessment. Lines are still found by number through
-- the plain index.
CREATE INDEX ixKidneyAssessment_PackageLines ON tbKidneyAssessment (AssessmentNum, PackageCode, PackageAmount,
  RevenueID, Amount) WHERE ifnull(PackageCode, '') <> '' OR ifnull(PackageAmount, 0) <> 0;
CREATE INDEX ixKidneyAssessment_Num ON tbKidneyAssessment (AssessmentNum);
DROP INDEX ixKidneyAssessment_NumPackage;
