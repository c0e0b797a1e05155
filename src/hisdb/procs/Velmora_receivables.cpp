// Procedures of receivable charges: the request line, the charge and its
// cash-update mark, the receivable record touch, the slip's print rows, the
// list of posted receivables with their verification and cancellation, and the
// nursing station's diet order.
#include "PatientBill.h"
#include "ProcText.h"
#include "charges/ChargeAccount.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/Recordset.h"
#include <QDateTime>

namespace {

void require(const QStringList& args, std::initializer_list<std::pair<int, const char*>> required, const char* name)
{
    for (const auto& [i, what] : required)
        if (args[i].trimmed().isEmpty())
            throw db::DbError(QStringLiteral("Procedure %1: the %2 is required.")
                                  .arg(QString::fromLatin1(name), QString::fromLatin1(what)));
}

QString stampNow()
{
    return hisdb::serverNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString dateValue(const QString& text)
{
    const QDateTime when = db::parseDateTimeText(text);
    if (!when.isValid())
        throw db::DbError(QStringLiteral("Conversion failed when converting date and/or time from character string "
                                         "('%1').").arg(text));
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// Admission, hospital number, slip, department, item, amount, doctor, patient
// type, room, employee: one receivable line as a request of the unit.
TQ_PROC("Velmora..spKidney_SaveRequest")
{
    hisdb::expectValueCount(args, 10, "spKidney_SaveRequest");
    require(args, { { 0, "admission number" }, { 1, "hospital number" }, { 2, "charge slip number" },
                    { 3, "department code" }, { 4, "item code" } }, "spKidney_SaveRequest");
    conn.Execute(QStringLiteral("INSERT INTO Velmora..tbKidneyReceivableRequest (IdNum, HospNum, RefNum, RevenueID, "
                                "ItemID, Amount, DoctorID, PatientType, RoomID, UserID, TransDate) "
                                "VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
                 { hisdb::withoutTrailingBlanks(args[0]).trimmed(), hisdb::withoutTrailingBlanks(args[1]).trimmed(),
                   args[2].trimmed(), args[3].trimmed(), args[4].trimmed(),
                   hisdb::requiredNumber(args[5], "spKidney_SaveRequest", "amount"), args[6].trimmed(), args[7].trimmed(), args[8].trimmed(),
                   args[9].trimmed(), stampNow() });
    return {};
}

// Patient type, admission, hospital number, slip, department, item, quantity,
// amount, doctor, employee, room, charge type, section: one posted charge,
// charged to the patient's account. A professional charge ("P", a doctor's fee)
// is one fee of the doctor its item code names, as the unit's own charge lines
// bill it: it stands under that doctor, and without a quantity it counts 1. The
// bill takes the line as it takes the unit's own lines (a patient discount,
// which has no item, comes off it), so that a negative charge taking back a
// line of the unit's charge window nets with it: a charge of no quantity that
// takes back the whole of what the bill holds of the slip's item (a request
// cancellation's) takes back its quantity as well.
TQ_PROC("STATION..spGlobal_SaveCharges")
{
    hisdb::expectValueCount(args, 13, "spGlobal_SaveCharges");
    require(args, { { 1, "admission number" }, { 2, "hospital number" }, { 3, "charge slip number" },
                    { 4, "department code" } }, "spGlobal_SaveCharges");
    if (!hisdb::isDiscount(args[4]))
        require(args, { { 5, "item code" } }, "spGlobal_SaveCharges");
    const QString now = stampNow();
    const double amount = hisdb::requiredNumber(args[7], "spGlobal_SaveCharges", "amount");
    const bool fee = args[11].trimmed().compare(QLatin1String("P"), Qt::CaseInsensitive) == 0;
    QVariant quantity = hisdb::numericOrNull(args[6], "quantity");
    if (quantity.isNull())
        quantity = fee ? 1 : 0;
    const QString doctor = fee ? args[5].trimmed() : args[8].trimmed();
    const QString admission = hisdb::withoutTrailingBlanks(args[1]).trimmed();
    hisdb::postUnitChargeToBill(conn, admission, args[3].trimmed(), args[4].trimmed(), args[5].trimmed(),
                                hisdb::takenBackQuantity(conn, admission, args[3].trimmed(), args[4].trimmed(),
                                                         args[5].trimmed(), quantity.toDouble(), amount),
                                amount, doctor, QVariant(), now, false);
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbNursePatientCharges (PatientType, IdNum, HospNum, RefNum, "
                                "RevenueID, ItemID, Quantity, Amount, DoctorID, UserID, RoomID, ChargeType, "
                                "SectionCode, TransType, TransDate) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,'D',?)"),
                 { args[0].trimmed(), hisdb::withoutTrailingBlanks(args[1]).trimmed(),
                   hisdb::withoutTrailingBlanks(args[2]).trimmed(), args[3].trimmed(), args[4].trimmed(),
                   args[5].trimmed(), quantity, amount, doctor, args[9].trimmed(), args[10].trimmed(),
                   args[11].trimmed(), args[12].trimmed(), now });
    return {};
}

// Slip, department, item, flag: "Y" marks a paid item processed (charged), ""
// takes the mark back (its request was cancelled).
TQ_PROC("BILLING..spGlobal_CashUpdate")
{
    hisdb::expectValueCount(args, 4, "spGlobal_CashUpdate");
    require(args, { { 0, "reference number" }, { 2, "item code" } }, "spGlobal_CashUpdate");
    conn.Execute(QStringLiteral("INSERT INTO BILLING..tbBillCashUpdate (RefNum, RevenueID, ItemID, Flag) "
                                "VALUES (?,?,?,?)"),
                 { args[0].trimmed(), args[1].trimmed(), args[2].trimmed(), args[3].trimmed() });
    // A paid item processed under its receipt is charged: the cash charging road
    // must no longer offer it, or it would be charged twice.
    if (args[3].trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0)
        conn.Execute(QStringLiteral("UPDATE BILLING..tbCashCommunicationItem SET ChargedRequest = RefNum "
                                    "WHERE ItemRow = (SELECT ItemRow FROM BILLING..tbCashCommunicationItem "
                                    "WHERE RefNum = ? AND ItemID = ? AND ifnull(RevenueID, '') = ? "
                                    "AND ChargedRequest IS NULL ORDER BY ItemRow LIMIT 1)"),
                     { args[0].trimmed(), args[2].trimmed(), args[1].trimmed() });
    // Taken back: the paid item is open to be processed again.
    else if (args[3].trimmed().isEmpty())
        conn.Execute(QStringLiteral("UPDATE BILLING..tbCashCommunicationItem SET ChargedRequest = NULL "
                                    "WHERE ItemRow = (SELECT ItemRow FROM BILLING..tbCashCommunicationItem "
                                    "WHERE RefNum = ? AND ItemID = ? AND ifnull(RevenueID, '') = ? "
                                    "AND ChargedRequest = RefNum ORDER BY ItemRow DESC LIMIT 1)"),
                     { args[0].trimmed(), args[2].trimmed(), args[1].trimmed() });
    return {};
}

// Admission, late-charge flag: marks the receivable account as charged now.
TQ_PROC("Billing..sp_Pars_UpdateReceivableOtherInfo")
{
    hisdb::expectValueCount(args, 2, "sp_Pars_UpdateReceivableOtherInfo");
    require(args, { { 0, "admission number" } }, "sp_Pars_UpdateReceivableOtherInfo");
    conn.Execute(QStringLiteral("INSERT OR REPLACE INTO BILLING..tbReceivableOtherInfo (IdNum, LateCharge, UpdatedOn) "
                                "VALUES (?,?,?)"),
                 { hisdb::withoutTrailingBlanks(args[0]).trimmed(), hisdb::figureText(args[1], "late charge"),
                   stampNow() });
    return {};
}

// Department + item, amount, quantity, department, particulars: one row of the
// slip being printed.
TQ_PROC("STATION..sp_Kidney_SaveChargePrint")
{
    hisdb::expectValueCount(args, 5, "sp_Kidney_SaveChargePrint");
    require(args, { { 0, "item" } }, "sp_Kidney_SaveChargePrint");
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbORChargePrint (ItemKey, Amount, Quantity, RevenueID, "
                                "Description) VALUES (?,?,?,?,?)"),
                 { args[0], hisdb::figureText(args[1], "amount"), hisdb::figureText(args[2], "quantity"), args[3],
                   args[4] });
    return {};
}

// Admission: what stands of the receivables' lines (services and stock), one
// line per slip, department and item, with the columns the list window reads
// (date, slip, department, item, description, quantity, amount, stock
// location). The unit's own charge slips, their packages' contents and the
// paid requests are not the receivable list's to cancel.
TQ_PROC("spHemo_ShowRecievable")
{
    hisdb::expectValueCount(args, 1, "spHemo_ShowRecievable");
    return conn.Execute(
        QStringLiteral("SELECT l.TransDate, l.RefNum, l.RevenueID, l.ItemID, l.Description, l.Quantity, l.Amount, "
                       "ISNULL(l.LocationID, '') AS LocationID FROM (%1) l WHERE l.FirstID IS NOT NULL "
                       "AND (l.Quantity <> 0 OR l.Amount <> 0) ORDER BY l.TransDate, l.RefNum, l.ItemID")
            .arg(ChargeAccount::Lines(QStringLiteral("a.IdNum = ? AND a.Road = 'RECEIVABLE'"))),
        { hisdb::withoutTrailingBlanks(args[0]).trimmed() });
}

// Admission, item, slip: what still stands of that receivable item under the
// slip; no row when no receivable posted it.
TQ_PROC("Velmora..spHemo_VerifyCharges")
{
    hisdb::expectValueCount(args, 3, "spHemo_VerifyCharges");
    return conn.Execute(
        QStringLiteral("SELECT SUM(l.Amount) AS Amount FROM (%1) l WHERE l.FirstID IS NOT NULL HAVING COUNT(*) > 0")
            .arg(ChargeAccount::Lines(QStringLiteral("a.IdNum = ? AND a.RefNum = ? AND a.ItemID = ? "
                                                     "AND a.Road = 'RECEIVABLE'"))),
        { hisdb::withoutTrailingBlanks(args[0]).trimmed(), args[2].trimmed(), args[1].trimmed() });
}

// Hospital number, admission, item, amount, quantity, date, listed line,
// employee, patient type, "C", "", slip, "": cancels a posted charge, and
// takes it off the patient's account.
TQ_PROC("Velmora..spHemo_UpdateCharging")
{
    hisdb::expectValueCount(args, 13, "spHemo_UpdateCharging");
    require(args, { { 1, "admission number" }, { 11, "charge slip number" } }, "spHemo_UpdateCharging");
    const QString adm = hisdb::withoutTrailingBlanks(args[1]).trimmed();
    // A patient discount is the one line posted without an item: a blank item
    // code names the slip's discount, and nothing else.
    db::Recordset line = conn.Execute(
        QStringLiteral("SELECT RevenueID, RoomID FROM STATION..tbNursePatientCharges WHERE TransType = 'D' "
                       "AND IdNum = ? AND ISNULL(ItemID, '') = ? AND RefNum = ? AND (? <> '' OR RevenueID = 'SM') "
                       "ORDER BY ChargeID"),
        { adm, args[2].trimmed(), args[11].trimmed(), args[2].trimmed() });
    if (line.EOF_() && args[2].trimmed().isEmpty())
        require(args, { { 2, "item code" } }, "spHemo_UpdateCharging");
    if (line.EOF_())
        throw db::DbError(QStringLiteral("Procedure spHemo_UpdateCharging: no charge %1 on slip %2.")
                              .arg(args[2].trimmed(), args[11].trimmed()));
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbNursePatientCharges (PatientType, IdNum, HospNum, RefNum, "
                                "RevenueID, ItemID, Quantity, Amount, UserID, RoomID, TransType, TransDate, LineRef) "
                                "VALUES (?,?,?,?,?,?,?,?,?,?,'C',?,?)"),
                 { args[8].trimmed(), adm, hisdb::withoutTrailingBlanks(args[0]).trimmed(), args[11].trimmed(),
                   line.Text(QStringLiteral("RevenueID")), args[2].trimmed(),
                   hisdb::requiredNumber(args[4], "spHemo_UpdateCharging", "quantity"),
                   hisdb::requiredNumber(args[3], "spHemo_UpdateCharging", "amount"), args[7].trimmed(), line.Text(QStringLiteral("RoomID")),
                   dateValue(args[5]), args[6] });
    // A discount stands on the bill as a negative amount: its reversal adds it back.
    const double amount = hisdb::requiredNumber(args[3], "spHemo_UpdateCharging", "amount");
    hisdb::postToBill(conn, adm, args[11].trimmed(), line.Text(QStringLiteral("RevenueID")), args[2].trimmed(),
               -hisdb::requiredNumber(args[4], "spHemo_UpdateCharging", "quantity"),
               hisdb::isDiscount(line.Text(QStringLiteral("RevenueID"))) ? amount : -amount, QString(),
               dateValue(args[5]));
    return {};
}

// Admission, hospital number, diet code, date, remarks, ordered by, extra meal.
TQ_PROC("STATION..Nurse_AppendDiet")
{
    hisdb::expectValueCount(args, 7, "Nurse_AppendDiet");
    require(args, { { 0, "admission number" }, { 1, "hospital number" }, { 2, "diet code" } }, "Nurse_AppendDiet");
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseDiet (IdNum, HospNum, DietCode, OrderDate, Remarks, "
                                "OrderedBy, ExtraMeal) VALUES (?,?,?,?,?,?,?)"),
                 { hisdb::withoutTrailingBlanks(args[0]).trimmed(), hisdb::withoutTrailingBlanks(args[1]).trimmed(),
                   args[2].trimmed(), dateValue(args[3]), args[4], args[5], args[6] });
    return {};
}

