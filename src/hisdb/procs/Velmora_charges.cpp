// The unit's procedures of charge posting: the charging departments, the list
// of posted charges, and the package table.
#include "PatientBill.h"
#include "ProcText.h"
#include "charges/ChargeAccount.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/Recordset.h"
#include <sqlite3.h>

// Hospital number, admission number, posting unit: what stands of the lines the
// unit posted for the admission, oldest first: department, item (the package
// code on a package line), description, quantity, amount, charge slip, date
// posted, request number and stock location (blank on lines not kept in stock).
// A slip's item is one line, as every road reverses it; a line that nothing
// stands of (cancelled here, or with its request) is no longer listed.
TQ_PROC("Velmora..List_All_KidneyCharges")
{
    if (args.size() != 3)
        throw db::DbError(QStringLiteral("Procedure List_All_KidneyCharges expects 3 parameters, %1 given.")
                              .arg(args.size()));
    return conn.Execute(
        QStringLiteral("SELECT l.RevenueID, l.ItemID, l.Description, l.Quantity, l.Amount, l.RefNum AS ChargeSlip, "
                       "l.TransDate, ISNULL(l.RequestNum, '') AS RequestNum, ISNULL(l.LocationID, '') AS LocationID "
                       "FROM (%1) l WHERE l.FirstID IS NOT NULL AND l.HospNum = ? AND l.StationID = ? "
                       "AND (l.Quantity <> 0 OR l.Amount <> 0) ORDER BY l.TransDate, l.FirstID")
            .arg(ChargeAccount::Lines(QStringLiteral("a.IdNum = ? AND a.Road = 'UNIT CHARGE'"))),
        { hisdb::withoutTrailingBlanks(args[1]), hisdb::withoutTrailingBlanks(args[0]),
          hisdb::withoutTrailingBlanks(args[2]) });
}

// Admission, item, charge slip, department: the amount still charged for that
// item of that department under that slip (0 once it has been cancelled, in the
// charge window or with its request); no row when no such line was posted.
TQ_PROC("Velmora..spKidney_VerifyCharges")
{
    if (args.size() != 4)
        throw db::DbError(QStringLiteral("Procedure spKidney_VerifyCharges expects 4 parameters, %1 given.")
                              .arg(args.size()));
    return conn.Execute(
        QStringLiteral("SELECT SUM(l.Amount) AS Amount FROM (%1) l WHERE l.FirstID IS NOT NULL HAVING COUNT(*) > 0")
            .arg(ChargeAccount::Lines(QStringLiteral("a.IdNum = ? AND a.RefNum = ? AND a.ItemID = ? "
                                                     "AND a.RevenueID = ? AND a.Road = 'UNIT CHARGE'"))),
        { hisdb::withoutTrailingBlanks(args[0]).trimmed(), args[2].trimmed(), args[1].trimmed(), args[3].trimmed() });
}

