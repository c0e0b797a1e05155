#include "ListView.h"
#include "platform/db/DbError.h"
#include "ColumnFit.h"
#include <QStyleOptionViewItem>
#include "KeyEvents.h"
#include "Twips.h"
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QDataStream>
#include <QMetaMethod>
#include <QPointer>
#include <QStyle>
#include <QTemporaryFile>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <list>
#include <unordered_map>

namespace ui {

class ListPages;

namespace {

constexpr int IconKeyRole = Qt::UserRole + 1;

// A plain marker (a head and shoulders) for an icon key the image list does not
// hold; the patient list's rows use it as their picture. Painted once.
const QIcon& markerIcon()
{
    static const QIcon icon = [] {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 90, 160));
        p.drawEllipse(QRectF(5, 1, 6, 6));
        p.drawRoundedRect(QRectF(3, 8, 10, 7), 3, 3);
        return QIcon(pm);
    }();
    return icon;
}

using Icons = QHash<QString, QIcon>;

// One line of the list as it is kept: its texts, icon key, tag and whatever
// other values a window set on it.
struct Line {
    QStringList texts;
    QString iconKey;
    QVariant tag;
    QHash<quint64, QVariant> roles; // (column << 32 | role) -> value
    QTreeWidgetItem* handle = nullptr;
    int maker = -1;  // texts not made yet: the maker that makes them, and
    int source = -1; // the line it knows them by
};

// The positions of [from, to) a long list is measured on: its first lines and
// an even sample of the rest, the last included.
std::vector<int> samplePositions(int from, int to, int kFirst = 64, int kSample = 192)
{
    std::vector<int> at;
    for (int p = from; p < to && p < from + kFirst; ++p)
        at.push_back(p);
    if (to - from > kFirst) {
        const int step = qMax(1, (to - from - kFirst + kSample - 1) / kSample);
        for (int p = from + kFirst; p < to; p += step)
            at.push_back(p);
        at.push_back(to - 1);
    }
    return at;
}

quint64 roleKey(int column, int role) { return (quint64(quint32(column)) << 32) | quint32(role); }

QVariant lineData(const Line& l, int column, int role, const Icons& icons)
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return column < l.texts.size() ? QVariant(l.texts[column]) : QVariant();
    case Qt::DecorationRole:
        if (auto it = l.roles.constFind(roleKey(column, role)); it != l.roles.constEnd())
            return *it;
        if (column != 0 || l.iconKey.isEmpty())
            return {};
        if (auto it = icons.constFind(l.iconKey); it != icons.constEnd())
            return *it;
        return markerIcon();
    default:
        break;
    }
    if (column == 0 && role == IconKeyRole)
        return l.iconKey.isEmpty() ? QVariant() : QVariant(l.iconKey);
    if (column == 0 && role == ListView::TagRole)
        return l.tag;
    return l.roles.value(roleKey(column, role));
}

void setLineData(Line& l, int column, int role, const QVariant& value)
{
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        while (l.texts.size() <= column)
            l.texts.append(QString());
        l.texts[column] = value.toString();
    } else if (column == 0 && role == IconKeyRole) {
        l.iconKey = value.toString();
    } else if (column == 0 && role == ListView::TagRole) {
        l.tag = value;
    } else {
        l.roles.insert(roleKey(column, role), value);
    }
}

// The QTreeWidgetItem a window holds for a line of a paged list: a copy of the
// line, which the list lets go when it is cleared.
class PagedHandle : public QTreeWidgetItem {
public:
    PagedHandle(ListPages* owner, int row, Line line, const Icons* icons)
        : QTreeWidgetItem(UserType + 1), m_owner(owner), m_row(row), m_line(std::move(line)), m_icons(icons)
    {
    }
    ~PagedHandle() override;

    QVariant data(int column, int role) const override { return lineData(m_line, column, role, *m_icons); }
    void setData(int column, int role, const QVariant& value) override { setLineData(m_line, column, role, value); }

    const ListPages* owner() const { return m_owner; }
    int row() const { return m_row; }
    void unbind() { m_owner = nullptr; }

private:
    ListPages* m_owner;
    int m_row;
    Line m_line;
    const Icons* m_icons;
};

} // namespace

