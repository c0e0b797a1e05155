// Demo rows of paid-request processing: the unit's section code, the slip
// counter, and official receipts paid at the cashier whose exams and doctor's
// fee the unit still has to process (one for a current out-patient, one for a
// current in-patient).
#include "DemoCashReceipts.h"
#include "DemoValues.h"
#include "EmbeddedDatabases.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include <QDateTime>

namespace {

const QList<hisdb::CashReceiptItem> kLines = {
    { "TQ", "TQ01", "DIALYSIS CHAIR FEE", 500, 1 },
    { "HM", "HD01", "HEMODIALYSIS TREATMENT, 4 HOURS", 3500, 1 },
    { "TQ", "TQ02", "NURSING CARE, DIALYSIS", 400, 2 },
};

// The patient's current registration or admission as `admission` found it.
void addReceipt(db::Connection& c, const QString& receipt, const db::Recordset& admission, const QString& doctorColumn,
                const QDateTime& when)
{
    QList<hisdb::CashReceiptItem> lines = kLines;
    db::Recordset doctor = c.Execute(QStringLiteral("SELECT DoctorID, LastName, FirstName FROM BUILD_FILE..tbCoDoctor "
                                                    "WHERE DoctorID = ?"),
                                     { admission.Text(doctorColumn) });
    // The doctor's fee is paid as an amount: it has no quantity.
    if (!admission.Text(doctorColumn).isEmpty() && !doctor.EOF_())
        lines.append({ QStringLiteral("MD"), doctor.Text(QStringLiteral("DoctorID")),
                       QStringLiteral("(PF) DR. ") + doctor.Text(QStringLiteral("LastName")) + QStringLiteral(", ")
                           + doctor.Text(QStringLiteral("FirstName")),
                       1000, QVariant() });
    hisdb::addCashReceipt(c, receipt, admission.Text(QStringLiteral("PatientName")),
                          admission.Text(QStringLiteral("HospNum")), admission.Text(QStringLiteral("IdNum")), when,
                          lines);
}

void seedPaidRequests(db::Connection& c)
{
    c.Execute(QStringLiteral("UPDATE Velmora..tq_UnitSettings SET SectionCode = 'TQ'"));
    c.Execute(QStringLiteral("UPDATE STATION..tbKidneySlip SET RefNum = ?"), { hisdb::demo::kPaidRequestFirstSlip });
    const QDateTime when = hisdb::demo::madeAt();

    // A current out-patient billed to a company, so that the company shows.
    const QString outPatients = QStringLiteral(
        "SELECT o.IdNum, o.HospNum, o.DoctorID1, m.LastName || ', ' || m.FirstName AS PatientName "
        "FROM PATIENT_DATA..tbOutPatient o LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum "
        "WHERE o.DcrDate IS NULL %1 ORDER BY o.AdmDate DESC, o.IdNum LIMIT 1");
    db::Recordset out = c.Execute(outPatients.arg(QStringLiteral("AND o.Company IS NOT NULL AND o.Company <> ''")));
    if (out.EOF_())
        out = c.Execute(outPatients.arg(QString()));
    if (!out.EOF_())
        addReceipt(c, QStringLiteral("OR0250101"), out, QStringLiteral("DoctorID1"), when);

    db::Recordset in = c.Execute(QStringLiteral(
        "SELECT p.IdNum, p.HospNum, p.AttendingDr1, m.LastName || ', ' || m.FirstName AS PatientName "
        "FROM PATIENT_DATA..tbPatient p LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
        "WHERE p.DcrDate IS NULL ORDER BY p.AdmDate DESC, p.IdNum LIMIT 1"));
    if (!in.EOF_())
        addReceipt(c, QStringLiteral("OR0250102"), in, QStringLiteral("AttendingDr1"), when);
}

const bool registeredDemoPaidRequests = hisdb::registerDemoSeeder(250, QStringLiteral("paid requests"), seedPaidRequests);

} // namespace