// Hospital number, admission, item, amount, quantity, date and time, department,
// employee, patient type, "C", room (or "OPD/ER"), charge slip, (blank): records
// the cancellation of a posted line as a 'C' line beside it, and takes the line
// off the patient's bill.
TQ_PROC("Velmora..spKidney_UpdateCharging")
{
    if (args.size() != 13)
        throw db::DbError(QStringLiteral("Procedure spKidney_UpdateCharging expects 13 parameters, %1 given.")
                              .arg(args.size()));
    const char* const proc = "spKidney_UpdateCharging";
    const QString adm = hisdb::withoutTrailingBlanks(hisdb::requiredValue(args[1], proc, "admission number")).trimmed();
    const QString dept = hisdb::requiredValue(args[6], proc, "department code").trimmed();
    // A patient discount is the one line posted without an item.
    const QString item = (hisdb::isDiscount(dept) ? args[2] : hisdb::requiredValue(args[2], proc, "item code")).trimmed();
    const QString slip = hisdb::requiredValue(args[11], proc, "charge slip number").trimmed();
    const QDateTime when = db::parseDateTimeText(args[5]);
    if (!when.isValid())
        throw db::DbError(QStringLiteral("Conversion failed when converting date and/or time from character string "
                                         "('%1').").arg(hisdb::quotedValue(args[5])));
    db::Recordset line = conn.Execute(
        QStringLiteral("SELECT HospNum, Description, StationID, DoctorID, RequestNum, DoctorName, PackageCode, "
                       "LocationID FROM Velmora..tbKidneyCharges WHERE TransType = 'D' AND IdNum = ? AND RefNum = ? "
                       "AND ItemID = ? AND RevenueID = ? ORDER BY ChargeID"),
        { adm, slip, item, dept });
    if (line.EOF_())
        throw db::DbError(QStringLiteral("Procedure spKidney_UpdateCharging: no charge %1 of %2 on slip %3.")
                              .arg(hisdb::quotedValue(item), hisdb::quotedValue(dept), hisdb::quotedValue(slip)));
    const QString hosp = hisdb::withoutTrailingBlanks(args[0]).trimmed();
    conn.Execute(QStringLiteral("INSERT INTO Velmora..tbKidneyCharges (HospNum, IdNum, ItemID, Amount, Quantity, "
                                "TransDate, RevenueID, UserID, Description, PatientType, TransType, RoomID, StationID, "
                                "DoctorID, RefNum, RequestNum, DoctorName, PackageCode, LocationID) "
                                "VALUES (?,?,?,?,?,?,?,?,?,?,'C',?,?,?,?,?,?,?,?)"),
                 { hosp.isEmpty() ? line.Value(QStringLiteral("HospNum")) : QVariant(hosp), adm, item,
                   hisdb::numericOrNull(args[3], "amount").toDouble(),
                   hisdb::numericOrNull(args[4], "quantity").toDouble(),
                   when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), dept, args[7].trimmed(),
                   line.Value(QStringLiteral("Description")), args[8].trimmed(), args[10].trimmed(),
                   line.Value(QStringLiteral("StationID")), line.Value(QStringLiteral("DoctorID")), slip,
                   line.Value(QStringLiteral("RequestNum")), line.Value(QStringLiteral("DoctorName")),
                   line.Value(QStringLiteral("PackageCode")), line.Value(QStringLiteral("LocationID")) });
    // Off the patient's bill again.
    hisdb::postUnitChargeToBill(conn, adm, slip, dept, item, hisdb::numericOrNull(args[4], "quantity").toDouble(),
                                hisdb::numericOrNull(args[3], "amount").toDouble(),
                                line.Text(QStringLiteral("DoctorID")), line.Value(QStringLiteral("Description")),
                                when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), true);
    return {};
}

