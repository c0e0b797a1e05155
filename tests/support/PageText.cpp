/*
 * Writes a laid-out report to a temporary PDF and runs pdftotext over it, giving either the raw
 * text of each page or the word boxes parsed from its -bbox HTML. squeezed and firstMissing look
 * for expected values in that text with all white space removed. PrinterStandIn swaps Module1's
 * direct-printer hook for one that counts and renders each report, and gives the replaced hook
 * back when it is destroyed.
 */
#include "PageText.h"
#include "TestSupport.h"
#include "platform/reports/ReportPainter.h"
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace testsupport {

namespace {

// What pdftotext gives of the document written as a PDF, with these options.
QString pdfText(const reports::Document& doc, const QStringList& options)
{
    // The directory and the PDF in it are removed when the function returns, after pdftotext's
    // output has been read.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
    reports::writePdf(doc, pdf);
    QProcess p;
    // A file name of "-" sends the text to standard output instead of a file.
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
            options + QStringList{ QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-") });
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QStringList printedPages(const reports::Document& doc)
{
    if (pdfReaderMissing())
        return {};
    QStringList pages = pdfText(doc, { QStringLiteral("-raw") }).split(QLatin1Char('\f'));
    // pdftotext ends every page with a form feed: the last piece is no page.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QList<QList<PrintedWord>> printedWords(const reports::Document& doc)
{
    if (pdfReaderMissing())
        return {};
    const QString html = pdfText(doc, { QStringLiteral("-bbox") });
    static const QRegularExpression page(QStringLiteral("<page [^>]*>(.*?)</page>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<QList<PrintedWord>> out;
    for (auto pi = page.globalMatch(html); pi.hasNext();) {
        QList<PrintedWord> words;
        const QString body = pi.next().captured(1);
        for (auto wi = word.globalMatch(body); wi.hasNext();) {
            const auto m = wi.next();
            // &amp; is undone last, so a printed "&lt;", which comes back as "&amp;lt;", ends as
            // "&lt;" and not "<".
            QString text = m.captured(5);
            text.replace(QLatin1String("&lt;"), QLatin1String("<"));
            text.replace(QLatin1String("&gt;"), QLatin1String(">"));
            text.replace(QLatin1String("&quot;"), QLatin1String("\""));
            text.replace(QLatin1String("&amp;"), QLatin1String("&"));
            words << PrintedWord{ text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                                  m.captured(4).toDouble() };
        }
        // A page without words still adds an empty list, so the outer index stays the page number.
        out << words;
    }
    return out;
}

QString squeezed(const QString& text)
{
    // The PDF's ligatures ("ﬁ") read back as their letters.
    const QString plain = text.normalized(QString::NormalizationForm_KC);
    QString out;
    out.reserve(plain.size());
    for (const QChar c : plain)
        if (!c.isSpace())
            out += c;
    return out;
}

QString firstMissing(const QStringList& pages, const QStringList& values)
{
    // The pages are joined with nothing between them, so a value broken across a page break is
    // still found.
    const QString all = squeezed(pages.join(QString()));
    for (const QString& v : values)
        if (!all.contains(squeezed(v)))
            return v;
    return {};
}

PrinterStandIn::PrinterStandIn(bool printerThere)
{
    m_replaced = Module1::setDirectPrinter([this, printerThere](const std::shared_ptr<reports::Report>& report) {
        // Counted before the throw, so a failed print counts too.
        ++prints;
        if (!printerThere)
            throw reports::ReportError(QStringLiteral("No printer is set up on this computer."));
        printed = reports::renderReport(report);
    });
}

PrinterStandIn::~PrinterStandIn()
{
    Module1::setDirectPrinter(std::move(m_replaced));
}

} // namespace testsupport
