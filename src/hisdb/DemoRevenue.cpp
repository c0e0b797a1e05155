// Demo revenue centres: the nursing departments, the stock departments and the
// unit's own.
#include "EmbeddedDatabases.h"

namespace {

// withItems and kidney are "Y" or "N". inventory is written to SearchInventory, and a nullptr
// location becomes a NULL LocationID.
struct RevenueCentre { const char* id; const char* name; const char* withItems; int inventory; const char* location;
                const char* kidney; };

// Only the four stock departments, PH, CS, KM and KU, search inventory and have a location. HM
// goes in with WithItems "N", which the receivables seeder later sets to "Y".
const RevenueCentre kRevenueCentres[] = {
    { "LB", "LABORATORY", "Y", 0, nullptr, "Y" },
    { "XR", "X-RAY", "Y", 0, nullptr, "Y" },
    { "US", "ULTRASOUND", "Y", 0, nullptr, "Y" },
    { "CT", "CT SCAN", "Y", 0, nullptr, "N" },
    { "PT", "REHABILITATION MEDICINE", "Y", 0, nullptr, "N" },
    { "PA", "PULMONARY / RESPIRATORY THERAPY", "Y", 0, nullptr, "N" },
    { "AU", "AUDIOMETRY", "Y", 0, nullptr, "N" },
    { "NU", "NUCLEAR MEDICINE", "Y", 0, nullptr, "N" },
    { "HS", "HEART STATION", "Y", 0, nullptr, "Y" },
    { "DN", "DENTAL SERVICES", "Y", 0, nullptr, "N" },
    { "PH", "PHARMACY", "Y", 1, "PHR", "Y" },
    { "CS", "CENTRAL SUPPLY", "Y", 1, "CSR", "Y" },
    { "KM", "HEMODIALYSIS MEDICINES", "Y", 1, "199", "Y" },
    { "KU", "HEMODIALYSIS SUPPLIES", "Y", 1, "200", "Y" },
    { "HM", "HEMODIALYSIS", "N", 0, nullptr, "Y" },
    { "DF", "DOCTOR'S FEE", "N", 0, nullptr, "Y" },
    { "OX", "OXYGEN", "N", 0, nullptr, "Y" },
    { "MS", "MISCELLANEOUS", "N", 0, nullptr, "Y" },
    { "ER", "EMERGENCY ROOM", "N", 0, nullptr, "N" },
    { "OR", "OPERATING ROOM", "N", 0, nullptr, "N" },
    { "DR", "DELIVERY ROOM", "N", 0, nullptr, "N" },
    { "RM", "ROOM AND BOARD", "N", 0, nullptr, "N" },
};

// Inserts one tbCoRevenueCode row per entry, in table order.
void seedRevenue(db::Connection& c)
{
    for (const RevenueCentre& r : kRevenueCentres)
        c.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, WithItems, "
                                 "SearchInventory, LocationID, KidneyActive) VALUES (?,?,?,?,?,?)"),
                  { QString::fromLatin1(r.id), QString::fromLatin1(r.name), QString::fromLatin1(r.withItems),
                    r.inventory, r.location ? QVariant(QString::fromLatin1(r.location)) : QVariant(),
                    QString::fromLatin1(r.kidney) });
}

const bool registeredDemoRevenue = hisdb::registerDemoSeeder(20, QStringLiteral("revenue centres"), seedRevenue);

} // namespace
