-- The patient's chart: personal data of the master, the allergy slots, and the
-- admitting doctor and final diagnosis of an admission.
ALTER TABLE tbMaster ADD COLUMN BirthPlace TEXT;
ALTER TABLE tbMaster ADD COLUMN Nationality TEXT;   -- BUILD_FILE..tbCoNationality.NationalityID
ALTER TABLE tbMaster ADD COLUMN Religion TEXT;      -- BUILD_FILE..tbCoReligion.ReligionID
ALTER TABLE tbMaster ADD COLUMN SpouseName TEXT;
ALTER TABLE tbMaster ADD COLUMN FatherName TEXT;
ALTER TABLE tbMaster ADD COLUMN MotherName TEXT;
-- five allergy slots, each an allergy code ('F1'..'F7' foods, 'M1'..'M3' medicines, 'O1'..'O2' others)
ALTER TABLE tbMaster ADD COLUMN Allergy1 TEXT;
ALTER TABLE tbMaster ADD COLUMN Allergy2 TEXT;
ALTER TABLE tbMaster ADD COLUMN Allergy3 TEXT;
ALTER TABLE tbMaster ADD COLUMN Allergy4 TEXT;
ALTER TABLE tbMaster ADD COLUMN Allergy5 TEXT;

ALTER TABLE tbPatient ADD COLUMN AdmittingDr TEXT COLLATE NOCASE;   -- BUILD_FILE..tbCoDoctor.DoctorID
ALTER TABLE tbPatient ADD COLUMN FinalDiagnosis TEXT;
