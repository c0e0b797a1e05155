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

// Types held by the list classes the header names: a named namespace, since
// members of those classes cannot have types of an unnamed one.
namespace listview_detail {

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
    void moveTo(int row) { m_row = row; }
    void unbind() { m_owner = nullptr; }

private:
    ListPages* m_owner;
    int m_row;
    Line m_line;
    const Icons* m_icons;
};

} // namespace listview_detail
using namespace listview_detail;

// The lines of a paged list: read from their stream a page at a time, the rows
// of each page written to a spool file as they came, and the lines of only the
// pages last shown held in memory (their texts made when the page is first
// shown again). Every page but the last is full, so a line's page is its row
// divided by the page size.
class ListPages {
public:
    static constexpr int kPageLines = 256;
    static constexpr size_t kHeldPages = 8;
    // Sorting: the rows sorted in memory at a time (each such run goes to a
    // file of its own), and the rows of each run held while the runs merge.
    static constexpr int kRunLines = 16 * kPageLines;
    static constexpr int kMergeLines = 64;

    ListPages(std::unique_ptr<db::RowStream> rows, std::function<QStringList(const db::Recordset&, int)> texts,
              std::function<QString(const db::Recordset&, int)> iconOf, QVariant tag, const Icons* icons)
        : m_rows(std::move(rows)), m_texts(std::move(texts)), m_iconOf(std::move(iconOf)), m_tag(std::move(tag)),
          m_icons(icons), m_spool(unnamedFile())
    {
        // Without a spool file the rows stay in memory.
        m_spooled = m_spool != nullptr;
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
    // ended, and with it the database's read lock. The texts of a few of its
    // lines go to `samples` (what the columns are measured on).
    bool readPage(std::vector<QStringList>* samples = nullptr, bool* anyIcon = nullptr)
    {
        if (!m_rows)
            return false;
        Rows page;
        while (int(page.size()) < kPageLines && !m_rows->atEnd()) {
            const db::Recordset rs = m_rows->next(kPageLines - int(page.size()));
            if (rs.FetchedCount() == 0)
                break;
            if (!m_shaped) {
                m_shape = db::Recordset(rs, {});
                m_shaped = true;
            }
            for (int i = 0; i < rs.FetchedCount(); ++i) {
                QVector<QVariant> cells(rs.FieldCount());
                for (int c = 0; c < rs.FieldCount(); ++c)
                    cells[c] = rs.at(i, c);
                if (samples && page.size() % kSampleEvery == 0) {
                    samples->push_back(m_texts(rs, i));
                    if (anyIcon && m_iconOf && !m_iconOf(rs, i).isEmpty())
                        *anyIcon = true;
                }
                page.push_back(std::move(cells));
            }
        }
        if (m_rows->atEnd())
            m_rows.reset();
        if (page.empty())
            return false;
        m_read += int(page.size());
        store(std::move(page));
        return true;
    }

    // A line read already (row < read()).
    const Line& line(int row) { return (*lines(row / kPageLines))[size_t(row % kPageLines)]; }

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

    // Puts the rows read in the order of the texts of `column` compared
    // without regard to case (as a list view compares them), rows of equal
    // texts keeping their order. The rows are sorted a run at a time, each run
    // written to a file, and the runs merged into a new spool: a sort holds no
    // more rows than a few pages, however many there are. Answers the new
    // row of each row in `rows`; the handles follow their lines.
    std::unordered_map<int, int> sort(int column, bool descending, const std::vector<int>& rows)
    {
        std::unordered_map<int, int> moved;
        for (int r : rows)
            moved.emplace(r, r);
        for (const auto& [r, h] : m_handles)
            moved.emplace(r, r);
        if (m_read <= 1)
            return moved;
        const Order order{ column, descending };
        const std::unique_ptr<QFile> runs = m_spooled ? unnamedFile() : nullptr;
        if (!runs || !sortThroughFiles(order, *runs, moved))
            sortInMemory(order, moved);
        std::unordered_map<int, PagedHandle*> handles;
        for (const auto& [r, h] : m_handles) {
            const int to = moved.at(r);
            h->moveTo(to);
            handles.emplace(to, h);
        }
        m_handles = std::move(handles);
        return moved;
    }

private:
    using Rows = QVector<QVector<QVariant>>;
    using Page = std::vector<Line>;
    // The lines of a page read in idle time whose texts are measured.
    static constexpr int kSampleEvery = 64;

    // A file with no name on the disk (Qt makes it unnamed where the system
    // can; elsewhere its name goes at once, the open file staying the
    // list's): whatever becomes of the program, no patient's line is left
    // behind. Null when none can be made.
    static std::unique_ptr<QFile> unnamedFile()
    {
        auto f = std::make_unique<QTemporaryFile>();
        if (!f->open())
            return nullptr;
        if (f->exists())
            QFile::remove(f->fileName());
        return f;
    }

    // The order of a sort: a row's key is the text of its line's column, case
    // folded, compared as the list view compares its lines.
    struct Order {
        int column;
        bool descending;
        bool before(const QString& a, const QString& b) const { return descending ? b < a : a < b; }
    };
    QString keyOf(const db::Recordset& rows, int i, const Order& order) const
    {
        const QStringList texts = m_texts(rows, i);
        return order.column < texts.size() ? texts[order.column].toCaseFolded() : QString();
    }

    // A row with its key and the place it had before the sort.
    struct Sorted {
        QString key;
        qint32 row = 0;
        QVector<QVariant> cells;
    };

    // The spool's own writing of a row: a cell is a tag and its value, the
    // kinds a result hands over (text, integer, number, nothing) in their
    // plainest form, anything else as a variant. Texts go in the machine's
    // byte order. (QVariant's own streaming costs several times as much.)
    enum CellTag : quint8 { NullCell, TextCell, IntegerCell, NumberCell, OtherCell };
    static QDataStream& spoolStream(QDataStream& s)
    {
        s.setByteOrder(QSysInfo::ByteOrder == QSysInfo::LittleEndian ? QDataStream::LittleEndian
                                                                      : QDataStream::BigEndian);
        return s;
    }
    static void writeRow(QDataStream& out, const QVector<QVariant>& cells)
    {
        out << qint32(cells.size());
        for (const QVariant& v : cells) {
            if (v.isNull()) {
                out << quint8(NullCell);
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::QString: out << quint8(TextCell) << v.toString(); break;
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::Bool: out << quint8(IntegerCell) << qint64(v.toLongLong()); break;
            case QMetaType::Double: out << quint8(NumberCell) << v.toDouble(); break;
            default: out << quint8(OtherCell) << v; break;
            }
        }
    }
    static void readRow(QDataStream& in, QVector<QVariant>& cells)
    {
        qint32 n = 0;
        in >> n;
        cells.resize(qMax(0, n));
        for (QVariant& v : cells) {
            quint8 tag = NullCell;
            in >> tag;
            switch (tag) {
            case TextCell: {
                QString t;
                in >> t;
                v = std::move(t);
                break;
            }
            case IntegerCell: {
                qint64 i = 0;
                in >> i;
                v = i;
                break;
            }
            case NumberCell: {
                double d = 0;
                in >> d;
                v = d;
                break;
            }
            case OtherCell: in >> v; break;
            default: v = QVariant(); break;
            }
        }
    }

    // A page of rows joins the end of the list: into the spool (or kept in
    // memory without one).
    void store(Rows page)
    {
        if (m_spooled) {
            m_offsets.push_back(m_spoolEnd);
            m_spool->seek(m_spoolEnd);
            QDataStream out(m_spool.get());
            spoolStream(out) << qint32(page.size());
            for (const QVector<QVariant>& row : page)
                writeRow(out, row);
            m_spoolEnd = m_spool->pos();
            if (out.status() == QDataStream::Ok)
                return;
            // the disk is full: the pages spooled so far stay there, the rest in memory
            m_offsets.pop_back();
            m_spooled = false;
        }
        m_memory.push_back(std::move(page));
    }
    Rows rowsOf(int p)
    {
        if (p < int(m_offsets.size())) {
            m_spool->seek(m_offsets[size_t(p)]);
            QDataStream in(m_spool.get());
            qint32 n = 0;
            spoolStream(in) >> n;
            Rows rows(qBound(0, n, kPageLines));
            for (QVector<QVariant>& row : rows)
                readRow(in, row);
            return rows;
        }
        return m_memory[size_t(p) - m_offsets.size()];
    }
    int pageCount() const { return int(m_offsets.size() + m_memory.size()); }

    // The lines of page `p`, made from its rows when it is not held.
    std::shared_ptr<Page> lines(int p)
    {
        for (auto it = m_held.begin(); it != m_held.end(); ++it)
            if (it->first == p) {
                m_held.splice(m_held.begin(), m_held, it);
                return it->second;
            }
        const db::Recordset rows(m_shape, rowsOf(p));
        auto made = std::make_shared<Page>();
        // (a spool that cannot be read back shows empty lines, never too few)
        made->resize(size_t(qMin(kPageLines, m_read - p * kPageLines)));
        for (int i = 0; i < int(made->size()) && i < rows.FetchedCount(); ++i) {
            Line& l = (*made)[size_t(i)];
            l.texts = m_texts(rows, i);
            l.iconKey = m_iconOf ? m_iconOf(rows, i) : QString();
            l.tag = m_tag;
        }
        m_held.emplace_front(p, made);
        if (m_held.size() > kHeldPages)
            m_held.pop_back();
        return made;
    }

    // The pages are written again from the first (the rows read stay
    // counted): a new spool, nothing held.
    void startOver()
    {
        m_held.clear();
        m_offsets.clear();
        m_memory.clear();
        m_spoolEnd = 0;
        m_spool = unnamedFile();
        m_spooled = m_spool != nullptr;
    }

    // The sorted rows, in their order, as the new pages of the list.
    class Writer {
    public:
        explicit Writer(ListPages& pages) : m_pages(pages) {}
        ~Writer()
        {
            if (!m_page.isEmpty())
                m_pages.store(std::move(m_page));
        }
        void add(QVector<QVariant>&& cells)
        {
            m_page.push_back(std::move(cells));
            if (m_page.size() == kPageLines) {
                m_pages.store(std::move(m_page));
                m_page = Rows();
            }
        }

    private:
        ListPages& m_pages;
        Rows m_page;
    };

    // Every row sorted at once: the list has no spool file (all its rows are
    // in memory), or no file for the runs could be made.
    void sortInMemory(const Order& order, std::unordered_map<int, int>& moved)
    {
        std::vector<Sorted> all;
        all.reserve(size_t(m_read));
        for (int p = 0; p < pageCount(); ++p) {
            const db::Recordset rows(m_shape, rowsOf(p));
            for (int i = 0; i < rows.FetchedCount(); ++i)
                all.push_back(Sorted{ keyOf(rows, i, order), qint32(p * kPageLines + i), rows.rows()[i] });
        }
        std::stable_sort(all.begin(), all.end(),
                         [&order](const Sorted& a, const Sorted& b) { return order.before(a.key, b.key); });
        startOver();
        Writer out(*this);
        for (size_t k = 0; k < all.size(); ++k) {
            if (auto it = moved.find(all[k].row); it != moved.end())
                it->second = int(k);
            out.add(std::move(all[k].cells));
        }
    }

    // False when the runs could not be written (nothing has changed then).
    bool sortThroughFiles(const Order& order, QFile& runs, std::unordered_map<int, int>& moved)
    {
        // The runs: each a stretch of the list sorted, written one after the other.
        struct Run {
            qint64 offset = 0; // where its next rows are
            int left = 0;      // rows still in the file
            std::vector<Sorted> held;
            size_t next = 0;   // the first held row not merged yet
        };
        std::vector<Run> all;
        {
            QDataStream out(&runs);
            spoolStream(out);
            constexpr int kRunPages = kRunLines / kPageLines;
            for (int first = 0; first < pageCount(); first += kRunPages) {
                std::vector<Sorted> rows;
                for (int p = first; p < first + kRunPages && p < pageCount(); ++p) {
                    const db::Recordset page(m_shape, rowsOf(p));
                    for (int i = 0; i < page.FetchedCount(); ++i)
                        rows.push_back(Sorted{ keyOf(page, i, order), qint32(p * kPageLines + i), page.rows()[i] });
                }
                std::stable_sort(rows.begin(), rows.end(),
                                 [&order](const Sorted& a, const Sorted& b) { return order.before(a.key, b.key); });
                all.push_back(Run{ runs.pos(), int(rows.size()), {}, 0 });
                for (const Sorted& r : rows) {
                    out << r.row << r.key;
                    writeRow(out, r.cells);
                }
            }
            if (out.status() != QDataStream::Ok)
                return false;
        }
        const auto refill = [&](Run& run) {
            run.held.clear();
            run.next = 0;
            runs.seek(run.offset);
            QDataStream in(&runs);
            spoolStream(in);
            const int n = qMin(run.left, kMergeLines);
            run.held.resize(size_t(n));
            for (Sorted& r : run.held) {
                in >> r.row >> r.key;
                readRow(in, r.cells);
            }
            run.left -= n;
            run.offset = runs.pos();
        };
        // The merge: the first row of every run in a heap, a row of an earlier
        // run first among equal texts, so the sort stays stable.
        const auto later = [&](size_t a, size_t b) {
            const QString& ka = all[a].held[all[a].next].key;
            const QString& kb = all[b].held[all[b].next].key;
            if (order.before(kb, ka))
                return true;
            if (order.before(ka, kb))
                return false;
            return b < a;
        };
        std::vector<size_t> heap;
        for (size_t i = 0; i < all.size(); ++i) {
            refill(all[i]);
            if (!all[i].held.empty())
                heap.push_back(i);
        }
        std::make_heap(heap.begin(), heap.end(), later);
        startOver();
        Writer out(*this);
        int row = 0;
        while (!heap.empty()) {
            std::pop_heap(heap.begin(), heap.end(), later);
            Run& run = all[heap.back()];
            Sorted& r = run.held[run.next++];
            if (auto it = moved.find(r.row); it != moved.end())
                it->second = row;
            ++row;
            out.add(std::move(r.cells));
            if (run.next == run.held.size() && run.left > 0)
                refill(run);
            if (run.next < run.held.size())
                std::push_heap(heap.begin(), heap.end(), later);
            else
                heap.pop_back();
        }
        return true;
    }

    std::unique_ptr<db::RowStream> m_rows; // until it has ended
    std::function<QStringList(const db::Recordset&, int)> m_texts;
    std::function<QString(const db::Recordset&, int)> m_iconOf;
    QVariant m_tag;
    const Icons* m_icons;
    db::Recordset m_shape; // the fields of the stream's rows
    bool m_shaped = false;
    int m_read = 0;
    std::unique_ptr<QFile> m_spool;
    bool m_spooled = false;
    qint64 m_spoolEnd = 0;
    std::vector<qint64> m_offsets;                        // by page, of the pages in the spool
    std::vector<Rows> m_memory;                           // the pages after those, without a spool
    std::list<std::pair<int, std::shared_ptr<Page>>> m_held; // the last used first
    std::unordered_map<int, PagedHandle*> m_handles;      // by row
};

namespace listview_detail {
PagedHandle::~PagedHandle()
{
    if (m_owner)
        m_owner->forget(m_row);
}
} // namespace listview_detail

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
        reordered([&](const std::vector<int>& rows) {
            std::vector<int> ids;
            ids.reserve(rows.size());
            for (int r : rows)
                ids.push_back(r < count() ? m_order[r] : -1);
            const std::vector<QString> keys = sortKeys(-1);
            std::stable_sort(m_order.begin(), m_order.end(), comparator(keys));
            renumber(0);
            std::vector<int> now;
            now.reserve(ids.size());
            for (int id : ids)
                now.push_back(id >= 0 ? m_pos[id] : -1);
            return now;
        });
    }
    void setSortRule(int column, bool descending)
    {
        m_sortColumn = column;
        m_descending = descending;
    }
    // A paged list's lines, every one read, put in order where they are kept.
    void sortPages(int column, bool descending)
    {
        m_sortColumn = column;
        m_descending = descending;
        reordered([&](const std::vector<int>& rows) {
            const std::unordered_map<int, int> moved = pages->sort(column, descending, rows);
            std::vector<int> now;
            now.reserve(rows.size());
            for (int r : rows) {
                const auto it = moved.find(r);
                now.push_back(it != moved.end() && it->second < m_announced ? it->second : -1);
            }
            return now;
        });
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
    // The lines move (`reorder` answers where each of the rows it is given
    // stands now, -1 for none): the view's current line, selection and other
    // places it keeps follow their lines.
    template <class Reorder> void reordered(Reorder reorder)
    {
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList before = persistentIndexList();
        std::vector<int> rows;
        rows.reserve(size_t(before.size()));
        for (const QModelIndex& i : before)
            rows.push_back(i.row());
        const std::vector<int> now = reorder(rows);
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype k = 0; k < before.size(); ++k)
            after << (now[size_t(k)] >= 0 ? index(now[size_t(k)], before[k].column()) : QModelIndex());
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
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
                             std::function<QString(const db::Recordset&, int)> iconKey, const QVariant& tag)
{
    ListItemsClear();
    m_model->pages = std::make_unique<ListPages>(std::move(rows), std::move(texts), std::move(iconKey), tag,
                                                 &m_model->icons);
    // A sorted list needs every line before it shows one.
    const QString failed = readPages(m_sorted ? -1 : kLazyFirstLines);
    if (!failed.isEmpty())
        throw db::DbError(failed);
    if (m_sorted)
        resort();
}

