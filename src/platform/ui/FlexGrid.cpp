/*
 * Shows a grid of texts in a QTableView, where grid row 0 is the column headings and grid column 0
 * the row headings, drawn by the view's two headers, so each data cell (row, col) is model index
 * (row - 1, col - 1). FlexGridModel keeps the texts, the per-cell formats and the makers that fill
 * bound or FillRows rows on first reading. The current cell lives in m_row and m_col and is copied
 * into the selection model by syncCurrent; m_syncing keeps the view's own current-change signal
 * from re-entering moveCurrent during that copy and during shape changes. Widths set by the window
 * are stored in twips in m_widths (-1 for the default), and each change goes through scheduleFit
 * to fitColumns, which measures with columnNeeds and sizes the view's columns with fitColumnWidths
 * without touching m_widths. Mouse and key events become the grid's own signals, with positions in
 * twips.
 */
#include "FlexGrid.h"
#include "platform/format/Formats.h"
#include <QContextMenuEvent>
#include <memory>
#include <QIcon>
#include "ColumnFit.h"
#include "KeyEvents.h"
#include "Twips.h"
#include <QApplication>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <stdexcept>

namespace ui {

namespace {

// Rows measured for the column widths, of those whose texts are made: the
// first ones and a sample of the rest.
constexpr int kFirstRowsMeasured = 200;
// Beyond the first rows, one row in every (rows - 200) / 200 is looked at, so about this many:
// 10,200 rows give a step of 50 and rows 200, 250, 300 and so on, each measured only if its texts
// are already made.
constexpr int kSampledRows = 200;

// A heading without the blanks a window pads it with (TextMatrix keeps them).
QString headingShown(const QString& heading)
{
    // Only trailing blanks go, leading ones stay: "Qty  " is shown as "Qty" while TextMatrix still
    // answers "Qty  ".
    qsizetype n = heading.size();
    while (n > 0 && heading[n - 1] == QLatin1Char(' '))
        --n;
    return heading.left(n);
}

// Maps a flexAlign value to Qt flags; any value not listed gets a vertically centred alignment, to
// the right when `numeric` and to the left otherwise.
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

// A value as the grid shows it: the program's one form for values read from
// the database, whatever type the driver gave them.
QString cellText(const QVariant& v) { return Formats::Shown(v); }

} // namespace

// ---- the model -----------------------------------------------------------------

// The texts of the grid's cells, by grid row and column, and the few cells that
// have a colour, a weight or a picture. Data rows whose texts come from a
// maker (a bound result, FillRows) are made on their first reading.
class FlexGridModel : public QAbstractTableModel {
public:
    // An invalid colour or a null picture means the cell has none of it; a Format exists only for
    // cells given one through formatFor.
    struct Format {
        QColor back, fore;
        bool bold = false, underline = false;
        QIcon picture;
    };

    explicit FlexGridModel(FlexGrid* grid) : QAbstractTableModel(grid), m_grid(grid) {}

