// Demo rows of paid-request processing: the unit's section code, the slip
// counter, and official receipts paid at the cashier whose exams and doctor's
// fee the unit still has to process (one for a current out-patient, one for a
// current in-patient).
#include "EmbeddedDatabases.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include <QDateTime>

namespace {

struct ReceiptLine { const char* dept; const char* item; const char* description; double quantity; double amount; };
const ReceiptLine kLines[] = {
    { "TQ", "TQ01", "DIALYSIS CHAIR FEE", 1, 500 },
    { "HM", "HD01", "HEMODIALYSIS TREATMENT, 4 HOURS", 1, 3500 },
    { "TQ", "TQ02", "NURSING CARE, DIALYSIS", 2, 800 },
};

void addReceipt(db::Connection& c, const QString& receipt, const QString& idNum, const QString& hospNum,
                const QString& doctor, const QString& when)
{
    for (const ReceiptLine& l : kLines)
        c.Execute(QStringLiteral("INSERT INTO BILLING..tbCashReceiptLine (RefNum, IdNum, HospNum, RevenueID, ItemID, "
                                 "Description, Quantity, Amount, TransDate) VALUES (?,?,?,?,?,?,?,?,?)"),
                  { receipt, idNum, hospNum, QString::fromLatin1(l.dept), QString::fromLatin1(l.item),
                    QString::fromLatin1(l.description), l.quantity, l.amount, when });
    if (doctor.isEmpty())
        return;
    // The doctor's fee is paid as an amount: it has no quantity.
    c.Execute(QStringLiteral("INSERT INTO BILLING..tbCashReceiptLine (RefNum, IdNum, HospNum, RevenueID, ItemID, "
                             "Description, Quantity, Amount, TransDate) "
                             "SELECT ?, ?, ?, 'MD', DoctorID, '(PF) DR. ' || LastName || ', ' || FirstName, NULL, 1000, ? "
                             "FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"),
              { receipt, idNum, hospNum, when, doctor });
}

void seedPaidRequests(db::Connection& c)
{
    c.Execute(QStringLiteral("UPDATE Velmora..tbKidneySettings SET SectionCode = 'TQ'"));
    c.Execute(QStringLiteral("UPDATE STATION..tbKidneySlip SET RefNum = 1250"));
    const QString when = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

    // A current out-patient billed to a company, so that the company shows.
    db::Recordset out = c.Execute(QStringLiteral(
        "SELECT IdNum, HospNum, DoctorID1 FROM PATIENT_DATA..tbOutPatient WHERE DcrDate IS NULL "
        "AND Company IS NOT NULL AND Company <> '' ORDER BY AdmDate DESC, IdNum LIMIT 1"));
    if (out.EOF_())
        out = c.Execute(QStringLiteral("SELECT IdNum, HospNum, DoctorID1 FROM PATIENT_DATA..tbOutPatient "
                                       "WHERE DcrDate IS NULL ORDER BY AdmDate DESC, IdNum LIMIT 1"));
    if (!out.EOF_())
        addReceipt(c, QStringLiteral("OR0250101"), out.Text(QStringLiteral("IdNum")), out.Text(QStringLiteral("HospNum")),
                   out.Text(QStringLiteral("DoctorID1")), when);

    db::Recordset in = c.Execute(QStringLiteral("SELECT IdNum, HospNum, AttendingDr1 FROM PATIENT_DATA..tbPatient "
                                                "WHERE DcrDate IS NULL ORDER BY AdmDate DESC, IdNum LIMIT 1"));
    if (!in.EOF_())
        addReceipt(c, QStringLiteral("OR0250102"), in.Text(QStringLiteral("IdNum")), in.Text(QStringLiteral("HospNum")),
                   in.Text(QStringLiteral("AttendingDr1")), when);
}

const bool registered = hisdb::registerDemoSeeder(250, QStringLiteral("paid requests"), seedPaidRequests);

} // namespace
