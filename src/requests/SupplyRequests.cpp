/*
 * Implements the request-entry rules that need no window. Quantities are parsed and normalised,
 * and amounts are derived from the unit price. Rows are judged complete or merely started, and
 * complete rows become request lines. Save first checks each complete row's quantity and amount
 * with TypedNumbers::LineRefusal, then writes one line per complete row in a single transaction,
 * so a refusal leaves the log book untouched.
 */
#include "SupplyRequests.h"
#include "common/Formats.h"
#include "common/TypedNumbers.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace SupplyRequests {

std::optional<double> ParseQuantity(const QString& text)
{
    double v = 0;
    // Writing !(v > 0) instead of v <= 0 also refuses a NaN; zero and negative values give nullopt
    // as well.
    if (!Formats::ReadTypedNumber(text, &v) || !(v > 0))
        return std::nullopt;
    return v;
}

QString QuantityText(double quantity) { return Formats::GeneralNumber(quantity); }

QString AmountText(double unitPrice, const QString& quantityCell)
{
    const std::optional<double> q = ParseQuantity(quantityCell);
    // With unit price 12.5 and quantity "3" the amount is 37.5; with quantity "abc" or "" it stays
    // 12.5, the unit price alone.
    return Formats::GeneralNumber(q ? unitPrice * *q : unitPrice);
}

bool Complete(const Row& r, Kind kind)
{
    // A code nothing was found for names no item: its row is never requested.
    if (r.code.isEmpty() || r.description.trimmed().isEmpty() || r.quantity.isEmpty() || r.amount.isEmpty())
        return false;
    // Only pharmacy rows need a dosage besides the four columns checked above.
    return kind == Kind::CentralSupply || !r.dosage.isEmpty();
}

bool HasEntries(const Row& r)
{
    // The generic flag is not in this list, so a row holding only a flag does not count as
    // started.
    for (const QString* s : { &r.code, &r.description, &r.dosage, &r.quantity, &r.amount, &r.remarks })
        if (!s->trimmed().isEmpty())
            return true;
    return false;
}

QList<int> IncompleteRows(const QList<Row>& rows, Kind kind)
{
    QList<int> numbers;
    for (int i = 0; i < rows.size(); ++i)
        if (HasEntries(rows[i]) && !Complete(rows[i], kind))
            numbers << i + 1;
    return numbers;
}

QString IncompleteMessage(const QList<Row>& rows, const QList<int>& numbers, Kind kind)
{
    QStringList lines;
    for (int n : numbers) {
        // value() gives an empty Row for a number out of range, so such a number produces a line
        // listing the columns as missing instead of reading past the list.
        const Row& r = rows.value(n - 1);
        QStringList missing;
        if (r.code.isEmpty())
            missing << QStringLiteral("code");
        if (kind == Kind::Pharmacy && r.dosage.isEmpty())
            missing << QStringLiteral("dosage");
        if (r.quantity.isEmpty())
            missing << QStringLiteral("quantity");
        if (r.amount.isEmpty())
            missing << QStringLiteral("amount");
        // The row is named by its description, or by its code when the look-up found nothing. For
        // example, row 2 with code "300101", a quantity, an amount and no description gives "Row 2
        // (300101): nothing was found for its code".
        const QString name = !r.description.trimmed().isEmpty() ? r.description.trimmed() : r.code.trimmed();
        QStringList why;
        if (!r.code.trimmed().isEmpty() && r.description.trimmed().isEmpty())
            why << QStringLiteral("nothing was found for its code");
        if (!missing.isEmpty())
            why << QStringLiteral("no ") + missing.join(QStringLiteral(", "));
        lines << QStringLiteral("Row %1%2: %3").arg(n)
                     .arg(name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(name), why.join(QStringLiteral("; ")));
    }
    return QStringLiteral("These rows are not complete:\n") + lines.join(QLatin1Char('\n'))
        + QStringLiteral("\nComplete or delete them, then save again.");
}

RequestLine LineFromRow(const Row& r, Kind kind, const RequestSaving::Context& ctx, const QDateTime& when)
{
    const bool pharmacy = kind == Kind::Pharmacy;
    // lineFor fills the fields every line shares from the context and time; the assignments below
    // set the fields that come from the row.
    RequestLine l = RequestSaving::lineFor(ctx, when);
    l.itemCode = r.code.trimmed();
    // The figures as read ("1,500" is 1500), as the hospital's procedure takes them.
    l.amount = TypedNumbers::AsRead(r.amount.trimmed());
    l.quantity = TypedNumbers::AsRead(r.quantity.trimmed());
    l.dosage = pharmacy ? r.dosage.trimmed() : QString();
    l.sectionCode = QStringLiteral(" ");
    l.department = pharmacy ? QStringLiteral("PH") : QStringLiteral("CS");
    l.remarks = r.remarks;
    l.description = r.description;
    l.statFlag = pharmacy ? QStringLiteral("Y") : QStringLiteral("N");
    // Central-supply lines always carry generic flag "0"; pharmacy lines carry the row's own flag,
    // which may be blank.
    l.genericFlag = pharmacy ? r.genericFlag.trimmed() : QStringLiteral("0");
    return l;
}

bool Save(db::Connection& conn, const QList<Row>& rows, Kind kind, const RequestSaving::Context& ctx,
          QString* error)
{
    // A figure the log book could not hold goes no further.
    for (int i = 0; i < rows.size(); ++i) {
        // Incomplete rows are skipped here just as in the write below, so only figures that will
        // actually be stored are checked.
        if (!Complete(rows[i], kind))
            continue;
        for (const auto& [text, what] : { std::pair{ rows[i].quantity, QStringLiteral("a quantity") },
                                          std::pair{ rows[i].amount, QStringLiteral("an amount") } })
            if (const QString r = TypedNumbers::LineRefusal(i + 1, text, what); !r.isEmpty()) {
                if (error)
                    *error = r;
                return false;
            }
    }
    return db::runInTransaction(
        conn,
        [&] {
            // Each line takes the current time when it is built, so the lines of one save can
            // carry different times.
            for (const Row& r : rows)
                if (Complete(r, kind))
                    conn.Execute(LineFromRow(r, kind, ctx, QDateTime::currentDateTime()).call());
        },
        error);
}

} // namespace SupplyRequests