    // A flat table: asked for the children of any valid index, it answers none.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_cols; }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }
    // Model indexes count data cells from 0, cellData counts grid rows and columns from 1, hence
    // the +1 on both.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        return cellData(index.row() + 1, index.column() + 1, role);
    }
    // Horizontal section s is heading cell (0, s + 1) and vertical section s is row heading (s +
    // 1, 0); both go through cellData, so headers take formats like cells.
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (section < 0)
            return {};
        return o == Qt::Horizontal ? cellData(0, section + 1, role) : cellData(section + 1, 0, role);
    }

    // ---- texts, by grid row and column
    QString text(int row, int col) const
    {
        // value() gives an empty text for a heading column past m_colHeader rather than failing.
        if (row == 0)
            return col == 0 ? m_corner : m_colHeader.value(col - 1);
        if (col == 0)
            return m_rowHeader[size_t(row - 1)];
        // made() may run the row's maker here; value() answers empty for a column the made row
        // does not reach, as when a maker returns fewer texts than the grid has columns.
        return made(row - 1).value(col - 1);
    }
    void setText(int row, int col, const QString& t)
    {
        if (row == 0 && col == 0) {
            m_corner = t;
            return;
        }
        if (row == 0) {
            m_colHeader[col - 1] = t;
            if (!m_quiet)
                Q_EMIT headerDataChanged(Qt::Horizontal, col - 1, col - 1);
            return;
        }
        if (col == 0) {
            m_rowHeader[size_t(row - 1)] = t;
            if (!m_quiet)
                Q_EMIT headerDataChanged(Qt::Vertical, row - 1, row - 1);
            return;
        }
        // The row is made first, so one cell set in a bound row keeps the row's other texts; the
        // resize lets a short or never-filled row take a text in any column.
        QVector<QString>& cells = made(row - 1);
        if (cells.size() < m_cols)
            cells.resize(m_cols);
        cells[col - 1] = t;
        // While quiet, no per-cell signal is sent; setQuiet(false) sends one refresh for
        // everything.
        if (!m_quiet)
            Q_EMIT dataChanged(index(row - 1, col - 1), index(row - 1, col - 1));
    }

    // ---- shape (data rows and columns, without the fixed ones)
    void resize(int rows, int cols)
    {
        // `rows` and `cols` count data rows and columns only. On shrinking, formats of grid
        // columns past `cols` are dropped: going from 5 to 3 data columns drops those at grid
        // columns 4 and 5 and keeps the heading column 0.
        if (cols != m_cols) {
            if (cols > m_cols) {
                beginInsertColumns({}, m_cols, cols - 1);
                m_cols = cols;
                m_colHeader.resize(cols);
                endInsertColumns();
            } else {
                beginRemoveColumns({}, cols, m_cols - 1);
                m_cols = cols;
                m_colHeader.resize(cols);
                for (QVector<QString>& r : m_cells)
                    if (r.size() > cols)
                        r.resize(cols);
                dropFormats([cols](int, int c) { return c > cols; });
                endRemoveColumns();
            }
        }
        if (rows > m_rows) {
            beginInsertRows({}, m_rows, rows - 1);
            // New rows start with no texts and a default Origin, so no maker is run for them.
            m_cells.resize(size_t(rows));
            m_origin.resize(size_t(rows));
            m_rowHeader.resize(size_t(rows));
            m_rows = rows;
            endInsertRows();
        } else if (rows < m_rows) {
            beginRemoveRows({}, rows, m_rows - 1);
            m_cells.resize(size_t(rows));
            m_origin.resize(size_t(rows));
            m_rowHeader.resize(size_t(rows));
            m_rows = rows;
            // Heading formats (row 0) are kept, since 0 is never past `rows`.
            dropFormats([rows](int r, int) { return r > rows; });
            endRemoveRows();
        }
    }
    // A blank data row before grid row `row` (1..m_rows + 1).
    void insertRow(int row)
    {
        // `row` is a grid row, so the new row sits at model row row - 1; `row` equal to m_rows + 1
        // appends.
        const int at = row - 1;
        beginInsertRows({}, at, at);
        m_cells.insert(m_cells.begin() + at, QVector<QString>());
        m_origin.insert(m_origin.begin() + at, Origin());
        m_rowHeader.insert(m_rowHeader.begin() + at, QString());
        ++m_rows;
        // Formats at and below the new row move down one: inserting at grid row 3 moves a format
        // at (3, 2) to (4, 2).
        shiftFormats(row, +1);
        endInsertRows();
    }
    void removeRow(int row)
    {
        const int at = row - 1;
        beginRemoveRows({}, at, at);
        m_cells.erase(m_cells.begin() + at);
        m_origin.erase(m_origin.begin() + at);
        m_rowHeader.erase(m_rowHeader.begin() + at);
        --m_rows;
        // The removed row's formats go first, then those below move up one to close the gap.
        dropFormats([row](int r, int) { return r == row; });
        shiftFormats(row + 1, -1);
        endRemoveRows();
    }
    // Every text and format, the header's included.
    void clearAll()
    {
        // The shape, widths and alignments stay; only texts, formats and makers go.
        m_corner.clear();
        m_colHeader.fill(QString());
        for (QVector<QString>& r : m_cells)
            r.clear();
        for (QString& h : m_rowHeader)
            h.clear();
        // Origins are reset before the makers are cleared, since each Origin.maker is an index
        // into m_makers and would otherwise point past its end.
        m_origin.assign(m_origin.size(), Origin());
        m_makers.clear();
        m_formats.clear();
        refresh();
    }
    // Data rows from `first` (grid row) on take their texts from `maker`.
    void setMaker(int first, int count, std::function<QStringList(int)> maker)
    {
        // Makers are only appended, and their index is the row's Origin.maker, so they stay until
        // clearAll even when all their rows are made.
        m_makers.push_back(std::move(maker));
        const int id = int(m_makers.size()) - 1;
        for (int i = 0; i < count; ++i) {
            // The rows must already exist. Row i of the run keeps index i for the maker: first 5,
            // count 3 gives grid rows 5, 6, 7 with indexes 0, 1, 2 (m_cells 4, 5, 6).
            m_cells[size_t(first - 1 + i)].clear();
            m_origin[size_t(first - 1 + i)] = { id, i };
        }
    }

    // ---- formats
    const Format* format(int row, int col) const
    {
        // The pointer points into m_formats and holds only until the next formatFor or row change
        // rebuilds the hash.
        const auto it = m_formats.constFind(key(row, col));
        return it == m_formats.constEnd() ? nullptr : &*it;
    }
    // Creates an empty Format for the cell when it has none, so setters can change one field.
    Format& formatFor(int row, int col) { return m_formats[key(row, col)]; }
    void changed(int row, int col)
    {
        if (m_quiet)
            return;
        // A heading cell maps to a header section: row 0 is horizontal section col - 1, column 0
        // vertical section row - 1.
        if (row == 0 || col == 0)
            Q_EMIT headerDataChanged(row == 0 ? Qt::Horizontal : Qt::Vertical, (row == 0 ? col : row) - 1,
                                     (row == 0 ? col : row) - 1);
        else
            Q_EMIT dataChanged(index(row - 1, col - 1), index(row - 1, col - 1));
    }

    // While the grid is not redrawn, cells change without a signal each; the
    // view hears of them all at once afterwards.
    void setQuiet(bool quiet)
    {
        // Leaving quiet sends one refresh covering every cell and both headers.
        if (m_quiet == quiet)
            return;
        m_quiet = quiet;
        if (!quiet)
            refresh();
    }
    void refresh()
    {
        if (m_quiet)
            return;
        if (m_rows > 0 && m_cols > 0)
            Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
        if (m_cols > 0)
            Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
        if (m_rows > 0)
            Q_EMIT headerDataChanged(Qt::Vertical, 0, m_rows - 1);
    }

    // Whether a data row's texts (0-based row) are made, so that reading them
    // costs nothing.
    bool isMade(int r) const { return m_origin[size_t(r)].maker < 0; }