namespace {

// The unit's dialysis services: a slip that charges one of them (or a package
// holding one) is a dialysis request, waiting for its treatment sheet.
const char* const kDialysisDepartment = "HM";

bool isDialysisLine(db::Connection& conn, const QString& department, const QString& item)
{
    if (department.compare(QLatin1String(kDialysisDepartment), Qt::CaseInsensitive) == 0)
        return true;
    return !conn.Execute(QStringLiteral("SELECT 1 FROM Velmora..tbKidneySettings s JOIN Velmora..tbHemoPackage p "
                                        "ON p.PackageCode = ? AND p.RevenueID = ? WHERE s.HemoPackageId = ?"),
                         { item, QString::fromLatin1(kDialysisDepartment), department })
                .EOF_();
}

// One unit charge line (20 values, in the order of the charge statements) as a
// posted row of tbKidneyCharges, served from `locationId` (NULL when not kept
// in stock). A dialysis line gets its request its row in the dialysis log book,
// whole (patient type, exam, when and by whom), with an empty record status: a
// treatment record saved for it later marks it 'R'. A further dialysis line of
// the same request adds its name to the exams.
db::Recordset postChargeLine(db::Connection& conn, const QStringList& args, const char* name, const QVariant& locationId)
{
    if (args.size() != 20)
        throw db::DbError(QStringLiteral("Procedure %1 expects 20 parameters, %2 given.")
                              .arg(QLatin1String(name))
                              .arg(args.size()));
    const char* const required[][2] = { { "0", "hospital number" }, { "1", "admission number" },
                                        { "6", "department code" }, { "15", "charge slip number" } };
    for (const auto& r : required)
        if (args[QByteArray(r[0]).toInt()].trimmed().isEmpty())
            throw db::DbError(QStringLiteral("Procedure %1: the %2 is required.")
                                  .arg(QLatin1String(name), QLatin1String(r[1])));
    const QDateTime posted = db::parseDateTimeText(args[5]);
    if (!posted.isValid())
        throw db::DbError(QStringLiteral("Conversion failed when converting date and/or time from character string "
                                         "('%1').").arg(hisdb::quotedValue(args[5])));
    const QString hosp = hisdb::withoutTrailingBlanks(args[0]).trimmed();
    const QString adm = hisdb::withoutTrailingBlanks(args[1]).trimmed();
    const QString slip = args[15].trimmed();
    const QString request = args[17].trimmed();
    const QString trans = args[11].trimmed().isEmpty()
        ? QStringLiteral("D")
        : hisdb::listedValue(args[11], { QStringLiteral("D"), QStringLiteral("C") }, name, "transaction type");
    const double amount = hisdb::numericOrNull(args[3], "amount").toDouble();
    const double quantity = hisdb::numericOrNull(args[4], "quantity").toDouble();
    const QString when = posted.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    conn.Execute(QStringLiteral("INSERT INTO Velmora..tbKidneyCharges (HospNum, IdNum, ItemID, Amount, Quantity, "
                                "TransDate, RevenueID, ChargeFlag, UserID, Description, PatientType, TransType, RoomID, "
                                "StationID, DoctorID, RefNum, RequestNum, DoctorName, PackageCode, LocationID) "
                                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                 { hosp, adm, args[2].trimmed(), amount, quantity, when, args[6].trimmed(), args[7].trimmed(),
                   args[8].trimmed(), args[9], args[10].trimmed(), trans, args[12].trimmed(), args[13].trimmed(),
                   args[14].trimmed(), slip, request.isEmpty() ? QVariant() : QVariant(request), args[18],
                   args[19].trimmed().isEmpty() ? QVariant() : QVariant(args[19].trimmed()), locationId });
    db::Recordset id = conn.Execute(QStringLiteral("SELECT last_insert_rowid() AS ChargeID"));
    // The unit's charge stands on the patient's bill as the hospital's billing
    // keeps it: a package at its package amount (its contents are inside it), a
    // medicine or supply from the unit's stock at what it was charged.
    hisdb::postUnitChargeToBill(conn, adm, slip, args[6].trimmed(), args[2].trimmed(), quantity, amount,
                                args[14].trimmed(), args[9], when, trans == QLatin1String("C"));
    if (request.isEmpty() || trans != QLatin1String("D") || !isDialysisLine(conn, args[6].trimmed(), args[2].trimmed()))
        return id;
    const QString exam = args[9].trimmed();
    db::Recordset logged = conn.Execute(
        QStringLiteral("SELECT LogID, ifnull(ExamName, '') AS ExamName FROM Velmora..tbvelmoraLogbook "
                       "WHERE IdNum = ? AND RequestNum = ?"),
        { adm, request });
    if (logged.EOF_()) {
        conn.Execute(QStringLiteral("INSERT INTO Velmora..tbvelmoraLogbook (HospNum, IdNum, RefNum, RequestNum, "
                                    "RecordStatus, PatientType, ExamName, TransDate, UserID) "
                                    "VALUES (?,?,?,?,'',?,?,?,?)"),
                     { hosp, adm, slip, request, args[10].trimmed(), exam,
                       posted.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), args[8].trimmed() });
    } else if (!exam.isEmpty()) {
        const QString before = logged.Text(QStringLiteral("ExamName"));
        if (!before.split(QStringLiteral(", ")).contains(exam))
            conn.Execute(QStringLiteral("UPDATE Velmora..tbvelmoraLogbook SET ExamName = ? WHERE LogID = ?"),
                         { before.isEmpty() ? exam : before + QStringLiteral(", ") + exam,
                           logged.Value(QStringLiteral("LogID")) });
    }
    return id;
}

void storePackageLine(db::Connection& conn, const QStringList& args, const QString& name, int typeAt)
{
    if (args[0].trimmed().isEmpty())
        throw db::DbError(QStringLiteral("Procedure %1: the package code is required.").arg(name));
    if (args[2].trimmed().isEmpty())
        throw db::DbError(QStringLiteral("Procedure %1: the department code is required.").arg(name));
    conn.Execute(QStringLiteral("INSERT INTO Velmora..tbHemoPackage (PackageCode, ItemID, RevenueID, Quantity, Amount, "
                                "UserID, ItemDescription, PackageType, PackageName, PackageAmount) "
                                "VALUES (?,?,?,?,?,?,?,?,?,?)"),
                 { args[0].trimmed(), args[1].trimmed(), args[2].trimmed(), hisdb::figureText(args[3], "quantity"),
                   hisdb::figureText(args[4], "amount"), args[5].trimmed(), args[6], args[typeAt].trimmed(),
                   args[typeAt + 1], hisdb::figureText(args[typeAt + 2], "package amount") });
}

} // namespace

