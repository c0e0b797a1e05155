#include "ListView.h"
#include "KeyEvents.h"
#include "Twips.h"
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace ui {

namespace {

// Lines compare as text, without regard to case, on the sort column.
class Item : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // items of this class only ever live in a ListView
        const auto* view = static_cast<const ListView*>(treeWidget());
        const int col = view ? view->SortKey() : 0;
        return QString::compare(text(col), other.text(col), Qt::CaseInsensitive) < 0;
    }
};

constexpr int IconKeyRole = Qt::UserRole + 1;

// A plain marker (a head and shoulders) for an icon key the image list does not
// hold; the patient list's rows use it as their picture.
QIcon markerIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 160));
    p.drawEllipse(QRectF(5, 1, 6, 6));
    p.drawRoundedRect(QRectF(3, 8, 10, 7), 3, 3);
    return QIcon(pm);
}

} // namespace

ListView::ListView(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setColumnCount(0);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int logical) { Q_EMIT ColumnClick(logical + 1); });
}

ListView::ListView(const QString& objectName, QWidget* parent) : ListView(parent) { setObjectName(objectName); }

void ListView::ColumnHeadersClear()
{
    setColumnCount(0);
    setHeaderLabels({});
}

int ListView::AddColumnHeader(const QString& text, int widthTwips)
{
    const int n = columnCount();
    setColumnCount(n + 1);
    headerItem()->setText(n, text);
    setColumnWidth(n, twipsToPx(widthTwips));
    return n + 1;
}

QString ListView::ColumnHeaderText(int index) const { return headerItem()->text(index - 1); }
int ListView::ColumnHeaderWidth(int index) const { return pxToTwips(columnWidth(index - 1)); }

void ListView::setSmallIcon(const QString& key, const QIcon& icon) { m_icons.insert(key, icon); }

QTreeWidgetItem* ListView::NewItem(const QStringList& texts, const QString& smallIconKey) const
{
    auto* it = new Item(texts);
    if (!smallIconKey.isEmpty()) {
        it->setData(0, IconKeyRole, smallIconKey);
        it->setIcon(0, m_icons.contains(smallIconKey) ? m_icons.value(smallIconKey) : markerIcon());
    }
    return it;
}

QTreeWidgetItem* ListView::InsertItem(QTreeWidgetItem* item)
{
    addTopLevelItem(item);
    if (m_sorted)
        resort();
    return item;
}

QTreeWidgetItem* ListView::AddItem(const QString& text, const QString& smallIconKey)
{
    return InsertItem(NewItem({ text }, smallIconKey));
}

void ListView::setSubItem(QTreeWidgetItem* item, int index, const QString& text)
{
    item->setText(index, text);
    if (auto* view = qobject_cast<ListView*>(item->treeWidget()); view && view->m_sorted && index == view->m_sortKey)
        view->resort();
}

QString ListView::SubItem(const QTreeWidgetItem* item, int index) { return item ? item->text(index) : QString(); }

QString ListView::SmallIconKey(const QTreeWidgetItem* item)
{
    return item ? item->data(0, IconKeyRole).toString() : QString();
}

void ListView::ListItemsClear() { clear(); }

void ListView::setSelectedItem(QTreeWidgetItem* item)
{
    setCurrentItem(item);
}

void ListView::setSorted(bool on)
{
    m_sorted = on;
    if (on)
        resort();
}

void ListView::setSortKey(int column)
{
    m_sortKey = column;
    if (m_sorted)
        resort();
}

void ListView::setSortOrder(int order)
{
    m_sortOrder = order == lvwDescending ? lvwDescending : lvwAscending;
    if (m_sorted)
        resort();
}

void ListView::beginFill()
{
    if (m_filling++ == 0)
        setUpdatesEnabled(false);
}

void ListView::endFill()
{
    if (m_filling == 0 || --m_filling > 0)
        return;
    if (m_resortPending) {
        m_resortPending = false;
        resort();
    }
    setUpdatesEnabled(true);
}

void ListView::resort()
{
    if (m_filling > 0) {
        m_resortPending = true;
        return;
    }
    header()->setSortIndicator(m_sortKey, m_sortOrder == lvwDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    sortItems(m_sortKey, m_sortOrder == lvwDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void ListView::keyPressEvent(QKeyEvent* e)
{
    const KeyEvents k = raiseKeyEvents(this, e, true);
    if (k.destroyed)
        return;
    if (k.keyDownCancelled) {
        e->accept();
        return;
    }
    if (k.typed) {
        if (k.ascii == vbKeyEscape)
            e->ignore();
        else
            e->accept();
        return;
    }
    QTreeWidget::keyPressEvent(e);
}

void ListView::mouseReleaseEvent(QMouseEvent* e)
{
    QPointer<ListView> self(this);
    QTreeWidget::mouseReleaseEvent(e);
    if (!self || e->button() != Qt::LeftButton)
        return;
    if (QTreeWidgetItem* it = itemAt(e->position().toPoint()))
        Q_EMIT ItemClick(it);
    if (self)
        Q_EMIT Click();
}

void ListView::mouseDoubleClickEvent(QMouseEvent* e)
{
    QPointer<ListView> self(this);
    QTreeWidget::mouseDoubleClickEvent(e);
    if (self && e->button() == Qt::LeftButton)
        Q_EMIT DblClick();
}

} // namespace ui