private:
    // maker < 0 means the row's texts are in m_cells; otherwise m_makers[maker](index) gives them.
    struct Origin {
        int maker = -1;
        int index = -1;
    };
    // Row in the high 32 bits, column in the low ones: (3, 2) gives 0x0000000300000002, and
    // dropFormats and shiftFormats split keys the same way.
    static quint64 key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }

    // A data row's texts (0-based row, columns from 1), made first when a maker
    // still holds them.
    QVector<QString>& made(int r) const
    {
        // m_cells and m_origin are mutable so that const readers can make a row; the Origin is
        // reset after, so each maker runs at most once per row.
        QVector<QString>& cells = m_cells[size_t(r)];
        Origin& o = m_origin[size_t(r)];
        if (o.maker >= 0) {
            const QStringList t = m_makers[size_t(o.maker)](o.index);
            cells = QVector<QString>(t.begin(), t.end());
            o = Origin();
        }
        return cells;
    }

    QVariant cellData(int row, int col, int role) const
    {
        const Format* f = format(row, col);
        switch (role) {
        case Qt::DisplayRole:
            // Headings lose their trailing blanks only when drawn; the stored text keeps them.
            return row == 0 ? headingShown(text(row, col)) : text(row, col);
        case Qt::TextAlignmentRole:
            // Heading cells pass an empty text, so a heading is never aligned as a number.
            return int(m_grid->alignmentOf(row, col, row == 0 || col == 0 ? QString() : text(row, col)));
        case Qt::BackgroundRole:
            return f && f->back.isValid() ? QVariant(QBrush(f->back)) : QVariant();
        case Qt::ForegroundRole:
            return f && f->fore.isValid() ? QVariant(QBrush(f->fore)) : QVariant();
        case Qt::FontRole:
            // A font is given only for bold or underline; heading cells start from the horizontal
            // header's font (row headings too), data cells from the grid's.
            if (f && (f->bold || f->underline)) {
                QFont font = row == 0 || col == 0 ? m_grid->horizontalHeader()->font() : m_grid->font();
                font.setBold(f->bold);
                font.setUnderline(f->underline);
                return font;
            }
            return {};
        case Qt::DecorationRole:
            return f && !f->picture.isNull() ? QVariant(f->picture) : QVariant();
        default:
            return {};
        }
    }

    template <typename Pred> void dropFormats(Pred drop)
    {
        // erase returns the next entry, so the loop advances only when nothing was dropped.
        for (auto it = m_formats.begin(); it != m_formats.end();)
            it = drop(int(it.key() >> 32), int(it.key() & 0xffffffffu)) ? m_formats.erase(it) : std::next(it);
    }
    void shiftFormats(int fromRow, int by)
    {
        // Keys change when rows shift, so a new hash is built; rewriting keys in place could
        // collide with entries not yet moved. Rows above fromRow keep their keys.
        QHash<quint64, Format> moved;
        for (auto it = m_formats.cbegin(); it != m_formats.cend(); ++it) {
            const int r = int(it.key() >> 32);
            moved.insert(r >= fromRow ? key(r + by, int(it.key() & 0xffffffffu)) : it.key(), it.value());
        }
        m_formats = std::move(moved);
    }

    FlexGrid* m_grid;
    int m_rows = 0;
    int m_cols = 0;
    QString m_corner;
    // Index col - 1 holds the heading of grid column col.
    QVector<QString> m_colHeader;              // columns 1..
    std::vector<QString> m_rowHeader;          // data rows
    // Index r holds data row r + 1; empty until set or made.
    mutable std::vector<QVector<QString>> m_cells;
    mutable std::vector<Origin> m_origin;
    std::vector<std::function<QStringList(int)>> m_makers;
    QHash<quint64, Format> m_formats;
    bool m_quiet = false;
};

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), m_model(new FlexGridModel(this))
{
    setModel(m_model);
    // The grid never edits cells itself; texts change only through setTextMatrix and the fill
    // methods.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the grid instead of moving between cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Header clicks neither select nor sort; the event filter installed below turns them into
    // MouseDown, Click and DblClick.
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // A zero minimum lets fitting narrow a column below the style's usual minimum.
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->setSectionsClickable(false);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setMinimumSectionSize(0);
    // Row height follows the grid's font, with 4 pixels to spare.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
    // One width and one alignment for grid column 0 before setCols adds the others; -1 means
    // DefaultColWidth.
    m_widths = { -1 };
    m_align = { flexAlignGeneral };
    // Current-cell moves made by Qt (clicks, arrows) reach onQtCurrentChanged, which ignores those
    // the grid makes itself while m_syncing.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid())
                    onQtCurrentChanged(current.row(), current.column());
            });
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
    // A grid keeps at least its heading row.
    rows = qMax(1, rows);
    const int old = Rows();
    m_syncing = true;
    // m_syncing stays on while rows are inserted or removed, so the selection model's current
    // changes are not taken as the user's.
    m_model->resize(rows - 1, Cols() - 1);
    m_syncing = false;
    if (m_row > rows - 1)
        m_row = rows - 1;
    // Going from headings only to data rows makes the first data row current when the heading row
    // was.
    if (old == 1 && rows > 1 && m_row == 0)
        m_row = 1; // the first data row becomes current, as in a new grid
    syncCurrent();
    scheduleFit();
}

void FlexGrid::setCols(int cols)
{
    cols = qMax(1, cols);
    const int old = Cols();
    m_syncing = true;
    m_model->resize(Rows() - 1, cols - 1);
    // m_widths and m_align hold one entry per grid column; new columns get the default width and
    // general alignment.
    m_widths.resize(cols);
    m_align.resize(cols);
    for (int c = old; c < cols; ++c) {
        m_widths[c] = -1;
        m_align[c] = flexAlignGeneral;
    }
    // Every column's width is applied again, which also schedules a fit for each data column.
    for (int c = 0; c < cols; ++c)
        applyWidth(c);
    m_syncing = false;
    if (m_col > cols - 1)
        m_col = cols - 1;
    if (old == 1 && cols > 1 && m_col == 0)
        m_col = 1;
    syncCurrent();
}

