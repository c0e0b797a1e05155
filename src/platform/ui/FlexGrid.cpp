#include "FlexGrid.h"
#include <QContextMenuEvent>
#include <memory>
#include <QIcon>
#include "KeyEvents.h"
#include "Twips.h"
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <stdexcept>

namespace ui {

namespace {

Qt::Alignment qtAlignment(int a, bool numeric)
{
    switch (a) {
    case FlexGrid::flexAlignLeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case FlexGrid::flexAlignLeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    case FlexGrid::flexAlignLeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case FlexGrid::flexAlignCenterTop: return Qt::AlignHCenter | Qt::AlignTop;
    case FlexGrid::flexAlignCenterCenter: return Qt::AlignCenter;
    case FlexGrid::flexAlignCenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case FlexGrid::flexAlignRightTop: return Qt::AlignRight | Qt::AlignTop;
    case FlexGrid::flexAlignRightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case FlexGrid::flexAlignRightBottom: return Qt::AlignRight | Qt::AlignBottom;
    default: return (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
}

bool looksNumeric(const QString& t)
{
    if (t.trimmed().isEmpty())
        return false;
    bool ok = false;
    t.trimmed().toDouble(&ok);
    return ok;
}

// A value as the grid shows it: dates in the short date form, with the time of
// day when it is not midnight; numbers in full.
QString cellText(const QVariant& v)
{
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("MM/dd/yyyy"))
                                        : dt.toString(QStringLiteral("MM/dd/yyyy h:mm:ss AP"));
    }
    default: return v.toString();
    }
}

} // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->setSectionsClickable(false);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
    m_widths = { -1 };
    m_align = { flexAlignGeneral };
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int r, int c, int, int) { onQtCurrentChanged(r, c); });
    // two rows and two columns, as a new grid has
    setRows(2);
    setCols(2);
    m_row = 1;
    m_col = 1;
    syncCurrent();
}

FlexGrid::FlexGrid(const QString& objectName, QWidget* parent) : FlexGrid(parent) { setObjectName(objectName); }

// ---- shape -----------------------------------------------------------------

void FlexGrid::setRows(int rows)
{
    rows = qMax(1, rows);
    const int old = Rows();
    m_syncing = true;
    setRowCount(rows - 1);
    for (int r = old; r < rows; ++r)
        setVerticalHeaderItem(r - 1, new QTableWidgetItem(QString()));
    m_syncing = false;
    if (m_row > rows - 1)
        m_row = rows - 1;
    if (old == 1 && rows > 1 && m_row == 0)
        m_row = 1; // the first data row becomes current, as in a new grid
    syncCurrent();
}

void FlexGrid::setCols(int cols)
{
    cols = qMax(1, cols);
    const int old = Cols();
    m_syncing = true;
    setColumnCount(cols - 1);
    m_widths.resize(cols);
    m_align.resize(cols);
    for (int c = old; c < cols; ++c) {
        m_widths[c] = -1;
        m_align[c] = flexAlignGeneral;
        auto* h = new QTableWidgetItem(QString());
        h->setTextAlignment(Qt::AlignCenter);
        setHorizontalHeaderItem(c - 1, h);
    }
    for (int c = 0; c < cols; ++c)
        applyWidth(c);
    m_syncing = false;
    if (m_col > cols - 1)
        m_col = cols - 1;
    if (old == 1 && cols > 1 && m_col == 0)
        m_col = 1;
    syncCurrent();
}

// ---- cells -----------------------------------------------------------------

const QTableWidgetItem* FlexGrid::cellItem(int row, int col) const
{
    if (row == 0)
        return col == 0 ? nullptr : horizontalHeaderItem(col - 1);
    if (col == 0)
        return verticalHeaderItem(row - 1);
    return item(row - 1, col - 1);
}

QTableWidgetItem* FlexGrid::cellItem(int row, int col, bool create)
{
    QTableWidgetItem* it = const_cast<QTableWidgetItem*>(static_cast<const FlexGrid*>(this)->cellItem(row, col));
    if (it || !create || row == 0 || col == 0)
        return it;
    it = new QTableWidgetItem();
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setItem(row - 1, col - 1, it);
    return it;
}

