/*
 * Seeds the chart data for the results tests on top of the workstation fixture. seedChart runs
 * seedWorkstation first and then, on the same connection and in order, adds nationality and
 * religion lookups, fills the personal data of two master records, sets the admitting doctor on
 * two admissions and a final diagnosis on one, and inserts nursing profiles, radiology results and
 * pharmacy charges. The updates find their rows only because seedWorkstation runs first.
 */
#pragma once
// The workstation's small hospital with a chart: personal data of Dela Cruz (H1)
// and Reyes (H3), nursing profiles, radiology results, medicines charged to
// admission 5001 and to Reyes's visit 7001B, and the final diagnosis of 5002.
#include "../workstation/WorkstationFixture.h"
#include "../workstation/WorkstationOpening.h"
#include "common/CurrentPatient.h"
#include "ProcOverride.h"
#include "platform/db/ProcRegistry.h"
#include "platform/ui/Forms.h"
#include "workstation/frmFinal.h"
#include <QTimer>

namespace fixture {

using testsupport::ProcOverride;

inline void seedChart(db::Connection& c)
{
    seedWorkstation(c);
    // Each statement runs through testsupport::exec on c, its text read as UTF-8.
    auto run = [&c](const char* sql) { testsupport::exec(c, QString::fromUtf8(sql)); };
    run("INSERT INTO BUILD_FILE..tbCoNationality (NationalityID, Description) VALUES ('FIL','Filipino')");
    run("INSERT INTO BUILD_FILE..tbCoReligion (ReligionID, Description) VALUES ('RC','Roman Catholic'), ('INC','Iglesia')");
    // Some values keep leading or trailing blanks, and the allergy codes repeat and differ in
    // case, as stored data may.
    run("UPDATE PATIENT_DATA..tbMaster SET BirthPlace = 'Velmora City ', Nationality = 'FIL', Religion = 'RC', "
        "SpouseName = 'Rosa Dela Cruz', FatherName = 'Pedro Dela Cruz', MotherName = 'Carmen Santos', "
        "Allergy1 = 'F1', Allergy2 = 'M2', Allergy3 = 'O2', Allergy4 = 'm1', Allergy5 = 'F1', "
        "HouseStreet = '  12 Mabini St' WHERE HospNum = 'H1'");
    run("UPDATE PATIENT_DATA..tbMaster SET BirthPlace = 'Riverside', Nationality = 'FIL', Religion = 'INC', "
        "FatherName = 'Jose Reyes', MotherName = 'Luz Lim', Allergy1 = 'M1' WHERE HospNum = 'H3'");
    run("UPDATE PATIENT_DATA..tbPatient SET AdmittingDr = 'D3' WHERE IdNum IN ('5001','5002')");
    run("UPDATE PATIENT_DATA..tbPatient SET FinalDiagnosis = 'Community-acquired pneumonia' WHERE IdNum = '5002'");
    run("INSERT INTO STATION..tbNurseProfile (Hospnum, IDNum, PH1, PH2, PH3, PH4, FH1, FH4, PSH1, PSH2, PSH3, "
        "briefhistory, PEskin, PEthorax, PEneurological) VALUES "
        "('H1','5001','18','5','0','19','8','2','1','3','03','Hypertensive for ten years.','Pale',NULL,'Coherent'),"
        "('H3','7001B','1',NULL,NULL,NULL,NULL,NULL,'2',NULL,NULL,'Diabetic.',NULL,'Clear',NULL)");
    // Results mix sections and admissions: one interpretation is RTF text, its backslashes escaped
    // in the C string, and X9 has no ResultDate.
    run("INSERT INTO RADIOLOGY..tbRadioResult (TransNo, IdNum, HospNum, Section, ExamName, TransDate, ResultDate, "
        "DoctorID, Interpretation) VALUES "
        "('X1','5002','H1','XR','CHEST PA','2025-06-01 10:00:00','2025-06-01 15:00:00','D1','Right lower lobe pneumonia.'),"
        "('U1','5002','H1','US','KIDNEYS','2025-06-02 09:00:00','2025-06-02 11:00:00','D1','{\\rtf1\\ansi Small \\b kidneys\\b0 .}'),"
        "('C1','5001','H1','CT','CT ABDOMEN','2026-01-10 11:00:00','2026-01-10 16:00:00','D1','Atrophic kidneys.'),"
        "('X9','5001','H1','XR','CHEST AP','2026-01-10 11:00:00',NULL,'D1','not yet released')");
    // One charge of 5001 has a NULL TransDate; the out-patient charge goes to tbBillOPDailyOut
    // instead.
    run("INSERT INTO BILLING..tbBillDailyBill (IdNum, Refnum, RevenueID, ItemID, Description, Quantity, Amount, TransDate) "
        "VALUES ('5001','C7K','PH','EPO4','EPOETIN ALFA 4000 IU',2,1250,'2026-01-10 12:00:00'),"
        "('5001','C8K','PH','ZZ1','SODIUM BICARBONATE',10,50,NULL)");
    run("INSERT INTO BILLING..tbBillOPDailyOut (IdNum, Refnum, RevenueID, ItemID, Description, Quantity, Amount, TransDate) "
        "VALUES ('7001B','C9K','PH','FE1','IRON SUCROSE 100 MG',1,900,'2026-01-14 09:00:00')");
}

} // namespace fixture