// The model counts data rows only; the heading row is added here, as is the heading column in
// Cols().
int FlexGrid::Rows() const { return m_model->rowCount() + 1; }
int FlexGrid::Cols() const { return m_model->columnCount() + 1; }

// ---- cells -----------------------------------------------------------------

static void checkCell(const FlexGrid* g, int row, int col)
{
    // Rows and columns 0 (the headings) are valid cells; anything outside the grid throws
    // std::out_of_range naming the bad index.
    if (row < 0 || row >= g->Rows())
        throw std::out_of_range("Subscript out of range (grid row " + std::to_string(row) + ")");
    if (col < 0 || col >= g->Cols())
        throw std::out_of_range("Subscript out of range (grid column " + std::to_string(col) + ")");
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    checkCell(this, row, col);
    return m_model->text(row, col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    checkCell(this, row, col);
    // Only data cells are compared and reported through CellChanged with their previous text;
    // headings are always set and never reported.
    const bool data = row >= 1 && col >= 1;
    const QString previous = data ? m_model->text(row, col) : QString();
    // Setting the same text again does nothing: no signal, no fit. Reading the previous text makes
    // an unmade row.
    if (data && previous == text)
        return;
    m_model->setText(row, col, text);
    scheduleFit();
    if (data)
        Q_EMIT CellChanged(row, col, previous);
}

Qt::Alignment FlexGrid::alignmentOf(int row, int col, const QString& text) const
{
    // value() gives general alignment for a column index past m_align.
    const int a = m_align.value(col, flexAlignGeneral);
    if (row == 0 || col == 0) {
        // General alignment puts row headings to the left and column headings (and their corner)
        // in the middle.
        if (a == flexAlignGeneral)
            return col == 0 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter;
        return qtAlignment(a, false);
    }
    // General data cells go right for numeric texts and left otherwise, judged cell by cell.
    return qtAlignment(a, a == flexAlignGeneral && looksNumeric(text));
}

void FlexGrid::Clear()
{
    // Texts and formats go; rows, columns, widths and alignments stay.
    m_model->clearAll();
    scheduleFit();
}

// Columns before ';', row headings after, each split on '|'. A caption may begin with '<', '^' or
// '>' for left, centre or right: "<Name|>Qty" puts "Name" left in grid column 0 and "Qty" right in
// column 1, since the first caption is column 0's.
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
    // More captions than columns widen the grid; fewer leave the later columns as they are.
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
        // Each captioned column is made as wide as its caption in the header font plus 8 pixels,
        // stored in twips.
        m_widths[c] = pxToTwips(fm.horizontalAdvance(cap) + 8);
        applyWidth(c);
    }
    if (!rowPart.isEmpty()) {
        const QStringList rowCaps = rowPart.split('|');
        // rowCaps[0] is skipped, so the first row caption is the text after the first '|';
        // captions past the last row are dropped.
        for (int r = 1; r < rowCaps.size() && r < Rows(); ++r)
            setTextMatrix(r, 0, rowCaps[r]);
    }
}

// ---- rows ------------------------------------------------------------------

void FlexGrid::AddItem(const QString& text, int index)
{
    // A negative index or one past the grid appends; 0 becomes 1 so a row never goes above the
    // headings. With 4 rows, -1 or 7 give row 4 and 0 gives row 1.
    const int at = (index < 0 || index >= Rows()) ? Rows() : qMax(1, index);
    const bool wasHeaderOnly = Rows() == 1;
    m_syncing = true;
    m_model->insertRow(at);
    m_syncing = false;
    if (!text.isEmpty()) {
        // Tab-separated pieces fill columns from 0, so the first piece is the row heading; pieces
        // past the last column are dropped.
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
    // The last data row stays: its data cells are blanked instead, its row heading kept.
    if (Rows() == 2) {
        for (int c = 1; c < Cols(); ++c)
            setTextMatrix(1, c, QString());
        return;
    }
    m_syncing = true;
    m_model->removeRow(row);
    m_syncing = false;
    // When the current row was the last one and is removed, the new last row becomes current.
    if (m_row >= Rows())
        m_row = Rows() - 1;
    syncCurrent();
    scheduleFit();
}

bool FlexGrid::HoldsText(int firstCol) const
{
    // Reads every data cell from firstCol on, so every unmade row is made; a text of blanks counts
    // as none.
    for (int r = 1; r < Rows(); ++r)
        for (int c = firstCol; c < Cols(); ++c)
            if (!TextMatrix(r, c).trimmed().isEmpty())
                return true;
    return false;
}

// Row 1 is written again while its first data cell is empty; otherwise a row is appended. A new
// grid answers 1, and once (1, 1) holds a text the next call adds row 2 and answers 2.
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
    m_syncing = true;
    m_model->clearAll();
    // All data rows go before the columns change, so the resize touches only the heading row.
    setRows(1);
    // Column 0 stays the row heading; field c goes to grid column c + 1.
    setCols(rs.FieldCount() + 1);
    const QStringList names = rs.FieldNames();
    for (int c = 0; c < names.size(); ++c)
        setTextMatrix(0, c + 1, names[c]);
    const int count = rs.RecordCount();
    setRows(count + 1);
    if (count > 0) {
        // The maker holds a Recordset made from `rs`, kept alive through the shared pointer as
        // long as the maker stays in the model.
        auto rows = std::make_shared<db::Recordset>(rs);
        const int columns = rs.FieldCount();
        // Rows are formatted only when first read, so of 10,000 records only those drawn or
        // measured ever have texts made.
        m_model->setMaker(1, count, [rows, columns](int r) {
            QStringList t;
            t.reserve(columns);
            for (int c = 0; c < columns; ++c)
                t << cellText(rows->at(r, c));
            return t;
        });
    }
    m_syncing = false;
    // The current cell goes back to the first data cell, or to the headings when there is no data
    // row or column.
    m_row = Rows() > 1 ? 1 : 0;
    m_col = Cols() > 1 ? 1 : 0;
    syncCurrent();
    // setMaker sends no signal, so one refresh tells the view of every row.
    m_model->refresh();
}

