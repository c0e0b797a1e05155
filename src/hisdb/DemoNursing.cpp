// Demo rows for the unit's nursing reports: a patient the unit dialysed during
// his admission, discharged this morning, so that the discharges of the day have
// a line; the unit's charge and his hospital bill go with him.
#include "DemoValues.h"
#include "EmbeddedDatabases.h"
#include "platform/db/Recordset.h"
#include <QDateTime>

namespace {

using hisdb::demo::dt;

void seedNursing(db::Connection& c)
{
    // A patient of the demo hospital with no open admission and no out-patient visit.
    db::Recordset who = c.Execute(QStringLiteral(
        "SELECT m.HospNum FROM PATIENT_DATA..tbMaster m "
        "WHERE NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient p WHERE p.HospNum = m.HospNum AND p.DcrDate IS NULL) "
        "AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbOutPatient o WHERE o.HospNum = m.HospNum) "
        "ORDER BY m.HospNum LIMIT 1"));
    if (who.EOF_())
        return;
    const QString hospNum = who.Text(QStringLiteral("HospNum"));
    const QString idNum = QStringLiteral("259901");
    // Discharged on the day the folder is made: at half past nine, or as the
    // folder is made when that is earlier.
    const QDateTime made = hisdb::demo::madeAt();
    const QDateTime today(made.date(), QTime(0, 0));
    const QDateTime admitted = today.addDays(-3).addSecs(14 * 3600);
    const QDateTime discharged(made.date(), qMin(QTime(9, 30), made.time()));
    const QDateTime billed = discharged.addSecs(-1800);
    db::Recordset room = c.Execute(QStringLiteral("SELECT RoomID FROM BUILD_FILE..tbCoRoom ORDER BY RoomID LIMIT 1"));
    db::Recordset doctor = c.Execute(QStringLiteral("SELECT DoctorID FROM BUILD_FILE..tbCoDoctor ORDER BY DoctorID LIMIT 1"));

    c.Execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, RoomID, "
                             "AttendingDr1, Age, AccountNum, HowAdmitted, AdmittingDiagnosis, ChiefComplaint, "
                             "AdmittingImpression, Okeylab, Okeyxray, Okeyultra, OkeyAU, OkeyCT, OkeyHS, OkeyNU, OkeyPT, "
                             "OkeyRTS) VALUES (?,?,?,?,?,?,?,'61',?,'1','Acute kidney injury','Decreased urine output',"
                             "'Acute kidney injury',1,1,1,1,1,1,1,1,1)"),
              { idNum, hospNum, dt(admitted), dt(discharged), dt(billed), room.Text(QStringLiteral("RoomID")),
                doctor.Text(QStringLiteral("DoctorID")), hospNum });
    c.Execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbpatient2 (Idnum, Okeylab, Okeyxray, Okeyultra, OkeyPH, OkeyCS, "
                             "OkeyHM, OkeyDI, DietID) VALUES (?,1,1,1,1,1,1,0,'RDLK')"),
              { idNum });
    const QDateTime session = today.addDays(-1).addSecs(7 * 3600);
    c.Execute(QStringLiteral("INSERT INTO Velmora..tbKidneyCharges (HospNum, IdNum, ItemID, Amount, Quantity, TransDate, "
                             "RevenueID, ChargeFlag, UserID, Description, PatientType, TransType, RoomID, StationID, "
                             "DoctorID, RefNum) VALUES (?,?,'HD02',4500,1,?,'HM','X',?,'HEMODIALYSIS, ACUTE / EMERGENCY',"
                             "'I','D',?,'TQ',?,'C9901K')"),
              { hospNum, idNum, dt(session), QString::fromLatin1(hisdb::kDemoEmployee), room.Text(QStringLiteral("RoomID")),
                doctor.Text(QStringLiteral("DoctorID")) });
    // priced for the room and put on the bill with the unit's other slips (charge slips)
}

const bool registeredDemoNursing = hisdb::registerDemoSeeder(130, QStringLiteral("nursing reports"), seedNursing);

} // namespace