// The lines of a paged list: read from their stream a page at a time, each page
// written to a spool file as it is made, and only the pages last used held in
// memory. Every page but the last is full, so a line's page is its row divided
// by the page size.
class ListPages {
public:
    static constexpr int kPageLines = 256;
    static constexpr size_t kHeldPages = 8;

    ListPages(std::unique_ptr<db::RowStream> rows, std::function<QStringList(const db::Recordset&, int)> texts,
              std::function<QString(const db::Recordset&, int)> iconOf, const Icons* icons)
        : m_rows(std::move(rows)), m_texts(std::move(texts)), m_iconOf(std::move(iconOf)), m_icons(icons)
    {
        // Without a spool file every page stays in memory. The file has no
        // name (Qt makes it unnamed where the system can; elsewhere its name
        // goes at once, the open file staying the list's): whatever becomes of
        // the program, no patient's line is left behind on the disk.
        m_spooled = m_spool.open();
        if (m_spooled && m_spool.exists())
            QFile::remove(m_spool.fileName());
    }
    ~ListPages()
    {
        for (auto& [row, h] : m_handles) {
            h->unbind();
            delete h;
        }
    }

    int read() const { return m_read; }
    bool ended() const { return !m_rows; }
    // Stops reading (the stream failed): the lines read stay.
    void stop() { m_rows.reset(); }

    // Reads the next page; false at the end. The stream goes once it has
    // ended, and with it the database's read lock.
    bool readPage()
    {
        if (!m_rows)
            return false;
        auto page = std::make_shared<Page>();
        while (int(page->size()) < kPageLines && !m_rows->atEnd()) {
            const db::Recordset rs = m_rows->next(kPageLines - int(page->size()));
            if (rs.FetchedCount() == 0)
                break;
            for (int i = 0; i < rs.FetchedCount(); ++i) {
                Line l;
                l.texts = m_texts(rs, i);
                l.iconKey = m_iconOf ? m_iconOf(rs, i) : QString();
                page->push_back(std::move(l));
            }
        }
        if (m_rows->atEnd())
            m_rows.reset();
        if (page->empty())
            return false;
        const int p = int(m_offsets.size());
        m_offsets.push_back(m_spoolEnd);
        if (m_spooled) {
            m_spool.seek(m_spoolEnd);
            QDataStream out(&m_spool);
            out << qint32(page->size());
            for (const Line& l : *page)
                out << l.texts << l.iconKey;
            m_spooled = out.status() == QDataStream::Ok;
            m_spoolEnd = m_spool.pos();
        }
        m_read += int(page->size());
        hold(p, std::move(page));
        return true;
    }

    // A line read already (row < read()).
    const Line& line(int row) { return (*page(row / kPageLines))[size_t(row % kPageLines)]; }

    QTreeWidgetItem* handle(int row)
    {
        auto it = m_handles.find(row);
        if (it == m_handles.end())
            it = m_handles.emplace(row, new PagedHandle(this, row, line(row), m_icons)).first;
        return it->second;
    }
    // The row of one of this list's handles; -1 for any other item.
    int rowOf(const QTreeWidgetItem* item) const
    {
        const auto* h = item && item->type() == QTreeWidgetItem::UserType + 1 ? dynamic_cast<const PagedHandle*>(item)
                                                                              : nullptr;
        return h && h->owner() == this ? h->row() : -1;
    }
    void forget(int row) { m_handles.erase(row); }

private:
    using Page = std::vector<Line>;

    std::shared_ptr<Page> page(int p)
    {
        for (auto it = m_held.begin(); it != m_held.end(); ++it)
            if (it->first == p) {
                m_held.splice(m_held.begin(), m_held, it);
                return it->second;
            }
        auto loaded = std::make_shared<Page>();
        m_spool.seek(m_offsets[size_t(p)]);
        QDataStream in(&m_spool);
        qint32 n = 0;
        in >> n;
        loaded->resize(size_t(qBound(0, n, kPageLines)));
        for (Line& l : *loaded)
            in >> l.texts >> l.iconKey;
        // (a spool that cannot be read back shows empty lines, never too few)
        loaded->resize(size_t(qMin(kPageLines, m_read - p * kPageLines)));
        hold(p, loaded);
        return loaded;
    }
    void hold(int p, std::shared_ptr<Page> page)
    {
        m_held.emplace_front(p, std::move(page));
        if (m_spooled && m_held.size() > kHeldPages)
            m_held.pop_back();
    }

