/*
 * A list widget with a check box per line, kept sorted by AddItem's binary search. m_quiet is set
 * around each change the code makes itself, so the currentRowChanged connection raises Click only
 * for moves it did not make, and the user paths raise ItemCheck and Click explicitly afterwards. A
 * mouse press toggles a line on its check box or on the current line and otherwise moves to it;
 * keys pass through raiseKeyEvents before any handling here.
 */
#include "CheckList.h"
#include "KeyEvents.h"
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace ui {

CheckList::CheckList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false); // lines are placed by AddItem
    setUniformItemSizes(true);
    connect(this, &QListWidget::currentRowChanged, this, [this](int) {
        if (!m_quiet)
            Q_EMIT Click();
    });
}

CheckList::CheckList(const QString& objectName, QWidget* parent) : CheckList(parent) { setObjectName(objectName); }

static int compareLines(const QString& a, const QString& b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    // Case-insensitive order comes first, and a case-sensitive compare breaks ties, so "abc" and
    // "ABC" still get a fixed order.
    return c != 0 ? c : QString::compare(a, b, Qt::CaseSensitive);
}

void CheckList::AddItem(const QString& text)
{
    // after every line that sorts before or equal to it
    int lo = 0, hi = count();
    // Upper-bound search: lo ends at the first line that sorts after the text. With lines
    // "a","b","b","c" and text "b": mid 2 is "b" so lo becomes 3, then mid 3 is "c" so hi becomes
    // 3, and the new line goes in at 3, after both "b".
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (compareLines(item(mid)->text(), text) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    auto* it = new QListWidgetItem(text);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
    m_quiet = true;
    insertItem(lo, it);
    m_quiet = false;
    m_newIndex = lo;
}

void CheckList::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        throw std::out_of_range("Invalid argument (list index " + std::to_string(index) + ")");
    const bool wasCurrent = currentRow() == index;
    m_quiet = true;
    delete takeItem(index);
    // Taking out the current line could leave a neighbour current; setting -1 leaves no line
    // current, quietly.
    if (wasCurrent)
        setCurrentRow(-1);
    m_quiet = false;
}

void CheckList::Clear()
{
    m_quiet = true;
    clear();
    m_quiet = false;
    m_newIndex = -1;
}

QString CheckList::List(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

void CheckList::setCurrentQuietly(int index)
{
    m_quiet = true;
    setCurrentRow(index);
    m_quiet = false;
}

void CheckList::setListIndex(int index)
{
    if (index < -1 || index >= count())
        throw std::out_of_range("Invalid property value (ListIndex)");
    if (index == currentRow())
        return;
    setCurrentQuietly(index);
    Q_EMIT Click();
}

bool CheckList::Selected(int index) const
{
    const QListWidgetItem* it = item(index);
    if (!it)
        throw std::out_of_range("Invalid argument (list index " + std::to_string(index) + ")");
    return it->checkState() == Qt::Checked;
}

void CheckList::setSelected(int index, bool ticked)
{
    QListWidgetItem* it = item(index);
    if (!it)
        throw std::out_of_range("Invalid argument (list index " + std::to_string(index) + ")");
    if (Selected(index) == ticked)
        return;
    // An ItemCheck handler may delete the list; the guard then skips Click.
    QPointer<CheckList> self(this);
    m_quiet = true;
    it->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    m_quiet = false;
    Q_EMIT ItemCheck(index);
    if (self)
        Q_EMIT Click();
}

int CheckList::SelCount() const
{
    int n = 0;
    for (int i = 0; i < count(); ++i)
        n += item(i)->checkState() == Qt::Checked;
    return n;
}

void CheckList::toggle(int index)
{
    QListWidgetItem* it = item(index);
    if (!it)
        return;
    QPointer<CheckList> self(this);
    m_quiet = true;
    // The move and the tick change both happen under m_quiet, so the one user action raises
    // ItemCheck and then a single Click, not an extra Click for the move.
    setCurrentRow(index);
    it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    m_quiet = false;
    Q_EMIT ItemCheck(index);
    if (self)
        Q_EMIT Click();
}

QRect CheckList::checkRect(int index) const
{
    QListWidgetItem* it = item(index);
    if (!it)
        return {};
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    opt.rect = visualItemRect(it);
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    opt.checkState = it->checkState();
    // The indicator rectangle comes from the style using the view's item options, so hit-testing
    // follows where the box is drawn.
    return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, this);
}

void CheckList::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    QListWidgetItem* it = itemAt(pos);
    if (e->button() != Qt::LeftButton || !it) {
        e->accept();
        return;
    }
    const int index = row(it);
    setFocus(Qt::MouseFocusReason);
    // A press within 2 pixels of the check box, or anywhere on the line already current, toggles
    // it; any other line only becomes current. Presses with other buttons or off the lines are
    // swallowed.
    if (checkRect(index).adjusted(-2, -2, 2, 2).contains(pos) || index == currentRow()) {
        toggle(index);
    } else {
        setCurrentQuietly(index);
        Q_EMIT Click();
    }
    e->accept();
}

void CheckList::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }

void CheckList::mouseDoubleClickEvent(QMouseEvent* e)
{
    // the second click of a double click toggles again, as it would on its own
    mousePressEvent(e);
    Q_EMIT DblClick();
}

void CheckList::keyPressEvent(QKeyEvent* e)
{
    // Handlers raised here may delete the list or cancel the key; either ends the press before any
    // handling of its own.
    const KeyEvents k = raiseKeyEvents(this, e, true);
    if (k.destroyed)
        return;
    if (k.keyDownCancelled) {
        e->accept();
        return;
    }
    if (k.typed) {
        if (k.ascii == vbKeySpace && currentRow() >= 0)
            toggle(currentRow());
        // Escape and Return are ignored so they go on to the parent window; other typed keys stop
        // here.
        if (k.ascii == vbKeyEscape || k.ascii == vbKeyReturn)
            e->ignore();
        else
            e->accept();
        return;
    }
    QListWidget::keyPressEvent(e); // arrows move the current line (Click)
}

void CheckList::focusInEvent(QFocusEvent* e)
{
    // Taking the focus picks no line (the item view's own focus handling would).
    QAbstractScrollArea::focusInEvent(e);
    viewport()->update();
    Q_EMIT GotFocus();
}

void CheckList::focusOutEvent(QFocusEvent* e)
{
    QListWidget::focusOutEvent(e);
    Q_EMIT LostFocus();
}

} // namespace ui
