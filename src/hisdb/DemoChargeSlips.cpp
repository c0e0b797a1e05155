// Demo data of charge slips: the unit's one slip counter (shared by charge
// posting and receivables) goes on after the slips the demo has posted.
#include "EmbeddedDatabases.h"
#include "platform/db/Connection.h"

namespace {

void seedChargeSlips(db::Connection& c)
{
    // The demo's posted slips run up to the named counter's value; the next
    // number handed out is the one after it.
    c.Execute(QStringLiteral("UPDATE Velmora..tbKidneyChargeSlip SET ChargeSlip = "
                             "(SELECT Value + 1 FROM Velmora..tbKidneyCounters WHERE CounterName = 'ChargeSlip') "
                             "WHERE ChargeSlip <= (SELECT Value FROM Velmora..tbKidneyCounters "
                             "WHERE CounterName = 'ChargeSlip')"));
}

const bool registeredDemoChargeSlips = hisdb::registerDemoSeeder(150, QStringLiteral("charge slips"), seedChargeSlips);

} // namespace
