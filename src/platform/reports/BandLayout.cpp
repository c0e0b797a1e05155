/*
 * Lays out one band of a report in millimetres and splits a laid-out band at a page break.
 * TextMeasure measures text with fonts bound to a 600-dpi image and keeps one Entry per font, with
 * the widths it has already measured. layBand turns the items into Cells and widens single-line
 * texts that overflow into the free room beside them, wrapping the rest. It then moves down
 * whatever lies below a grown text and stretches the boxes and vertical lines around it, giving
 * draw operations and the band's new height. splitBand moves a cut up so that it falls between
 * text lines, then divides the operations into the part above the cut and the part below, shifted
 * to start at zero.
 */
#include "BandLayout.h"
#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace reports {

namespace bandlayout {

// Text is measured at 600 dots per inch, so one pixel is 25.4/600 mm; 1200 px, for example, is
// 50.8 mm.
constexpr double kDpi = 600;
constexpr double kMmPerPx = 25.4 / kDpi;
// Tolerance in millimetres for comparing positions.
constexpr double kEps = 0.01;
// Room left between a widened text and what stands beside it.
constexpr double kGap = 1.0;
// The widths a font keeps measured.
constexpr qsizetype kKeptWidths = 20000;

// A value's line breaks, as a single-line field shows them.
QString oneLine(QString text)
{
    // "\r\n" is replaced first, so a Windows line end becomes one blank rather than two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace bandlayout

struct TextMeasure::Entry {
    FontSpec spec;
    QFont font;
    QFontMetricsF metrics;
    // Widths already measured: a report repeats its headings, codes, dates
    // and names on every page, and measuring shapes the text each time.
    QHash<QString, double> widths;
};

// The image serves as the paint device that fixes the resolution of measuring; nothing in this
// file draws on it.
TextMeasure::TextMeasure() : m_device(4, 4, QImage::Format_ARGB32_Premultiplied)
{
    using namespace bandlayout;
    // 600 dpi is 600 / 0.0254, about 23622 dots per metre, rounded because QImage takes whole
    // dots.
    const int dotsPerMeter = int(std::lround(kDpi / 0.0254));
    m_device.setDotsPerMeterX(dotsPerMeter);
    m_device.setDotsPerMeterY(dotsPerMeter);
}

TextMeasure::~TextMeasure() = default;

TextMeasure::Entry& TextMeasure::entry(const FontSpec& spec)
{
    // A linear search over the fonts seen so far.
    for (const auto& e : m_fonts)
        if (e->spec == spec)
            return *e;
    const QFont font = printFont(spec, spec.size);
    // Each Entry is held through unique_ptr, so a reference returned here stays valid when later
    // fonts are added to the vector.
    m_fonts.push_back(std::make_unique<Entry>(Entry{ spec, font, QFontMetricsF(font, &m_device) }));
    return *m_fonts.back();
}

double TextMeasure::width(const FontSpec& font, const QString& text)
{
    using namespace bandlayout;
    Entry& e = entry(font);
    // Widths are kept under the text as given, page mark included, so the replacement below is
    // done once per distinct text.
    if (const auto it = e.widths.constFind(text); it != e.widths.constEnd())
        return *it;
    // The page count is put in only when the last page is done: room for three digits.
    QString t = text;
    t.replace(QChar(kPageCountMark), QLatin1String("999"));
    double w = 0;
    // A text with line breaks is as wide as its widest line.
    for (const QString& line : t.split(QLatin1Char('\n')))
        w = std::max(w, e.metrics.horizontalAdvance(line));
    // (a report of many distinct values keeps no more than so many)
    if (e.widths.size() >= kKeptWidths)
        e.widths.clear();
    // Widths are stored and returned in millimetres.
    e.widths.insert(text, w * kMmPerPx);
    return w * kMmPerPx;
}

// The font's line spacing, converted to millimetres.
double TextMeasure::lineHeight(const FontSpec& font) { return entry(font).metrics.lineSpacing() * bandlayout::kMmPerPx; }

QStringList TextMeasure::wrap(const FontSpec& font, const QString& text, double width)
{
    using namespace bandlayout;
    QString t = text;
    // Every kind of line end becomes QChar::LineSeparator, at which QTextLayout breaks inside one
    // paragraph. "\r\n" goes first so that it gives one break, not two.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(t, entry(font).font, &m_device);
    QTextOption option;
    // Breaks at word boundaries, and inside a word only when the word is wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width is converted back to pixels, with at least one pixel, so a field of zero or
        // negative width still yields lines.
        line.setLineWidth(std::max(1.0, width / kMmPerPx));
        QString s = t.mid(line.textStart(), line.textLength());
        // A line that ends between words keeps one blank at its end, one broken
        // inside a word none: joined again, the lines give back the value.
        const bool between = s.endsWith(QChar::LineSeparator) || s.endsWith(QLatin1Char(' '));
        s.remove(QChar::LineSeparator);
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        lines << (between ? s + QLatin1Char(' ') : s);
    }
    layout.endLayout();
    // When the layout yields no line, one empty line is returned, so callers always get at least
    // one.
    if (lines.isEmpty())
        lines << QString();
    // The last line keeps no trailing blank, since nothing follows it.
    while (lines.last().endsWith(QLatin1Char(' ')))
        lines.last().chop(1);
    return lines;
}

// Moves any kind of draw operation by the same offset; each kind keeps its place in a different
// member.
void translate(DrawOp& op, QPointF offset)
{
    if (auto* t = std::get_if<TextOp>(&op))
        t->rect.translate(offset);
    else if (auto* l = std::get_if<LineOp>(&op))
        l->line.translate(offset);
    else if (auto* b = std::get_if<BoxOp>(&op))
        b->rect.translate(offset);
}

namespace bandlayout {

// The working state of one band item in layBand. r may be widened across, while top and bottom
// collect how far the item moves down.
struct Cell {
    const ItemDef* def = nullptr;
    QString text;
    bool shown = false;       // a text with something to print, a line or a box
    QRectF r;                 // the item's place, normalized
    double left = 0, right = 0; // what it takes of its line
    double textWidth = 0;
    QStringList lines;
    double lineHeight = 0;
    double grow = 0;          // how much taller its text makes it
    double top = 0;           // how far it moves down
    double bottom = 0;        // how far its bottom edge moves down
    // Set once the downward pass has placed the cell; only placed cells move or stretch others.
    bool processed = false;

