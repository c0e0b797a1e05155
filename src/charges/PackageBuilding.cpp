/*
 * Checks and stores package definitions built in a grid. A package is the set of tbHemoPackage
 * rows sharing a code, each row repeating the header's type, name and amount. GridLines reads the
 * grid, and CheckHeader and CheckPackage return message-box refusals. AddPackage,
 * WriteBackPackage, UpdatePackage and DeletePackage each run their writes in one transaction
 * through inTransaction. Figures are checked by FigureRefusal before any write and converted as
 * read only when written. LoadPackage reads the rows back as a header and its lines.
 */
#include "PackageBuilding.h"
#include "charges/clsBuildPack.h"
#include "common/Formats.h"
#include "common/TypedNumbers.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"

namespace PackageBuilding {

namespace {

bool storedUnder(db::Connection& conn, const QString& code)
{
    // The code is compared trimmed, and any row under it counts as taken.
    return !conn.Execute(QStringLiteral("SELECT PackageCode FROM Velmora..tbHemoPackage WHERE PackageCode = ?"),
                         { code.trimmed() }).EOF_();
}

// The figures as read ("1,500" is 1500): what the package table is given.
Header asRead(Header h)
{
    // Header and Line are taken by value, so the caller's typed text is left as it was.
    h.Amount = TypedNumbers::AsRead(h.Amount);
    return h;
}

Line asRead(Line l)
{
    TypedNumbers::AsRead({ &l.Quantity, &l.Amount });
    return l;
}

void writeLines(db::Connection& conn, const Header& header, const QVector<Line>& lines)
{
    const Header h = asRead(header);
    for (const Line& typed : lines) {
        const Line l = asRead(typed);
        // One procedure call per line, each given the header's type, name and converted amount.
        // The blank argument fills a column the builder never sets.
        conn.Execute(clsBuildPack::spBuildPackage(h.Code.trimmed(), l.ItemCode, l.DepartmentCode, l.Quantity,
                                                  l.Amount, QString(), l.Description, h.Type, h.Name, h.Amount));
    }
}

// Whether the figures can be written; false with the refusal, naming the
// line, in `error`.
bool figuresTaken(const Header& header, const QVector<Line>& lines, QString* error)
{
    // The header amount is checked only when typed; every line's amount is always checked.
    const QString r = FigureRefusal(header.Amount, lines);
    if (!r.isEmpty() && error)
        *error = r;
    return r.isEmpty();
}

// Runs `body` in one transaction; false with "what" and the error's
// description when anything failed (everything rolled back).
template <class F>
bool inTransaction(db::Connection& conn, const QString& what, QString* error, F body)
{
    // The error text is `what` followed by the database's description, e.g. "Error While Saving
    // Package  " and the server's message.
    conn.BeginTrans();
    try {
        body();
        conn.CommitTrans();
        return true;
    } catch (const db::DbError& e) {
        conn.RollbackTrans();
        if (error)
            *error = what + e.description();
        return false;
    }
}

} // namespace

QVector<Line> GridLines(const ui::FlexGrid& grid)
{
    QVector<Line> lines;
    // Row 0 is the grid's header. A row is kept only when column 1, the department, holds text.
    // Columns 5 and 6 become quantity and amount, and column 4 is not read.
    for (int r = 1; r < grid.Rows(); ++r) {
        if (grid.TextMatrix(r, 1).isEmpty())
            continue;
        lines.push_back({ grid.TextMatrix(r, 1), grid.TextMatrix(r, 2), grid.TextMatrix(r, 3),
                          grid.TextMatrix(r, 5), grid.TextMatrix(r, 6) });
    }
    return lines;
}

Refusal CheckHeader(const Header& header, const QString& amountBox)
{
    const QString velmora = QStringLiteral("Velmora");
    if (header.Code.trimmed().isEmpty())
        return { QStringLiteral("Input Package Code..."), ui::vbInformation, velmora };
    if (header.Name.trimmed().isEmpty())
        return { QStringLiteral("Input Package Name..."), ui::vbInformation, velmora };
    // The type must be "1" or "0". Only type "1" demands an amount, but a typed amount is checked
    // on either type.
    if (header.Type != QLatin1String("1") && header.Type != QLatin1String("0"))
        return { QStringLiteral("Choose the Package Type..."), ui::vbInformation, velmora };
    if (header.Type == QLatin1String("1") && amountBox.trimmed().isEmpty())
        return { QStringLiteral("Package Amount Left Blank..."), ui::vbInformation, velmora };
    if (!amountBox.trimmed().isEmpty())
        if (const QString r = TypedNumbers::Refusal(amountBox, QStringLiteral("the package amount")); !r.isEmpty())
            return { r, ui::vbExclamation, QStringLiteral("Input Check") };
    return {};
}

QString FigureRefusal(const QString& packageAmount, const QVector<Line>& lines)
{
    if (!packageAmount.trimmed().isEmpty())
        if (const QString r = TypedNumbers::Refusal(packageAmount, QStringLiteral("the package amount")); !r.isEmpty())
            return r;
    for (int i = 0; i < lines.size(); ++i) {
        // Line numbers in the messages are 1-based positions in the vector, not grid rows, since
        // GridLines skips blank rows.
        QString r = lines[i].Quantity.trimmed().isEmpty()
            ? QString()
            : TypedNumbers::LineRefusal(i + 1, lines[i].Quantity, QStringLiteral("a quantity"));
        if (r.isEmpty())
            r = TypedNumbers::LineRefusal(i + 1, lines[i].Amount, QStringLiteral("an amount"));
        if (!r.isEmpty())
            return r;
    }
    return QString();
}

Refusal CheckPackage(const Header& header, const QString& amountBox, const QVector<Line>& lines)
{
    if (const Refusal r = CheckHeader(header, amountBox); r.refused())
        return r;
    if (lines.isEmpty())
        return { QStringLiteral("The package has no lines. Enter at least one line..."), ui::vbExclamation,
                 QStringLiteral("Input Check") };
    // Figures the server could not convert are named, line by line.
    if (const QString r = FigureRefusal(QString(), lines); !r.isEmpty())
        return { r, ui::vbExclamation, QStringLiteral("Input Check") };
    // Runs after the figure check, so every amount here is readable. A line whose amount reads as
    // zero is refused by its description.
    for (const Line& l : lines)
        if (Formats::Val(l.Amount) == 0)
            return { QStringLiteral("Please enter the quantity for the exam ") + l.Description + QStringLiteral("."),
                     ui::vbExclamation, QStringLiteral("Assessment") };
    return {};
}

bool AddPackage(db::Connection& conn, const Header& header, const QVector<Line>& lines, QString* error)
{
    if (!figuresTaken(header, lines, error))
        return false;
    bool taken = false;
    const bool ok = inTransaction(conn, QStringLiteral("Error While Saving Package  "), error, [&] {
        // Tested inside the transaction that writes, so that two builders
        // cannot both take one code.
        taken = storedUnder(conn, header.Code);
        if (!taken)
            writeLines(conn, header, lines);
    });
    // A taken code commits a transaction that wrote nothing and returns false with its own
    // message, which is distinct from a database failure.
    if (ok && taken && error)
        *error = QStringLiteral("Package Code Already Exist!");
    return ok && !taken;
}

QString WrongTarget(const QString& loadedCode, const QString& code)
{
    if (loadedCode.trimmed().isEmpty())
        return QStringLiteral("Load the package first: type its code and press Enter.");
    // Case and surrounding blanks are ignored, so "pk1 " matches a loaded "PK1".
    if (code.trimmed().compare(loadedCode.trimmed(), Qt::CaseInsensitive) != 0)
        return QStringLiteral("The package loaded is %1, but the code box now reads %2. Load the package again or "
                              "type its code back.")
            .arg(loadedCode.trimmed(), code.trimmed());
    return QString();
}

bool WriteBackPackage(db::Connection& conn, const QString& loadedCode, const Header& header,
                      const QVector<Line>& lines, QString* error)
{
    const QString wrong = WrongTarget(loadedCode, header.Code);
    if (!wrong.isEmpty()) {
        if (error)
            *error = wrong;
        return false;
    }
    if (!figuresTaken(header, lines, error))
        return false;
    Header h = header;
    // The loaded code takes precedence over the box, so the rows deleted and rewritten belong to
    // the package that was loaded.
    h.Code = loadedCode.trimmed();
    return inTransaction(conn, QStringLiteral("Error While Saving Package  "), error, [&] {
        conn.Execute(QStringLiteral("DELETE FROM Velmora..tbHemoPackage WHERE PackageCode = ?"), { h.Code });
        writeLines(conn, h, lines);
    });
}

bool UpdatePackage(db::Connection& conn, const QString& oldCode, const Header& header, const QVector<Line>& lines,
                   QString* error)
{
    if (!figuresTaken(header, lines, error))
        return false;
    const QString code = header.Code.trimmed();
    const Header h = asRead(header);
    return inTransaction(conn, QStringLiteral("Error While Saving Package  "), error, [&] {
        // Both the new and the old code are cleared first, so renaming onto an existing code
        // replaces that package. With an unchanged code the second delete finds nothing.
        for (const QString& c : { code, oldCode.trimmed() })
            conn.Execute(QStringLiteral("DELETE FROM Velmora..tbHemoPackage WHERE PackageCode = ?"), { c });
        for (const Line& typed : lines) {
            const Line l = asRead(typed);
            // Rows are written under the new code, and the old code is also passed to the update
            // procedure.
            conn.Execute(clsBuildPack::spUpdatePackage(code, l.ItemCode, l.DepartmentCode, l.Quantity, l.Amount,
                                                       QString(), l.Description, oldCode.trimmed(), h.Type, h.Name,
                                                       h.Amount));
        }
    });
}

int DeletePackage(db::Connection& conn, const QString& code, QString* error)
{
    int deleted = 0;
    const bool ok = inTransaction(conn, QStringLiteral("Error While Deleting Package  "), error, [&] {
        // RecordsAffected is the number of rows removed, so a code with no package gives 0. -1 is
        // returned only when the transaction failed.
        deleted = conn.Execute(QStringLiteral("DELETE FROM Velmora..tbHemoPackage WHERE PackageCode = ?"),
                               { code.trimmed() }).RecordsAffected;
    });
    return ok ? deleted : -1;
}

Stored LoadPackage(db::Connection& conn, const QString& code)
{
    Stored out;
    db::Recordset rs = conn.Execute(
        QStringLiteral("SELECT PackageType, Revenueid, Itemid, ItemDescription, Quantity, Amount, PackageName, "
                       "PackageAmount FROM Velmora..tbHemoPackage WHERE PackageCode = ?"),
        { code.trimmed() });
    // An unknown code gives found false, an empty header and no lines.
    if (rs.EOF_())
        return out;
    out.found = true;
    // The header is read from the first row only; writeLines repeats the same header values on
    // every row of the code.
    out.header = { code.trimmed(), rs.Text("PackageName"), rs.Text("PackageType").trimmed(), rs.Text("PackageAmount") };
    for (; !rs.EOF_(); rs.MoveNext())
        out.lines.push_back({ rs.Text("Revenueid"), rs.Text("Itemid"), rs.Text("ItemDescription"), rs.Text("Quantity"),
                              rs.Text("Amount") });
    return out;
}

} // namespace PackageBuilding