    std::unique_ptr<db::RowStream> m_rows; // until it has ended
    std::function<QStringList(const db::Recordset&, int)> m_texts;
    std::function<QString(const db::Recordset&, int)> m_iconOf;
    const Icons* m_icons;
    int m_read = 0;
    QTemporaryFile m_spool;
    bool m_spooled = false;
    qint64 m_spoolEnd = 0;
    std::vector<qint64> m_offsets;                        // by page
    std::list<std::pair<int, std::shared_ptr<Page>>> m_held; // the last used first
    std::unordered_map<int, PagedHandle*> m_handles;      // by row
};

namespace {
PagedHandle::~PagedHandle()
{
    if (m_owner)
        m_owner->forget(m_row);
}
} // namespace

// The lines of one view, kept by id (the order they were added in), and the
// order they are shown in. Lines added during a fill are shown from its end.
class ListViewModel : public QAbstractTableModel {
    struct Less {
        const std::vector<QString>& keys;
        bool descending;
        bool operator()(int a, int b) const { return descending ? keys[b] < keys[a] : keys[a] < keys[b]; }
    };
    Less comparator(const std::vector<QString>& keys) const { return { keys, m_descending }; }

public:
    explicit ListViewModel(QObject* parent) : QAbstractTableModel(parent) {}
    ~ListViewModel() override { dropHandles(); }

