#include "ChargeAccount.h"
#include "platform/reports/ReportSources.h"
#include <QStringList>
#include <iterator>

namespace ChargeAccount {

namespace {

// The tables the account reads.
//   K  the unit's charge lines ('D' posted, 'C' cancelled in the charge window;
//      CancelDate: the line's request was cancelled)
//   N  the charges on the patient's account ('D' posted, 'C' cancelled in the
//      receivable list; a 'D' of quantity 0 and a negative amount is a request
//      cancellation taking back the line of that slip, department and item)
//   M  the program's stock movements ('C' a return; PackageID: a package's
//      contents, inside the package's line)
//   Q  the requests of receivables and paid requests (an official receipt's
//      "OR..." paid by cash; CancelDate: cancelled)
//   H  the cash patients' charges
//   G  the register of the slip numbers the program drew, with their road
//
// The program's own tables (M, G) are named in each statement, where the check
// of what the program does to its own objects reads them.
//
// Row t of the same item of the same department under the same slip of the
// same registration as row x.
QString same(const QString& t, const QString& x)
{
    return QStringLiteral("%1.IdNum = %2.IdNum AND %1.RefNum = %2.RefNum AND %1.RevenueID = %2.RevenueID "
                          "AND %1.ItemID = %2.ItemID")
        .arg(t, x);
}

const QString kPackageDepartment = QStringLiteral("(SELECT TOP 1 ks.HemoPackageId FROM Velmora..tbKidneySettings ks)");

// The kind of a unit charge line t.
QString unitKind(const QString& t)
{
    return QStringLiteral("CASE WHEN %1.LocationID IS NOT NULL THEN 'STOCK' WHEN %1.RevenueID = %2 THEN 'PACKAGE' "
                          "WHEN %1.RevenueID = 'MD' THEN 'FEE' WHEN %1.RevenueID = 'SM' THEN 'DISCOUNT' "
                          "ELSE 'SERVICE' END")
        .arg(t, kPackageDepartment);
}

// The kind of a line of the patient's account (or of a cash road) from its
// department.
QString accountKind(const QString& dept)
{
    return QStringLiteral("CASE WHEN %1 = 'MD' THEN 'FEE' WHEN %1 = 'SM' THEN 'DISCOUNT' ELSE 'SERVICE' END").arg(dept);
}

// A discount takes its amount off.
QString net(const QString& dept, const QString& amount)
{
    return QStringLiteral("CASE WHEN %1 = 'SM' THEN -(%2) ELSE %2 END").arg(dept, amount);
}

QString doctorName(const QString& doctorId)
{
    return QStringLiteral("(SELECT TOP 1 'DR. ' + ISNULL(dr.FirstName + ' ', '') + dr.LastName "
                          "FROM BUILD_FILE..tbCoDoctor dr WHERE dr.DoctorID = %1)")
        .arg(doctorId);
}

// The name of an item charged to the patient's account, which keeps none: the
// service, the laboratory exam, the doctor of a fee, the patient's discount
// (named as the charge window's slips name it), the package (one kept only in
// the package master too), the stock item, the item as the official receipt
// names it.
QString accountDescription(const QString& t)
{
    return QStringLiteral(
               "COALESCE((SELECT TOP 1 o.Description FROM BUILD_FILE..tbCoOtherRevenue o WHERE o.RevenueID = %1.RevenueID "
               "AND o.ItemID = %1.ItemID), (SELECT TOP 1 ne.Description FROM STATION..tbNurseExam ne "
               "WHERE ne.RevenueID = %1.RevenueID AND ne.Code = %1.ItemID), CASE WHEN %1.RevenueID = 'MD' THEN %2 END, "
               "CASE WHEN %1.RevenueID = 'SM' THEN 'PATIENT DISCOUNT' END, "
               "(SELECT TOP 1 hp.PackageName FROM Velmora..tbHemoPackage hp WHERE %1.RevenueID = %3 "
               "AND hp.PackageCode = %1.ItemID), "
               "(SELECT TOP 1 i.ItemName FROM INVENTORY..tbInvMaster i WHERE i.ItemID = %1.ItemID), "
               "(SELECT TOP 1 ci.Description FROM BILLING..tbCashCommunicationItem ci WHERE ci.RefNum = %1.RefNum "
               "AND ci.ItemID = %1.ItemID ORDER BY ci.ItemRow), %1.ItemID)")
        .arg(t, doctorName(t + QStringLiteral(".ItemID")), kPackageDepartment);
}

// The road of a slip charged to the patient's account: a paid request's slip,
// or a receivable's.
QString accountRoad(const QString& register_)
{
    return QStringLiteral("CASE WHEN %1.Road = 'paid request' THEN 'PAID REQUEST' ELSE 'RECEIVABLE' END").arg(register_);
}

// The kind of patient of a paid request's row t. The window sends the
// hospital's procedures "O" for every patient, in-patients included; an
// admission on file as a confinement is an in-patient's, as his bill takes it.
QString paidRequestKind(const QString& t)
{
    return QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient ad WHERE ad.IdNum = %1.IdNum) "
                          "THEN 'I' ELSE %1.PatientType END")
        .arg(t);
}