// Patient kind ("I" or "O"), search text: the admissions of patients whose last
// name, hospital number or admission number begins with the text, newest first
// (hospital number, admission number, name, admission date, charging status,
// discharge date).
TQ_PROC("STATION..spKidney_SearchPatient")
{
    hisdb::expectValueCount(args, 2, "spKidney_SearchPatient");
    const bool in = args[0].trimmed().toUpper() == QLatin1String("I");
    const QString table = in ? QStringLiteral("PATIENT_DATA..tbPatient") : QStringLiteral("PATIENT_DATA..tbOutPatient");
    const QString like = hisdb::likePrefix(args[1].trimmed());
    return conn.Execute(
        QStringLiteral("SELECT a.HospNum AS HospNum, a.IdNum AS IdNum, m.LastName || ', ' || ifnull(m.FirstName, '') || "
                       "' ' || ifnull(m.MiddleName, '') AS PatientName, substr(a.AdmDate, 1, 10) AS AdmDate, "
                       "CASE WHEN a.Latecharges = 0 THEN 'CLOSED' ELSE 'OPEN' END AS ChargingStatus, "
                       "ifnull(substr(a.DcrDate, 1, 10), '') AS DcrDate "
                       "FROM %1 a JOIN PATIENT_DATA..tbMaster m ON m.HospNum = a.HospNum "
                       "WHERE m.LastName LIKE ? ESCAPE '\\' OR a.HospNum LIKE ? ESCAPE '\\' OR a.IdNum LIKE ? ESCAPE '\\' "
                       "ORDER BY a.AdmDate DESC, a.IdNum").arg(table),
        { like, like, like });
}