    bool isText() const { return def->kind == ItemDef::Text; }
    // A box or a vertical line stretches with what grows inside its height.
    bool stretches() const
    {
        // A horizontal line (height within kEps) does not stretch.
        return def->kind == ItemDef::Box || (def->kind == ItemDef::Line && r.height() > kEps);
    }
    // True when c lies within this item's height and, for a box, has its middle across inside the
    // box. A vertical line takes any item within its height, wherever it stands across.
    bool contains(const Cell& c) const
    {
        if (c.r.top() < r.top() - kEps || c.r.bottom() > r.bottom() + kEps)
            return false;
        if (def->kind == ItemDef::Line)
            return true;
        const double mid = c.r.center().x();
        return mid >= r.left() - kEps && mid <= r.right() + kEps;
    }
};

// True when the vertical spans of the two items overlap by more than kEps; items that only touch
// are not on the same line.
bool sideBySide(const Cell& a, const Cell& b)
{
    return b.r.top() < a.r.bottom() - kEps && b.r.bottom() > a.r.top() + kEps;
}

// Widens a text that its field cannot hold into the free room of its line, as
// far as the next thing printed beside it (or the margin).
void widen(Cell& c, const std::vector<Cell>& cells, double contentWidth)
{
    // The alignment decides which sides may grow: left-aligned text grows to the right,
    // right-aligned text to the left, and centred text both ways.
    const Qt::Alignment h = c.def->align & Qt::AlignHorizontal_Mask;
    const double L = c.r.left(), R = c.r.right(), mid = (L + R) / 2;
    double leftLimit = 0, rightLimit = contentWidth;
    for (const Cell& o : cells) {
        if (&o == &c || !o.shown || !sideBySide(c, o))
            continue;
        // Only something starting to the right (at or past the field's left, or past its middle
        // when centred) limits growth to the right, and the limit stops kGap short of it.
        if (!(h & Qt::AlignRight) && o.left >= ((h & Qt::AlignHCenter) ? mid : L + kEps))
            rightLimit = std::min(rightLimit, o.left - kGap);
        if (!(h & Qt::AlignLeft) && o.right <= ((h & Qt::AlignHCenter) ? mid : R - kEps))
            leftLimit = std::max(leftLimit, o.right + kGap);
    }
    double newL = L, newR = R;
    if (h & Qt::AlignRight) {
        // Grows left only as far as the text needs and never past leftLimit. A field at 100..130
        // holding 45 mm of text, with a neighbour ending at 80, gets leftLimit 81 and newL =
        // max(81, 85) = 85.
        newL = std::min(L, std::max(leftLimit, R - c.textWidth));
    } else if (h & Qt::AlignHCenter) {
        newL = std::max(leftLimit, mid - c.textWidth / 2);
        newR = std::min(rightLimit, mid + c.textWidth / 2);
        // When one side reaches its limit, the other side takes up the shortfall, as far as its
        // own limit allows.
        if (newR - newL < c.textWidth) {
            newL = std::max(leftLimit, newR - c.textWidth);
            newR = std::min(rightLimit, newL + c.textWidth);
        }
        // The field never ends up narrower than it was.
        newL = std::min(newL, L);
        newR = std::max(newR, R);
    } else {
        // For L = 20, R = 40, a 50 mm text and a neighbour starting at 60: rightLimit is 59 and
        // newR = max(40, min(59, 70)) = 59. The text still overflows, so it is wrapped afterwards.
        newR = std::max(R, std::min(rightLimit, L + c.textWidth));
    }
    c.r.setLeft(newL);
    c.r.setRight(newR);
}

// Gives the part of its line an item takes. Lines and boxes take all of r; a text takes only the
// width its text fills, placed by its alignment, so the free part of its field stays open to
// neighbours being widened.
void setExtent(Cell& c)
{
    if (!c.isText()) {
        c.left = c.r.left();
        c.right = c.r.right();
        return;
    }
    // A text wider than its field counts only as wide as the field.
    const double w = std::min(c.textWidth, c.r.width());
    const Qt::Alignment h = c.def->align & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignRight) {
        c.left = c.r.right() - w;
        c.right = c.r.right();
    } else if (h & Qt::AlignHCenter) {
        c.left = c.r.center().x() - w / 2;
        c.right = c.r.center().x() + w / 2;
    } else {
        c.left = c.r.left();
        c.right = c.r.left() + w;
    }
}

} // namespace bandlayout

