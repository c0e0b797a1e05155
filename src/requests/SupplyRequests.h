#pragma once
#include "common/RequestLine.h"
#include "workstation/RequestSaving.h"
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace db { class Connection; }

// The rules of the central-supply and pharmacy request entries that need no
// window: quantities, amounts, which rows may be saved, and the save itself.
namespace SupplyRequests {

enum class Kind { CentralSupply, Pharmacy };

// One typed row of an entry grid. The central-supply entry has no dosage and no
// generic flag.
struct Row {
    QString code, description, dosage, quantity, amount, remarks, genericFlag;
};

// A quantity is a positive decimal ("2", "2.5", ".5", "1,500"): blanks around
// it are allowed; signs, fractions with "/", exponents and anything else are not.
std::optional<double> ParseQuantity(const QString& text);
// The quantity as stored: plain decimal text without trailing zeros ("02.50" -> "2.5").
QString QuantityText(double quantity);
// A row's amount: the unit price times its quantity, or the unit price alone
// while the row has no valid quantity; plain decimal text ("37.5", "120", "0").
QString AmountText(double unitPrice, const QString& quantityCell);

// The columns a row needs before it can be saved: code, quantity and amount, and
// for medicines the dosage too.
bool Complete(const Row& r, Kind kind);
// Something has been typed or looked up in the row.
bool HasEntries(const Row& r);
// Row numbers (1 = the first row) of rows that hold entries but are not complete.
QList<int> IncompleteRows(const QList<Row>& rows, Kind kind);
// The refusal that names those rows, e.g. "Row 2 (300101) is not complete: ...".
QString IncompleteMessage(const QList<Row>& rows, const QList<int>& numbers, Kind kind);

// The request line of a complete row.
RequestLine LineFromRow(const Row& r, Kind kind, const RequestSaving::Context& ctx, const QDateTime& when);

// Stores one request line per complete row, in order, in one transaction. A
// quantity or amount that is no figure or lies beyond the largest figure
// (TypedNumbers::Refusal) refuses the save before anything is written, naming
// its line. On an error everything is rolled back and the error's description
// goes to `error`.
bool Save(db::Connection& conn, const QList<Row>& rows, Kind kind, const RequestSaving::Context& ctx,
          QString* error);

// What a failed save says before the error's description, in both entries.
inline const QString SaveErrorPrefix = QStringLiteral("Error While Saving Pharmacy Requests  ");

} // namespace SupplyRequests
