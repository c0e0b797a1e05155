// Demo rows of the cash-patient road: towns for the address look-up, the
// walk-in civil statuses, the unit's default doctor, two registered cash
// patients of the clinical areas, two walk-ins of the patient database, and
// cash communications waiting to be charged: for a registered cash patient,
// for an in-patient on cash basis, for an out-patient and for a walk-in not
// registered yet (the clerk registers him on the road).
#include "DemoCashReceipts.h"
#include "DemoValues.h"
#include "EmbeddedDatabases.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SpCall.h"
#include <QDateTime>

namespace {

const char* const kTowns[][3] = {
    { "1100", "QUEZON CITY", "METRO MANILA" }, { "1000", "MANILA", "METRO MANILA" },
    { "1600", "PASIG CITY", "METRO MANILA" },  { "4027", "CALAMBA", "LAGUNA" },
    { "4100", "CAVITE CITY", "CAVITE" },       { "2000", "SAN FERNANDO", "PAMPANGA" },
};

QString patientName(const db::Recordset& rs)
{
    return rs.Text(QStringLiteral("LastName")).trimmed() + QStringLiteral(", ")
        + rs.Text(QStringLiteral("FirstName")).trimmed();
}

void seedCash(db::Connection& c)
{
    for (const auto& t : kTowns)
        c.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoAddress (ZipCode, Town, Province) VALUES (?, ?, ?)"),
                  { QString::fromLatin1(t[0]), QString::fromLatin1(t[1]), QString::fromLatin1(t[2]) });
    // The walk-in records know a child and a divorced status besides the master's four.
    const char* const civil[][2] = { { "0", "Child" }, { "5", "Divorced" } };
    for (const auto& s : civil)
        c.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoCivilStatus (CivilStatusID, Description) "
                                 "SELECT ?, ? WHERE NOT EXISTS (SELECT 1 FROM BUILD_FILE..tbCoCivilStatus "
                                 "WHERE CivilStatusID = ?)"),
                  { QString::fromLatin1(s[0]), QString::fromLatin1(s[1]), QString::fromLatin1(s[0]) });
    // The unit's default doctor of cash charges.
    c.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, "
                             "Specialization) SELECT '295', 'Ilagan', 'Rodolfo', 'Marquez', 'Nephrology' "
                             "WHERE NOT EXISTS (SELECT 1 FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = '295')"));

    // Registered cash patients of the clinical areas and walk-ins of the patient database.
    const QString past = hisdb::demo::workday().addYears(-47).toString(QStringLiteral("MM/dd/yyyy"));
    db::Recordset cash1 = c.Execute(db::SpCall(QStringLiteral("CLINICAL_AREA..sp_Add_PTCashPatient"),
                                               { QStringLiteral("DELA CRUZ"), QStringLiteral("JUAN"),
                                                 QStringLiteral("SANTOS"), QStringLiteral("12 MABINI ST."),
                                                 QStringLiteral("SAN ROQUE"), QStringLiteral("1100"), past,
                                                 QStringLiteral("47"), QStringLiteral("M"), QStringLiteral("2") }));
    c.Execute(db::SpCall(QStringLiteral("CLINICAL_AREA..sp_Add_PTCashPatient"),
                         { QStringLiteral("O'NEIL"), QStringLiteral("GRACE"), QStringLiteral("TAN"),
                           QStringLiteral("4 RIZAL AVE."), QStringLiteral("POBLACION"), QStringLiteral("4027"),
                           QString(), QStringLiteral("63"), QStringLiteral("F"), QStringLiteral("3") }));
    c.Execute(db::SpCall(QStringLiteral("PATIENT_DATA..spAddCashPatient"),
                         { QStringLiteral("BAUTISTA"), QStringLiteral("ELENA"), QStringLiteral("REYES"),
                           QStringLiteral("2"), QStringLiteral("F"), past, QStringLiteral("47"),
                           QStringLiteral("88 LUNA ST."), QStringLiteral("MALINTA"), QStringLiteral("1600") }));
    c.Execute(db::SpCall(QStringLiteral("PATIENT_DATA..spAddCashPatient"),
                         { QStringLiteral("GARCIA"), QStringLiteral("PEDRO"), QString(), QString(),
                           QStringLiteral("M"), QString(), QString(), QString(), QString(), QString() }));

    const QDateTime today(hisdb::demo::workday(), QTime(8, 30));
    const QList<hisdb::CashReceiptItem> dialysis = { { "HM", "HD01", "HEMODIALYSIS TREATMENT, 4 HOURS", 3500, 1 },
                                                     { "HM", "HD05", "DOUBLE-LUMEN CATHETER CARE", 300, 1 } };
    hisdb::addCashReceipt(c, QStringLiteral("OR-240001"), QStringLiteral("DELA CRUZ, JUAN"),
                         cash1.Value(QStringLiteral("HospNum")), cash1.Value(QStringLiteral("IdNum")), today,
                         dialysis);

    db::Recordset in = c.Execute(QStringLiteral(
        "SELECT p.HospNum, p.IdNum, m.LastName, m.FirstName FROM PATIENT_DATA..tbPatient p "
        "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum JOIN PATIENT_DATA..tbpatient2 t ON t.Idnum = p.IdNum "
        "WHERE p.DcrDate IS NULL AND t.OkeyDI = 1 ORDER BY p.IdNum LIMIT 1"));
    if (!in.EOF_())
        hisdb::addCashReceipt(c, QStringLiteral("OR-240002"), patientName(in), in.Value(QStringLiteral("HospNum")),
                             in.Value(QStringLiteral("IdNum")), today.addSecs(900),
                             { { "HM", "HD02", "HEMODIALYSIS, ACUTE / EMERGENCY", 4500, 1 } });

    db::Recordset out = c.Execute(QStringLiteral(
        "SELECT o.HospNum, o.IdNum, m.LastName, m.FirstName FROM PATIENT_DATA..tbOutPatient o "
        "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum WHERE o.DcrDate IS NULL "
        "AND ifnull(o.PatientType, 'O') = 'O' ORDER BY o.IdNum LIMIT 1"));
    if (!out.EOF_())
        hisdb::addCashReceipt(c, QStringLiteral("OR-240003"), patientName(out), out.Value(QStringLiteral("HospNum")),
                             out.Value(QStringLiteral("IdNum")), today.addSecs(1800), dialysis);

    // Paid at the cashier before he was registered: his numbers come with the charging.
    hisdb::addCashReceipt(c, QStringLiteral("OR-240004"), QStringLiteral("SANTOS, MARIA"), QVariant(), QVariant(),
                         today.addSecs(2700), { { "HM", "HD01", "HEMODIALYSIS TREATMENT, 4 HOURS", 3500, 1 } });
}

const bool registeredDemoCash = hisdb::registerDemoSeeder(240, QStringLiteral("cash patients"), seedCash);

} // namespace