LaidBand layBand(const std::vector<BandItem>& items, double height, double contentWidth, TextMeasure& measure)
{
    using namespace bandlayout;
    std::vector<Cell> cells;
    cells.reserve(items.size());
    for (const BandItem& item : items) {
        Cell c;
        c.def = item.def;
        c.r = item.def->rect.normalized();
        if (c.isText()) {
            // Line breaks are kept only in fields that wrap.
            c.text = item.def->wrap ? item.text : oneLine(item.text);
            // A blank text counts as nothing printed: it is not measured or drawn, and it does not
            // limit a neighbour's widening.
            c.shown = !c.text.trimmed().isEmpty();
            if (c.shown)
                c.textWidth = measure.width(c.def->font, c.text);
        } else {
            c.shown = true;
        }
        // Extents are set for every cell before any is widened, since widen reads the extents of
        // the neighbours.
        setExtent(c);
        cells.push_back(std::move(c));
    }

    // Across: a field too narrow takes the room beside it, then wraps.
    for (Cell& c : cells) {
        // Cells are widened in item order, and each one's extent is updated right away, so a later
        // field sees the room an earlier one has already taken.
        if (!c.isText() || !c.shown)
            continue;
        c.lineHeight = measure.lineHeight(c.def->font);
        const bool manyLines = c.def->wrap && c.text.contains(QLatin1Char('\n'));
        if (c.textWidth > c.r.width() + kEps && !c.def->wrap)
            widen(c, cells, contentWidth);
        // A text is wrapped when it is still wider than its field, or when a wrapping field holds
        // line breaks.
        if (c.textWidth > c.r.width() + kEps || manyLines)
            c.lines = measure.wrap(c.def->font, c.text, c.r.width());
        else
            c.lines = QStringList{ c.text };
        // setExtent caps the measured width of the whole text at the field's new width.
        setExtent(c);
        if (c.lines.size() < 2)
            continue;
        // Growth is how far the lines exceed the field: three lines of 4 mm in a 5 mm field give
        // 12 - 5 = 7 mm.
        c.grow = std::max(0.0, c.lines.size() * c.lineHeight - c.r.height());
    }

    // Down: what stands below a grown text moves down by as much, what encloses
    // it stretches.
    std::vector<size_t> order(cells.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Cells are handled by top, then by bottom, with item order kept among equals, so everything
    // above a cell has been placed before the cell is reached.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (cells[a].r.top() != cells[b].r.top())
            return cells[a].r.top() < cells[b].r.top();
        return cells[a].r.bottom() < cells[b].r.bottom();
    });
    for (size_t i : order) {
        Cell& c = cells[i];
        // A cell moves down by the largest bottom shift of any placed cell that ends at or above
        // its top.
        for (const Cell& o : cells)
            if (o.processed && o.r.bottom() <= c.r.top() + kEps)
                c.top = std::max(c.top, o.bottom);
        // A cell's lower edge moves by its own shift plus its growth.
        c.bottom = c.top + c.grow;
        c.processed = true;
        // Each placed box or vertical line that encloses the cell extends at least as far down as
        // the cell's lower edge.
        for (Cell& k : cells)
            if (&k != &c && k.processed && k.stretches() && k.contains(c))
                k.bottom = std::max(k.bottom, c.bottom);
    }
    // The band grows by the largest shift among items ending inside its original height; items
    // lying below that height do not lengthen it.
    double extra = 0;
    for (const Cell& c : cells)
        if (c.r.bottom() <= height + kEps)
            extra = std::max(extra, c.bottom);

    LaidBand out;
    out.height = height + extra;
    for (const Cell& c : cells) {
        const ItemDef& it = *c.def;
        switch (it.kind) {
        case ItemDef::Text: {
            if (!c.shown)
                break;
            // A single-line text keeps its field's height and alignment and is only moved down.
            // Its line height of 0 marks it as such for splitBand.
            if (c.lines.size() < 2) {
                out.ops.emplace_back(TextOp{ c.r.translated(0, c.top), c.lines.value(0), it.font, it.align, it.color, 0 });
                break;
            }
            // A wrapped text becomes one block of whole lines. When the block is shorter than the
            // field, it is placed inside the field by vertical alignment; it is then drawn
            // top-aligned with the line height given.
            const double block = c.lines.size() * c.lineHeight;
            double offset = 0;
            if (block < c.r.height()) {
                if (it.align & Qt::AlignBottom)
                    offset = c.r.height() - block;
                else if (it.align & Qt::AlignVCenter)
                    offset = (c.r.height() - block) / 2;
            }
            const QRectF rect(c.r.left(), c.r.top() + c.top + offset, c.r.width(), block);
            out.ops.emplace_back(TextOp{ rect, c.lines.join(QLatin1Char('\n')), it.font,
                                         (it.align & Qt::AlignHorizontal_Mask) | Qt::AlignTop, it.color, c.lineHeight });
            break;
        }
        case ItemDef::Line: {
            // A line keeps its ends from its definition. The higher end moves with the item's top
            // and the lower end with its bottom, so a vertical line stretches.
            QPointF p1 = it.rect.topLeft(), p2 = it.rect.bottomRight();
            if (p1.y() <= p2.y()) {
                p1.ry() += c.top;
                p2.ry() += c.bottom;
            } else {
                p1.ry() += c.bottom;
                p2.ry() += c.top;
            }
            out.ops.emplace_back(LineOp{ QLineF(p1, p2), it.lineWidth, it.color });
            break;
        }
        case ItemDef::Box: {
            QRectF r = c.r.translated(0, c.top);
            // The box moves down with its top and grows by its bottom shift minus its top shift.
            r.setHeight(c.r.height() + c.bottom - c.top);
            out.ops.emplace_back(BoxOp{ r, it.lineWidth, it.color, it.fill, it.border });
            break;
        }
        }
    }
    return out;
}