bool ListView::AllLinesRead() const { return !m_pending && !(m_model->pages && !m_model->pages->ended()); }

// A failure ends the list where it found it; its description goes back to the
// caller (a reading the view or the keys asked for has no one to tell, and
// logs it). The view is told of the lines read at once, but for a reading in
// the idle time: it is told each time the lines read have doubled (and at the
// end), since every time it is told it lays out all its lines again.
QString ListView::readPages(int lines, bool idle)
{
    ListPages* pages = m_model->pages.get();
    if (!pages || m_readingPages)
        return {};
    m_readingPages = true;
    struct Done { bool& flag; ~Done() { flag = false; } } done{ m_readingPages };
    const int before = pages->read();
    // Each page is measured on a few of its lines as it is read, so that
    // measuring costs little beside reading; the first page, which is shown,
    // on its lines as any fill's.
    std::vector<QStringList> measured;
    bool anyIcon = false;
    QString failed;
    try {
        while (!pages->ended() && (lines < 0 || pages->read() - before < lines)
               && pages->readPage(&measured, &anyIcon)) {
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
    if (before == 0)
        for (int p : samplePositions(0, std::min(now, ListPages::kPageLines))) {
            const Line& l = pages->line(p);
            measured.push_back(l.texts);
            anyIcon = anyIcon || !l.iconKey.isEmpty();
        }
    if (!measured.empty())
        widenTo(measured, anyIcon);
    const int shown = m_model->shown();
    if (now > shown && (!idle || pages->ended() || now >= 2 * shown))
        m_model->announceTo(now);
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
            readPages(kPagedStepLines, true);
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
    completePending();
    if (m_filling > 0) {
        m_resortPending = true;
        return;
    }
    header()->setSortIndicator(m_sortKey, m_sortOrder == lvwDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (m_model->pages)
        m_model->sortPages(m_sortKey, m_sortOrder == lvwDescending);
    else
        m_model->sortBy(m_sortKey, m_sortOrder == lvwDescending);
}

void ListView::SortBy(int column, int order)
{
    m_sortKey = column;
    m_sortOrder = order == lvwDescending ? lvwDescending : lvwAscending;
    m_model->setSortRule(m_sortKey, m_sortOrder == lvwDescending);
    m_sorted = true;
    resort();
}

int ListView::FindLine(const std::function<bool(const QStringList&, const QVariant&)>& match) const
{
    completePending();
    for (int p = 0; p < m_model->shown(); ++p) {
        const Line& l = m_model->pages ? m_model->pages->line(p) : m_model->line(m_model->idAt(p));
        if (match(l.texts, l.tag))
            return p + 1;
    }
    return 0;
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