namespace {

db::Recordset patientHeader(db::Connection& conn, const QStringList& args, bool in, const char* name)
{
    hisdb::expectValueCount(args, 3, name);
    const QString adm = hisdb::withoutTrailingBlanks(args[2]).trimmed();
    if (in)
        return conn.Execute(
            QStringLiteral("SELECT m.FirstName, m.LastName, m.MiddleName, a.IdNum, a.HospNum, "
                           "ifnull(r.RoomClassID, '') AS RoomClassID, ifnull(a.RoomID, '') AS RoomID "
                           "FROM PATIENT_DATA..tbPatient a JOIN PATIENT_DATA..tbMaster m ON m.HospNum = a.HospNum "
                           "LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = a.RoomID WHERE a.IdNum = ?"),
            { adm });
    return conn.Execute(QStringLiteral("SELECT m.FirstName, m.LastName, m.MiddleName, a.IdNum, a.HospNum "
                                       "FROM PATIENT_DATA..tbOutPatient a JOIN PATIENT_DATA..tbMaster m "
                                       "ON m.HospNum = a.HospNum WHERE a.IdNum = ?"),
                        { adm });
}

} // namespace

// '0', '1', admission: the out-patient registration's header.
TQ_PROC("RADIOLOGY..spGlobal_RegisteredOPD")
{
    return patientHeader(conn, args, false, "spGlobal_RegisteredOPD");
}

// '0', '1', admission: the in-patient admission's header with room and class.
TQ_PROC("RADIOLOGY..spGlobal_ConfinedPatients")
{
    return patientHeader(conn, args, true, "spGlobal_ConfinedPatients");
}
