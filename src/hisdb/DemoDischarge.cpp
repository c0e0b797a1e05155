// Demo data of the discharge road: ward discharge orders to write a discharge
// order from, one notice whose processing sheet billing has printed (a patient
// ready to be discharged), one notice sent as final, and nurse requests from
// the wards, pending and printed. The unit's charged requests of the demo
// activity are the requests to cancel.
#include "DemoValues.h"
#include "EmbeddedDatabases.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include <QDateTime>

namespace {

QString stamp(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

void seedDischarge(db::Connection& c)
{
    const QDateTime now = hisdb::demo::madeAt();
    // Current in-patients with an open account and a room, the ones without a
    // notice first.
    db::Recordset adm = c.Execute(QStringLiteral(
        "SELECT p.IdNum, p.HospNum, p.RoomID, p.AttendingDr1, "
        "  (SELECT count(*) FROM STATION..tbNurseLogBook l WHERE l.IdNum = p.IdNum AND trim(l.RecordStatus) = '') "
        "  AS Pending FROM PATIENT_DATA..tbPatient p "
        "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL AND ifnull(p.RoomID, '') <> '' "
        "AND p.IdNum NOT IN (SELECT IdNum FROM Velmora..tbKidneyDischargeNotice) ORDER BY p.IdNum"));
    QStringList noPending, any;
    QHash<QString, QStringList> info;
    for (; !adm.EOF_(); adm.MoveNext()) {
        const QString id = adm.Text(QStringLiteral("IdNum"));
        info.insert(id, { adm.Text(QStringLiteral("HospNum")), adm.Text(QStringLiteral("RoomID")),
                          adm.Text(QStringLiteral("AttendingDr1")) });
        any << id;
        if (adm.Int(QStringLiteral("Pending")) == 0)
            noPending << id;
    }
    const QString fmtDay = QStringLiteral("yyyy-MM-dd");
    // The ward's discharge orders: for the patient ready to go and two more.
    QStringList ordered;
    if (!noPending.isEmpty())
        ordered << noPending.first();
    for (const QString& id : any)
        if (ordered.size() < 3 && !ordered.contains(id))
            ordered << id;
    for (int i = 0; i < ordered.size(); ++i)
        c.Execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeOrder (IdNum, NoticeDate, BillUpTo, OrderedBy) "
                                 "VALUES (?,?,?,?)"),
                  { ordered[i], stamp(now.addSecs(-3600 * (2 + i))), now.date().toString(fmtDay),
                    QStringLiteral("Ward nurse") });
    // Billing has printed the processing sheet of the first: he can be discharged.
    if (!ordered.isEmpty()) {
        const QString id = ordered.first();
        c.Execute(QStringLiteral(
                      "INSERT INTO Velmora..tbKidneyDischargeNotice (IdNum, HospNum, NoticeDate, OrderedDate, BillUpTo, "
                      "DischargeNurse, Remarks, PatientName, EmployeeCode, FinalDiagnosis, Procedures, MedicalFees, "
                      "RecordStatus) VALUES (?,?,?,?,?,?,?,"
                      "(SELECT trim(LastName || ', ' || ifnull(FirstName, '') || ' ' || ifnull(MiddleName, '')) "
                      " FROM PATIENT_DATA..tbMaster WHERE HospNum = ?),'1001',?,?,?,'P')"),
                  { id, info.value(id).value(0), stamp(now.addSecs(-5400)), stamp(now.addSecs(-7200)),
                    now.date().toString(fmtDay), QStringLiteral("R. Mendoza"),
                    QStringLiteral("Home on maintenance dialysis three times a week."), info.value(id).value(0),
                    QStringLiteral("END-STAGE RENAL DISEASE ON MAINTENANCE HEMODIALYSIS"),
                    QStringLiteral("AV FISTULA CREATION"), QStringLiteral("DR. NEPHROLOGIST          1,500.00") });
    }
    // The first of the ward notices was sent as final: it opens locked.
    c.Execute(QStringLiteral("UPDATE Velmora..tbKidneyDischargeNotice SET RecordStatus = 'F', "
                             "FinalDiagnosis = 'CHRONIC KIDNEY DISEASE STAGE 5' WHERE IdNum = "
                             "(SELECT min(IdNum) FROM Velmora..tbKidneyDischargeNotice WHERE RecordStatus = 'S')"));

    // Nurse requests from the wards: pending ones and one already printed.
    struct Req { const char* item; double amount; int hoursAgo; const char* ward; const char* remarks; bool printed; };
    const Req reqs[] = {
        { "HD01", 3500, 3, "2N", "For dialysis this afternoon", false },
        { "HD05", 300, 5, "3S", "Catheter site dressing", false },
        { "HD02", 4500, 1, "ICU", "Hyperkalemia, K 6.8", false },
        { "HD01", 3500, 26, "2N", "", true },
    };
    const int n = int(sizeof(reqs) / sizeof(reqs[0]));
    for (int i = 0; i < n && i < any.size(); ++i) {
        const QString id = any[(i + 1) % any.size()];
        const QStringList p = info.value(id);
        c.Execute(QStringLiteral("INSERT INTO Velmora..tbHemoNurseRequest (RequestNum, HospNum, IdNum, PatientType, "
                                 "ItemID, RevenueID, Quantity, Amount, RequestDate, RoomID, DoctorID, StationID, "
                                 "RequestedBy, Remarks, ChargeSlip, PostDate, PostedBy) "
                                 "VALUES (?,?,?,'I',?,'HM',1,?,?,?,?,?,'Ward nurse',?,?,?,?)"),
                  { QStringLiteral("NR%1").arg(5100 + i), p.value(0), id, QString::fromLatin1(reqs[i].item),
                    reqs[i].amount, stamp(now.addSecs(-3600 * reqs[i].hoursAgo)), p.value(1), p.value(2),
                    QString::fromLatin1(reqs[i].ward), QString::fromLatin1(reqs[i].remarks),
                    reqs[i].printed ? QVariant(QStringLiteral("C9001K")) : QVariant(),
                    reqs[i].printed ? QVariant(stamp(now.addSecs(-3600 * 20))) : QVariant(),
                    reqs[i].printed ? QVariant(QStringLiteral("1001")) : QVariant() });
    }
}

const bool registeredDemoDischarge = hisdb::registerDemoSeeder(270, QStringLiteral("discharge"), seedDischarge);

} // namespace
