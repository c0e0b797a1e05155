/*
 * Turns a laid-out Document into drawing, PDF files, printed pages and plain text. paintPage walks
 * one page's draw operations with a Visitor that maps millimetres to device pixels at a given
 * scale and origin, and makes each device font once for that page. writePdf and printDocument open
 * a painter on their device and call paintPage once per page. documentText reads the text
 * operations back in reading order. Every text goes through Document::resolve, so page-count marks
 * become the final count, or "?" while the document is incomplete.
 */
#include "ReportPainter.h"
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

namespace reports {

namespace {

// The size is scaled by pxPerMm * 25.4 / dpi, so a device drawn at its own resolution keeps the
// size: 9 pt at 600 dpi with 600/25.4 px/mm stays 9. Doubling pxPerMm on screen doubles it.
QFont deviceFont(const FontSpec& f, const QPainter& p, double pxPerMm)
{
    // Sizes are points on paper: scale them to the device and the zoom.
    const double dpi = p.device() ? p.device()->logicalDpiY() : 96.0;
    return printFont(f, f.size * pxPerMm * 25.4 / dpi);
}

// Fonts for the device, made once per font of a page.
struct FontCache {
    struct Entry {
        FontSpec spec;
        QFont font;
    };
    std::vector<Entry> entries;

    // Matches on every FontSpec field. The cache lives for a single paintPage call, so a linear
    // scan over the few fonts of a page is enough.
    const Entry& get(const FontSpec& spec, const QPainter& p, double k)
    {
        for (const Entry& e : entries)
            if (e.spec == spec)
                return e;
        QFont f = deviceFont(spec, p, k);
        entries.push_back(Entry{ spec, f });
        return entries.back();
    }
};

struct Visitor {
    QPainter& p;
    const Document& doc;
    double k;
    QPointF o;
    FontCache& fonts;

    // With k = 2 and o = (100, 0), a rect at (10, 20) mm of 30x5 becomes (120, 40) of 60x10
    // pixels.
    QRectF map(const QRectF& r) const { return QRectF(o + r.topLeft() * k, r.size() * k); }

    void operator()(const TextOp& t) const
    {
        const QFont& font = fonts.get(t.font, p, k).font;
        // Font and pen are set only when they differ, which skips needless painter state changes
        // between texts that look alike.
        if (p.font() != font)
            p.setFont(font);
        // A line or box drawn before may have left another colour or pen on the painter.
        if (p.pen().color() != t.color || p.pen().style() != Qt::SolidLine)
            p.setPen(t.color);
        const QRectF r = map(t.rect);
        const QString text = doc.resolve(t.text);
        // The layout has fitted the text already: it is drawn as it is, never cut here.
        if (t.lineHeight > 0) {
            // A wrapped text: each line gets its own strip lh high and is centred in it
            // vertically; only the item's horizontal alignment is kept.
            const double lh = t.lineHeight * k;
            const Qt::Alignment h = t.align & Qt::AlignHorizontal_Mask;
            const QStringList lines = text.split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i) {
                QString line = lines[i];
                // Trailing blanks would shift right-aligned and centred lines.
                while (line.endsWith(QLatin1Char(' ')))
                    line.chop(1);
                p.drawText(QRectF(r.left(), r.top() + i * lh, r.width(), lh),
                           int(h | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextDontClip, line);
            }
        } else {
            p.drawText(r, int(t.align) | Qt::TextSingleLine | Qt::TextDontClip, text);
        }
    }
    void operator()(const LineOp& l) const
    {
        // At least one device pixel, so hair lines stay visible when zoomed out. A flat cap ends
        // the line exactly at its points.
        QPen pen(l.color, std::max(1.0, l.width * k));
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(QLineF(o + l.line.p1() * k, o + l.line.p2() * k));
    }
    void operator()(const BoxOp& b) const
    {
        const QRectF r = map(b.rect);
        // An invalid colour means the box has no fill.
        if (b.fill.isValid())
            p.fillRect(r, b.fill);
        if (b.border) {
            p.setPen(QPen(b.color, std::max(1.0, b.width * k)));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
        }
    }
};

} // namespace

void paintPage(QPainter& painter, const Document& doc, int index, double pxPerMm, QPointF origin)
{
    // An index outside the document draws nothing.
    if (index < 0 || index >= doc.pageCount())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    FontCache fonts;
    const Visitor v{ painter, doc, pxPerMm, origin, fonts };
    for (const DrawOp& op : doc.pages[size_t(index)].ops)
        std::visit(v, op);
    painter.restore();
}

void writePdf(const Document& doc, const QString& fileName)
{
    QPdfWriter writer(fileName);
    // At 600 dpi, k below is 600/25.4, about 23.6 pixels to the millimetre.
    writer.setResolution(600);
    writer.setPageSize(doc.pageSize);
    writer.setPageOrientation(doc.orientation);
    // The layout already places everything inside the report's own margins, measured from the
    // paper's corner.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("Tarquel"));
    QPainter p;
    if (!p.begin(&writer))
        throw ReportError(QStringLiteral("The file %1 cannot be written.").arg(fileName));
    const double k = writer.resolution() / 25.4;
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        paintPage(p, doc, i, k);
    }
    p.end();
}