    Icons icons;
    std::unique_ptr<ListPages> pages; // a paged list's lines (the lines below stay empty)

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_announced; }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_headers.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_announced)
            return {};
        if (pages)
            return lineData(pages->line(index.row()), index.column(), role, icons);
        return lineData(line(m_order[index.row()]), index.column(), role, icons);
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
            return m_headers[section];
        return QAbstractTableModel::headerData(section, o, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                               : Qt::NoItemFlags;
    }

    // columns
    void clearHeaders()
    {
        beginResetModel();
        m_headers.clear();
        endResetModel();
    }
    void addHeader(const QString& text)
    {
        const int n = int(m_headers.size());
        beginInsertColumns({}, n, n);
        m_headers.append(text);
        endInsertColumns();
    }
    const QStringList& headers() const { return m_headers; }

    // lines
    int count() const { return int(m_order.size()); }
    int shown() const { return m_announced; }
    // A line, its texts made first when they are still to make.
    Line& line(int id) const
    {
        Line& l = m_lines[id];
        if (l.maker >= 0) {
            l.texts = m_makers[l.maker](l.source);
            l.maker = -1;
        }
        return l;
    }
    int addMaker(std::function<QStringList(int)> maker)
    {
        m_makers.push_back(std::move(maker));
        return int(m_makers.size()) - 1;
    }
    int idAt(int position) const { return m_order[position]; }
    int positionOf(int id) const { return id >= 0 && id < int(m_pos.size()) ? m_pos[id] : -1; }
    const std::vector<int>& order() const { return m_order; }

    // A line joins at the end, or in its sorted place; during a fill (or while
    // earlier lines wait to be shown) it waits too.
    int append(Line&& l, bool wait, bool sorted)
    {
        const int id = int(m_lines.size());
        m_lines.push_back(std::move(l));
        m_pos.push_back(-1);
        if (wait || m_announced < count()) {
            m_order.push_back(id);
            m_pos[id] = count() - 1;
            return id;
        }
        int p = count();
        if (sorted) {
            const std::vector<QString> keys = sortKeys(id);
            p = int(std::upper_bound(m_order.begin(), m_order.end(), id, comparator(keys)) - m_order.begin());
        }
        beginInsertRows({}, p, p);
        m_order.insert(m_order.begin() + p, id);
        ++m_announced;
        renumber(p);
        endInsertRows();
        return id;
    }

    // The lines added during a fill are shown.
    void announce() { announceTo(count()); }
    // The first `lines` lines are shown (of a paged list: those read).
    void announceTo(int lines)
    {
        if (m_announced >= lines)
            return;
        beginInsertRows({}, m_announced, lines - 1);
        m_announced = lines;
        endInsertRows();
    }

    void remove(int id)
    {
        const int p = positionOf(id);
        if (p < 0)
            return;
        const bool shownLine = p < m_announced;
        if (shownLine)
            beginRemoveRows({}, p, p);
        m_order.erase(m_order.begin() + p);
        if (shownLine)
            --m_announced;
        m_pos[id] = -1;
        renumber(p);
        m_lines[id] = Line();
        if (shownLine)
            endRemoveRows();
    }

    void clear()
    {
        beginResetModel();
        pages.reset();
        dropHandles();
        m_lines.clear();
        m_makers.clear();
        m_order.clear();
        m_pos.clear();
        m_announced = 0;
        endResetModel();
    }

    void changed(int id, int column)
    {
        const int p = positionOf(id);
        if (p >= 0 && p < m_announced)
            Q_EMIT dataChanged(index(p, column), index(p, column));
    }

    // Stable, so that lines of equal keys keep the order they were shown in.
    void sortBy(int column, bool descending)
    {
        m_sortColumn = column;
        m_descending = descending;
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList before = persistentIndexList();
        std::vector<int> ids;
        ids.reserve(before.size());
        for (const QModelIndex& i : before)
            ids.push_back(i.row() < count() ? m_order[i.row()] : -1);
        const std::vector<QString> keys = sortKeys(-1);
        std::stable_sort(m_order.begin(), m_order.end(), comparator(keys));
        renumber(0);
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype k = 0; k < before.size(); ++k)
            after << (ids[k] >= 0 ? index(m_pos[ids[k]], before[k].column()) : QModelIndex());
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
    void setSortRule(int column, bool descending)
    {
        m_sortColumn = column;
        m_descending = descending;
    }

    QTreeWidgetItem* handleFor(int id);

    // Lines of a lazy result still to read (see ListView::AddLinesFrom): the
    // view asks for them when it is scrolled to its end.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    // Lines compare as text without regard to case: each key is folded once.
    std::vector<QString> sortKeys(int extra) const
    {
        std::vector<QString> keys(m_lines.size());
        auto fold = [&](int id) {
            const QStringList& t = line(id).texts;
            keys[id] = m_sortColumn < t.size() ? t[m_sortColumn].toCaseFolded() : QString();
        };
        for (int id : m_order)
            fold(id);
        if (extra >= 0)
            fold(extra);
        return keys;
    }
    void renumber(int from)
    {
        for (int p = from; p < count(); ++p)
            m_pos[m_order[p]] = p;
    }
    void dropHandles();

    QStringList m_headers;
    mutable std::vector<Line> m_lines; // by id
    std::vector<std::function<QStringList(int)>> m_makers;
    std::vector<int> m_order;  // shown position -> id
    std::vector<int> m_pos;    // id -> shown position, -1 once removed
    int m_announced = 0;
    int m_sortColumn = 0;
    bool m_descending = false;
};

namespace {

// The QTreeWidgetItem a window holds for a line. Until it joins a view it keeps
// its own line; after that it reads and writes the view's. Deleting it removes
// the line, as deleting a tree widget's item does.
class Handle : public QTreeWidgetItem {
public:
    explicit Handle(const Icons* icons) : QTreeWidgetItem(UserType), m_icons(icons) {}
    ~Handle() override
    {
        if (m_model)
            m_model->remove(m_id);
    }

    QVariant data(int column, int role) const override
    {
        static const Icons none;
        if (m_model)
            return lineData(m_model->line(m_id), column, role, m_model->icons);
        return lineData(m_own, column, role, m_icons ? *m_icons : none);
    }
    void setData(int column, int role, const QVariant& value) override
    {
        if (!m_model) {
            setLineData(m_own, column, role, value);
            return;
        }
        setLineData(m_model->line(m_id), column, role, value);
        m_model->changed(m_id, column);
    }

    ListViewModel* model() const { return m_model; }
    int id() const { return m_id; }
    Line& own() { return m_own; }
    void bind(ListViewModel* model, int id)
    {
        m_model = model;
        m_id = id;
        m_own = Line();
    }
    void unbind() { m_model = nullptr; }

private:
    ListViewModel* m_model = nullptr;
    int m_id = -1;
    const Icons* m_icons = nullptr;
    Line m_own;
};

const Handle* asHandle(const QTreeWidgetItem* item)
{
    return item && item->type() == QTreeWidgetItem::UserType ? dynamic_cast<const Handle*>(item) : nullptr;
}

} // namespace

