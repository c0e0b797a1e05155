// Demo rows of the package and slip windows: the unit station's admission
// packages with their items, and what was charged under each posted package
// line (the items of the package on its slip), so that a posted package can be
// broken down.
#include "DemoValues.h"
#include "EmbeddedDatabases.h"
#include "platform/db/Recordset.h"

namespace {

using hisdb::demo::t;

// Every package row and package item row is written with this StationCode, so items meet their
// package through StationCode together with PackageCode.
constexpr int kUnitStation = 14;

// One row of STATION..tbAdmPackage; gross goes into GrossAmount as given and is not computed from
// the package's items.
struct AdmPackage { const char* code; const char* description; double gross; };
const AdmPackage kAdmPackages[] = {
    { "A01", "FIRST DIALYSIS ADMISSION KIT", 4945 },
    { "A02", "CATHETER INSERTION SET", 1015 },
    { "A03", "MAINTENANCE SESSION SUPPLIES", 2670 },
};

// One row of STATION..tbAdmPackageItem, tied to its package by code. A null location is stored as
// a NULL LocationID; in these rows the HQ and HY items have one and the HM and TQ items have none.
struct AdmItem { const char* package; const char* item; const char* dept; const char* description; double qty;
                 double amount; const char* location; const char* selected; };
const AdmItem kAdmItems[] = {
    { "A01", "SP110", "HQ", "DIALYZER, HIGH FLUX 1.6 SQ.M.", 1, 1800, "200", "1" },
    { "A01", "SP120", "HQ", "BLOODLINE SET, ARTERIAL AND VENOUS", 1, 650, "200", "1" },
    { "A01", "SP130", "HQ", "AV FISTULA NEEDLE 16G", 2, 180, "200", "1" },
    { "A01", "MD210", "HY", "HEPARIN SODIUM 5,000 IU/ML, 5 ML VIAL", 1, 350, "199", "1" },
    { "A01", "HD05", "HM", "DOUBLE-LUMEN CATHETER CARE", 1, 300, nullptr, "2" },
    { "A01", "TQ01", "TQ", "DIALYSIS CHAIR FEE", 1, 500, nullptr, "1" },
    { "A01", "SP150", "HQ", "GAUZE PAD 4X4, STERILE", 10, 125, "200", "2" },
    { "A01", "MD240", "HY", "SODIUM CHLORIDE 0.9% 1 L", 2, 190, "199", "1" },
    { "A01", "TQ02", "TQ", "NURSING CARE, DIALYSIS", 1, 400, nullptr, "1" },
    { "A02", "HD05", "HM", "DOUBLE-LUMEN CATHETER CARE", 1, 300, nullptr, "1" },
    { "A02", "SP150", "HQ", "GAUZE PAD 4X4, STERILE", 10, 125, "200", "1" },
    { "A02", "SP140", "HQ", "TRANSDUCER PROTECTOR", 2, 70, "200", "1" },
    { "A02", "MD220", "HY", "EPOETIN ALFA 4,000 IU PREFILLED SYRINGE", 1, 1200, "199", "2" },
    { "A03", "SP110", "HQ", "DIALYZER, HIGH FLUX 1.6 SQ.M.", 1, 1800, "200", "1" },
    { "A03", "SP120", "HQ", "BLOODLINE SET, ARTERIAL AND VENOUS", 1, 650, "200", "1" },
    { "A03", "SP140", "HQ", "TRANSDUCER PROTECTOR", 2, 70, "200", "1" },
    { "A03", "SP150", "HQ", "GAUZE PAD 4X4, STERILE", 12, 150, "200", "2" },
};

// Works in two phases: it writes the fixed station packages and their items, then breaks down
// package charges already in Velmora..tbKidneyCharges using Velmora..tbHemoPackage. If no charge
// matches, or a package code has no tbHemoPackage rows, the second phase writes nothing for it.
void seedPackages(db::Connection& c)
{
    // One insert per package, so A01, A02 and A03 each get exactly one header row.
    for (const AdmPackage& p : kAdmPackages)
        c.Execute(QStringLiteral("INSERT INTO STATION..tbAdmPackage (PackageCode, Description, GrossAmount, StationCode) "
                                 "VALUES (?,?,?,?)"),
                  { t(p.code), t(p.description), p.gross, kUnitStation });
    // A nullptr location becomes an empty QVariant, so the column gets NULL instead of text.
    for (const AdmItem& i : kAdmItems)
        c.Execute(QStringLiteral("INSERT INTO STATION..tbAdmPackageItem (PackageCode, StationCode, ItemID, RevenueID, "
                                 "Description, Quantity, Amount, LocationID, Selected) VALUES (?,?,?,?,?,?,?,?,?)"),
                  { t(i.package), kUnitStation, t(i.item), t(i.dept), t(i.description), i.qty, i.amount,
                    i.location ? QVariant(t(i.location)) : QVariant(), t(i.selected) });

    // The contents of every posted package line, as posting it wrote them:
    // medicines and supplies moved from the unit's stock under the package,
    // the other items kept as package contents.
    const QString packageDept = c.Execute(QStringLiteral("SELECT HemoPackageId FROM Velmora..tbKidneySettings"))
                                    .Text(QStringLiteral("HemoPackageId"));
    // Holds the fields of one posted charge as text, so that every content row written for it
    // repeats the same patient, admission, slip, date, user, room and doctor.
    struct Posted { QString hosp, adm, code, slip, date, user, type, room, doctor, doctorName; };
    // All matching charges are read into this vector, and that query's loop ends before the first
    // insert of the second phase runs.
    QVector<Posted> posted;
    // Only package lines count: TransType 'D' and a RevenueID equal to the settings'
    // HemoPackageId. ChargeID order keeps the breakdown in posting order.
    for (db::Recordset rs = c.Execute(
             QStringLiteral("SELECT HospNum, IdNum, ItemID, RefNum, TransDate, UserID, PatientType, RoomID, DoctorID, "
                            "DoctorName FROM Velmora..tbKidneyCharges WHERE TransType = 'D' AND RevenueID = ? "
                            "ORDER BY ChargeID"),
             { packageDept });
         !rs.EOF_(); rs.MoveNext())
        posted.push_back({ rs.Text("HospNum"), rs.Text("IdNum"), rs.Text("ItemID"), rs.Text("RefNum"),
                           rs.Text("TransDate"), rs.Text("UserID"), rs.Text("PatientType"), rs.Text("RoomID"),
                           rs.Text("DoctorID"), rs.Text("DoctorName") });
    // The charge's ItemID is used as the package code, and that package's items are fetched in
    // rowid order.
    for (const Posted& p : posted) {
        for (db::Recordset items = c.Execute(
                 QStringLiteral("SELECT RevenueID, ItemID, ItemDescription, Quantity, Amount FROM "
                                "Velmora..tbHemoPackage WHERE PackageCode = ? ORDER BY rowid"),
                 { p.code });
             !items.EOF_(); items.MoveNext()) {
            // Uppercased so that a department stored as lowercase 'km' or 'ku' still picks a
            // location.
            const QString dept = items.Text("RevenueID").toUpper();
            // KM maps to location 199 and KU to 200; any other department gives an empty location.
            // For example, a KU item goes to 200 and is later written as stock type CS.
            const QString location = dept == QLatin1String("KM") ? QStringLiteral("199")
                : dept == QLatin1String("KU")                    ? QStringLiteral("200")
                                                                 : QString();
            // A stock department moves stock under the package; every other item is written as
            // package content.
            if (!location.isEmpty()) {
                // the hospital's stock card, and the movement as the program keeps it
                c.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (ItemID, Refnum, PackageID) VALUES (?,?,?)"),
                          { items.Text("ItemID"), p.slip, p.code });
                // Quantity and Amount come from the package item, while date, patient, user, room
                // and patient type come from the posted charge. Remarks are 'PRN' and TransType is
                // 'D', and location 199 is stored as PH, 200 as CS.
                c.Execute(QStringLiteral("INSERT INTO INVENTORY..tq_StockCardMovement (ItemID, LocationID, Refnum, "
                                         "Quantity, TransDate, PackageID, HospNum, IdNum, Amount, UserID, Remarks, "
                                         "RoomID, StockType, TransType, PatientType) "
                                         "VALUES (?,?,?,?,?,?,?,?,?,?,'PRN',?,?,'D',?)"),
                          { items.Text("ItemID"), location, p.slip, items.Num("Quantity"), p.date, p.code, p.hosp,
                            p.adm, items.Num("Amount"), p.user, p.room,
                            location == QLatin1String("199") ? QStringLiteral("PH") : QStringLiteral("CS"), p.type });
            } else {
                // Each item outside stock gets two rows: this one, with StationID 'TQ', the slip
                // number and the doctor, and the row below that keeps the slip, package and item
                // details.
                c.Execute(QStringLiteral("INSERT INTO Velmora..tbKidneyPackageContent (HospNum, IdNum, ItemID, Amount, "
                                         "Quantity, TransDate, RevenueID, UserID, Description, PatientType, RoomID, "
                                         "StationID, DoctorID, RefNum, DoctorName, PackageCode) "
                                         "VALUES (?,?,?,?,?,?,?,?,?,?,?,'TQ',?,?,?,?)"),
                          { p.hosp, p.adm, items.Text("ItemID"), items.Num("Amount"), items.Num("Quantity"), p.date,
                            items.Text("RevenueID"), p.user, items.Text("ItemDescription"), p.type, p.room, p.doctor,
                            p.slip, p.doctorName, p.code });
                // what the program keeps of the posted package
                c.Execute(QStringLiteral("INSERT INTO Velmora..tq_PostedPackageContent (RefNum, PackageCode, ItemID, "
                                         "RevenueID, Description, Quantity, Amount, PatientType) VALUES (?,?,?,?,?,?,?,?)"),
                          { p.slip, p.code, items.Text("ItemID"), items.Text("RevenueID"),
                            items.Text("ItemDescription"), items.Num("Quantity"), items.Num("Amount"), p.type });
            }
        }
    }
}

// The call runs while this namespace-scope bool is initialized, so the seeder is registered under
// 160 with its label without any code calling into this file.
const bool registeredDemoPackages = hisdb::registerDemoSeeder(160, QStringLiteral("packages and slips"), seedPackages);

} // namespace
