#pragma once
#include "platform/db/Recordset.h"
#include "platform/db/SpCall.h"
#include <QDateTime>
#include <QString>
#include <functional>

class frmFinal;
namespace db { class Connection; }
namespace ui { class FlexGrid; }

// The request-tracking lists of the workstation ("Nurses Activity Request"): the
// patient's processed requests, pending requests and exams with results, and the
// cancellation of a pending request.
namespace RequestTracking {

// Request kinds of the nursing request component.
inline const QString ProcessedKind = QStringLiteral("1");
inline const QString PendingKind = QStringLiteral("2");
inline const QString ResultsKind = QStringLiteral("3");

// Columns of a tracking list.
enum Column {
    Description = 1, Qty, Dept, RequestTime, Code, RequestedBy, ProcessTime, ProcessedBy, ResultTime, ResultBy,
    ColumnCount
};

// Field of the component's result shown in each column 1..10.
const QStringList& fieldNames();

QString formatString();

// Empties a list and gives it its headings and column widths; from then on the
// widths follow the list's size.
void resetGrid(ui::FlexGrid& grid);
// The column widths of a list of the grid's present width.
void setColumnWidths(ui::FlexGrid& grid);

// Writes the rows of `rs` into the emptied list, row i of the result into grid
// row i, and enables the list; a result without rows leaves the heading and one
// empty row, disabled. `progress` (may be empty) receives the percentage done
// after each row.
void fillGrid(ui::FlexGrid& grid, db::Recordset& rs, const std::function<void(int)>& progress = {});

// Cancelling a pending request. The question names the request of the row.
QString cancelQuestion(const ui::FlexGrid& pending, int row);
inline const QString CancelErrorPrefix = QStringLiteral("Error While Canceling Request  ");
inline const QString NothingCancelledMessage =
    QStringLiteral("This request is no longer pending, so it was not cancelled.");

// The cancellation call for row `row` of the pending list, the eight values the
// hospital's procedure takes: hospital and admission numbers, the row's code,
// department and request time, a blank, the cancel time and the employee.
db::SpCall cancelCall(const ui::FlexGrid& pending, int row, const QString& hospitalNumber,
                      const QString& admissionNumber, const QDateTime& cancelTime, const QString& employeeCode);

// Runs the cancellation in its own transaction and answers how many lines it
// cancelled (-1 when the procedure does not say). An error rolls the transaction back and is raised to the caller.
int CancelRequest(db::Connection& conn, const db::SpCall& call);

// Reloads the window's three tracking lists from the nursing request component:
// pending requests, processed requests, exams with results, in that order.
void LoadRequestStatus(frmFinal& f);

// Double-click on list `index` of the window's tracking lists: on the pending
// list, asks and cancels the request of the current row; then reloads the lists.
void ListDblClick(frmFinal& f, int index);

} // namespace RequestTracking