// The rows a lazy result gives at once (more than a screen holds), and at each
// later step. A paged list's lines cost more to read (their texts are made and
// spooled at once): its steps are smaller, and the view's own call for more
// lines (its last line in sight) reads a single page.
constexpr int kLazyFirstLines = 200;
constexpr int kLazyStepLines = 5000;
constexpr int kPagedStepLines = 4 * ListPages::kPageLines;

bool ListViewModel::canFetchMore(const QModelIndex& parent) const
{
    const auto* view = qobject_cast<const ListView*>(QObject::parent());
    return !parent.isValid() && view && !view->AllLinesRead();
}

void ListViewModel::fetchMore(const QModelIndex& parent)
{
    if (auto* view = qobject_cast<ListView*>(QObject::parent()); view && !parent.isValid())
        view->readPending(pages ? ListPages::kPageLines : kLazyStepLines);
}

QTreeWidgetItem* ListViewModel::handleFor(int id)
{
    Line& l = m_lines[id];
    if (!l.handle) {
        auto* h = new Handle(&icons);
        h->bind(this, id);
        l.handle = h;
    }
    return l.handle;
}

void ListViewModel::dropHandles()
{
    for (Line& l : m_lines) {
        if (auto* h = static_cast<Handle*>(l.handle)) {
            h->unbind();
            delete h;
            l.handle = nullptr;
        }
    }
}

// ---------------------------------------------------------------------------

ListView::ListView(QWidget* parent) : QTreeView(parent), m_model(new ListViewModel(this))
{
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int logical) { Q_EMIT ColumnClick(logical + 1); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // (a handle is made for a line only when someone is told of it)
                static const QMetaMethod changed = QMetaMethod::fromSignal(&ListView::currentItemChanged);
                if (isSignalConnected(changed))
                    Q_EMIT currentItemChanged(itemOfIndex(current), itemOfIndex(previous));
            });
}

ListView::ListView(const QString& objectName, QWidget* parent) : ListView(parent) { setObjectName(objectName); }

void ListView::ColumnHeadersClear()
{
    m_model->clearHeaders();
    m_minWidths.clear();
}

int ListView::AddColumnHeader(const QString& text, int widthTwips)
{
    m_model->addHeader(text);
    const int n = int(m_model->headers().size()) - 1;
    m_minWidths.push_back(twipsToPx(widthTwips));
    setColumnWidth(n, m_minWidths.back());
    return n + 1;
}

int ListView::ColumnHeaderCount() const { return int(m_model->headers().size()); }
QString ListView::ColumnHeaderText(int index) const { return m_model->headers().value(index - 1); }
int ListView::ColumnHeaderWidth(int index) const { return pxToTwips(columnWidth(index - 1)); }

void ListView::setSmallIcon(const QString& key, const QIcon& icon) { m_model->icons.insert(key, icon); }

QTreeWidgetItem* ListView::NewItem(const QStringList& texts, const QString& smallIconKey) const
{
    auto* h = new Handle(&m_model->icons);
    h->own().texts = texts;
    h->own().iconKey = smallIconKey;
    return h;
}

QTreeWidgetItem* ListView::InsertItem(QTreeWidgetItem* item)
{
    auto* h = const_cast<Handle*>(asHandle(item));
    if (!h || h->model())
        return item; // not made by a list view, or already in one
    Line l = std::move(h->own());
    l.handle = h;
    const int id = m_model->append(std::move(l), m_filling > 0, m_sorted);
    h->bind(m_model, id);
    if (m_filling == 0)
        widenColumns(id);
    return item;
}

QTreeWidgetItem* ListView::AddItem(const QString& text, const QString& smallIconKey)
{
    return InsertItem(NewItem({ text }, smallIconKey));
}

void ListView::AddLine(const QStringList& texts, const QString& smallIconKey, const QVariant& tag)
{
    Line l;
    l.texts = texts;
    l.iconKey = smallIconKey;
    l.tag = tag;
    const int id = m_model->append(std::move(l), m_filling > 0, m_sorted);
    if (m_filling == 0)
        widenColumns(id);
}

