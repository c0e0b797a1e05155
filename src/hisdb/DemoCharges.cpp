// Demo rows of charge posting: the unit's charging departments, its medicines
// and supplies in stock with their prices, the services with their rates per
// price class, three packages (one made in the builder), and the nurses' own slip sequences.
#include "DemoValues.h"
#include "EmbeddedDatabases.h"
#include <QSet>
#include <algorithm>
#include <iterator>

namespace {

struct ChargeCentre { const char* id; const char* name; const char* location; };
const ChargeCentre kChargeCentres[] = {
    { "HY", "HEMODIALYSIS MEDICINES", "199" },
    { "HQ", "HEMODIALYSIS SUPPLIES", "200" },
    { "MD", "PROFESSIONAL FEE", nullptr },
    { "SM", "PATIENT DISCOUNT", nullptr },
    { "PK", "HEMODIALYSIS PACKAGES", nullptr },
    { "TQ", "HEMODIALYSIS UNIT", nullptr },
};
// The departments the unit charges to (the charge window's legend, by code): no
// more than the ten labels whose codes the window accepts.
const char* const kChargingCodes[] = { "HM", "HQ", "HY", "LB", "MD", "PK", "SM", "TQ", "US", "XR" };

struct Stock { const char* id; const char* name; const char* generic; const char* location; double in; double out; };
const Stock kStock[] = {
    { "MD210", "HEPARIN SODIUM 5,000 IU/ML, 5 ML VIAL", "HEPARIN", "199", 350, 320 },
    { "MD220", "EPOETIN ALFA 4,000 IU PREFILLED SYRINGE", "EPOETIN ALFA", "199", 1200, 1100 },
    { "MD230", "IRON SUCROSE 100 MG/5 ML AMPULE", "IRON SUCROSE", "199", 900, 850 },
    { "MD240", "SODIUM CHLORIDE 0.9% 1 L", "SODIUM CHLORIDE", "199", 95, 90 },
    { "MD250", "CALCITRIOL 0.25 MCG CAPSULE", "CALCITRIOL", "199", 45, 40 },
    { "SP110", "DIALYZER, HIGH FLUX 1.6 SQ.M.", nullptr, "200", 1800, 1700 },
    { "SP120", "BLOODLINE SET, ARTERIAL AND VENOUS", nullptr, "200", 650, 600 },
    { "SP130", "AV FISTULA NEEDLE 16G", nullptr, "200", 90, 85 },
    { "SP140", "TRANSDUCER PROTECTOR", nullptr, "200", 35, 30 },
    { "SP150", "GAUZE PAD 4X4, STERILE", nullptr, "200", 12.5, 12.5 },
};

// `fixRate` "N": a service without a rate, priced by the clerk as quoted.
struct Service { const char* dept; const char* id; const char* name; double a, b, c, d, e; const char* fixRate = "Y"; };
const Service kServices[] = {
    { "HM", "HD01", "HEMODIALYSIS TREATMENT, 4 HOURS", 3500, 3700, 3900, 4200, 4500 },
    { "HM", "HD02", "HEMODIALYSIS, ACUTE / EMERGENCY", 4500, 4700, 4900, 5200, 5500 },
    { "HM", "HD05", "DOUBLE-LUMEN CATHETER CARE", 300, 320, 340, 360, 380 },
    { "HM", "HD09", "DIALYSIS PROCEDURE, AS QUOTED", 0, 0, 0, 0, 0, "N" },
    { "TQ", "TQ01", "DIALYSIS CHAIR FEE", 500, 550, 600, 650, 700 },
    { "TQ", "TQ02", "NURSING CARE, DIALYSIS", 400, 420, 440, 460, 480 },
    { "TQ", "TQ09", "UNIT SERVICE, AS QUOTED", 0, 0, 0, 0, 0, "N" },
};

struct PackageLine { const char* code; const char* name; const char* type; const char* amount; const char* dept;
                     const char* item; const char* description; const char* quantity; const char* lineAmount; };
const PackageLine kPackages[] = {
    { "PKG-A", "HEMODIALYSIS PACKAGE A", "0", "6500.00", "HM", "HD01", "HEMODIALYSIS TREATMENT, 4 HOURS", "1", "3500.00" },
    { "PKG-A", "HEMODIALYSIS PACKAGE A", "0", "6500.00", "KU", "SP110", "DIALYZER, HIGH FLUX 1.6 SQ.M.", "1", "1800.00" },
    { "PKG-A", "HEMODIALYSIS PACKAGE A", "0", "6500.00", "KU", "SP120", "BLOODLINE SET, ARTERIAL AND VENOUS", "1", "650.00" },
    { "PKG-A", "HEMODIALYSIS PACKAGE A", "0", "6500.00", "KU", "SP130", "AV FISTULA NEEDLE 16G", "2", "180.00" },
    { "PKG-A", "HEMODIALYSIS PACKAGE A", "0", "6500.00", "KM", "MD210", "HEPARIN SODIUM 5,000 IU/ML, 5 ML VIAL", "1", "350.00" },
    { "PKG-H", "HMO DIALYSIS PACKAGE", "1", "5000.00", "HM", "HD01", "HEMODIALYSIS TREATMENT, 4 HOURS", "1", "3500.00" },
    { "PKG-H", "HMO DIALYSIS PACKAGE", "1", "5000.00", "KU", "SP110", "DIALYZER, HIGH FLUX 1.6 SQ.M.", "1", "1800.00" },
    { "PKG-H", "HMO DIALYSIS PACKAGE", "1", "5000.00", "KM", "MD220", "EPOETIN ALFA 4,000 IU PREFILLED SYRINGE", "1", "1200.00" },
    // Made in the unit's package builder: kept only in the package master.
    { "PKG-D", "HEMODIALYSIS PACKAGE D", "0", "7500.00", "HM", "HD01", "HEMODIALYSIS TREATMENT, 4 HOURS", "1", "3500.00" },
    { "PKG-D", "HEMODIALYSIS PACKAGE D", "0", "7500.00", "KU", "SP110", "DIALYZER, HIGH FLUX 1.6 SQ.M.", "1", "1800.00" },
    { "PKG-D", "HEMODIALYSIS PACKAGE D", "0", "7500.00", "KU", "SP140", "TRANSDUCER PROTECTOR", "2", "70.00" },
    { "PKG-D", "HEMODIALYSIS PACKAGE D", "0", "7500.00", "KM", "MD220", "EPOETIN ALFA 4,000 IU PREFILLED SYRINGE", "1", "1200.00" },
    { "PKG-D", "HEMODIALYSIS PACKAGE D", "0", "7500.00", "TQ", "TQ02", "NURSING CARE, DIALYSIS", "1", "400.00" },
};
// The packages the hospital's price list also offers as items of the package
// section; the others exist only in the package master, as the builder made them.
const char* const kPriceListPackages[] = { "PKG-A", "PKG-H" };

using hisdb::demo::t;
using hisdb::demo::orNull;

void seedCharges(db::Connection& c)
{
    for (const ChargeCentre& r : kChargeCentres)
        c.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, WithItems, "
                                 "SearchInventory, LocationID, KidneyActive) VALUES (?,?,?,?,?,'Y')"),
                  { t(r.id), t(r.name), r.location ? QStringLiteral("Y") : QStringLiteral("N"), r.location ? 1 : 0,
                    orNull(r.location) });
    c.Execute(QStringLiteral("UPDATE BUILD_FILE..tbCoRevenueCode SET KidneyActive = 'N'"));
    for (const char* code : kChargingCodes)
        c.Execute(QStringLiteral("UPDATE BUILD_FILE..tbCoRevenueCode SET KidneyActive = 'Y' WHERE RevenueID = ?"),
                  { t(code) });
    for (const Stock& s : kStock) {
        c.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, GenericName, InventoryCode, "
                                 "Status) VALUES (?,?,?,?,0)"),
                  { t(s.id), t(s.name), orNull(s.generic),
                    QString::fromLatin1(QByteArray(s.location) == "199" ? "PH" : "CS") });
        c.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvItemLocation (ItemID, LocationID, SellingPriceIn, "
                                 "SellingPriceOut) VALUES (?,?,?,?)"),
                  { t(s.id), t(s.location), s.in, s.out });
    }
    for (const Service& s : kServices)
        c.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (RevenueID, ItemID, Description, RateA, "
                                 "RateB, RateC, RateD, RateE, FixRate) VALUES (?,?,?,?,?,?,?,?,?)"),
                  { t(s.dept), t(s.id), t(s.name), s.a, s.b, s.c, s.d, s.e, t(s.fixRate) });
    // The package section offers every package as an item at its package amount,
    // so that a package is charged as one line (and posts its contents).
    QSet<QString> offered;
    for (const PackageLine& p : kPackages) {
        if (offered.contains(t(p.code))
            || std::find_if(std::begin(kPriceListPackages), std::end(kPriceListPackages),
                            [&p](const char* c) { return qstrcmp(c, p.code) == 0; })
                == std::end(kPriceListPackages))
            continue;
        offered.insert(t(p.code));
        const double amount = t(p.amount).toDouble();
        c.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (RevenueID, ItemID, Description, RateA, "
                                 "RateB, RateC, RateD, RateE) VALUES ('PK',?,?,?,?,?,?,?)"),
                  { t(p.code), t(p.name), amount, amount, amount, amount, amount });
    }
    for (const PackageLine& p : kPackages)
        c.Execute(QStringLiteral("INSERT INTO Velmora..tbHemoPackage (PackageCode, PackageName, PackageType, "
                                 "PackageAmount, RevenueID, ItemID, ItemDescription, Quantity, Amount, UserID) "
                                 "VALUES (?,?,?,?,?,?,?,?,?,'9001')"),
                  { t(p.code), t(p.name), t(p.type), t(p.amount), t(p.dept), t(p.item), t(p.description),
                    t(p.quantity), t(p.lineAmount) });

    // The stock lines already posted were served from the unit's stock.
    c.Execute(QStringLiteral("UPDATE Velmora..tbKidneyCharges SET LocationID = '199' WHERE RevenueID = 'HY'"));
    c.Execute(QStringLiteral("UPDATE Velmora..tbKidneyCharges SET LocationID = '200' WHERE RevenueID = 'HQ'"));

    // Print/Save numbers of the demo nurses.
    const char* const employees[] = { "1001", "1002", "1003" };
    int start = 5001;
    for (const char* e : employees) {
        c.Execute(QStringLiteral("INSERT INTO Velmora..tbHemoChargeSlip (EmployeeID, ChargeSlip) VALUES (?,?)"),
                  { t(e), start });
        start += 1000;
    }
}

const bool registeredDemoCharges = hisdb::registerDemoSeeder(140, QStringLiteral("charge posting"), seedCharges);

} // namespace