// The kind of patient of row t of the patient's account, whose slip's road the
// register g names.
QString accountKindOfPatient(const QString& t, const QString& register_)
{
    return QStringLiteral("CASE WHEN %1.Road = 'paid request' THEN %2 ELSE %3.PatientType END")
        .arg(register_, paidRequestKind(t), t);
}

// A line of the account's charges that a request was made for: its request
// number is its slip.
QString requestOf(const QString& t)
{
    return QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM Velmora..tbKidneyReceivableRequest q WHERE q.IdNum = %1.IdNum "
                          "AND q.RefNum = %1.RefNum AND q.RevenueID = %1.RevenueID AND q.ItemID = %1.ItemID) "
                          "THEN %1.RefNum END")
        .arg(t);
}

// A posted charge of the patient's account (a request cancellation's taking
// back is none).
QString postedOnAccount(const QString& t)
{
    return QStringLiteral("%1.TransType = 'D' AND NOT (%1.Amount < 0 AND %1.Quantity = 0)").arg(t);
}

// A stock return of the unit's own slips that is not a request cancellation's.
QString unitReturn(const QString& r)
{
    return QStringLiteral("%1.TransType = 'C' AND %1.PackageID IS NULL AND ISNULL(%1.Remarks, '') <> '%2'")
        .arg(r, RequestReturnRemark);
}

// The department of a stock movement: its line's, or for one kept without it
// the department of its location.
QString stockDepartment(const QString& s)
{
    return QStringLiteral("ISNULL(%1.RevenueID, ISNULL((SELECT TOP 1 v.RevenueID FROM BUILD_FILE..tbCoRevenueCode v "
                          "WHERE v.LocationID = %1.LocationID ORDER BY v.KidneyActive DESC, v.RevenueID), ''))")
        .arg(s);
}

// Who cancelled the request `request`, as the request cancellation recorded
// him; else `otherwise`.
QString canceller(const QString& request, const QString& otherwise)
{
    return QStringLiteral("ISNULL((SELECT TOP 1 t.CancelledBy FROM Velmora..tq_RequestCancellation t "
                          "WHERE t.RequestNum = %1 ORDER BY t.CancelledOn DESC), %2)")
        .arg(request, otherwise);
}

QString key(const char* road, const QString& t, const QString& ref, const QString& dept, const QString& item)
{
    return QStringLiteral("'%1|' + %2.IdNum + '|' + %2.%3 + '|' + %4 + '|' + %5")
        .arg(QLatin1String(road), t, ref, dept, item);
}

// A paid request's quantity: as its receipt gives it (a doctor's fee, paid as
// an amount, counts one).
QString receiptQuantity(const QString& q)
{
    return QStringLiteral("ISNULL((SELECT TOP 1 ci.Quantity FROM BILLING..tbCashCommunicationItem ci "
                          "WHERE ci.RefNum = %1.RefNum AND ci.ItemID = %1.ItemID ORDER BY ci.ItemRow), 1)")
        .arg(q);
}

QString receiptDescription(const QString& q)
{
    return QStringLiteral("ISNULL((SELECT TOP 1 ci.Description FROM BILLING..tbCashCommunicationItem ci "
                          "WHERE ci.RefNum = %1.RefNum AND ci.ItemID = %1.ItemID ORDER BY ci.ItemRow), %2)")
        .arg(q, accountDescription(q));
}