void printDocument(const Document& doc, QPrinter& printer, int from, int to, const PageProgress& progress)
{
    printer.setPageSize(doc.pageSize);
    printer.setPageOrientation(doc.orientation);
    // Full page puts the origin at the paper's corner, as the layout assumes.
    printer.setFullPage(true);
    if (printer.docName().isEmpty())
        printer.setDocName(doc.title);
    // Zero means all pages. With 10 pages, from 3 and to 0 prints 3 to 10, and to is cut to the
    // page count.
    const int first = from > 0 ? from : 1;
    const int last = to > 0 ? std::min(to, doc.pageCount()) : doc.pageCount();
    QPainter p;
    if (!p.begin(&printer))
        throw ReportError(QStringLiteral("The printer %1 cannot be used.").arg(printer.printerName()));
    const double k = printer.resolution() / 25.4;
    for (int i = first; i <= last; ++i) {
        if (i > first)
            printer.newPage();
        paintPage(p, doc, i - 1, k);
        // The count is pages done in this run: from 3 at page 5 passes 3.
        if (progress && !progress(i - first + 1)) {
            printer.abort();
            break;
        }
    }
    p.end();
}

void printReport(std::shared_ptr<Report> report, QPrinter& printer)
{
    const auto doc = renderReport(std::move(report));
    printDocument(*doc, printer);
}

QString documentText(const Document& doc)
{
    QStringList pages;
    for (const Page& page : doc.pages) {
        std::vector<const TextOp*> texts;
        for (const DrawOp& op : page.ops)
            if (const auto* t = std::get_if<TextOp>(&op))
                texts.push_back(t);
        std::stable_sort(texts.begin(), texts.end(), [](const TextOp* a, const TextOp* b) {
            return a->rect.top() < b->rect.top();
        });
        QStringList lines;
        size_t i = 0;
        while (i < texts.size()) {
            const double top = texts[i]->rect.top();
            std::vector<const TextOp*> line;
            // Tops within 1 mm of the line's first text join it: tops 10.0 and 10.6 share a line,
            // and 11.2 starts the next.
            while (i < texts.size() && texts[i]->rect.top() - top < 1.0)
                line.push_back(texts[i++]);
            std::stable_sort(line.begin(), line.end(), [](const TextOp* a, const TextOp* b) {
                return a->rect.left() < b->rect.left();
            });
            QStringList parts;
            for (const TextOp* t : line)
                parts << doc.resolve(t->lineHeight > 0 ? QString(t->text).remove(QLatin1Char('\n')) : t->text).simplified();
            lines << parts.join(QStringLiteral("  "));
        }
        pages << lines.join(QLatin1Char('\n'));
    }
    return pages.join(QStringLiteral("\n\f"));
}

} // namespace reports