void FlexGrid::FillRows(int first, int count, std::function<QStringList(int)> texts)
{
    // Row 0 cannot be filled and an empty run does nothing.
    if (count <= 0 || first < 1)
        return;
    const bool wasHeaderOnly = Rows() == 1;
    m_syncing = true;
    // The grid grows to take the run and never shrinks here: first 3, count 2 on a 2-row grid
    // gives 5 rows, row 2 blank and rows 3 and 4 made from texts(0) and texts(1).
    if (Rows() < first + count)
        setRows(first + count);
    m_model->setMaker(first, count, std::move(texts));
    m_syncing = false;
    if (wasHeaderOnly && m_row == 0)
        m_row = 1;
    syncCurrent();
    m_model->refresh();
    scheduleFit();
}

// ---- current cell ----------------------------------------------------------

void FlexGrid::setRow(int row)
{
    // A heading row is a valid current row; outside the grid throws, and a move raises LeaveCell,
    // EnterCell and RowColChange.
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
    // The same cell raises no events; only the selection is brought back in line.
    if (row == m_row && col == m_col) {
        syncCurrent();
        return;
    }
    // A LeaveCell handler may destroy the grid, so the guard is checked before m_row and m_col are
    // touched, and again after EnterCell.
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
    // setCurrentIndex sends currentChanged back to the grid; m_syncing makes onQtCurrentChanged
    // drop it.
    m_syncing = true;
    // Only a data cell is selected; when a heading row or column is current the selection is
    // cleared.
    if (m_row >= 1 && m_col >= 1 && m_row < Rows() && m_col < Cols())
        selectionModel()->setCurrentIndex(m_model->index(m_row - 1, m_col - 1), QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->clear();
    m_syncing = false;
}

void FlexGrid::onQtCurrentChanged(int row, int col)
{
    if (m_syncing || row < 0 || col < 0)
        return;
    // Qt's data indexes become grid rows and columns, and the move raises the cell events as the
    // user's.
    moveCurrent(row + 1, col + 1, true);
}

int FlexGrid::TopRow() const
{
    if (Rows() < 2)
        return 0;
    // rowAt(0) is the model row at the top of the viewport, -1 when no row is there.
    const int r = rowAt(0);
    return r < 0 ? 1 : r + 1;
}

void FlexGrid::setTopRow(int row)
{
    // Unlike setRow, a row outside the data rows is ignored rather than refused.
    if (row < 1 || row >= Rows())
        return;
    scrollTo(model()->index(row - 1, 0), QAbstractItemView::PositionAtTop);
}

// ---- geometry ----------------------------------------------------------------

int FlexGrid::ColWidth(int col) const
{
    checkCell(this, 0, col);
    // Widths are kept in twips; -1 means the default.
    const int w = m_widths.value(col, -1);
    return w < 0 ? DefaultColWidth : w;
}

void FlexGrid::setColWidth(int col, int twips)
{
    checkCell(this, 0, col);
    // A negative width becomes 0, which hides the column.
    m_widths[col] = qMax(0, twips);
    applyWidth(col);
}

void FlexGrid::applyWidth(int col)
{
    const int px = twipsToPx(m_widths.value(col, -1) < 0 ? DefaultColWidth : m_widths[col]);
    // Grid column 0 is the vertical header: a zero width hides it, any other fixes its width.
    if (col == 0) {
        verticalHeader()->setVisible(px > 0);
        verticalHeader()->setFixedWidth(px);
        return;
    }
    // A hidden column's width is left as it was, so showing it again without a width brings back
    // the last one.
    setColumnHidden(col - 1, px == 0);
    if (px > 0)
        setColumnWidth(col - 1, px);
    // Column 0 returns above without a fit; a data column's width change refits.
    scheduleFit();
}

int FlexGrid::CellWidth() const
{
    if (m_col == 0)
        return ColWidth(0);
    // The width on screen after fitting, which may differ from ColWidth, the width the window set.
    return isColumnHidden(m_col - 1) ? 0 : pxToTwips(columnWidth(m_col - 1));
}

int FlexGrid::WidthForColumns() const
{
    // Both frame sides and one vertical scroll bar, then every grid column at its set width, the
    // row headings included.
    int px = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    for (int c = 0; c < Cols(); ++c)
        px += twipsToPx(ColWidth(c));
    return px;
}

void FlexGrid::setKeepColumnWidths(bool keep)
{
    m_keepWidths = keep;
    scheduleFit();
}

void FlexGrid::scheduleFit()
{
    // Many changes in one pass give one fit: the timer runs once after control returns to the
    // event loop. The grid is the timer's context, so a destroyed grid is never fitted.
    if (m_fitPending)
        return;
    m_fitPending = true;
    QTimer::singleShot(0, this, [this] {
        m_fitPending = false;
        fitColumns();
    });
}

QVector<ColumnNeed> FlexGrid::columnNeeds(QVector<int>* shown) const
{
    QStyleOptionViewItem base;
    initViewItemOption(&base);
    // With grid lines shown, each cell's measure takes one pixel more for its line.
    const int grid = showGrid() ? 1 : 0;
    const int rows = m_model->rowCount();
    // A short result whole (made if it is not: a scroll would show it); of a long
    // one the made rows among the first ones and a sample of the rest, and the
    // rows on the screen (or that a grid not yet shown opens on), whose texts are
    // made to be drawn anyway; the rest of a long bound result stays unmade.
    const bool whole = rows <= kFirstRowsMeasured;
    std::vector<bool> measure(size_t(rows), whole);
    for (int r = 0; r < rows && r < kFirstRowsMeasured; ++r)
        measure[size_t(r)] = whole || m_model->isMade(r);
    if (rows > kFirstRowsMeasured) {
        // With 1,200 rows the step is 5: rows 200, 205 and so on to 1195, each only if made.
        const int step = qMax(1, (rows - kFirstRowsMeasured) / kSampledRows);
        for (int r = kFirstRowsMeasured; r < rows; r += step)
            measure[size_t(r)] = m_model->isMade(r);
    }
    // Before the grid is shown rowAt(0) is -1, so the screen starts at row 0.
    const int top = qMax(0, rowAt(0));
    // Rows that fit in the larger of the viewport's and the widget's height, plus one, so a grid
    // not yet laid out still measures the rows it opens on; these are measured even if unmade.
    const int screen = qMax(viewport()->height(), height()) / qMax(1, verticalHeader()->defaultSectionSize()) + 1;
    for (int r = top; r < rows && r <= top + screen; ++r)
        measure[size_t(r)] = true;
    QVector<int> measured;
    for (int r = 0; r < rows; ++r)
        if (measure[size_t(r)])
            measured << r;
    QVector<ColumnNeed> needs;
    for (int c = 1; c < Cols(); ++c) {
        const int design = twipsToPx(m_widths.value(c, -1) < 0 ? DefaultColWidth : m_widths[c]);
        // A column the window hid is left out of both lists, so needs[i] belongs to grid column
        // shown[i].
        if (design == 0)
            continue;   // hidden by the window
        ColumnNeed n;
        n.width = design;
        bool empty = m_model->text(0, c).trimmed().isEmpty();
        if (!empty && !horizontalHeader()->isHidden())
            n.need = headingWidthNeeded(horizontalHeader(), c - 1);
        n.blank = true;
        for (int r : measured) {
            const QString text = m_model->text(r + 1, c);
            // Empty cells are skipped; a cell of blanks is measured but leaves the column blank
            // and empty.
            if (text.isEmpty())
                continue;
            empty = empty && text.trimmed().isEmpty();
            n.blank = n.blank && text.trimmed().isEmpty();
            // measured as the view draws it: by the cell's delegate with the cell's font,
            // alignment and decoration
            const QModelIndex at = m_model->index(r, c - 1);
            // Measured as the view draws it: the cell's delegate with the cell's font, alignment
            // and picture.
            n.need = qMax(n.need, itemDelegateForIndex(at)->sizeHint(base, at).width() + grid);
        }
        // A filler has no heading and no visible text in the rows measured.
        n.filler = empty;
        needs << n;
        if (shown)
            *shown << c;
    }
    return needs;
}

void FlexGrid::fitColumns()
{
    // A hidden grid is fitted by showEvent; with no data column there is nothing to fit.
    if (!isVisible() || Cols() < 2)
        return;   // fitted when shown
    QVector<int> shown;   // the grid columns fitted (those the window did not hide)
    const QVector<ColumnNeed> needs = columnNeeds(&shown);
    // The room is the viewport's width; with kept widths columns never go below the window's
    // widths.
    const QVector<int> widths = fitColumnWidths(needs, viewport()->width(), !m_keepWidths);
    for (int i = 0; i < shown.size(); ++i) {
        const int c = shown[i] - 1;
        // m_widths is not changed, so each fit starts again from the window's widths and earlier
        // fits never add up. Width 0 hides a filler that gave up its room.
        setColumnHidden(c, widths[i] == 0);
        // Only a changed width is set, so a refit that changes nothing moves no column.
        if (widths[i] > 0 && columnWidth(c) != widths[i])
            setColumnWidth(c, widths[i]);
    }
}

int FlexGrid::WidthForContents() const
{
    // The width showing every text whole: frame, scroll bar and shown row headings, then each
    // non-filler column at the larger of its set width and its need; fillers count nothing.
    int px = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)
        + (verticalHeader()->isHidden() ? 0 : twipsToPx(ColWidth(0)));
    for (const ColumnNeed& n : columnNeeds(nullptr))
        px += n.filler ? 0 : qMax(n.width, n.need);
    return px;
}

