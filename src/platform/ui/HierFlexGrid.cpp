/*
 * Presents a QTableWidget as a grid whose row 0 is the horizontal header and whose rows 1..Rows-1
 * are the table's rows shifted down by one. cell() maps grid coordinates onto header items or
 * table items and makes them on demand. The current cell (m_row, m_col) is kept apart from Qt's
 * current cell. moveCurrent clamps it, raises LeaveCell, stores it, then mirrors it into Qt under
 * m_syncing so that the echo is ignored, and raises EnterCell. Keys pass through KeyDown/KeyPress
 * first, and presses on cells or captions set MouseRow/MouseCol before MouseDown.
 */
#include "HierFlexGrid.h"
#include "KeyEvents.h"
#include "Twips.h"
#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <functional>

namespace ui {

namespace {

// Presses on the caption row come to the grid as presses on row 0.
class CaptionPress : public QObject {
public:
    // Parented to the grid, so the filter is deleted with it.
    CaptionPress(HierFlexGrid* grid, std::function<void(QMouseEvent*)> onPress)
        : QObject(grid), m_onPress(std::move(onPress)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress) {
            m_onPress(static_cast<QMouseEvent*>(e));
            // Returning true keeps the header from handling the press itself; other events pass
            // through untouched.
            return true;
        }
        return false;
    }

private:
    std::function<void(QMouseEvent*)> m_onPress;
};

} // namespace

HierFlexGrid::HierFlexGrid(const QString& objectName, int rows, int cols, QWidget* parent)
    : QTableWidget(qMax(rows, 2) - 1, qMax(cols, 1), parent)
{
    setObjectName(objectName);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(false);
    for (int c = 0; c < columnCount(); ++c)
        setColumnWidth(c, twipsToPx(960));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    // Qt's cell (0, 0) is grid cell (1, 0), matching the defaults of m_row and m_col; the connect
    // below comes later, so this raises no events.
    setCurrentCell(0, 0);
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int, int) { onQtCurrentChanged(row, col); });
    horizontalHeader()->viewport()->installEventFilter(new CaptionPress(this, [this](QMouseEvent* e) {
        m_mouseRow = 0;
        // logicalIndexAt gives -1 beside every section; that counts as column 0.
        m_mouseCol = qMax(0, horizontalHeader()->logicalIndexAt(e->position().toPoint()));
        setFocus(Qt::MouseFocusReason);
        Q_EMIT MouseDown(vbButton(e->button()), vbShiftState(e->modifiers()), int(e->position().x()),
                         int(e->position().y()));
    }));
}

QTableWidgetItem* HierFlexGrid::cell(int row, int col, bool create)
{
    // Bounds use Rows(), so row 0 is valid and addresses the header item.
    if (col < 0 || col >= columnCount() || row < 0 || row >= Rows())
        return nullptr;
    QTableWidgetItem* it = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    if (!it && create) {
        it = new QTableWidgetItem;
        it->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (row == 0)
            setHorizontalHeaderItem(col, it);
        else
            setItem(row - 1, col, it);
    }
    return it;
}

QString HierFlexGrid::TextMatrix(int row, int col) const
{
    auto* self = const_cast<HierFlexGrid*>(this);
    const QTableWidgetItem* it = self->cell(row, col, false);
    return it ? it->text() : QString();
}

void HierFlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (QTableWidgetItem* it = cell(row, col, true))
        it->setText(text);
}

void HierFlexGrid::moveCurrent(int row, int col)
{
    // The caption row can never become current: Row=0 becomes 1, and Row=99 in a 10-row grid
    // becomes 9.
    row = qBound(1, row, Rows() - 1);
    col = qBound(0, col, Cols() - 1);
    if (row == m_row && col == m_col)
        return;
    // A LeaveCell handler may delete the grid; the guard then turns null and nothing more is
    // touched.
    QPointer<HierFlexGrid> self(this);
    Q_EMIT LeaveCell();
    if (!self)
        return;
    m_row = row;
    m_col = col;
    // Keeps onQtCurrentChanged from treating the echo of setCurrentCell as a user move and
    // re-entering moveCurrent.
    m_syncing = true;
    setCurrentCell(row - 1, col);
    m_syncing = false;
    Q_EMIT EnterCell();
}

void HierFlexGrid::onQtCurrentChanged(int row, int col)
{
    // Qt reports -1 when its current cell is cleared; Qt row r is grid row r+1.
    if (m_syncing || row < 0 || col < 0)
        return;
    moveCurrent(row + 1, col);
}

