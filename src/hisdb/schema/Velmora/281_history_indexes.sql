-- The day's assessments are found by their date, not by reading them all.
CREATE INDEX ixKidneyAssessment_Date ON tbKidneyAssessment (AssessDate);
