// Demo data of receivables: accounts not yet billed take late charges (billed
// ones stay closed), the unit's services are picked by code, and the deletion
// password is the demo log-in's.
#include "EmbeddedDatabases.h"
#include "platform/db/Connection.h"

namespace {

void seedReceivables(db::Connection& c)
{
    c.Execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET Latecharges = 1 WHERE BillingDate IS NULL"));
    c.Execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET Latecharges = 1 WHERE BillingDate IS NULL"));
    // The unit's own services are priced from their section items.
    c.Execute(QStringLiteral("UPDATE BUILD_FILE..tbCoRevenueCode SET WithItems = 'Y' WHERE RevenueID IN ('HM', 'TQ')"));
    hisdb::setDeletionPassword(c, QString::fromLatin1(hisdb::kDemoPassword));
}

const bool registeredDemoReceivables = hisdb::registerDemoSeeder(260, QStringLiteral("receivables"), seedReceivables);

} // namespace
