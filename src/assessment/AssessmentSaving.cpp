/*
 * Checks, saves, revokes and prints assessments of charges. Save runs CheckLines on the figures as
 * typed, converts them as read, then lets CheckSlip expand package lines. One transaction then
 * draws the number and writes each counting line twice: to the hospital's procedure and to
 * tq_AssessmentSlipLine, which SlipLines and SlipLinesOf read back for re-prints. Total and
 * StationSlipRows share one package rule: lines keyed by trimmed package code and name count once.
 * Both print functions fill shared print tables, let the caller read the report, then empty them,
 * all inside one transaction.
 */
#include "AssessmentSaving.h"
#include "charges/ChargePricing.h"
#include "charges/SlipRules.h"
#include "common/Formats.h"
#include "common/TypedNumbers.h"
#include "platform/db/Connection.h"
#include "platform/db/Counters.h"
#include "platform/db/Recordset.h"
#include "platform/db/SpCall.h"
#include "platform/db/Transaction.h"
#include "shell/StoredProcs.h"
#include <QMap>
#include <QVariantList>

namespace AssessmentSaving {

namespace {
const QString kTitle = QStringLiteral("Assessment");

// A line counts only when its department has something besides blanks; every loop below skips the
// others, so blank grid rows never reach totals, checks or writes.
bool counts(const Line& l) { return !l.Department.trimmed().isEmpty(); }

// The line with its figures as read ("1,500" is 1500): what the hospital's
// procedures and the slip's rows are given.
Line asRead(Line l)
{
    TypedNumbers::AsRead({ &l.Price, &l.Quantity, &l.Amount, &l.PackageAmount });
    return l;
}
} // namespace

// Unpackaged lines add their share at once; packaged lines are pooled by trimmed code and name. A
// pool keeps the largest package amount any of its lines carries and the sum of their shares, and
// counts that amount when it is not 0, otherwise the sum. Example: two lines of one package with
// shares 800 and 900 and package amount 1500 add 1500; with package amount 0 they add 1700.
double Total(const QVector<Line>& lines)
{
    struct Package {
        double amount = 0;
        double lines = 0;
    };
    QMap<QPair<QString, QString>, Package> packages;
    double total = 0;
    for (const Line& l : lines) {
        if (!counts(l))
            continue;
        const double share = ChargePricing::TotalShare(l.Department, Formats::Val(l.Amount));
        if (l.PackageCode.trimmed().isEmpty() && l.PackageName.trimmed().isEmpty()) {
            total += share;
            continue;
        }
        Package& p = packages[{ l.PackageCode.trimmed(), l.PackageName.trimmed() }];
        p.amount = qMax(p.amount, Formats::Val(l.PackageAmount));
        p.lines += share;
    }
    for (const Package& p : packages)
        total += p.amount != 0 ? p.amount : p.lines;
    return total;
}

Refusal CheckDoctor(const Assessment& a)
{
    // Either the doctor's name or code is enough; only both empty refuses.
    if (a.DoctorName.isEmpty() && a.DoctorCode.isEmpty())
        return { QStringLiteral("Cannot save charges with no requesting doctor."), QStringLiteral("MEssage") };
    return {};
}

Refusal CheckLines(const Assessment& a)
{
    // Only the exact text "," after trimming is refused here; an empty name passes this check.
    if (a.PatientName.trimmed() == QLatin1String(","))
        return { QStringLiteral("Please enter the patient's lastname."), kTitle };
    bool any = false;
    int lineNo = 0;
    for (const Line& l : a.Lines) {
        if (!counts(l))
            continue;
        any = true;
        // lineNo counts only lines with a department, so the number in a refusal is the line's
        // place among counting lines, not its grid row.
        ++lineNo;
        // Figures the hospital's procedure could not convert are named here.
        for (const auto& [text, what] : { std::pair{ l.Price, QStringLiteral("a price") },
                                          std::pair{ l.Quantity, QStringLiteral("a quantity") },
                                          std::pair{ l.Amount, QStringLiteral("an amount") } })
            if (!text.trimmed().isEmpty())
                if (const QString r = TypedNumbers::LineRefusal(lineNo, text, what); !r.isEmpty())
                    return { r, kTitle };
        // Checked after the figure checks, so an unreadable amount is reported as unreadable
        // before it could be reported as zero.
        if (Formats::Val(l.Amount) == 0)
            return { QStringLiteral("Please enter the quantity for the exam ") + l.Particular + QLatin1Char('.'), kTitle };
    }
    // An assessment without a line would only use up a number.
    if (!any)
        return { QStringLiteral("No data to be saved!"), kTitle };
    return {};
}

Refusal CheckSlip(db::Connection& conn, Assessment* a)
{
    // Read once per check and compared against every line's department below.
    const QString packageDepartment = SlipRules::PackageDepartment(conn);
    QVector<Line> lines;
    double charged = 0;
    double discount = 0;
    int lineNo = 0;
    for (const Line& l : a->Lines) {
        // Non-counting lines are kept in place, so the rebuilt list keeps the grid's blank rows
        // and order.
        if (!counts(l)) {
            lines << l;
            continue;
        }
        ++lineNo;
        if (!SlipRules::IsPackageDepartment(l.Department, packageDepartment)) {
            lines << l;
            (ChargePricing::IsDiscount(l.Department) ? discount : charged) += Formats::Val(l.Amount);
            continue;
        }
        // A code that is no package refuses the whole save with the line's place. A package
        // replaces its line with one line per package line: price is amount over quantity (amount
        // 900, quantity 3 gives 300; quantity 0 divides by 1), the package code is left blank when
        // the package's Type is "0", and every line carries the package's amount and name.
        const std::optional<SlipRules::Package> p = SlipRules::PackageOf(conn, l.ItemCode);
        if (!p)
            return { SlipRules::UnknownPackageRefusal(lineNo, l.ItemCode), kTitle };
        // An empty quantity counts as 1, so a package line typed without a quantity passes the
        // quantity rule.
        if (const QString r = SlipRules::PackageQuantityRefusal(
                lineNo, l.Quantity.trimmed().isEmpty() ? 1 : Formats::Val(l.Quantity));
            !r.isEmpty())
            return { r, kTitle };
        // The package's own lines, as the package typed by its code puts them in.
        for (const SlipRules::PackageLine& c : p->Lines)
            lines << Line{ c.RevenueID, c.ItemID, c.Description,
                           Formats::GeneralNumber(c.Amount / (c.Quantity == 0 ? 1 : c.Quantity)),
                           Formats::GeneralNumber(c.Quantity), Formats::Amount(c.Amount),
                           p->Type == QLatin1String("0") ? QString() : p->Code, Formats::GeneralNumber(p->Amount),
                           p->Name };
        // The package adds its own amount to charged once, not the sum of its lines.
        charged += p->Amount;
    }
    // Checked only after every line, with charges and discounts summed over the whole assessment.
    if (const QString r = SlipRules::DiscountRefusal(charged, discount); !r.isEmpty())
        return { r, kTitle };
    // Lines are replaced only when nothing was refused; each refusal returns before this, leaving
    // *a as it came.
    a->Lines = lines;
    return {};
}

// Example: 7 gives TQ-7; no padding is added.
QString NumberText(qint64 counterValue)
{
    return QStringLiteral("TQ-") + QString::number(counterValue);
}

bool Save(db::Connection& conn, const Assessment& a, QString* number, Refusal* refusal, QString* error)
{
    // Works on a copy, so the caller's assessment keeps its typed lines whatever happens.
    Assessment checked = a;
    // CheckLines sees the figures as typed, so its refusals name what the user typed; CheckSlip
    // runs only when CheckLines passed and sees them converted.
    Refusal r = CheckLines(checked);
    if (!r.refused()) {
        // Readable figures go on as read ("1,500" is 1500), to the slip's
        // rules and to the hospital's procedures alike.
        for (Line& l : checked.Lines)
            l = asRead(l);
        r = CheckSlip(conn, &checked);
    }
    // The refusal, empty or not, is handed back before any database work.
    if (refusal)
        *refusal = r;
    if (r.refused())
        return false;
    QString drawn;
    // Example of the draw: if the counter held 7, the draw answers 8 and the number saved is TQ-7.
    const bool ok = db::runInTransaction(conn, [&] {
        // The counter holds the number the next assessment takes; the draw
        // raises it and answers the raised value, in this transaction.
        drawn = NumberText(db::drawNumber(conn, QStringLiteral("BILLING..tbAssessmentNum"),
                                          QStringLiteral("AssessmentNum")) - 1);
        // Name and employee are read once and written on every line; the patient name and doctor
        // code go trimmed, the doctor name as given.
        const QString name = a.PatientName.trimmed();
        const QString employee = StoredProcs::Encoder();
        // lineNo is raised only for written lines, so slip lines are numbered 1, 2, ... without
        // gaps and SlipLines' ORDER BY LineNo gives the save order.
        int lineNo = 0;
        for (const Line& l : checked.Lines) {
            if (!counts(l))
                continue;
            conn.Execute(StoredProcs::AssessmentSql(drawn, name, l.ItemCode, l.Department, l.Quantity, l.Amount,
                                                    a.HospitalNumber, a.AdmissionNumber, l.PackageCode,
                                                    l.PackageAmount, a.DoctorCode.trimmed(), a.DoctorName));
            // What the slip prints of the line, kept for its re-print: the
            // hospital's procedures keep the lines out of the program's sight.
            conn.Execute(QStringLiteral("INSERT INTO Velmora..tq_AssessmentSlipLine (AssessmentNum, LineNo, "
                                        "RevenueID, ItemID, Particular, Quantity, Price, Amount, PackageCode, "
                                        "PackageAmount, PackageName, EmployeeID, PatientName, DoctorName) "
                                        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                         { drawn, ++lineNo, l.Department, l.ItemCode, l.Particular, l.Quantity, l.Price, l.Amount,
                           l.PackageCode, l.PackageAmount, l.PackageName, employee, name, a.DoctorName });
        }
    }, error);
    // number is left untouched when the transaction failed.
    if (ok && number)
        *number = drawn;
    return ok;
}

bool Revoke(db::Connection& conn, const QString& hospitalNumber, const QString& number, const QString& assessedBy,
            const QString& revokedBy, QString* error)
{
    // The procedure gets the three values as given; the kept record gets them trimmed, with the
    // server's own time from GETDATE().
    return db::runInTransaction(conn, [&] {
        conn.Execute(db::SpCall(QStringLiteral("Velmora..spKidney_AssessRevoke"),
                                { hospitalNumber, number, assessedBy }));
        conn.Execute(QStringLiteral("INSERT INTO Velmora..tq_AssessmentRevocation (AssessmentNum, HospNum, RevokedBy, "
                                    "RevokedOn) VALUES (?,?,?,GETDATE())"),
                     { number.trimmed(), hospitalNumber.trimmed(), revokedBy });
    }, error);
}

QString SlipReportFile()
{
    return QStringLiteral("Chargeslip.RPT");
}

QVariantList SlipParameters(const QString& number, const QString& admissionNumber)
{
    return { QStringLiteral("Velmora Slip No.: ") + number, number, admissionNumber, QStringLiteral("TQ") };
}

db::SpCall GlobalDumpCall(const Line& typed, const QString& employeeCode)
{
    // Each call converts its own line, so callers may pass lines as typed.
    const Line l = asRead(typed);
    return db::SpCall(QStringLiteral("Velmora..spKidney_GlobalDumpChargeSlip"),
                      { l.Department + l.ItemCode, l.Particular, ChargePricing::PostedQuantity(l.Department, l.Quantity),
                        l.Price, l.Amount, employeeCode });
}

db::SpCall DumpCall(const Line& typed)
{
    // Same print row as the global dump but without price and employee, and with the package's
    // code, name and amount.
    const Line l = asRead(typed);
    // The package amount as a number written back as plain text ("0" when empty).
    return db::SpCall(QStringLiteral("Velmora..spkidney_DumpChargeSlip"),
                      { l.Department + l.ItemCode, l.Particular, ChargePricing::PostedQuantity(l.Department, l.Quantity),
                        l.Amount, l.PackageCode, l.PackageName, Formats::GeneralNumber(Formats::Val(l.PackageAmount)) });
}

namespace {

// The employee's rows of the station's global charge slip: what the global
// dump wrote for his last slip.
void clearStationSlip(db::Connection& conn, const QString& employeeCode)
{
    conn.Execute(QStringLiteral("DELETE FROM STATION..tbGlobalChargeSlip WHERE UserID = ?"), { employeeCode.trimmed() });
}

} // namespace

bool PrintSlip(db::Connection& conn, const QVector<Line>& lines, const QString& employeeCode,
               const std::function<void()>& readReport, QString* error)
{
    // Both tables are emptied first so leftovers of an earlier print never join this slip, and
    // again after readReport; since readReport runs inside the transaction, it sees the rows
    // before the final deletes.
    return db::runInTransaction(conn, [&] {
        conn.Execute(QStringLiteral("delete velmora..tbkidneychargeprint"));
        clearStationSlip(conn, employeeCode);
        for (const Line& l : lines) {
            if (!counts(l))
                continue;
            conn.Execute(GlobalDumpCall(l, employeeCode));
            conn.Execute(DumpCall(l));
        }
        // Without readReport the rows are written and removed again, leaving the tables empty.
        if (readReport)
            readReport();
        // The rows were this slip's alone: the tables are left without them.
        conn.Execute(QStringLiteral("delete velmora..tbkidneychargeprint"));
        clearStationSlip(conn, employeeCode);
    }, error);
}

// Rows follow the first appearance of each unpackaged line or package. Unpackaged lines are copied
// with Amount replaced by their share, so a discount prints already taken off. The first line of a
// package emits the package's single row; later lines of the same package are skipped.
QVector<Line> StationSlipRows(const QVector<Line>& lines)
{
    QVector<Line> rows;
    QVector<QPair<QString, QString>> packages;
    for (const Line& l : lines) {
        if (!counts(l))
            continue;
        const QPair<QString, QString> package{ l.PackageCode.trimmed(), l.PackageName.trimmed() };
        if (package.first.isEmpty() && package.second.isEmpty()) {
            Line row = l;
            row.Amount = Formats::Amount(ChargePricing::TotalShare(l.Department, Formats::Val(l.Amount)));
            rows.append(row);
            continue;
        }
        if (packages.contains(package))
            continue;
        packages.append(package);
        // The package's lines are gathered from the whole list, not only those after this one, and
        // Total prices them by the package rule.
        QVector<Line> contents;
        for (const Line& c : lines)
            if (counts(c) && QPair<QString, QString>{ c.PackageCode.trimmed(), c.PackageName.trimmed() } == package)
                contents.append(c);
        const QString amount = Formats::Amount(Total(contents));
        // The package row has no department, shows the code (or the name when the code is empty)
        // as item and the name (or code) as particular, quantity 1, price and amount both the
        // package's total, and the package amount of the first line seen; a package amount of 1500
        // gives price and amount of 1500 as Formats::Amount writes it.
        rows.append(Line{ QString(), package.first.isEmpty() ? package.second : package.first,
                          package.second.isEmpty() ? package.first : package.second, amount, QStringLiteral("1"),
                          amount, package.first, l.PackageAmount, package.second });
    }
    return rows;
}

bool PrintStationSlip(db::Connection& conn, const QVector<Line>& lines, const QString& employeeCode,
                      const std::function<void()>& readReport, QString* error)
{
    // The global dump fills the unit's print table as well: it is emptied too,
    // as every print from it leaves it.
    return db::runInTransaction(conn, [&] {
        conn.Execute(QStringLiteral("delete velmora..tbkidneychargeprint"));
        clearStationSlip(conn, employeeCode);
        // Rows are the package-collapsed ones, not the raw lines, so the report can print and sum
        // them as they stand.
        for (const Line& row : StationSlipRows(lines))
            conn.Execute(GlobalDumpCall(row, employeeCode));
        if (readReport)
            readReport();
        conn.Execute(QStringLiteral("delete velmora..tbkidneychargeprint"));
        clearStationSlip(conn, employeeCode);
    }, error);
}

namespace {

// This order fixes the indexes slipLine and its callers read: 0 to 8 are a Line's fields in
// declaration order, 9 the employee and 10 the number.
const QString kSlipLineColumns = QStringLiteral("RevenueID, ItemID, Particular, Price, Quantity, Amount, PackageCode, "
                                                "PackageAmount, PackageName, EmployeeID, AssessmentNum");

Line slipLine(const db::Recordset& rs)
{
    return { rs.Text(0), rs.Text(1), rs.Text(2), rs.Text(3), rs.Text(4), rs.Text(5), rs.Text(6), rs.Text(7), rs.Text(8) };
}

} // namespace

QVector<Line> SlipLines(db::Connection& conn, const QString& number, QString* employeeCode)
{
    // The number is trimmed before matching; rows come in LineNo order, the order Save wrote them.
    db::Recordset rs = conn.Execute(QStringLiteral("SELECT %1 FROM Velmora..tq_AssessmentSlipLine WHERE AssessmentNum = ? "
                                                   "ORDER BY LineNo").arg(kSlipLineColumns),
                                    { number.trimmed() });
    QVector<Line> lines;
    for (; !rs.EOF_(); rs.MoveNext()) {
        lines.append(slipLine(rs));
        // Each row overwrites the employee code, so it ends as the last row's; with no rows it is
        // left as it was.
        if (employeeCode)
            *employeeCode = rs.Text(9);
    }
    return lines;
}

// Used both to fill and to look up SlipLinesOf's hash, so callers must key their look-ups with it
// too.
QString SlipKey(const QString& number)
{
    // numbers compare without regard to case, as the table's key does
    return number.trimmed().toCaseFolded();
}

QHash<QString, QVector<Line>> SlipLinesOf(db::Connection& conn, const QStringList& numbers)
{
    // A few hundred numbers a statement: one look-up per chunk instead of one per assessment.
    constexpr int kChunk = 400;
    QHash<QString, QVector<Line>> byNumber;
    for (qsizetype from = 0; from < numbers.size(); from += kChunk) {
        QVariantList params;
        for (qsizetype k = from; k < std::min(numbers.size(), from + kChunk); ++k)
            params << numbers[k].trimmed();
        QStringList marks(params.size(), QStringLiteral("?"));
        db::Recordset rs = conn.Execute(QStringLiteral("SELECT %1 FROM Velmora..tq_AssessmentSlipLine "
                                                       "WHERE AssessmentNum IN (%2) ORDER BY AssessmentNum, LineNo")
                                            .arg(kSlipLineColumns, marks.join(QLatin1Char(','))),
                                        params);
        // Rows are filed by the SlipKey of their own AssessmentNum column, so a number passed with
        // other case or blanks still finds its lines; ordering by LineNo keeps each vector in
        // saved order.
        for (; !rs.EOF_(); rs.MoveNext())
            byNumber[SlipKey(rs.Text(10))].append(slipLine(rs));
    }
    return byNumber;
}

} // namespace AssessmentSaving
