-- The stored dialysis treatment record: one text column per field of the record,
-- named letter for letter as the field, and the one row of an admission and
-- request. Keys compare without regard to trailing blanks, as the server does.

ALTER TABLE tbVelmoraResultEntry ADD COLUMN "DialysisNumber" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "MachineNumber" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PatientType" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "ResultDate" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "UserId" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "HdStartTime" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "HdEndTime" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "DryWeight" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "WtPreHD" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "WtPostHD" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PostHDRemarks" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "HdNursePatient1" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "HdNursePatient2" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "HdNurseMachine1" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "HdNurseMachine2" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "UFV" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "BFR" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "DFR" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "Duration" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "Bath" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "Heparin" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TxParameters" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "DialyzerType" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "DialyzerUse" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "BloodLineUse" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PhysiciansOrders" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "SignificantData" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "Time1" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "Time2" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "Time3" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "Time4" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "Bfr1" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "Bfr2" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "Bfr3" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "Bfr4" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "AP1" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "AP2" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "AP3" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "AP4" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "VP1" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "VP2" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "VP3" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "VP4" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TMP1" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TMP2" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TMP3" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TMP4" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TIMETIME1" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TIMETIME2" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TIMETIME3" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TIMETIME4" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TIMETIME5" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TIMETIME6" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TIMETIME7" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TIMETIME8" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TIMETIME9" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TIMETIME10" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "BP1" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "BP2" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "BP3" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "BP4" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "BP5" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "BP6" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "BP7" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "BP8" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "BP9" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "BP10" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "CR1" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "CR2" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "CR3" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "CR4" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "CR5" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "CR6" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "CR7" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "CR8" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "CR9" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "CR10" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "RR1" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "RR2" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "RR3" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "RR4" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "RR5" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "RR6" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "RR7" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "RR8" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "RR9" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "RR10" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TEMP1" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TEMP2" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TEMP3" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TEMP4" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TEMP5" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TEMP6" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TEMP7" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TEMP8" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TEMP9" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TEMP10" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "Arrived" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "ArrAmbulatory" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "ArrWheelChair" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "ArrOther" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "ArrText" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "GaitSteady" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "GaitAssisted" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "GaitOther" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "GaitText" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "LOCAlert" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "LOCConfused" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "LOCDrowsy" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "LOCStupor" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "LOCOthers" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "LOCText" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "NVENone" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "NVEProminent" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "NVEOthers" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "NVEText" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "BreathingNormal" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "BreathingDyspneic" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "BreathingOthers" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "BreathingText" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "LungsClear" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "LungsRales" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "LungsRalesText" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "LungsOthers" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "LungsText" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "HeartRhythRegular" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "HeartRhythIrregular" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "HeartRhythOthers" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "HeartRhythText" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "EdemaNone" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "EdemaFaceEyes" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "EdemaAscites" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "EdemaUpperExt" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "EdemaLowerExt" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "EdemaText" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "EmotionalAppropriate" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "EmotionalIndifferent" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "EmotionalOthers" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "EmotionalText" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "SleepGood" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "SleepFair" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "SleepPoor" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "AppetiteGood" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "AppetiteFair" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "AppetitePoor" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "AccessCondGood" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "AccessCondOthers" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "AccessCondText" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "ComplaintsNone" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "ComplaintsOthers" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "ComplaintsText" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PreDialysisNurse" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "SCCond" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "SCTemp" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "SCIntrlk" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "SCByPass" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "SCBleak" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "SCAirDTK" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "DialysateNa" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "DialysateBIC" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "DialysateK" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "DialysateCa" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "DialysateDex" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "DialysateT" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "DialysateCond" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "Prime" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "Resid" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "ID1" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "ID2" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TreatmentUneventful" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "TreatmentEventful" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "IntraDialyticTime1" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "IntraDialyticTime2" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "IntraDialyticTime3" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "IntraDialyticTime4" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "IntraDialyticTime5" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "IntraDialyticTime6" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "IntraDialyticEvent1" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "IntraDialyticEvent2" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "IntraDialyticEvent3" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "IntraDialyticEvent4" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "IntraDialyticEvent5" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "IntraDialyticEvent6" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PDEvalAccessCare" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PDEvalAccessText" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PDEvalEPO" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PDEvalEPOText" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PDEvalPxCondFair" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PDEvalPxCondOthers" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PDEvalPxCondText" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PDEvalBreathNormal" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PDEvalBreathDysp" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PDEvalBreathOthers" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PDEvalBreathText" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PDEvalDischarge" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PDEvalDcrAmbulatory" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PDEvalDcrWheel" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PDEvalDcrOThers" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PDEvalDcrText" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PDEvalNurse" TEXT;

-- The shorter dialysis sheet kept by the dialysis context beside the record.
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PreviousDryWt" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PreHDWt" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "WeightGain" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PostHDWt" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PreHDBP" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PostHDBP" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "VascularAccess" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "PhysicalFindings" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "OrderTargetUF" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "OrderOthers" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "Dialyzer" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "New" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "Reuse" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "DialysisBath" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "Additives" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "Dialysate" TEXT;
ALTER TABLE tbVelmoraResultEntry ADD COLUMN "FlowRate" TEXT;

CREATE UNIQUE INDEX uxVelmoraResultEntry_Request ON tbVelmoraResultEntry (rtrim(IdNum), rtrim(RequestNum));

-- Readings taken during a dialysis, one row per reading.
CREATE TABLE IF NOT EXISTS tbVelmoraMonitor (
  MonitorID                INTEGER PRIMARY KEY,
  HospNum                  TEXT COLLATE NOCASE,
  IdNum                    TEXT COLLATE NOCASE,
  RequestNum               TEXT COLLATE NOCASE,
  DialysisTime             TEXT,
  DialysisBP               TEXT,
  DialysisCR               TEXT,
  PressureArterial         TEXT,
  PressureVenous           TEXT,
  BloodFlowRate            TEXT,
  DialysisNP               TEXT,
  DialysisTMP              TEXT,
  AssessmentInterventions  TEXT,
  RowNum                   TEXT,
  CheckFlag                TEXT
);
CREATE INDEX ixVelmoraMonitor_Request ON tbVelmoraMonitor (rtrim(IdNum), rtrim(RequestNum));

-- The dialysis file: one row per patient (hospital number) with his dialysis
-- number and file number, and the admission of his last saved sheet.
CREATE TABLE IF NOT EXISTS tbvelmoramasterfile (
  HospNum         TEXT NOT NULL COLLATE NOCASE,
  IdNum           TEXT COLLATE NOCASE,
  DialysisNumber  TEXT,
  filenumber      TEXT
);
CREATE UNIQUE INDEX uxVelmoraMasterFile_HospNum ON tbvelmoramasterfile (rtrim(HospNum));

-- A dialysis request's log-book row is found by admission and request number
-- (the result entry) or by admission and reference (the charge cancellation);
-- keys compare without their trailing blanks.
CREATE INDEX IF NOT EXISTS ixVelmoraLogbook_Request ON tbvelmoraLogbook (rtrim(IdNum), rtrim(RequestNum));
CREATE INDEX IF NOT EXISTS ixVelmoraLogbook_Ref ON tbvelmoraLogbook (rtrim(IdNum), rtrim(RefNum));
