// Demo rows of a cash request the unit has already processed: an out-patient
// paid his dialysis at the cashier, and the unit processed the official receipt
// as its request (a request line and a cash update per item), so that the
// request cancellation has a cash request to offer and to take back.
#include "DemoCashReceipts.h"
#include "DemoValues.h"
#include "EmbeddedDatabases.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SpCall.h"

namespace {

// The newest current out-patient with no receipt of the demo yet.
db::Recordset outPatientWithoutReceipt(db::Connection& c)
{
    return c.Execute(QStringLiteral(
        "SELECT o.IdNum, o.HospNum, ifnull(o.DoctorID1, '') AS DoctorID, m.LastName || ', ' || m.FirstName AS PatientName "
        "FROM PATIENT_DATA..tbOutPatient o JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum "
        "WHERE o.DcrDate IS NULL AND o.IdNum NOT IN (SELECT ifnull(IdNum, '') FROM BILLING..tbCashCommunication) "
        "ORDER BY o.AdmDate DESC, o.IdNum LIMIT 1"));
}

void seedCashRequest(db::Connection& c)
{
    db::Recordset out = outPatientWithoutReceipt(c);
    if (out.EOF_())
        return;
    const QString receipt = QStringLiteral("OR0250103");
    const QList<hisdb::CashReceiptItem> items = {
        { "HM", "HD01", "HEMODIALYSIS TREATMENT, 4 HOURS", 3500, 1 },
        { "TQ", "TQ01", "DIALYSIS CHAIR FEE", 500, 1 },
    };
    hisdb::addCashReceipt(c, receipt, out.Text(QStringLiteral("PatientName")), out.Text(QStringLiteral("HospNum")),
                          out.Text(QStringLiteral("IdNum")), hisdb::demo::madeAt().addSecs(-2 * 3600), items);
    // Processed as the paid-request window saves a cash patient's receipt.
    for (const hisdb::CashReceiptItem& i : items) {
        c.Execute(db::SpCall(QStringLiteral("Velmora..spKidney_SaveRequest"),
                             { out.Text(QStringLiteral("IdNum")), out.Text(QStringLiteral("HospNum")), receipt,
                               i.revenue, i.code, QString::number(i.price), out.Text(QStringLiteral("DoctorID")),
                               QStringLiteral("O"), QStringLiteral("OPD"), QString::fromLatin1(hisdb::kDemoEmployee) }));
        c.Execute(db::SpCall(QStringLiteral("BILLING..spGlobal_CashUpdate"),
                             { receipt, i.revenue, i.code, QStringLiteral("Y") }));
    }
}

// An official receipt that paid for a package: the unit processes it as a
// request of the package, at the package's own amount, its contents drawn.
void seedPackageReceipt(db::Connection& c)
{
    db::Recordset out = outPatientWithoutReceipt(c);
    if (out.EOF_())
        return;
    hisdb::addCashReceipt(c, QString::fromLatin1(hisdb::demo::kPackageReceipt), out.Text(QStringLiteral("PatientName")),
                          out.Text(QStringLiteral("HospNum")), out.Text(QStringLiteral("IdNum")),
                          hisdb::demo::madeAt().addSecs(-3600),
                          { { "PK", "PKG-A", "HEMODIALYSIS PACKAGE A", 6500, 1 } });
}

const bool registeredDemoPackageReceipt =
    hisdb::registerDemoSeeder(256, QStringLiteral("receipt of a package"), seedPackageReceipt);

const bool registeredDemoCashRequest =
    hisdb::registerDemoSeeder(255, QStringLiteral("processed cash request"), seedCashRequest);

} // namespace