void ListView::AddLines(int count, std::function<QStringList(int)> texts, const QString& smallIconKey,
                        const QVariant& tag)
{
    if (count <= 0)
        return;
    const int maker = m_model->addMaker(std::move(texts));
    beginFill();
    for (int i = 0; i < count; ++i) {
        Line l;
        l.iconKey = smallIconKey;
        l.tag = tag;
        l.maker = maker;
        l.source = i;
        m_model->append(std::move(l), true, m_sorted);
    }
    endFill();
}

struct ListView::Pending {
    std::shared_ptr<db::Recordset> rows;
    int maker = -1;
    int added = 0; // rows that have their line
    QString iconKey;
    std::function<QString(const db::Recordset&, int)> iconOf; // a line's own icon, when set
    QVariant tag;
    quint64 step = 0; // the step queued for the idle time
    bool reading = false;
};

ListView::~ListView() = default;

void ListView::AddLinesFrom(const db::Recordset& rows, std::function<QStringList(const db::Recordset&, int)> texts,
                            const QString& smallIconKey, const QVariant& tag)
{
    Pending& p = startPending(rows, std::move(texts));
    p.iconKey = smallIconKey;
    p.tag = tag;
    // A sorted list needs every line before it shows one.
    readPending(m_sorted ? -1 : kLazyFirstLines);
}

void ListView::AddLinesFrom(const db::Recordset& rows, std::function<QStringList(const db::Recordset&, int)> texts,
                            std::function<QString(const db::Recordset&, int)> iconKey)
{
    startPending(rows, std::move(texts)).iconOf = std::move(iconKey);
    readPending(m_sorted ? -1 : kLazyFirstLines);
}

ListView::Pending& ListView::startPending(const db::Recordset& rows,
                                          std::function<QStringList(const db::Recordset&, int)> texts)
{
    completePending(); // one lazy result at a time
    auto shared = std::make_shared<db::Recordset>(rows);
    m_pending = std::make_unique<Pending>();
    m_pending->rows = shared;
    m_pending->maker = m_model->addMaker([shared, texts = std::move(texts)](int i) { return texts(*shared, i); });
    return *m_pending;
}

void ListView::AddLinesPaged(std::unique_ptr<db::RowStream> rows,
                             std::function<QStringList(const db::Recordset&, int)> texts,
                             std::function<QString(const db::Recordset&, int)> iconKey)
{
    ListItemsClear();
    m_model->pages = std::make_unique<ListPages>(std::move(rows), std::move(texts), std::move(iconKey), &m_model->icons);
    const QString failed = readPages(kLazyFirstLines);
    if (!failed.isEmpty())
        throw db::DbError(failed);
}

bool ListView::AllLinesRead() const { return !m_pending && !(m_model->pages && !m_model->pages->ended()); }

// A failure ends the list where it found it; its description goes back to the
// caller (a reading the view or the keys asked for has no one to tell, and
// logs it).
QString ListView::readPages(int lines)
{
    ListPages* pages = m_model->pages.get();
    if (!pages || pages->ended() || m_readingPages)
        return {};
    m_readingPages = true;
    struct Done { bool& flag; ~Done() { flag = false; } } done{ m_readingPages };
    const int before = pages->read();
    QString failed;
    try {
        while ((lines < 0 || pages->read() - before < lines) && pages->readPage()) {
        }
    } catch (const db::DbError& e) {
        failed = e.description();
    } catch (const std::exception& e) {
        failed = QString::fromLocal8Bit(e.what());
    }
    if (!failed.isEmpty()) {
        pages->stop();
        qWarning("list %s: reading stopped: %s", qPrintable(objectName()), qPrintable(failed));
    }
    const int now = pages->read();
    if (now > before) {
        m_model->announceTo(now);
        // The first lines measured as any fill's; each later step on a few of
        // its lines, so that measuring costs little beside reading.
        std::vector<QStringList> measured;
        bool anyIcon = false;
        for (int p : before == 0 ? samplePositions(0, now) : samplePositions(before, now, 0, 16)) {
            const Line& l = pages->line(p);
            measured.push_back(l.texts);
            anyIcon = anyIcon || !l.iconKey.isEmpty();
        }
        widenTo(measured, anyIcon);
    }
    if (!pages->ended())
        schedulePages();
    return failed;
}