// A unit line's key: the line itself.
QString unitKey(const QString& d)
{
    return QStringLiteral("'K|' + CAST(%1.ChargeID AS varchar(20))").arg(d);
}

// The unit's charge lines carry no key of their own in their cancellations: a
// cancellation names the slip's item (department and item) and its amount. It
// takes back the line of that item and amount whose turn it is: the k-th
// cancellation of an amount the k-th line of that amount (lines alike are
// alike to the patient); one whose amount no line has (kept so before each
// line was reversed whole) the item's first line. Of a 'C' line c:
QString cancelledLine()
{
    return QStringLiteral(
        "ISNULL((SELECT MIN(kx.ChargeID) FROM Velmora..tbKidneyCharges kx WHERE kx.TransType = 'D' AND %1 "
        "AND kx.Amount = c.Amount AND (SELECT COUNT(*) FROM Velmora..tbKidneyCharges ky WHERE ky.TransType = 'D' AND %2 "
        "AND ky.Amount = c.Amount AND ky.ChargeID <= kx.ChargeID) = (SELECT COUNT(*) FROM Velmora..tbKidneyCharges kz "
        "WHERE kz.TransType = 'C' AND %3 AND kz.Amount = c.Amount AND kz.ChargeID <= c.ChargeID)), "
        "(SELECT MIN(kx.ChargeID) FROM Velmora..tbKidneyCharges kx WHERE kx.TransType = 'D' AND %1))")
        .arg(same("kx", "c"), same("ky", "c"), same("kz", "c"));
}

// The same for a stock return r of a stock line (its amount negated).
QString returnedLine()
{
    const QString line = QStringLiteral(
        "%1.TransType = 'D' AND %1.LocationID IS NOT NULL AND %1.IdNum = r.IdNum AND %1.RefNum = r.Refnum "
        "AND %1.ItemID = r.ItemID AND (r.RevenueID IS NULL OR %1.RevenueID = r.RevenueID)");
    return QStringLiteral(
               "ISNULL((SELECT MIN(kx.ChargeID) FROM Velmora..tbKidneyCharges kx WHERE %1 AND kx.Amount = ABS(r.Amount) "
               "AND (SELECT COUNT(*) FROM Velmora..tbKidneyCharges ky WHERE %2 AND ky.Amount = ABS(r.Amount) "
               "AND ky.ChargeID <= kx.ChargeID) = (SELECT COUNT(*) FROM INVENTORY..tq_StockCardMovement mz WHERE %3 "
               "AND mz.IdNum = r.IdNum AND mz.Refnum = r.Refnum AND mz.ItemID = r.ItemID "
               "AND (mz.RevenueID IS NULL OR r.RevenueID IS NULL OR mz.RevenueID = r.RevenueID) "
               "AND ABS(mz.Amount) = ABS(r.Amount) AND mz.StockcardID <= r.StockcardID)), "
               "(SELECT MIN(kx.ChargeID) FROM Velmora..tbKidneyCharges kx WHERE %1))")
        .arg(line.arg(QStringLiteral("kx")), line.arg(QStringLiteral("ky")), unitReturn(QStringLiteral("mz")));
}

// A unit line d marked cancelled with its request stood then: the lines of its
// item and amount taken back before the request was cancelled (in the charge
// window) are the first ones, as above; d comes after them.
QString stoodAtRequestCancel()
{
    return QStringLiteral(
               "(SELECT COUNT(*) FROM Velmora..tbKidneyCharges ky WHERE ky.TransType = 'D' AND %1 AND ky.Amount = d.Amount "
               "AND ky.ChargeID <= d.ChargeID) > (SELECT COUNT(*) FROM Velmora..tbKidneyCharges kz WHERE kz.TransType = 'C' "
               "AND %2 AND kz.Amount = d.Amount AND kz.TransDate < d.CancelDate) + (SELECT COUNT(*) "
               "FROM INVENTORY..tq_StockCardMovement mz WHERE %3 AND mz.IdNum = d.IdNum AND mz.Refnum = d.RefNum "
               "AND mz.ItemID = d.ItemID AND (mz.RevenueID IS NULL OR mz.RevenueID = d.RevenueID) "
               "AND ABS(mz.Amount) = d.Amount AND mz.TransDate < d.CancelDate)")
        .arg(same("ky", "d"), same("kz", "d"), unitReturn(QStringLiteral("mz")));
}

