-- A slip number is looked up among the posted charges before it is handed out.
CREATE INDEX ixNursePatientCharges_RefNum ON tbNursePatientCharges (RefNum);