// The 20 values of a unit charge line: hospital number, admission number, item,
// amount, quantity, date and time posted, department, charge flag, employee,
// description, patient type, transaction type ('D'), room, posting unit,
// requesting doctor's code, charge slip, (blank), request number, requesting
// doctor's name, package code. The line is charged to the patient's bill too.
// Answers the new line's key (ChargeID).
TQ_PROC("Velmora..spKidney_Append_Charging")
{
    return postChargeLine(conn, args, "spKidney_Append_Charging", QVariant());
}

// The same 20 values for a medicine or supply line: the line is served from
// its department's stock location.
TQ_PROC("Velmora..spkidney_Append_LogBook")
{
    const QVariant location = conn.Execute(QStringLiteral("SELECT LocationID FROM BUILD_FILE..tbCoRevenueCode "
                                                          "WHERE RevenueID = ?"),
                                           { db::argAt(args, 6).trimmed() }).rows().value(0).value(0);
    return postChargeLine(conn, args, "spkidney_Append_LogBook", location);
}

// Item, amount, quantity, department, description, package name, package code,
// package amount: one line of the slip being printed.
TQ_PROC("Velmora..spKidney_SaveChargePrint")
{
    // The request form's row has no package: five values.
    if (args.size() != 5 && args.size() != 8)
        throw db::DbError(QStringLiteral("Procedure spKidney_SaveChargePrint expects 5 or 8 parameters, %1 given.")
                              .arg(args.size()));
    conn.Execute(QStringLiteral("INSERT INTO Velmora..tbKidneyChargePrint (ItemID, Amount, Quantity, RevenueID, "
                                "Description, PackageName, PackageCode, PackageAmount) VALUES (?,?,?,?,?,?,?,?)"),
                 { args[0], hisdb::figureText(args[1], "amount"), hisdb::figureText(args[2], "quantity"), args[3],
                   args[4], db::argAt(args, 5), db::argAt(args, 6),
                   hisdb::figureText(db::argAt(args, 7), "package amount") });
    return {};
}

// A package content not kept in stock: the 19 values of a unit charge line
// without its request number. Stored apart from the billable lines.
TQ_PROC("Velmora..spKidney_AppendChargingNew")
{
    if (args.size() != 19)
        throw db::DbError(QStringLiteral("Procedure spKidney_AppendChargingNew expects 19 parameters, %1 given.")
                              .arg(args.size()));
    for (int i : { 0, 1, 2, 15, 18 })
        if (args[i].trimmed().isEmpty())
            throw db::DbError(QStringLiteral("Procedure spKidney_AppendChargingNew: value %1 is required.").arg(i + 1));
    const QDateTime posted = db::parseDateTimeText(args[5]);
    if (!posted.isValid())
        throw db::DbError(QStringLiteral("Conversion failed when converting date and/or time from character string "
                                         "('%1').").arg(args[5]));
    conn.Execute(QStringLiteral("INSERT INTO Velmora..tbKidneyPackageContent (HospNum, IdNum, ItemID, Amount, "
                                "Quantity, TransDate, RevenueID, UserID, Description, PatientType, RoomID, StationID, "
                                "DoctorID, RefNum, DoctorName, PackageCode) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                 { hisdb::withoutTrailingBlanks(args[0]).trimmed(), hisdb::withoutTrailingBlanks(args[1]).trimmed(),
                   args[2].trimmed(), hisdb::numericOrNull(args[3], "amount").toDouble(),
                   hisdb::numericOrNull(args[4], "quantity").toDouble(),
                   posted.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), args[6].trimmed(), args[8].trimmed(),
                   args[9], args[10].trimmed(), args[12].trimmed(), args[13].trimmed(), args[14].trimmed(),
                   args[15].trimmed(), args[17], args[18].trimmed() });
    return {};
}