// Whether a stock movement belongs to a receivable's slip: asked of the slip
// register movement by movement, so that the movements are read by whatever
// index the filter on them names (a day, an admission), never the register
// whole.
QString receivableSlip(const QString& m)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM Velmora..tq_SlipNumber g WHERE g.RefNum = %1.Refnum "
                          "AND g.Road = 'receivable')")
        .arg(m);
}

// The movements; with `registrations`, only those of the registrations it
// names (a condition on an admission number column, %1), put on every arm's
// own table so that each is read by its admissions' index. A reversal's join
// to the line it reverses also says what both share (admission, slip, item),
// though the line found has them already: so a reversal can be reached from
// its line, read by the day it was posted, as well as the other way.
QString build(const QString& registrations = QString())
{
    const QString K = QStringLiteral("Velmora..tbKidneyCharges");
    const QString N = QStringLiteral("STATION..tbNursePatientCharges");
    const QString Q = QStringLiteral("Velmora..tbKidneyReceivableRequest");
    const QString H = QStringLiteral("Velmora..tbKidneyCashCharges");
    QStringList arms;

    // The unit's charge lines as posted, each a line of its own.
    arms << QStringLiteral(
                "SELECT 'UNIT CHARGE' AS Road, %1 AS LineKind, 'POSTED' AS Movement, "
                "CAST(NULL AS varchar(20)) AS ReversedBy, %2 AS LineKey, d.IdNum, d.HospNum, d.PatientType, d.RefNum, "
                "d.RequestNum, d.StationID, CAST(NULL AS varchar(20)) AS Receipt, d.RevenueID, d.ItemID, "
                "d.Description, d.DoctorID, d.DoctorName, d.LocationID, d.RoomID, d.Quantity, d.Amount, "
                "%3 AS NetAmount, %3 AS BillAmount, d.TransDate, d.UserID, d.TransDate AS PostedAt, "
                "d.UserID AS PostedBy, d.ChargeID AS SourceID, 1 AS FirstOfLine "
                "FROM %4 d WHERE d.TransType = 'D'")
                .arg(unitKind("d"), unitKey("d"), net("d.RevenueID", "d.Amount"), K);

    // Cancelled in the charge window (a line not kept in stock).
    arms << QStringLiteral(
                "SELECT 'UNIT CHARGE', %1, 'REVERSED', 'CHARGE WINDOW', %2, c.IdNum, d.HospNum, d.PatientType, c.RefNum, "
                "d.RequestNum, d.StationID, NULL, c.RevenueID, c.ItemID, d.Description, d.DoctorID, d.DoctorName, "
                "d.LocationID, d.RoomID, -c.Quantity, -c.Amount, %3, %3, c.TransDate, c.UserID, d.TransDate, d.UserID, "
                "c.ChargeID, 0 "
                "FROM %4 c JOIN %4 d ON d.ChargeID = %5 AND d.TransType = 'D' AND %6 WHERE c.TransType = 'C'")
                .arg(unitKind("d"), unitKey("d"), net("c.RevenueID", "-c.Amount"), K, cancelledLine(), same("d", "c"));

    // A stock line of the unit's slip given back to its location in the charge
    // window (a movement kept without its department counts for the item's line).
    arms << QStringLiteral(
                "SELECT 'UNIT CHARGE', 'STOCK', 'REVERSED', 'CHARGE WINDOW', %1, r.IdNum, d.HospNum, d.PatientType, "
                "r.Refnum, d.RequestNum, d.StationID, NULL, d.RevenueID, r.ItemID, d.Description, d.DoctorID, "
                "d.DoctorName, d.LocationID, d.RoomID, -ABS(r.Quantity), -ABS(r.Amount), -ABS(r.Amount), "
                "-ABS(r.Amount), r.TransDate, r.UserID, d.TransDate, d.UserID, r.StockcardID, 0 "
                "FROM INVENTORY..tq_StockCardMovement r JOIN %2 d ON d.ChargeID = %3 AND d.TransType = 'D' "
                "AND d.LocationID IS NOT NULL AND d.IdNum = r.IdNum AND d.RefNum = r.Refnum AND d.ItemID = r.ItemID "
                "WHERE %4")
                .arg(unitKey("d"), K, returnedLine(), unitReturn("r"));

    // A unit line whose request was cancelled while it stood: the request
    // cancellation's reversal of it (what it gave back to stock is part of it;
    // its reversing charge on the account is the bill's side of it).
    arms << QStringLiteral(
                "SELECT 'UNIT CHARGE', %1, 'REVERSED', 'REQUEST', %2, d.IdNum, d.HospNum, d.PatientType, d.RefNum, "
                "d.RequestNum, d.StationID, NULL, d.RevenueID, d.ItemID, d.Description, d.DoctorID, d.DoctorName, "
                "d.LocationID, d.RoomID, -d.Quantity, -d.Amount, %3, %3, d.CancelDate, %4, d.TransDate, d.UserID, "
                "d.ChargeID, 0 "
                "FROM %5 d WHERE d.TransType = 'D' AND d.CancelDate IS NOT NULL AND %6")
                .arg(unitKind("d"), unitKey("d"), net("d.RevenueID", "-d.Amount"),
                     canceller("d.RequestNum",
                               QStringLiteral("(SELECT TOP 1 n.UserID FROM %1 n WHERE n.TransType = 'D' AND n.Amount < 0 "
                                              "AND n.Quantity = 0 AND %2 ORDER BY n.ChargeID DESC)")
                                   .arg(N, same("n", "d"))),
                     K, stoodAtRequestCancel());

    // The charges of receivables and paid requests on the patient's account.
    arms << QStringLiteral(
                "SELECT %1, %2, 'POSTED', NULL, %3, n.IdNum, n.HospNum, %12, n.RefNum, %4, NULL, NULL, "
                "n.RevenueID, n.ItemID, %5, n.DoctorID, %6, NULL, n.RoomID, n.Quantity, n.Amount, %7, %7, n.TransDate, "
                "n.UserID, n.TransDate, n.UserID, n.ChargeID, CASE WHEN EXISTS (SELECT 1 FROM %8 nx WHERE %10 AND %11 "
                "AND nx.ChargeID < n.ChargeID) THEN 0 ELSE 1 END "
                "FROM %8 n LEFT JOIN Velmora..tq_SlipNumber g ON g.RefNum = n.RefNum WHERE %9")
                .arg(accountRoad("g"), accountKind("n.RevenueID"), key("N", "n", "RefNum", "n.RevenueID", "n.ItemID"),
                     requestOf("n"), accountDescription("n"), doctorName("n.DoctorID"), net("n.RevenueID", "n.Amount"),
                     N, postedOnAccount("n"))
                .arg(postedOnAccount("nx"), same("nx", "n"), accountKindOfPatient("n", "g"));

    // Cancelled in the receivable list, or taken back by a request
    // cancellation (the whole of what stood).
    const QString accountReversal = QStringLiteral(
        "SELECT %1, %2, 'REVERSED', %3, %4, n.IdNum, p.HospNum, %16, n.RefNum, %5, NULL, NULL, n.RevenueID, "
        "n.ItemID, %6, p.DoctorID, %7, NULL, p.RoomID, %8, %9, %10, %10, n.TransDate, %15, p.TransDate, p.UserID, "
        "n.ChargeID, 0 "
        "FROM %11 n JOIN %11 p ON p.ChargeID = (SELECT MIN(nx.ChargeID) FROM %11 nx WHERE %12 AND %13) AND %17 "
        "LEFT JOIN Velmora..tq_SlipNumber g ON g.RefNum = n.RefNum WHERE %14");
    const QString common[] = { accountRoad("g"), accountKind("n.RevenueID"),
                               key("N", "n", "RefNum", "n.RevenueID", "n.ItemID"), requestOf("p"),
                               accountDescription("n"), doctorName("p.DoctorID") };
    arms << accountReversal.arg(common[0], common[1], QStringLiteral("'RECEIVABLE LIST'"), common[2], common[3],
                                common[4], common[5], QStringLiteral("-n.Quantity"), QStringLiteral("-n.Amount"))
                .arg(net("n.RevenueID", "-n.Amount"), N, postedOnAccount("nx"), same("nx", "n"),
                     QStringLiteral("n.TransType = 'C'"), QStringLiteral("n.UserID"))
                .arg(accountKindOfPatient("p", "g"), same("p", "n"));
    arms << accountReversal.arg(common[0], common[1], QStringLiteral("'REQUEST'"), common[2], common[3], common[4],
                                common[5],
                                QStringLiteral("-(ISNULL((SELECT SUM(nx.Quantity) FROM %1 nx WHERE %2 AND %3), 0) "
                                               "- ISNULL((SELECT SUM(nx.Quantity) FROM %1 nx WHERE nx.TransType = 'C' "
                                               "AND %3), 0))")
                                    .arg(N, postedOnAccount("nx"), same("nx", "n")),
                                QStringLiteral("n.Amount"))
                .arg(net("n.RevenueID", "n.Amount"), N, postedOnAccount("nx"), same("nx", "n"),
                     QStringLiteral("n.TransType = 'D' AND n.Amount < 0 AND n.Quantity = 0"),
                     canceller("n.RefNum", "n.UserID"))
                .arg(accountKindOfPatient("p", "g"), same("p", "n"));

    // Paid requests paid by official receipt: processed, and cancelled with
    // their request (nothing of them is on the patient's bill).
    const QString receipt = QStringLiteral(
        "SELECT 'PAID REQUEST', %1, %2, %3, %4, q.IdNum, q.HospNum, %15, q.RefNum, q.RefNum, NULL, q.RefNum, "
        "q.RevenueID, q.ItemID, %5, q.DoctorID, %6, NULL, q.RoomID, %7, %8, %9, 0, %10, %11, q.TransDate, q.UserID, "
        "q.RequestID, %14 FROM %12 q WHERE q.RefNum LIKE 'OR%' %13");
    const QString qKind = accountKind("q.RevenueID"), qKey = key("Q", "q", "RefNum", "q.RevenueID", "q.ItemID");
    arms << receipt.arg(qKind, QStringLiteral("'POSTED'"), QStringLiteral("NULL"), qKey, receiptDescription("q"),
                        doctorName("q.DoctorID"), receiptQuantity("q"), QStringLiteral("q.Amount"),
                        net("q.RevenueID", "q.Amount"))
                .arg(QStringLiteral("q.TransDate"), QStringLiteral("q.UserID"), Q, QString(),
                     QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM %1 qx WHERE qx.RefNum = q.RefNum AND %2 "
                                    "AND qx.RequestID < q.RequestID) THEN 0 ELSE 1 END")
                         .arg(Q, same("qx", "q")))
                .arg(paidRequestKind("q"));
    arms << receipt.arg(qKind, QStringLiteral("'REVERSED'"), QStringLiteral("'CASH REQUEST'"), qKey,
                        receiptDescription("q"), doctorName("q.DoctorID"), QStringLiteral("-") + receiptQuantity("q"),
                        QStringLiteral("-q.Amount"), net("q.RevenueID", "-q.Amount"))
                .arg(QStringLiteral("q.CancelDate"), canceller("q.RefNum", "NULL"), Q,
                     QStringLiteral("AND q.CancelDate IS NOT NULL"), QStringLiteral("0"))
                .arg(paidRequestKind("q"));

    // A receivable's medicines and supplies, and their returns from the list.
    arms << QStringLiteral(
                "SELECT 'RECEIVABLE', 'STOCK', 'POSTED', NULL, %1, ms.IdNum, ms.HospNum, ms.PatientType, ms.Refnum, NULL, "
                "NULL, NULL, %2, ms.ItemID, ISNULL((SELECT TOP 1 i.ItemName FROM INVENTORY..tbInvMaster i "
                "WHERE i.ItemID = ms.ItemID), ms.ItemID), NULL, NULL, ms.LocationID, ms.RoomID, ms.Quantity, ms.Amount, "
                "ms.Amount, ms.Amount, ms.TransDate, ms.UserID, ms.TransDate, ms.UserID, ms.StockcardID, "
                "CASE WHEN EXISTS (SELECT 1 FROM INVENTORY..tq_StockCardMovement mx WHERE mx.TransType = 'D' "
                "AND mx.PackageID IS NULL AND mx.IdNum = ms.IdNum AND mx.Refnum = ms.Refnum AND mx.ItemID = ms.ItemID "
                "AND %3 = %2 AND mx.StockcardID < ms.StockcardID) THEN 0 ELSE 1 END "
                "FROM INVENTORY..tq_StockCardMovement ms WHERE ms.TransType = 'D' AND ms.PackageID IS NULL AND %4")
                .arg(key("S", "ms", "Refnum", stockDepartment("ms"), "ms.ItemID"), stockDepartment("ms"),
                     stockDepartment("mx"), receivableSlip("ms"));
    arms << QStringLiteral(
                "SELECT 'RECEIVABLE', 'STOCK', 'REVERSED', 'RECEIVABLE LIST', %1, r.IdNum, mp.HospNum, mp.PatientType, "
                "r.Refnum, NULL, NULL, NULL, %2, r.ItemID, ISNULL((SELECT TOP 1 i.ItemName FROM INVENTORY..tbInvMaster i "
                "WHERE i.ItemID = r.ItemID), r.ItemID), NULL, NULL, mp.LocationID, mp.RoomID, -ABS(r.Quantity), "
                "-ABS(r.Amount), -ABS(r.Amount), -ABS(r.Amount), r.TransDate, r.UserID, mp.TransDate, mp.UserID, "
                "r.StockcardID, 0 "
                "FROM INVENTORY..tq_StockCardMovement r JOIN INVENTORY..tq_StockCardMovement mp ON mp.StockcardID = "
                "(SELECT MIN(mx.StockcardID) FROM INVENTORY..tq_StockCardMovement mx WHERE mx.TransType = 'D' "
                "AND mx.PackageID IS NULL AND mx.IdNum = r.IdNum AND mx.Refnum = r.Refnum AND mx.ItemID = r.ItemID "
                "AND (r.RevenueID IS NULL OR mx.RevenueID IS NULL OR mx.RevenueID = r.RevenueID)) "
                "AND mp.TransType = 'D' AND mp.PackageID IS NULL AND mp.IdNum = r.IdNum AND mp.Refnum = r.Refnum "
                "AND mp.ItemID = r.ItemID AND %4 "
                "WHERE r.TransType = 'C' AND r.PackageID IS NULL AND %3")
                .arg(key("S", "r", "Refnum", stockDepartment("mp"), "r.ItemID"), stockDepartment("mp"),
                     receivableSlip("r"), receivableSlip("mp"));

    // The cash patients' charges under their official receipts.
    const QString cashDept = QStringLiteral("ISNULL((SELECT TOP 1 ci.RevenueID FROM BILLING..tbCashCommunicationItem ci "
                                            "WHERE ci.RefNum = h.ORNumber AND ci.ItemID = h.ItemID ORDER BY ci.ItemRow), '')");
    arms << QStringLiteral(
                "SELECT 'CASH', %1, 'POSTED', NULL, 'H|' + CAST(h.ChargeID AS varchar(20)), h.IdNum, h.HospNum, "
                "CASE WHEN h.IdNum LIKE '%B' THEN 'O' WHEN h.IdNum LIKE 'T%' THEN 'W' ELSE 'I' END, h.RequestNum, "
                "NULL, h.StationID, h.ORNumber, %2, h.ItemID, ISNULL((SELECT TOP 1 ci.Description "
                "FROM BILLING..tbCashCommunicationItem ci WHERE ci.RefNum = h.ORNumber AND ci.ItemID = h.ItemID "
                "ORDER BY ci.ItemRow), h.ItemID), h.DoctorID, %3, NULL, h.RoomID, h.Quantity, h.Amount, h.Amount, 0, "
                "h.TransDate, h.UserID, h.TransDate, h.UserID, h.ChargeID, 1 FROM %4 h")
                .arg(accountKind(cashDept), cashDept, doctorName("h.DoctorID"), H);

    if (!registrations.isEmpty()) {
        // the table each arm is driven by, in the arms' order
        const char* const driving[] = { "d", "c", "r", "d", "n", "n", "n", "q", "q", "ms", "r", "h" };
        Q_ASSERT(arms.size() == int(std::size(driving)));
        for (int i = 0; i < arms.size(); ++i)
            arms[i] += (arms[i].endsWith(QLatin1String(" h")) ? QStringLiteral(" WHERE ") : QStringLiteral(" AND "))
                + registrations.arg(QLatin1String(driving[i]));
    }
    return arms.join(QStringLiteral(" UNION ALL "));
}