void FlexGrid::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    // A new size changes the room, so the columns are fitted again.
    scheduleFit();
}

void FlexGrid::showEvent(QShowEvent* e)
{
    QTableView::showEvent(e);
    // Fitted at once, since fits asked for while hidden returned early.
    fitColumns();
}

int FlexGrid::RowHeight(int row) const
{
    checkCell(this, row, 0);
    // Before the grid is shown the header is not visible but not hidden either, so its size hint
    // still counts.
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
        // Row 0 is the horizontal header, whose height is fixed from then on.
        horizontalHeader()->setFixedHeight(px);
        return;
    }
    QTableView::setRowHeight(row - 1, px);
}

int FlexGrid::ColPos(int col) const
{
    checkCell(this, 0, col);
    // Column 0 starts inside the frame; other columns are placed in grid coordinates as scrolled,
    // so a column scrolled off to the left answers a position before the grid's own.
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

// Answers pixels in grid coordinates, not twips; with `ensureVisible` a data cell is scrolled into
// view first so the rectangle is on screen.
QRect FlexGrid::CellRect(int row, int col, bool ensureVisible)
{
    checkCell(this, row, col);
    if (row >= 1 && col >= 1) {
        const QModelIndex index = model()->index(row - 1, col - 1);
        if (ensureVisible)
            scrollTo(index, QAbstractItemView::EnsureVisible);
        const QRect r = visualRect(index);
        return QRect(viewport()->mapTo(this, r.topLeft()), r.size());
    }
    // The fixed row and column: the headers.
    const int left = col == 0 ? verticalHeader()->mapTo(this, QPoint(0, 0)).x()
                              : viewport()->mapTo(this, QPoint(columnViewportPosition(col - 1), 0)).x();
    const int top = row == 0 ? horizontalHeader()->mapTo(this, QPoint(0, 0)).y()
                             : viewport()->mapTo(this, QPoint(0, rowViewportPosition(row - 1))).y();
    const int w = col == 0 ? verticalHeader()->width() : columnWidth(col - 1);
    const int h = row == 0 ? horizontalHeader()->height() : rowHeight(row - 1);
    return QRect(left, top, w, h);
}

int FlexGrid::Width() const { return pxToTwips(width()); }
int FlexGrid::Height() const { return pxToTwips(height()); }

// ---- appearance --------------------------------------------------------------

void FlexGrid::setColAlignment(int col, int alignment)
{
    checkCell(this, 0, col);
    // A whole-grid refresh lets every cell of the column realign.
    m_align[col] = alignment;
    m_model->refresh();
}

void FlexGrid::setAllColAlignment(int alignment)
{
    for (int c = 0; c < Cols(); ++c)
        m_align[c] = alignment;
    m_model->refresh();
}

QColor FlexGrid::CellBackColor() const
{
    const auto* f = m_model->format(m_row, m_col);
    // An invalid colour answers a cell with no colour of its own.
    return f ? f->back : QColor();
}

void FlexGrid::setCellBackColor(const QColor& c) { setCellBackColor(m_row, m_col, c); }

QColor FlexGrid::CellForeColor() const { return CellForeColor(m_row, m_col); }

void FlexGrid::setCellForeColor(const QColor& c) { setCellForeColor(m_row, m_col, c); }

bool FlexGrid::CellFontBold() const
{
    const auto* f = m_model->format(m_row, m_col);
    return f && f->bold;
}

void FlexGrid::setCellFontBold(bool bold) { setCellFontBold(m_row, m_col, bold); }

void FlexGrid::setCellFontBold(int row, int col, bool bold)
{
    checkCell(this, row, col);
    m_model->formatFor(row, col).bold = bold;
    m_model->changed(row, col);
    // Bold text is wider, so the columns are fitted again; colours change no width and do not
    // refit.
    scheduleFit();
}

void FlexGrid::setCellBackColor(int row, int col, const QColor& c)
{
    checkCell(this, row, col);
    m_model->formatFor(row, col).back = c;
    m_model->changed(row, col);
}

QColor FlexGrid::CellForeColor(int row, int col) const
{
    const auto* f = m_model->format(row, col);
    return f ? f->fore : QColor();
}

void FlexGrid::setCellForeColor(int row, int col, const QColor& c)
{
    checkCell(this, row, col);
    m_model->formatFor(row, col).fore = c;
    m_model->changed(row, col);
}

bool FlexGrid::CellFontUnderline(int row, int col) const
{
    const auto* f = m_model->format(row, col);
    return f && f->underline;
}

void FlexGrid::setCellFontUnderline(int row, int col, bool underline)
{
    checkCell(this, row, col);
    m_model->formatFor(row, col).underline = underline;
    m_model->changed(row, col);
}

void FlexGrid::setCellPicture(int row, int col, const QPixmap& picture)
{
    checkCell(this, row, col);
    // A null picture clears it; a picture widens the cell, hence the fit.
    m_model->formatFor(row, col).picture = picture.isNull() ? QIcon() : QIcon(picture);
    m_model->changed(row, col);
    scheduleFit();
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
        // Mode 1 shows the selection always, mode 2 only while the window is active; otherwise the
        // highlight takes the base and text colours, so the selected cell looks like any other.
        const bool shown = m_highlight == 1 || (m_highlight == 2 && group == QPalette::Active);
        p.setColor(group, QPalette::Highlight, shown ? app.color(group, QPalette::Highlight) : app.color(group, QPalette::Base));
        p.setColor(group, QPalette::HighlightedText,
                   shown ? app.color(group, QPalette::HighlightedText) : app.color(group, QPalette::Text));
    }
    // With mode 1 the selection keeps the active colour when the window loses focus.
    if (m_highlight == 1)
        p.setColor(QPalette::Inactive, QPalette::Highlight, app.color(QPalette::Active, QPalette::Highlight));
    setPalette(p);
}

