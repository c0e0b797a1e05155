#pragma once
#include <QString>
#include <QVector>

namespace db { class Connection; }
namespace ui { class FlexGrid; }

// The writes of the package builder: a new package added, a loaded package
// written back under its own code, a package deleted, each in one transaction
// on the connection, so that a failure leaves the stored package as it was.
namespace PackageBuilding {

// One line of a package as the builder's grids hold it.
struct Line {
    QString DepartmentCode;
    QString ItemCode;
    QString Description;
    QString Quantity;
    QString Amount;
};

// What a package is saved with besides its lines.
struct Header {
    QString Code;
    QString Name;
    QString Type;     // "1" HMO, "0" NON-HMO; empty when none was chosen
    QString Amount;   // the package amount; "0.00" stands for an empty box
};

// The rows of a builder grid that have a department (columns 1, 2, 3, 5, 6),
// in row order.
QVector<Line> GridLines(const ui::FlexGrid& grid);

// Why the package cannot be saved as it stands: an empty code or name, no type
// chosen, an HMO package without an amount (`amountBox` is the amount box's
// text), no line, a line whose amount is 0. Text, icon and title as the
// builder shows them; no text when the package can be saved.
struct Refusal {
    QString Text;
    int Icon = 0;
    QString Title;
    bool refused() const { return !Text.isEmpty(); }
};
Refusal CheckPackage(const Header& header, const QString& amountBox, const QVector<Line>& lines);
// The part of CheckPackage that looks at the header and the amount box alone.
Refusal CheckHeader(const Header& header, const QString& amountBox);
// Why the package amount or a line's quantity or amount cannot be stored (a
// text that is no figure, or one beyond the largest), naming the line; ""
// when every figure reads. Every write below asks it first.
QString FigureRefusal(const QString& packageAmount, const QVector<Line>& lines);

// A new package: refused when a package is already stored under the code;
// otherwise every line is written with the header's values. False with the
// reason in `error` (nothing written).
bool AddPackage(db::Connection& conn, const Header& header, const QVector<Line>& lines, QString* error);

// Why a write-back under `code` must not replace the package loaded under
// `loadedCode` ("" when it may): none was loaded, or the code box holds
// another code now.
QString WrongTarget(const QString& loadedCode, const QString& code);

// Replaces the stored lines of the package loaded under `loadedCode` with
// `lines`. Refused when no package was loaded or the header's code is not
// the loaded one (the code box was edited after loading).
bool WriteBackPackage(db::Connection& conn, const QString& loadedCode, const Header& header,
                      const QVector<Line>& lines, QString* error);

// A package stored anew under the header's code with `lines`, its code
// changed from `oldCode`: the lines stored under either code are replaced,
// each line written by the update procedure with the old code.
bool UpdatePackage(db::Connection& conn, const QString& oldCode, const Header& header, const QVector<Line>& lines,
                   QString* error);

// Deletes the lines stored under the code; the number deleted, or -1 with the
// reason in `error`.
int DeletePackage(db::Connection& conn, const QString& code, QString* error);

// A stored package: its header from the first line, its lines in the order
// stored. `found` is false when no line is stored under the code.
struct Stored {
    bool found = false;
    Header header;
    QVector<Line> lines;
};
Stored LoadPackage(db::Connection& conn, const QString& code);

} // namespace PackageBuilding