static void checkCell(const FlexGrid* g, int row, int col)
{
    if (row < 0 || row >= g->Rows())
        throw std::out_of_range("Subscript out of range (grid row " + std::to_string(row) + ")");
    if (col < 0 || col >= g->Cols())
        throw std::out_of_range("Subscript out of range (grid column " + std::to_string(col) + ")");
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    checkCell(this, row, col);
    if (row == 0 && col == 0)
        return m_corner;
    const QTableWidgetItem* it = cellItem(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    checkCell(this, row, col);
    if (row == 0 && col == 0) {
        m_corner = text;
        return;
    }
    QTableWidgetItem* it = cellItem(row, col, true);
    it->setText(text);
    applyAlignment(it, col, row == 0 || col == 0);
}

void FlexGrid::applyAlignment(QTableWidgetItem* it, int col, bool fixed) const
{
    const int a = m_align.value(col, flexAlignGeneral);
    if (fixed) {
        if (a == flexAlignGeneral)
            it->setTextAlignment(col == 0 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
        else
            it->setTextAlignment(qtAlignment(a, false));
        return;
    }
    it->setTextAlignment(qtAlignment(a, a == flexAlignGeneral && looksNumeric(it->text())));
}

void FlexGrid::Clear()
{
    m_corner.clear();
    for (int r = 0; r < Rows(); ++r) {
        for (int c = 0; c < Cols(); ++c) {
            if (QTableWidgetItem* it = cellItem(r, c, false)) {
                it->setText(QString());
                it->setData(Qt::BackgroundRole, QVariant());
                it->setData(Qt::ForegroundRole, QVariant());
                it->setData(Qt::FontRole, QVariant());
            }
        }
    }
}

void FlexGrid::setFormatString(const QString& format)
{
    m_formatString = format;
    QString colPart = format;
    QString rowPart;
    const int semi = format.indexOf(';');
    if (semi >= 0) {
        colPart = format.left(semi);
        rowPart = format.mid(semi + 1);
    }
    const QStringList caps = colPart.split('|');
    if (Cols() < caps.size())
        setCols(int(caps.size()));
    const QFontMetrics fm(horizontalHeader()->font());
    for (int c = 0; c < caps.size(); ++c) {
        QString cap = caps[c];
        if (!cap.isEmpty() && (cap[0] == '<' || cap[0] == '^' || cap[0] == '>')) {
            const QChar a = cap[0];
            cap.remove(0, 1);
            m_align[c] = a == '<' ? flexAlignLeftCenter : a == '^' ? flexAlignCenterCenter : flexAlignRightCenter;
            setColAlignment(c, m_align[c]);
        }
        setTextMatrix(0, c, cap);
        m_widths[c] = pxToTwips(fm.horizontalAdvance(cap) + 8);
        applyWidth(c);
    }
    if (!rowPart.isEmpty()) {
        const QStringList rowCaps = rowPart.split('|');
        for (int r = 1; r < rowCaps.size() && r < Rows(); ++r)
            setTextMatrix(r, 0, rowCaps[r]);
    }
}

// ---- rows ------------------------------------------------------------------

void FlexGrid::AddItem(const QString& text, int index)
{
    const int at = (index < 0 || index >= Rows()) ? Rows() : qMax(1, index);
    const bool wasHeaderOnly = Rows() == 1;
    m_syncing = true;
    insertRow(at - 1);
    setVerticalHeaderItem(at - 1, new QTableWidgetItem(QString()));
    m_syncing = false;
    if (!text.isEmpty()) {
        const QStringList cells = text.split('\t');
        for (int c = 0; c < cells.size() && c < Cols(); ++c)
            setTextMatrix(at, c, cells[c]);
    }
    if (wasHeaderOnly && m_row == 0)
        m_row = 1;
    syncCurrent();
}

void FlexGrid::RemoveItem(int row)
{
    if (row < 1 || row >= Rows())
        throw std::out_of_range("Subscript out of range (grid row " + std::to_string(row) + ")");
    if (Rows() == 2) {
        for (int c = 1; c < Cols(); ++c)
            setTextMatrix(1, c, QString());
        return;
    }
    m_syncing = true;
    removeRow(row - 1);
    m_syncing = false;
    if (m_row >= Rows())
        m_row = Rows() - 1;
    syncCurrent();
}

int FlexGrid::NextWriteRow()
{
    if (Rows() < 2) {
        setRows(2);
        return 1;
    }
    if (TextMatrix(1, 1).isEmpty())
        return 1;
    AddItem(QString());
    return Rows() - 1;
}

void FlexGrid::bind(const db::Recordset& rs)
{
    const bool wasRedraw = m_redraw;
    setRedraw(false);
    m_syncing = true;
    clearContents();
    m_corner.clear();
    setRows(1);
    setCols(rs.FieldCount() + 1);
    const QStringList names = rs.FieldNames();
    for (int c = 0; c < names.size(); ++c)
        setTextMatrix(0, c + 1, names[c]);
    setTextMatrix(0, 0, QString());
    setRows(rs.RecordCount() + 1);
    const auto& rows = rs.rows();
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c)
            setTextMatrix(r + 1, c + 1, cellText(rows[r][c]));
    }
    m_syncing = false;
    m_row = Rows() > 1 ? 1 : 0;
    m_col = Cols() > 1 ? 1 : 0;
    syncCurrent();
    setRedraw(wasRedraw);
}