// The report files read the account by its name.
const bool registeredSource = [] {
    reports::registerSource(SourceName, Movements());
    return true;
}();

} // namespace

const QString& Movements()
{
    static const QString text = build();
    return text;
}

namespace {

// What stands of each line among `movements` that `where` keeps; `with` opens
// the statement with common tables of its own ("WITH x AS (...), ").
QString linesOf(const QString& with, const QString& movements, const QString& where)
{
    // A line is its first posting plus whatever else moved it (its reversals,
    // and on the patient's account its item's further postings under the
    // slip): the movements are read once, only those few are summed, and a
    // line that nothing else moved is its first posting as it stands (a sum
    // over every movement of a long stay costs several times more).
    const QString first = QStringLiteral(
        "fp.LineKey, fp.Road, fp.LineKind, fp.IdNum, fp.HospNum, fp.PatientType, fp.RefNum, fp.RequestNum, fp.StationID, "
        "fp.Receipt, fp.RevenueID, fp.ItemID, fp.Description, fp.DoctorID, fp.DoctorName, fp.LocationID, fp.RoomID, ");
    const QString last = QStringLiteral("fp.PostedAt AS TransDate, fp.UserID, fp.SourceID AS FirstID");
    return QStringLiteral(
               "%5moved AS MATERIALIZED (SELECT a.* FROM (%1) a WHERE %2), "
               "more AS (SELECT LineKey, SUM(CASE WHEN Movement = 'POSTED' THEN Quantity ELSE 0 END) AS PostedQuantity, "
               "SUM(CASE WHEN Movement = 'POSTED' THEN Amount ELSE 0 END) AS PostedAmount, SUM(Quantity) AS Quantity, "
               "SUM(Amount) AS Amount, SUM(NetAmount) AS NetAmount, SUM(BillAmount) AS BillAmount, "
               "SUM(CASE WHEN Movement = 'REVERSED' THEN 1 ELSE 0 END) AS Reversals FROM moved "
               "WHERE Movement = 'REVERSED' OR FirstOfLine = 0 GROUP BY LineKey) "
               "SELECT %3fp.Quantity + more.PostedQuantity AS PostedQuantity, "
               "ROUND(fp.Amount + more.PostedAmount, 2) AS PostedAmount, ROUND(fp.Quantity + more.Quantity, 4) AS Quantity, "
               "ROUND(fp.Amount + more.Amount, 2) AS Amount, ROUND(fp.NetAmount + more.NetAmount, 2) AS NetAmount, "
               "ROUND(fp.BillAmount + more.BillAmount, 2) AS BillAmount, %4, more.Reversals "
               "FROM more JOIN moved fp ON fp.LineKey = more.LineKey WHERE fp.Movement = 'POSTED' AND fp.FirstOfLine = 1 "
               "UNION ALL "
               "SELECT %3fp.Quantity, fp.Amount, fp.Quantity, fp.Amount, fp.NetAmount, fp.BillAmount, %4, 0 "
               "FROM moved fp WHERE fp.Movement = 'POSTED' AND fp.FirstOfLine = 1 AND fp.LineKey NOT IN (SELECT LineKey FROM more)")
        .arg(movements, where, first, last, with.isEmpty() ? QStringLiteral("WITH ") : with);
}

} // namespace

QString Lines(const QString& where)
{
    return linesOf(QString(), Movements(), where);
}

QString LinesOfRegistrations(const QString& registrations, const QString& where)
{
    return linesOf(QStringLiteral("WITH registration AS MATERIALIZED (%1), ").arg(registrations),
                   build(QStringLiteral("%1.IdNum IN (SELECT rg.IdNum FROM registration rg)")), where);
}

} // namespace ChargeAccount