// Package code, item, department, quantity, amount, employee, description,
// package type, package name, package amount: stores one package line.
TQ_PROC("Velmora..spKidney_BuildPackage")
{
    if (args.size() != 10)
        throw db::DbError(QStringLiteral("Procedure spKidney_BuildPackage expects 10 parameters, %1 given.")
                              .arg(args.size()));
    storePackageLine(conn, args, QStringLiteral("spKidney_BuildPackage"), 7);
    return {};
}

// As spKidney_BuildPackage with the package's old code after the description:
// the line is stored under the new code, and the package's other lines follow it
// to the new code.
TQ_PROC("Velmora..spKidney_UpdatePackage")
{
    if (args.size() != 11)
        throw db::DbError(QStringLiteral("Procedure spKidney_UpdatePackage expects 11 parameters, %1 given.")
                              .arg(args.size()));
    if (args[7].trimmed() != args[0].trimmed())
        conn.Execute(QStringLiteral("UPDATE Velmora..tbHemoPackage SET PackageCode = ? WHERE PackageCode = ?"),
                     { args[0].trimmed(), args[7].trimmed() });
    storePackageLine(conn, args, QStringLiteral("spKidney_UpdatePackage"), 8);
    return {};
}

// Package code: the package's items with what posting them needs: department,
// item, quantity, amount, the item's inventory code and stock location (blank
// for an item not kept in stock) and description.
TQ_PROC("VELMORA..spKidney_GetPackageItems")
{
    return conn.Execute(
        QStringLiteral(
            "SELECT p.RevenueID, p.ItemID, CAST(p.Quantity AS REAL) AS Quantity, CAST(p.Amount AS REAL) AS Amount, "
            "ifnull(m.InventoryCode, '') AS InvCode, "
            "CASE WHEN upper(p.RevenueID) = 'KM' THEN '199' WHEN upper(p.RevenueID) = 'KU' THEN '200' "
            "     ELSE ifnull(r.LocationID, '') END AS LocationID, "
            "p.ItemDescription "
            "FROM Velmora..tbHemoPackage p "
            "LEFT JOIN BUILD_FILE..tbCoRevenueCode r ON r.RevenueID = p.RevenueID "
            "LEFT JOIN INVENTORY..tbInvMaster m ON m.ItemID = p.ItemID "
            "WHERE p.PackageCode = ? ORDER BY p.rowid"),
        { db::argAt(args, 0).trimmed() });
}

// VELMORA.dbo.fn_HemoIPDPrice(admission number): 'Y' when the number is an
// in-patient admission, whose medicines and supplies are charged at the
// in-patient selling price; NULL otherwise (an out-patient visit, an unknown
// number), which the callers read as 'N'.
static const bool hemoIpdPriceRegistered = db::ProcRegistry::instance().addFunction(
    QStringLiteral("VELMORA.dbo.fn_HemoIPDPrice"), 1, [](const QVariantList& args) -> QVariant {
        auto* h = static_cast<sqlite3*>(db::currentScalarDatabase());
        if (!h || args.isEmpty() || args[0].isNull())
            return QVariant();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT 1 FROM PATIENT_DATA.tbPatient WHERE IdNum = ?", -1, &st, nullptr) != SQLITE_OK)
            throw db::DbError(QString::fromUtf8(sqlite3_errmsg(h)));
        const QByteArray id = hisdb::withoutTrailingBlanks(args[0].toString()).toUtf8();
        sqlite3_bind_text(st, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        const bool inPatient = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        return inPatient ? QVariant(QStringLiteral("Y")) : QVariant();
    });