// ---- current cell ----------------------------------------------------------

void FlexGrid::setRow(int row)
{
    if (row < 0 || row >= Rows())
        throw std::out_of_range("Invalid Row value");
    moveCurrent(row, m_col, true);
}

void FlexGrid::setCol(int col)
{
    if (col < 0 || col >= Cols())
        throw std::out_of_range("Invalid Col value");
    moveCurrent(m_row, col, true);
}

void FlexGrid::moveCurrent(int row, int col, bool events)
{
    if (row == m_row && col == m_col) {
        syncCurrent();
        return;
    }
    QPointer<FlexGrid> self(this);
    if (events)
        Q_EMIT LeaveCell();
    if (!self)
        return;
    m_row = row;
    m_col = col;
    syncCurrent();
    if (events) {
        Q_EMIT EnterCell();
        if (self)
            Q_EMIT RowColChange();
    }
}

void FlexGrid::syncCurrent()
{
    m_syncing = true;
    if (m_row >= 1 && m_col >= 1 && m_row < Rows() && m_col < Cols())
        setCurrentCell(m_row - 1, m_col - 1);
    else
        setCurrentIndex(QModelIndex());
    m_syncing = false;
}

void FlexGrid::onQtCurrentChanged(int row, int col)
{
    if (m_syncing || row < 0 || col < 0)
        return;
    moveCurrent(row + 1, col + 1, true);
}

int FlexGrid::TopRow() const
{
    if (Rows() < 2)
        return 0;
    const int r = rowAt(0);
    return r < 0 ? 1 : r + 1;
}

void FlexGrid::setTopRow(int row)
{
    if (row < 1 || row >= Rows())
        return;
    scrollTo(model()->index(row - 1, 0), QAbstractItemView::PositionAtTop);
}

// ---- geometry ----------------------------------------------------------------

int FlexGrid::ColWidth(int col) const
{
    checkCell(this, 0, col);
    const int w = m_widths.value(col, -1);
    return w < 0 ? DefaultColWidth : w;
}

void FlexGrid::setColWidth(int col, int twips)
{
    checkCell(this, 0, col);
    m_widths[col] = qMax(0, twips);
    applyWidth(col);
}

void FlexGrid::applyWidth(int col)
{
    const int px = twipsToPx(m_widths.value(col, -1) < 0 ? DefaultColWidth : m_widths[col]);
    if (col == 0) {
        verticalHeader()->setVisible(px > 0);
        verticalHeader()->setFixedWidth(px);
        return;
    }
    setColumnHidden(col - 1, px == 0);
    if (px > 0)
        setColumnWidth(col - 1, px);
}

int FlexGrid::RowHeight(int row) const
{
    checkCell(this, row, 0);
    if (row == 0)
        return pxToTwips(horizontalHeader()->isVisible() || !horizontalHeader()->isHidden()
                             ? horizontalHeader()->sizeHint().height()
                             : 0);
    return pxToTwips(rowHeight(row - 1));
}

void FlexGrid::setRowHeight(int row, int twips)
{
    checkCell(this, row, 0);
    const int px = twipsToPx(twips);
    if (row == 0) {
        horizontalHeader()->setFixedHeight(px);
        return;
    }
    QTableWidget::setRowHeight(row - 1, px);
}

int FlexGrid::ColPos(int col) const
{
    checkCell(this, 0, col);
    if (col == 0)
        return pxToTwips(frameWidth());
    return pxToTwips(viewport()->mapTo(this, QPoint(columnViewportPosition(col - 1), 0)).x());
}

int FlexGrid::RowPos(int row) const
{
    checkCell(this, row, 0);
    if (row == 0)
        return pxToTwips(frameWidth());
    return pxToTwips(viewport()->mapTo(this, QPoint(0, rowViewportPosition(row - 1))).y());
}

int FlexGrid::Width() const { return pxToTwips(width()); }
int FlexGrid::Height() const { return pxToTwips(height()); }

// ---- appearance --------------------------------------------------------------

void FlexGrid::setColAlignment(int col, int alignment)
{
    checkCell(this, 0, col);
    m_align[col] = alignment;
    for (int r = 0; r < Rows(); ++r)
        if (QTableWidgetItem* it = cellItem(r, col, false))
            applyAlignment(it, col, r == 0 || col == 0);
}

