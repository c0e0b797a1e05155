#include "RequestTracking.h"
#include "common/RequestLine.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/RequestInquiry.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/ColumnFit.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "workstation/frmFinal.h"
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QProgressBar>
#include <cmath>

namespace RequestTracking {

const QStringList& fieldNames()
{
    static const QStringList names = {
        QStringLiteral("ITEM DESCRIPTION"), QStringLiteral("QTY"), QStringLiteral("DEPT"),
        QStringLiteral("REQUEST DATE/TIME"), QStringLiteral("Code"), QStringLiteral("REQUESTED BY"),
        QStringLiteral("PROCESS DATE/TIME"), QStringLiteral("PROCESSED BY"), QStringLiteral("RESULT DATE/TIME"),
        QStringLiteral("RESULT BY"),
    };
    return names;
}

QString formatString()
{
    return QStringLiteral(" |<ITEM DESCRIPTION") + QString(37, QLatin1Char(' ')) + QStringLiteral("|QTY|DEPT|<DATE/TIME")
        + QString(21, QLatin1Char(' ')) + QStringLiteral("|<Code");
}

// A share of the grid's width, worked in single precision and rounded to the
// nearest twip, halves to the even neighbour.
static int share(int width, int parts)
{
    return int(std::nearbyint(float(width) / float(parts)));
}

namespace {

// The widths that are shares of the grid's width follow the grid: a list laid out
// before its tab was first shown would otherwise keep the widths of a hidden,
// unsized grid (QTY, DEPT and Code a few pixels wide).
class WidthKeeper : public QObject {
public:
    explicit WidthKeeper(ui::FlexGrid* grid) : QObject(grid) { setObjectName(QStringLiteral("trackingWidths")); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            setColumnWidths(*static_cast<ui::FlexGrid*>(watched));
        return false;
    }
};

} // namespace

void resetGrid(ui::FlexGrid& grid)
{
    grid.Clear();
    grid.setRows(2);
    grid.setCols(ColumnCount);
    grid.setFormatString(formatString());
    setColumnWidths(grid);
    if (!grid.findChild<QObject*>(QStringLiteral("trackingWidths"), Qt::FindDirectChildrenOnly))
        grid.installEventFilter(new WidthKeeper(&grid));
}

void setColumnWidths(ui::FlexGrid& grid)
{
    const int w = grid.Width();
    grid.setColWidth(0, 1);
    const int first = grid.ColWidth(0);
    grid.setColWidth(Description, first + 3000);
    grid.setColWidth(Qty, share(w, 13));
    grid.setColWidth(Dept, share(w, 13));
    grid.setColWidth(RequestTime, first + 2000);
    grid.setColWidth(Code, share(w, 13));
    grid.setColWidth(RequestedBy, share(w, 5));
    grid.setColWidth(ProcessTime, first + 2000);
    grid.setColWidth(ProcessedBy, share(w, 5));
    grid.setColWidth(ResultTime, first + 2000);
    grid.setColWidth(ResultBy, share(w, 5));
}

void fillGrid(ui::FlexGrid& grid, db::Recordset& rs, const std::function<void(int)>& progress)
{
    if (rs.EOF_()) {
        grid.setFormatString(formatString());
        grid.setRows(2);
        grid.setEnabled(false);
        return;
    }
    grid.setEnabled(true);
    const QStringList& fields = fieldNames();
    while (!rs.EOF_()) {
        const int row = rs.AbsolutePosition();
        if (progress)
            progress(row * 100 / rs.RecordCount());
        // Row i of the result is grid row i, whatever its cells hold.
        if (grid.Rows() <= row)
            grid.setRows(row + 1);
        for (int c = 0; c < fields.size(); ++c)
            grid.setTextMatrix(row, Description + c, rs.Text(fields[c]));
        rs.MoveNext();
    }
}

db::SpCall cancelCall(const ui::FlexGrid& pending, int row, const QString& hospitalNumber,
                      const QString& admissionNumber, const QDateTime& cancelTime, const QString& employeeCode)
{
    return db::SpCall(QStringLiteral("STATION..Nurse_UpdateNurseLogBook"),
                      { hospitalNumber, admissionNumber, pending.TextMatrix(row, Code), pending.TextMatrix(row, Dept),
                        pending.TextMatrix(row, RequestTime), QStringLiteral(" "),
                        RequestLine::formatRequestTime(cancelTime), employeeCode });
}

QString cancelQuestion(const ui::FlexGrid& pending, int row)
{
    return QStringLiteral("Cancel the request for %1 of %2?")
        .arg(pending.TextMatrix(row, Description).trimmed(), pending.TextMatrix(row, RequestTime).trimmed());
}

int CancelRequest(db::Connection& conn, const db::SpCall& call)
{
    conn.BeginTrans();
    try {
        db::Recordset rs = conn.Execute(call);
        // A procedure that does not tell leaves the count unknown (-1).
        const int cancelled = rs.hasField(QStringLiteral("Cancelled")) && !rs.EOF_() ? int(rs.Int("Cancelled")) : -1;
        conn.CommitTrans();
        return cancelled;
    } catch (...) {
        conn.RollbackTrans();
        throw;
    }
}

// The width a list takes to show the headings and texts of the columns it shows.
static int widthOfTexts(const ui::FlexGrid& grid)
{
    const QAbstractItemModel* model = grid.model();
    const QHeaderView* header = grid.horizontalHeader();
    QStyleOptionViewItem base;
    base.initFrom(&grid);
    base.font = grid.font();
    int total = 2 * grid.frameWidth() + grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid)
        + (grid.verticalHeader()->isHidden() ? 0 : grid.verticalHeader()->width());
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid.isColumnHidden(c))
            continue;
        int need = model->headerData(c, Qt::Horizontal).toString().trimmed().isEmpty()
            ? 0
            : ui::headingWidthNeeded(header, c);
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString text = model->index(r, c).data(Qt::DisplayRole).toString();
            if (!text.trimmed().isEmpty())
                need = qMax(need, ui::cellWidthNeeded(&grid, base, text, grid.font(), false) + 1);
        }
        total += need;
    }
    return total;
}

