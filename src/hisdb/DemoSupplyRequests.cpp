// Demo rows of the central-supply and pharmacy request entries: the central
// supply's stock (location "21") and the pharmacy's medicines with numeric codes
// that a nurse can type, one inactive item of each, the generic names with their
// classifications, and the dosage master.
#include "DemoValues.h"
#include "EmbeddedDatabases.h"

namespace {

// One stock row: its item code, name, generic name (null for central-supply supplies, which become
// SQL NULL), stock location, the two selling prices stored as SellingPriceIn and SellingPriceOut,
// and the Status value. In each group only one row carries the non-zero status 1.
struct Item { const char* id; const char* name; const char* generic; const char* location; double in; double out;
              int status; };
// The 3001xx rows sit at location "21" and become central-supply stock. The 4001xx rows sit at
// "PHR" and become pharmacy medicines. Their generic names are spelled as in kGenerics, so an item
// and its generic row carry the same name.
const Item kItems[] = {
    { "300101", "SYRINGE, DISPOSABLE 10 ML", nullptr, "21", 12.5, 12.5, 0 },
    { "300102", "IV CANNULA G18", nullptr, "21", 45, 42, 0 },
    { "300103", "ALCOHOL PREP PADS, BOX OF 100", nullptr, "21", 85, 80, 0 },
    { "300104", "MICROPORE TAPE 1 INCH", nullptr, "21", 60, 55, 0 },
    { "300105", "EXAMINATION GLOVES, BOX OF 100", nullptr, "21", 250, 240, 1 },
    { "400101", "PARACETAMOL 500 MG TABLET", "PARACETAMOL", "PHR", 5.5, 5, 0 },
    { "400102", "AMLODIPINE 5 MG TABLET", "AMLODIPINE", "PHR", 12, 11, 0 },
    { "400103", "CALCIUM CARBONATE 500 MG TABLET", "CALCIUM CARBONATE", "PHR", 4.75, 4.5, 0 },
    { "400104", "FUROSEMIDE 40 MG TABLET", "FUROSEMIDE", "PHR", 8, 7.5, 0 },
    { "400105", "RANITIDINE 150 MG TABLET", "RANITIDINE", "PHR", 9, 8.5, 1 },
};

// Classification code and name pairs. The third column of kGenerics refers to these codes, so each
// generic's ClassificationID has a row here.
const char* const kClasses[][2] = {
    { "AN", "ANALGESIC" }, { "AH", "ANTIHYPERTENSIVE" }, { "PB", "PHOSPHATE BINDER" }, { "DI", "DIURETIC" },
};
// Generic code, generic name and classification code. Every classification code used here appears
// in kClasses.
const char* const kGenerics[][3] = {
    { "500101", "PARACETAMOL", "AN" },
    { "500102", "AMLODIPINE", "AH" },
    { "500103", "CALCIUM CARBONATE", "PB" },
    { "500104", "FUROSEMIDE", "DI" },
};
// Dosage code, its text and its daily frequency, kept as text. For example, "TID" is stored with
// "3", while "HS" and "PRN" both store "1".
const char* const kDosages[][3] = {
    { "OD", "ONCE A DAY", "1" },  { "BID", "TWICE A DAY", "2" },   { "TID", "THREE TIMES A DAY", "3" },
    { "QID", "FOUR TIMES A DAY", "4" }, { "HS", "AT BEDTIME", "1" }, { "PRN", "AS NEEDED", "1" },
};

using hisdb::demo::t;

// Writes every row of the tables above through the one connection. Nothing is read back first, so
// running it twice on the same folder repeats each insert.
void seedSupplyRequests(db::Connection& c)
{
    // Only the central-supply location "21" is added here. The "PHR" location the pharmacy items
    // refer to is inserted by the workstation seeder.
    c.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvLocation (LocationID, InventoryType) VALUES ('21', 'C')"));
    for (const Item& i : kItems) {
        // InventoryCode comes from the location alone: "21" gives "CS" and every other location
        // gives "PH". So "300102" is stored as CS and "400102" as PH. A null generic name is bound
        // as SQL NULL instead of being passed to t().
        c.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, GenericName, InventoryCode, "
                                 "Status) VALUES (?,?,?,?,?)"),
                  { t(i.id), t(i.name), i.generic ? QVariant(t(i.generic)) : QVariant(),
                    QString::fromLatin1(QByteArray(i.location) == "21" ? "CS" : "PH"), i.status });
        // One location row per item, carrying both selling prices. For example, the IV cannula is
        // stored at "21" with 45 in and 42 out.
        c.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvItemLocation (ItemID, LocationID, SellingPriceIn, "
                                 "SellingPriceOut) VALUES (?,?,?,?)"),
                  { t(i.id), t(i.location), i.in, i.out });
    }
    // Classifications are written after the items. Generics refer to them by code only, so the
    // order within this function does not affect the stored values.
    for (const auto& k : kClasses)
        c.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvClassification (ClassificationID, ClassificationName) "
                                 "VALUES (?,?)"),
                  { t(k[0]), t(k[1]) });
    for (const auto& g : kGenerics)
        c.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvGeneric (GenericID, GenericName, ClassificationID) "
                                 "VALUES (?,?,?)"),
                  { t(g[0]), t(g[1]), t(g[2]) });
    for (const auto& d : kDosages)
        c.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDosage (DosageID, Dosage, Frequency) VALUES (?,?,?)"),
                  { t(d[0]), t(d[1]), t(d[2]) });
}

// Registers the seeder during static initialisation with the number 200 and a display name. The
// constant exists only so the registration call runs.
const bool registeredDemoSupplyRequests = hisdb::registerDemoSeeder(200, QStringLiteral("supply and medicine requests"),
                                                  seedSupplyRequests);

} // namespace