namespace bandlayout {

// The lines a text op prints, each with its top and bottom.
struct TextLines {
    QStringList lines;
    double lineHeight;
    double top;
};

TextLines linesOf(const TextOp& t)
{
    // A line height above zero marks a wrapped block from layBand.
    if (t.lineHeight > 0)
        return { t.text.split(QLatin1Char('\n')), t.lineHeight, t.rect.top() };
    // A single line stands where its alignment puts it inside its field; the
    // field may be much taller than the line.
    return { QStringList{ t.text }, t.rect.height(), t.rect.top() };
}

} // namespace bandlayout

SplitBand splitBand(const LaidBand& band, double cut, double page)
{
    using namespace bandlayout;
    // The cut goes between lines of text, never through one.
    double c = cut;
    // Repeats until the cut stops moving, since raising it for one text can put it inside a line
    // of another text that was already checked.
    for (bool moved = true; moved;) {
        moved = false;
        for (const DrawOp& op : band.ops) {
            const auto* t = std::get_if<TextOp>(&op);
            if (!t)
                continue;
            const TextLines tl = linesOf(*t);
            const double height = tl.lines.size() * tl.lineHeight;
            // A text a page can hold goes over whole, with the rest of its line.
            if (tl.top > kEps && tl.top < c - kEps && tl.top + height > c + kEps && height <= page + kEps) {
                c = tl.top;
                moved = true;
                continue;
            }
            for (int k = 0; k < tl.lines.size(); ++k) {
                const double top = tl.top + k * tl.lineHeight, bottom = top + tl.lineHeight;
                // The cut rises to the top of any line it would pass through.
                if (top < c - kEps && bottom > c + kEps && top > kEps) {
                    c = top;
                    moved = true;
                }
            }
        }
    }
    if (c <= kEps)
        c = cut;

    SplitBand out;
    out.first.height = c;
    // The rest is never given a negative height.
    out.rest.height = std::max(0.0, band.height - c);
    const QPointF up(0, -c);
    for (const DrawOp& op : band.ops) {
        if (const auto* t = std::get_if<TextOp>(&op)) {
            const TextLines tl = linesOf(*t);
            if (t->lineHeight <= 0) {
                DrawOp moved = op;
                // A single-line text goes to whichever part holds the middle of its field.
                if (tl.top + tl.lineHeight / 2 < c)
                    out.first.ops.push_back(op);
                else
                    translate(moved, up), out.rest.ops.push_back(moved);
                continue;
            }
            int k = 0;
            // A line goes to the first part when its middle lies above the cut. With top 10, lines
            // of 4 and a cut at 18, the middles 12 and 16 lie above and 20 does not, so k = 2.
            while (k < tl.lines.size() && tl.top + (k + 0.5) * tl.lineHeight < c)
                ++k;
            if (k > 0) {
                TextOp a = *t;
                a.text = tl.lines.mid(0, k).join(QLatin1Char('\n'));
                a.rect.setHeight(k * tl.lineHeight);
                out.first.ops.emplace_back(std::move(a));
            }
            if (k < tl.lines.size()) {
                TextOp b = *t;
                b.text = tl.lines.mid(k).join(QLatin1Char('\n'));
                // The rest starts at the top of the first remaining line, moved up by the cut.
                b.rect = QRectF(t->rect.left(), tl.top + k * tl.lineHeight - c, t->rect.width(),
                                (tl.lines.size() - k) * tl.lineHeight);
                out.rest.ops.emplace_back(std::move(b));
            }
        } else if (const auto* l = std::get_if<LineOp>(&op)) {
            const double top = std::min(l->line.y1(), l->line.y2()), bottom = std::max(l->line.y1(), l->line.y2());
            if (bottom <= c + kEps) {
                out.first.ops.push_back(op);
            } else if (top >= c - kEps) {
                DrawOp moved = op;
                translate(moved, up);
                out.rest.ops.push_back(moved);
            } else {
                // A vertical line across the cut: its two pieces.
                LineOp a = *l, b = *l;
                a.line = QLineF(l->line.x1(), top, l->line.x2(), c);
                // Both pieces keep the line's x ends; the lower piece starts at the top of the
                // rest.
                b.line = QLineF(l->line.x1(), 0, l->line.x2(), bottom - c);
                out.first.ops.emplace_back(a);
                out.rest.ops.emplace_back(b);
            }
        } else if (const auto* b = std::get_if<BoxOp>(&op)) {
            if (b->rect.bottom() <= c + kEps) {
                out.first.ops.push_back(op);
            } else if (b->rect.top() >= c - kEps) {
                DrawOp moved = op;
                translate(moved, up);
                out.rest.ops.push_back(moved);
            } else {
                // A box across the cut is closed at the cut in the first part and continues from
                // zero in the rest; both pieces keep the box's border and fill.
                BoxOp a = *b, r = *b;
                a.rect.setBottom(c);
                r.rect = QRectF(b->rect.left(), 0, b->rect.width(), b->rect.bottom() - c);
                out.first.ops.emplace_back(a);
                out.rest.ops.emplace_back(r);
            }
        }
    }
    return out;
}

} // namespace reports