// The processed and the pending requests share their row by what they show:
// each list gets room in proportion to the width its headings and texts take,
// so that a list showing nothing yet leaves its room to the one beside it.
static void shareTheRow(frmFinal& f)
{
    ui::FlexGrid* processed = f.mshflexProcessed[0];
    ui::FlexGrid* pending = f.mshflexProcessed[1];
    auto* row = qobject_cast<QGridLayout*>(processed->parentWidget() ? processed->parentWidget()->layout() : nullptr);
    if (!row)
        return;
    row->setColumnStretch(0, qMax(1, widthOfTexts(*processed)));
    row->setColumnStretch(1, qMax(1, widthOfTexts(*pending)));
}

void LoadRequestStatus(frmFinal& f)
{
    for (int i = 0; i < 3; ++i)
        resetGrid(*f.mshflexProcessed[i]);
    if (Global::DbConnection)
        Global::DbConnection->cursorLocation = db::CursorLocation::Client;

    // Kind of each list, in the order they are filled.
    const struct { int grid; const char* kind; } lists[] = {
        { 1, components::RequestInquiry::Pending },
        { 0, components::RequestInquiry::Processed },
        { 2, components::RequestInquiry::WithResults },
    };
    for (const auto& l : lists) {
        ui::FlexGrid& grid = *f.mshflexProcessed[l.grid];
        db::Recordset rs;
        // Before start-up has created the components and signed somebody in, there
        // is nothing to inquire: the lists stay empty.
        if (Global::RequestInquiry && Global::CurrentUser)
            rs = Global::RequestInquiry->GetRequests(Global::CurrentUser->SQLConnection().ConnectionString(),
                                                     f.txtId->text(), QString::fromLatin1(l.kind));
        fillGrid(grid, rs, [&f](int percent) { f.ProgressBarMeter->setValue(percent); });
    }
    shareTheRow(f);
}

void ListDblClick(frmFinal& f, int index)
{
    try {
        const ui::FlexGrid& pending = *f.mshflexProcessed[1];
        // A cancellation is asked with No as the default answer.
        if (index == 1
            && ui::MsgBox(cancelQuestion(pending, pending.Row()), ui::vbQuestion + ui::vbYesNo + ui::vbDefaultButton2)
                == ui::vbYes) {
            if (!Global::DbConnection || !Global::CurrentUser)
                throw db::DbError(QStringLiteral("The program is not connected to the database."));
            const int cancelled = CancelRequest(
                *Global::DbConnection, cancelCall(pending, pending.Row(), f.txtPno->text(), f.txtId->text(),
                                                  QDateTime::currentDateTime(), Global::CurrentUser->EmployeeCode()));
            if (cancelled == 0)
                ui::MsgBox(NothingCancelledMessage, ui::vbExclamation);
        }
        f.LoadRequestStatus();
    } catch (const db::DbError& e) {
        ui::MsgBox(CancelErrorPrefix + e.description());
    } catch (const std::exception& e) {
        ui::MsgBox(CancelErrorPrefix + QString::fromUtf8(e.what()));
    }
}

} // namespace RequestTracking