void FlexGrid::setAllColAlignment(int alignment)
{
    for (int c = 0; c < Cols(); ++c)
        setColAlignment(c, alignment);
}

QColor FlexGrid::CellBackColor() const
{
    const QTableWidgetItem* it = cellItem(m_row, m_col);
    return it ? it->background().color() : QColor();
}

void FlexGrid::setCellBackColor(const QColor& c) { setCellBackColor(m_row, m_col, c); }

QColor FlexGrid::CellForeColor() const
{
    const QTableWidgetItem* it = cellItem(m_row, m_col);
    return it ? it->foreground().color() : QColor();
}

void FlexGrid::setCellForeColor(const QColor& c)
{
    if (QTableWidgetItem* it = cellItem(m_row, m_col, true))
        it->setForeground(c);
}

bool FlexGrid::CellFontBold() const
{
    const QTableWidgetItem* it = cellItem(m_row, m_col);
    return it && it->font().bold();
}

void FlexGrid::setCellFontBold(bool bold) { setCellFontBold(m_row, m_col, bold); }

void FlexGrid::setCellFontBold(int row, int col, bool bold)
{
    checkCell(this, row, col);
    if (QTableWidgetItem* it = cellItem(row, col, true)) {
        QFont f = it->font();
        f.setBold(bold);
        it->setFont(f);
    }
}

void FlexGrid::setCellBackColor(int row, int col, const QColor& c)
{
    checkCell(this, row, col);
    if (QTableWidgetItem* it = cellItem(row, col, true))
        it->setBackground(c);
}

QColor FlexGrid::CellForeColor(int row, int col) const
{
    const QTableWidgetItem* it = cellItem(row, col);
    return it ? it->foreground().color() : QColor();
}

void FlexGrid::setCellForeColor(int row, int col, const QColor& c)
{
    checkCell(this, row, col);
    if (QTableWidgetItem* it = cellItem(row, col, true))
        it->setForeground(c);
}

bool FlexGrid::CellFontUnderline(int row, int col) const
{
    const QTableWidgetItem* it = cellItem(row, col);
    return it && it->font().underline();
}

void FlexGrid::setCellFontUnderline(int row, int col, bool underline)
{
    checkCell(this, row, col);
    if (QTableWidgetItem* it = cellItem(row, col, true)) {
        QFont f = it->font();
        f.setUnderline(underline);
        it->setFont(f);
    }
}

void FlexGrid::setCellPicture(int row, int col, const QPixmap& picture)
{
    checkCell(this, row, col);
    if (QTableWidgetItem* it = cellItem(row, col, true))
        it->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
}

void FlexGrid::setHighLight(int mode)
{
    m_highlight = mode;
    applyHighlight();
}

void FlexGrid::applyHighlight()
{
    QPalette p = palette();
    const QPalette app = QApplication::palette(this);
    for (auto group : { QPalette::Active, QPalette::Inactive }) {
        const bool shown = m_highlight == 1 || (m_highlight == 2 && group == QPalette::Active);
        p.setColor(group, QPalette::Highlight, shown ? app.color(group, QPalette::Highlight) : app.color(group, QPalette::Base));
        p.setColor(group, QPalette::HighlightedText,
                   shown ? app.color(group, QPalette::HighlightedText) : app.color(group, QPalette::Text));
    }
    if (m_highlight == 1)
        p.setColor(QPalette::Inactive, QPalette::Highlight, app.color(QPalette::Active, QPalette::Highlight));
    setPalette(p);
}

