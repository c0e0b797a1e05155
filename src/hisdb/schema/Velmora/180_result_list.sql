-- What the dialysis result list shows of a log-book request besides its keys:
-- the patient type ("I", "O" or "C"), the exam, when it was requested and who
-- encoded it.
ALTER TABLE tbvelmoraLogbook ADD COLUMN PatientType TEXT;
ALTER TABLE tbvelmoraLogbook ADD COLUMN ExamName TEXT;
ALTER TABLE tbvelmoraLogbook ADD COLUMN TransDate TEXT;
ALTER TABLE tbvelmoraLogbook ADD COLUMN UserID TEXT;