// The rest of a paged list while the user does nothing.
void ListView::schedulePages()
{
    const quint64 step = ++m_pageStep;
    QTimer::singleShot(0, this, [this, step] {
        if (m_pageStep == step && m_model->pages)
            readPages(kPagedStepLines);
    });
}

void ListView::readPending(int rows)
{
    if (m_model->pages) {
        readPages(rows < 0 ? -1 : qMin(rows, kPagedStepLines));
        return;
    }
    // (the fill below may sort, and a sort reads every line: it finds this
    // reading under way)
    if (!m_pending || m_pending->reading)
        return;
    Pending& p = *m_pending;
    p.reading = true;
    if (rows < 0 || m_sorted)
        p.rows->fetchAll();
    else
        p.rows->need(p.added + rows);
    const int have = p.rows->FetchedCount();
    const bool firstLines = p.added == 0;
    const bool last = p.rows->Complete();
    if (have > p.added) {
        // The first lines are laid out as any fill; the later ones join below
        // them, and the columns widen to them once they are all read.
        if (firstLines || m_sorted || m_filling > 0)
            beginFill();
        for (int i = p.added; i < have; ++i) {
            Line l;
            l.iconKey = p.iconOf ? p.iconOf(*p.rows, i) : p.iconKey;
            l.tag = p.tag;
            l.maker = p.maker;
            l.source = i;
            m_model->append(std::move(l), true, m_sorted);
        }
        p.added = have;
        if (firstLines || m_sorted || m_filling > 0) {
            endFill();
        } else {
            m_model->announce();
            if (last)
                widenColumns();
        }
    }
    p.reading = false;
    if (last && p.added >= p.rows->FetchedCount()) {
        m_pending.reset();
        return;
    }
    // the rest while the user does nothing
    const quint64 step = ++p.step;
    QTimer::singleShot(0, this, [this, step] {
        if (m_pending && m_pending->step == step)
            readPending(kLazyStepLines);
    });
}

void ListView::setSubItem(QTreeWidgetItem* item, int index, const QString& text)
{
    if (!item)
        return;
    item->setText(index, text);
    const Handle* h = asHandle(item);
    if (!h || !h->model())
        return;
    auto* view = qobject_cast<ListView*>(h->model()->QObject::parent());
    if (!view)
        return;
    if (view->m_sorted && index == view->m_sortKey)
        view->resort();
    if (view->m_filling == 0)
        view->widenColumns(h->id());
}

QString ListView::SubItem(const QTreeWidgetItem* item, int index) { return item ? item->text(index) : QString(); }

QString ListView::SmallIconKey(const QTreeWidgetItem* item)
{
    return item ? item->data(0, IconKeyRole).toString() : QString();
}

QVariant ListView::Tag(const QTreeWidgetItem* item) { return item ? item->data(0, TagRole) : QVariant(); }

int ListView::ListItemCount() const
{
    completePending();
    return m_model->pages ? m_model->shown() : m_model->count();
}

QTreeWidgetItem* ListView::ListItem(int index) const
{
    if (ListPages* pages = m_model->pages.get()) {
        if (index > m_model->shown())
            completePending();
        return index >= 1 && index <= m_model->shown() ? pages->handle(index - 1) : nullptr;
    }
    if (index > m_model->count())
        completePending();
    if (index < 1 || index > m_model->count())
        return nullptr;
    return m_model->handleFor(m_model->idAt(index - 1));
}

void ListView::ListItemsClear()
{
    // as a tree widget does: the current line is let go first, with its signal
    selectionModel()->clear();
    m_pending.reset();
    m_model->clear();
}

QModelIndex ListView::indexOfItem(const QTreeWidgetItem* item) const
{
    if (m_model->pages) {
        const int row = m_model->pages->rowOf(item);
        return row >= 0 && row < m_model->shown() ? m_model->index(row, 0) : QModelIndex();
    }
    const Handle* h = asHandle(item);
    if (!h || h->model() != m_model)
        return {};
    const int p = m_model->positionOf(h->id());
    return p >= 0 && p < m_model->shown() ? m_model->index(p, 0) : QModelIndex();
}

QTreeWidgetItem* ListView::itemOfIndex(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != m_model || index.row() >= m_model->shown())
        return nullptr;
    if (m_model->pages)
        return m_model->pages->handle(index.row());
    return m_model->handleFor(m_model->idAt(index.row()));
}