void FlexGrid::setRedraw(bool on)
{
    m_redraw = on;
    setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

// ---- events --------------------------------------------------------------

void FlexGrid::keyPressEvent(QKeyEvent* e)
{
    const KeyEvents k = raiseKeyEvents(this, e, false);
    if (k.destroyed)
        return;
    if (k.typed) {
        // Escape goes on to the window (its cancel button).
        if (k.ascii == vbKeyEscape)
            e->ignore();
        else
            e->accept();
        return;
    }
    if (k.keyDownCancelled) {
        e->accept();
        return;
    }
    QTableWidget::keyPressEvent(e);
}

void FlexGrid::contextMenuEvent(QContextMenuEvent* e)
{
    if (e->reason() != QContextMenuEvent::Keyboard || m_row < 1 || m_row >= Rows()) {
        e->ignore();
        return;
    }
    const QRect cell = visualRect(model()->index(m_row - 1, qMax(0, m_col - 1)));
    const QPoint p = viewport()->mapTo(this, cell.center());
    m_mouseRow = m_row;
    m_mouseCol = m_col;
    Q_EMIT MouseDown(vbButton(Qt::RightButton), 0, pxToTwips(p.x()), pxToTwips(p.y()));
    e->accept();
}

void onRowChosen(FlexGrid* grid, QObject* context, const std::function<void()>& chosen)
{
    auto rowBefore = std::make_shared<int>(0);
    QObject::connect(grid, &FlexGrid::Click, context, [chosen] { chosen(); });
    QObject::connect(grid, &FlexGrid::KeyDown, context, [grid, chosen, rowBefore](int& keyCode, int shift) {
        *rowBefore = grid->Row();
        if (keyCode == vbKeyReturn && shift == 0)
            chosen();
    });
    QObject::connect(grid, &FlexGrid::KeyUp, context, [grid, chosen, rowBefore](int& keyCode, int) {
        switch (keyCode) {
        case vbKeyUp:
        case vbKeyDown:
        case vbKeyHome:
        case vbKeyEnd:
        case vbKeyPageUp:
        case vbKeyPageDown:
            if (grid->Row() != *rowBefore)
                chosen();
            break;
        default:
            break;
        }
    });
}

void FlexGrid::keyReleaseEvent(QKeyEvent* e)
{
    int code = vbKeyCode(e);
    if (code && !e->isAutoRepeat())
        Q_EMIT KeyUp(code, vbShiftState(e->modifiers()));
    QTableWidget::keyReleaseEvent(e);
}

void FlexGrid::trackMouse(const QPoint& vp)
{
    const int r = rowAt(vp.y());
    const int c = columnAt(vp.x());
    m_mouseRow = r < 0 ? Rows() - 1 : r + 1;
    m_mouseCol = c < 0 ? Cols() - 1 : c + 1;
}

void FlexGrid::mousePressEvent(QMouseEvent* e)
{
    QPointer<FlexGrid> self(this);
    trackMouse(e->position().toPoint());
    const QPoint p = viewport()->mapTo(this, e->position().toPoint());
    Q_EMIT MouseDown(vbButton(e->button()), vbShiftState(e->modifiers()), pxToTwips(p.x()), pxToTwips(p.y()));
    if (!self)
        return;
    // only the left button moves the current cell
    if (e->button() == Qt::LeftButton)
        QTableWidget::mousePressEvent(e);
    else
        e->accept();
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e)
{
    QPointer<FlexGrid> self(this);
    QTableWidget::mouseReleaseEvent(e);
    if (self && e->button() == Qt::LeftButton)
        Q_EMIT Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    QPointer<FlexGrid> self(this);
    trackMouse(e->position().toPoint());
    QTableWidget::mouseDoubleClickEvent(e);
    if (self && e->button() == Qt::LeftButton)
        Q_EMIT DblClick();
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* e)
{
    const bool horizontal = watched == horizontalHeader()->viewport();
    const bool vertical = watched == verticalHeader()->viewport();
    if ((horizontal || vertical)
        && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease
            || e->type() == QEvent::MouseButtonDblClick)) {
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint pos = me->position().toPoint();
        if (horizontal) {
            const int c = horizontalHeader()->logicalIndexAt(pos.x());
            m_mouseRow = 0;
            m_mouseCol = c < 0 ? 0 : c + 1;
        } else {
            const int r = verticalHeader()->logicalIndexAt(pos.y());
            m_mouseCol = 0;
            m_mouseRow = r < 0 ? 0 : r + 1;
        }
        const QPoint p = static_cast<QWidget*>(watched)->mapTo(this, pos);
        if (e->type() == QEvent::MouseButtonPress)
            Q_EMIT MouseDown(vbButton(me->button()), vbShiftState(me->modifiers()), pxToTwips(p.x()), pxToTwips(p.y()));
        else if (e->type() == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton)
            Q_EMIT Click();
        else if (e->type() == QEvent::MouseButtonDblClick && me->button() == Qt::LeftButton)
            Q_EMIT DblClick();
        return false;
    }
    return QTableWidget::eventFilter(watched, e);
}

void FlexGrid::focusInEvent(QFocusEvent* e)
{
    // Taking the focus leaves the current cell where it is (the item view's own
    // focus handling would move it onto the first cell).
    QAbstractScrollArea::focusInEvent(e);
    viewport()->update();
    Q_EMIT GotFocus();
}

void FlexGrid::focusOutEvent(QFocusEvent* e)
{
    QTableWidget::focusOutEvent(e);
    Q_EMIT LostFocus();
}

} // namespace ui