void FlexGrid::setRedraw(bool on)
{
    // Off, the model stops signalling and the grid stops painting; on, one refresh and one repaint
    // cover all changes made meanwhile, so 500 cells filled in between send one dataChanged.
    m_redraw = on;
    m_model->setQuiet(!on);
    setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

// ---- events --------------------------------------------------------------

void FlexGrid::keyPressEvent(QKeyEvent* e)
{
    const KeyEvents k = raiseKeyEvents(this, e, false);
    // The grid may be gone after the key handlers; nothing of it is touched then.
    if (k.destroyed)
        return;
    // A key reported as typed never reaches the table view, so it cannot move the current cell.
    if (k.typed) {
        // Escape goes on to the window (its cancel button).
        if (k.ascii == vbKeyEscape)
            e->ignore();
        else
            e->accept();
        return;
    }
    // A key whose KeyDown was cancelled is taken without the view's own handling, so a handler can
    // stop an arrow move.
    if (k.keyDownCancelled) {
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void FlexGrid::contextMenuEvent(QContextMenuEvent* e)
{
    // Only the keyboard's menu key on a data row is taken; a right click already raised MouseDown
    // in mousePressEvent, so its menu event is ignored.
    if (e->reason() != QContextMenuEvent::Keyboard || m_row < 1 || m_row >= Rows()) {
        e->ignore();
        return;
    }
    // The press is raised at the current cell's centre, with column 0 measured at the first data
    // column.
    const QRect cell = visualRect(model()->index(m_row - 1, qMax(0, m_col - 1)));
    const QPoint p = viewport()->mapTo(this, cell.center());
    m_mouseRow = m_row;
    m_mouseCol = m_col;
    Q_EMIT MouseDown(vbButton(Qt::RightButton), 0, pxToTwips(p.x()), pxToTwips(p.y()));
    e->accept();
}

void onRowChosen(FlexGrid* grid, QObject* context, const std::function<void()>& chosen)
{
    // rowBefore is shared by the handlers: KeyDown records the row before the key moves it and
    // KeyUp compares.
    auto rowBefore = std::make_shared<int>(0);
    QObject::connect(grid, &FlexGrid::Click, context, [chosen] { chosen(); });
    QObject::connect(grid, &FlexGrid::KeyDown, context, [grid, chosen, rowBefore](int& keyCode, int shift) {
        *rowBefore = grid->Row();
        // Enter without Shift, Ctrl or Alt chooses the current row.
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
            // A move key chooses only when the row changed: Down from row 3 to 4 chooses, Down on
            // the last row does not.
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
    // Auto-repeated releases are skipped, so holding an arrow raises one KeyUp when it is let go;
    // keys with code 0 raise none.
    if (code && !e->isAutoRepeat())
        Q_EMIT KeyUp(code, vbShiftState(e->modifiers()));
    QTableView::keyReleaseEvent(e);
}

void FlexGrid::trackMouse(const QPoint& vp)
{
    const int r = rowAt(vp.y());
    const int c = columnAt(vp.x());
    // A point below the last row or past the last column counts as the last one, and m_mouseOnCell
    // says the point missed the cells.
    m_mouseRow = r < 0 ? Rows() - 1 : r + 1;
    m_mouseCol = c < 0 ? Cols() - 1 : c + 1;
    m_mouseOnCell = r >= 0 && c >= 0;
}

void FlexGrid::mousePressEvent(QMouseEvent* e)
{
    QPointer<FlexGrid> self(this);
    trackMouse(e->position().toPoint());
    const QPoint p = viewport()->mapTo(this, e->position().toPoint());
    // MouseDown comes before the view moves the current cell, so handlers see the row as it was; a
    // handler may destroy the grid, hence the guard.
    Q_EMIT MouseDown(vbButton(e->button()), vbShiftState(e->modifiers()), pxToTwips(p.x()), pxToTwips(p.y()));
    if (!self)
        return;
    // only the left button moves the current cell
    if (e->button() == Qt::LeftButton)
        QTableView::mousePressEvent(e);
    else
        e->accept();
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e)
{
    QPointer<FlexGrid> self(this);
    QTableView::mouseReleaseEvent(e);
    // Click comes after the release, when the current cell has already moved.
    if (self && e->button() == Qt::LeftButton)
        Q_EMIT Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    QPointer<FlexGrid> self(this);
    trackMouse(e->position().toPoint());
    // The double click's row and column are tracked before the view handles it, so DblClick
    // handlers read where it landed.
    QTableView::mouseDoubleClickEvent(e);
    if (self && e->button() == Qt::LeftButton)
        Q_EMIT DblClick();
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* e)
{
    // The header viewports are watched so that clicks on headings raise the grid's mouse signals
    // too.
    const bool horizontal = watched == horizontalHeader()->viewport();
    const bool vertical = watched == verticalHeader()->viewport();
    if ((horizontal || vertical)
        && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease
            || e->type() == QEvent::MouseButtonDblClick)) {
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint pos = me->position().toPoint();
        m_mouseOnCell = false;
        if (horizontal) {
            const int c = horizontalHeader()->logicalIndexAt(pos.x());
            m_mouseRow = 0;
            // A point past the sections counts as column 0 (row 0 for the vertical header).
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
        // Returning false lets the header handle the event as well.
        return false;
    }
    return QTableView::eventFilter(watched, e);
}

void FlexGrid::focusInEvent(QFocusEvent* e)
{
    // Taking the focus leaves the current cell where it is (the item view's own
    // focus handling would move it onto the first cell).
    QAbstractScrollArea::focusInEvent(e);
    // Repainted so that a highlight shown only while focused (mode 2) appears.
    viewport()->update();
    Q_EMIT GotFocus();
}

void FlexGrid::focusOutEvent(QFocusEvent* e)
{
    QTableView::focusOutEvent(e);
    // LostFocus follows the view's own handling of the focus leaving.
    Q_EMIT LostFocus();
}

} // namespace ui