QTreeWidgetItem* ListView::currentItem() const { return itemOfIndex(currentIndex()); }

void ListView::setCurrentItem(QTreeWidgetItem* item)
{
    const QModelIndex i = indexOfItem(item);
    if (!i.isValid()) {
        selectionModel()->clear();
        return;
    }
    setCurrentIndex(i);
}

QTreeWidgetItem* ListView::itemAt(const QPoint& viewportPos) const { return itemOfIndex(indexAt(viewportPos)); }

QRect ListView::visualItemRect(const QTreeWidgetItem* item) const
{
    const QModelIndex i = indexOfItem(item);
    if (!i.isValid())
        return {};
    // the whole line, as a tree widget gives it
    QRect r = visualRect(i);
    for (int c = 1; c < m_model->columnCount(); ++c)
        r |= visualRect(i.siblingAtColumn(c));
    return r;
}

void ListView::scrollToItem(const QTreeWidgetItem* item)
{
    const QModelIndex i = indexOfItem(item);
    if (i.isValid())
        scrollTo(i);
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
    m_model->setSortRule(m_sortKey, m_sortOrder == lvwDescending);
    if (m_sorted)
        resort();
}

void ListView::setSortOrder(int order)
{
    m_sortOrder = order == lvwDescending ? lvwDescending : lvwAscending;
    m_model->setSortRule(m_sortKey, m_sortOrder == lvwDescending);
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
    m_model->announce();
    if (m_resortPending || m_sorted) {
        m_resortPending = false;
        if (m_sorted)
            resort();
    }
    widenColumns();
    setUpdatesEnabled(true);
}

void ListView::resort()
{
    if (m_model->pages)
        return; // a paged list keeps its stream's order
    completePending();
    if (m_filling > 0) {
        m_resortPending = true;
        return;
    }
    header()->setSortIndicator(m_sortKey, m_sortOrder == lvwDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    m_model->sortBy(m_sortKey, m_sortOrder == lvwDescending);
}

// Each column as wide as its widest text (and never narrower than it was
// given). A long list is measured on its first lines and an even sample of the
// rest, so that lines not yet made stay so; a line added alone is measured
// alone.
void ListView::widenColumns(int onlyId)
{
    std::vector<int> ids;
    if (onlyId >= 0)
        ids.push_back(onlyId);
    else
        for (int p : samplePositions(0, m_model->shown()))
            ids.push_back(m_model->idAt(p));
    std::vector<QStringList> lines;
    bool anyIcon = false;
    for (int id : ids) {
        const Line& l = m_model->line(id);
        lines.push_back(l.texts);
        anyIcon = anyIcon || !l.iconKey.isEmpty();
    }
    widenTo(lines, anyIcon);
}

void ListView::widenTo(const std::vector<QStringList>& lines, bool anyIcon)
{
    const int columns = m_model->columnCount();
    QStyleOptionViewItem base;
    initViewItemOption(&base);
    for (int c = 0; c < columns && c < int(m_minWidths.size()); ++c) {
        // as the view's style measures what it draws whole
        int widest = headingWidthNeeded(header(), c);
        for (const QStringList& t : lines)
            if (c < t.size() && !t[c].isEmpty())
                widest = qMax(widest, cellWidthNeeded(this, base, t[c], font(), c == 0 && anyIcon));
        const int width = qMax(m_minWidths[c], widest);
        if (columnWidth(c) < width)
            setColumnWidth(c, width);
    }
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
    // Moving past the lines read reads the rest first: End goes to the last row.
    if (!AllLinesRead()) {
        if (e->key() == Qt::Key_End)
            completePending();
        else if (e->key() == Qt::Key_PageDown || e->key() == Qt::Key_Down)
            readPending(kLazyStepLines);
    }
    QTreeView::keyPressEvent(e);
}

void ListView::mouseReleaseEvent(QMouseEvent* e)
{
    QPointer<ListView> self(this);
    QTreeView::mouseReleaseEvent(e);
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
    QTreeView::mouseDoubleClickEvent(e);
    if (self && e->button() == Qt::LeftButton)
        Q_EMIT DblClick();
}

} // namespace ui