void HierFlexGrid::setRows(int rows)
{
    m_syncing = true;
    setRowCount(qMax(rows, 2) - 1);
    // Rows() is at least 2, so the clamped row is never the caption row.
    m_row = qMin(m_row, Rows() - 1);
    setCurrentCell(m_row - 1, m_col);
    m_syncing = false;
}

void HierFlexGrid::setCols(int cols)
{
    m_syncing = true;
    const int before = columnCount();
    setColumnCount(qMax(cols, 1));
    // Only the new columns get the default width; existing ones keep theirs.
    for (int c = before; c < columnCount(); ++c)
        setColumnWidth(c, twipsToPx(960));
    m_col = qMin(m_col, Cols() - 1);
    setCurrentCell(m_row - 1, m_col);
    m_syncing = false;
}

void HierFlexGrid::setRow(int row) { moveCurrent(row, m_col); }
void HierFlexGrid::setCol(int col) { moveCurrent(m_row, col); }

int HierFlexGrid::CellLeft() const { return pxToTwips(columnViewportPosition(m_col) + frameWidth()); }

int HierFlexGrid::CellTop() const
{
    // Viewport row positions start below the header, hence its height is added.
    return pxToTwips(rowViewportPosition(m_row - 1) + horizontalHeader()->height() + frameWidth());
}

int HierFlexGrid::CellWidth() const { return pxToTwips(columnWidth(m_col)); }
int HierFlexGrid::CellHeight() const { return pxToTwips(rowHeight(m_row - 1)); }
int HierFlexGrid::ColWidth(int col) const { return pxToTwips(columnWidth(col)); }
void HierFlexGrid::setColWidth(int col, int twips) { setColumnWidth(col, twipsToPx(twips)); }

void HierFlexGrid::setAllColAlignment(int alignment)
{
    m_alignment = alignment;
    // Only mode 1 centres vertically; any other value gives AlignLeft with no vertical flag.
    const Qt::Alignment a = alignment == 1 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::Alignment(Qt::AlignLeft);
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < Cols(); ++c)
            if (QTableWidgetItem* it = cell(r, c, true))
                it->setTextAlignment(a);
}

QColor HierFlexGrid::cellBackColor(int row, int col) const
{
    auto* self = const_cast<HierFlexGrid*>(this);
    const QTableWidgetItem* it = self->cell(row, col, false);
    const QBrush b = it ? it->background() : QBrush();
    // A cell with no item, or with no brush set, reports the window background colour.
    return b.style() == Qt::NoBrush ? vbColor(vbWindowBackground) : b.color();
}

void HierFlexGrid::setCellBackColor(int row, int col, const QColor& c)
{
    if (QTableWidgetItem* it = cell(row, col, true))
        it->setBackground(c);
}

void HierFlexGrid::setHighLight(int mode)
{
    m_highlight = mode;
    setSelectionMode(mode == 0 ? QAbstractItemView::NoSelection : QAbstractItemView::SingleSelection);
}

void HierFlexGrid::keyPressEvent(QKeyEvent* e)
{
    // Ctrl+Tab belongs to the tab pages the grid stands on.
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && (e->modifiers() & Qt::ControlModifier)) {
        // Ignoring passes the key on to the parent.
        e->ignore();
        return;
    }
    // With false, a KeyDown that cancels the key still lets KeyPress run.
    const KeyEvents k = raiseKeyEvents(this, e, false);
    if (k.destroyed)
        return;
    if (k.typed || k.keyDownCancelled) {
        e->accept();
        return;
    }
    const int key = e->key();
    // Only navigation keys reach the table; Enter, Tab, letters and the rest go to the parent.
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down
        || key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_PageUp || key == Qt::Key_PageDown)
        QTableWidget::keyPressEvent(e);
    else
        e->ignore();
}

void HierFlexGrid::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    const int r = rowAt(p.y());
    const int c = columnAt(p.x());
    // Below the last row (or beside the columns) the mouse cell falls back to the current one.
    m_mouseRow = r < 0 ? m_row : r + 1;
    m_mouseCol = c < 0 ? m_col : c;
    QPointer<HierFlexGrid> self(this);
    Q_EMIT MouseDown(vbButton(e->button()), vbShiftState(e->modifiers()), int(e->position().x()),
                     int(e->position().y()));
    if (!self)
        return;
    // Only the left button lets Qt move the current cell; other buttons just take focus.
    if (e->button() == Qt::LeftButton)
        QTableWidget::mousePressEvent(e);
    else {
        setFocus(Qt::MouseFocusReason);
        e->accept();
    }
}

} // namespace ui
