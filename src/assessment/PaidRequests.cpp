/*
 * Checks a patient's exam lines and saves them as paid requests of the unit, and builds the
 * window's header texts. Save and SaveAndPrint first run Check through paidRequestChecked. They
 * then call writePaidLines inside one db::runInTransaction, which draws the number and writes each
 * request line with its cash update or charge. SaveAndPrint also fills the shared slip table from
 * the lines as stored, lets the caller read the slip, and deletes the employee's rows before the
 * transaction ends. ReceiptRefusal applies the package quantity rule that writePaidLines enforces
 * to a receipt's lines as loaded.
 */
#include "PaidRequests.h"
#include "charges/ChargeSaving.h"
#include "charges/SlipRules.h"
#include "common/Formats.h"
#include "common/TypedNumbers.h"
#include "platform/components/DrugMaster.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SpCall.h"
#include "platform/db/Transaction.h"
#include "shell/Global.h"
#include "shell/StoredProcs.h"

namespace PaidRequests {

namespace {

// The patient type that every request and charge of this unit is written with.
const QString kPatientType = QStringLiteral("O");
const QString kDumpChargeSlip = QStringLiteral("REPORTS..spGlobal_DumpChargeSlip");

bool hasDepartment(const Line& l) { return !l.Department.trimmed().isEmpty(); }
bool hasCode(const Line& l) { return !l.Code.trimmed().isEmpty(); }
// A line of the request has its department and its code. A department alone is
// the section the editor gives the entry row it arrives on: nothing was entered.
bool isRequestLine(const Line& l) { return hasDepartment(l) && hasCode(l); }

// The line with its figures as read ("1,500" is 1500): what the hospital's
// procedures are given.
Line asRead(Line l)
{
    TypedNumbers::AsRead({ &l.Quantity, &l.Price, &l.Amount });
    return l;
}

} // namespace

// A refusal names the column to correct: 1 for the patient, department and zero-amount cases, 5
// for a quantity and 6 for an amount that could not be converted. The first failing row wins, so
// later rows are never looked at.
Refusal Check(const Patient& patient, const QList<Line>& lines)
{
    if (patient.AdmissionNumber.trimmed().isEmpty() || patient.HospitalNumber.trimmed().isEmpty())
        return { NoPatientMessage, 0, 1 };
    if (patient.CashPatient && patient.ReceiptNumber.trimmed().isEmpty())
        return { NoReceiptMessage, 0, 1 };
    for (const Line& l : lines) {
        if (!hasDepartment(l) && hasCode(l))
            return { NoDepartmentMessage(l.Code), l.Row, 1 };
        if (isRequestLine(l)) {
            // Figures the save could not convert are named, on their cell.
            if (!l.Quantity.trimmed().isEmpty())
                if (const QString r = TypedNumbers::LineRefusal(l.Row, l.Quantity, QStringLiteral("a quantity"));
                    !r.isEmpty())
                    return { r, l.Row, 5 };
            // An empty amount is not named here; it is left to the zero-amount check below.
            if (const QString r = TypedNumbers::LineRefusal(l.Row, l.Amount, QStringLiteral("an amount")); !r.isEmpty()
                && !l.Amount.trimmed().isEmpty())
                return { r, l.Row, 6 };
        }
        if (isRequestLine(l) && Formats::Val(l.Amount) == 0)
            return { UnpricedMessage(l.Code), l.Row, 1 };
    }
    // Rows without a code pass every test above, so this second pass is what refuses a grid
    // holding no real line.
    for (const Line& l : lines)
        if (isRequestLine(l))
            return {};
    return { NothingToSaveMessage, 0, 1 };
}

namespace {

// The save's writes, inside the caller's transaction: the number, then every
// line as a request and its cash update or charge. Answers the number;
// `stored` (when given) gets each line as it was written (a package at its
// master's amount), for the slip to print what the save stored.
QString writePaidLines(db::Connection& conn, const Patient& patient, const QList<Line>& lines, const QString& suffix,
                   const QString& sectionCode, QList<Line>* stored = nullptr)
{
    // A cash patient's lines all go under his receipt number. Otherwise one slip number is drawn
    // for the whole save, before the first line is written.
    const QString drawn = patient.CashPatient ? patient.ReceiptNumber : StoredProcs::NextSlipNumber(conn, suffix);
    const QString packageDepartment = SlipRules::PackageDepartment(conn);
    for (const Line& typed : lines) {
        if (!isRequestLine(typed))
            continue;
        // Figures are converted on a copy, so the texts in `lines` stay as typed.
        Line l = asRead(typed);
        // A package whatever department took it: once, at its amount, with its contents.
        const bool package = SlipRules::IsPackageDepartment(l.Department, packageDepartment);
        if (package) {
            const std::optional<SlipRules::Package> p = SlipRules::PackageOf(conn, l.Code);
            // An unknown package, or a quantity SlipRules refuses, throws rather than skipping the
            // line. This ends the whole save inside the caller's transaction.
            if (!p)
                throw db::DbError(SlipRules::UnknownPackageRefusal(l.Row, l.Code));
            if (const QString r = SlipRules::PackageQuantityRefusal(
                    l.Row, l.Quantity.trimmed().isEmpty() ? 1 : Formats::Val(l.Quantity));
                !r.isEmpty())
                throw db::DbError(r);
            // Whatever was typed, a package is written as one unit at its master amount, and price
            // equals amount. The exam name is replaced only when the master has a name.
            l.Quantity = QStringLiteral("1");
            l.Amount = Formats::GeneralNumber(p->Amount);
            l.Price = l.Amount;
            if (!p->Name.trimmed().isEmpty())
                l.Exam = p->Name.trimmed();
        }
        // Appended before the writes, so the slip lists exactly the figures the request and the
        // charge receive.
        if (stored)
            stored->append(l);
        conn.Execute(StoredProcs::SaveRequestSql(patient.HospitalNumber, patient.AdmissionNumber, drawn, l.Code,
                                                 l.Quantity, l.Amount, kPatientType, patient.DoctorCode, patient.Room,
                                                 l.Department));
        // A cash line is marked processed on its receipt with "Y"; any other line is charged under
        // `sectionCode` with the drawn number.
        if (patient.CashPatient)
            conn.Execute(StoredProcs::CashUpdateSql(patient.ReceiptNumber, l.Department, l.Code, QStringLiteral("Y")));
        else
            conn.Execute(StoredProcs::SaveChargesSql(kPatientType, patient.AdmissionNumber, patient.HospitalNumber,
                                                     drawn, l.Department, l.Code, l.Quantity, l.Amount,
                                                     patient.DoctorCode, patient.Room, sectionCode));
        if (package) {
            // Package contents are posted through the global drug master. It must run on this same
            // connection so its postings join the save's transaction; otherwise the save is
            // aborted.
            if (!Global::DrugMaster || &Global::DrugMaster->conn() != &conn)
                throw db::DbError(QStringLiteral("The drug master does not run on the connection of the save."));
            ChargeSaving::PostPackageItems(conn, *Global::DrugMaster, drawn, l.Code.trimmed(),
                                           ChargeSaving::ContentContext(patient.HospitalNumber,
                                                                        patient.AdmissionNumber, patient.Room,
                                                                        sectionCode, StoredProcs::Encoder(),
                                                                        packageDepartment));
        }
    }
    return drawn;
}

// The refusal is written out even when empty, so a refusal left from an earlier call is cleared
// when the check passes.
bool paidRequestChecked(const Patient& patient, const QList<Line>& lines, Refusal* refusal)
{
    const Refusal r = Check(patient, lines);
    if (refusal)
        *refusal = r;
    return !r.refused();
}

} // namespace

bool Save(db::Connection& conn, const Patient& patient, const QList<Line>& lines, const QString& suffix,
          const QString& sectionCode, QString* number, Refusal* refusal, QString* error)
{
    if (!paidRequestChecked(patient, lines, refusal))
        return false;
    QString drawn;
    const bool ok = db::runInTransaction(conn, [&] { drawn = writePaidLines(conn, patient, lines, suffix, sectionCode); },
                                         error);
    // `number` is left untouched when the transaction fails.
    if (ok && number)
        *number = drawn;
    return ok;
}

bool SaveAndPrint(db::Connection& conn, const Patient& patient, const QList<Line>& lines, const QString& suffix,
                  const QString& sectionCode, const QString& employeeCode, const SlipReader& readSlip,
                  QString* number, QString* slipError, Refusal* refusal, QString* error)
{
    if (!paidRequestChecked(patient, lines, refusal))
        return false;
    QString drawn;
    QString slip;
    const bool ok = db::runInTransaction(
        conn,
        [&] {
            // Filled by writePaidLines in grid order, skipping rows that are not request lines.
            QList<Line> stored;
            drawn = writePaidLines(conn, patient, lines, suffix, sectionCode, &stored);
            // The slip's lines are the lines saved, in the grid's order, with
            // the figures the save stored (the request's and the bill's).
            for (const Line& l : stored)
                conn.Execute(db::SpCall(kDumpChargeSlip,
                                        { l.Code, l.Exam, l.Quantity, l.Price, l.Amount, employeeCode }));
            // Read while the rows are there, then gone before anyone else could
            // see them: the table is shared by every workstation.
            if (readSlip)
                slip = readSlip(drawn);
            // Runs after readSlip in the same transaction and removes only this employee's rows of
            // the shared table.
            conn.Execute(QStringLiteral("DELETE FROM REPORTS..tbGlobalChargeSlip WHERE UserID = ?"), { employeeCode });
        },
        error);
    // A slip that could not be read does not make `ok` false. Both outputs are written only when
    // the transaction succeeded.
    if (ok) {
        if (number)
            *number = drawn;
        if (slipError)
            *slipError = slip;
    }
    return ok;
}

QString ReceiptRefusal(db::Connection& conn, const QString& receiptNumber, const QList<Line>& lines)
{
    const QString packageDepartment = SlipRules::PackageDepartment(conn);
    for (const Line& typed : lines) {
        // Only package lines are judged, and the first one refused ends the scan.
        if (!isRequestLine(typed) || !SlipRules::IsPackageDepartment(typed.Department, packageDepartment))
            continue;
        const Line l = asRead(typed);
        // An empty quantity counts as 1, as it does in writePaidLines, so a package typed without
        // a quantity passes as a single unit.
        const double quantity = l.Quantity.trimmed().isEmpty() ? 1 : Formats::Val(l.Quantity);
        if (SlipRules::PackageQuantityRefusal(l.Row, quantity).isEmpty())
            continue;
        return ReceiptPackageMessage(l.Row, receiptNumber, l.Code, Formats::GeneralNumber(quantity));
    }
    return QString();
}

QString AddressWithoutEmptyParts(const QString& houseStreet, const QString& barangay, const QString& town,
                                 const QString& province)
{
    QString out;
    // Parts are tested untrimmed, so a part of spaces is kept. ("12 Rizal St", "", "Town", "Prov")
    // gives "12 Rizal St, Town, Prov".
    for (const QString& part : { houseStreet, barangay, town })
        if (!part.isEmpty())
            out += part + QStringLiteral(", ");
    // The province is always appended, even when empty; all four empty gives "".
    return out + province;
}

QString AddressWithTown(const QString& houseStreet, const QString& barangay, const QString& town,
                        const QString& province)
{
    QString out;
    for (const QString& part : { houseStreet, barangay })
        if (!part.isEmpty())
            out += part + QStringLiteral(", ");
    // The town is never skipped: ("", "", "", "Prov") gives ", Prov".
    return out + town + QStringLiteral(", ") + province;
}

int CivilStatusIndex(const QString& code)
{
    if (code.trimmed().isEmpty())
        return 1;
    const int n = int(Formats::Val(code));
    // "3" gives 3, and "7" or "-2" gives -1.
    return n >= 0 && n <= 5 ? n : -1;
}

int SexIndex(const QString& sex)
{
    // The match is exact and case-sensitive: "m" or " M" gives 1.
    return sex == QLatin1String("M") ? 0 : 1;
}

} // namespace PaidRequests
