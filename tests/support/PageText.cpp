#include "PageText.h"
#include "TestSupport.h"
#include "platform/reports/ReportPainter.h"
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace testsupport {

QStringList printedPages(const reports::Document& doc)
{
    if (pdfReaderMissing())
        return {};
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
    reports::writePdf(doc, pdf);
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
            { QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-") });
    p.waitForFinished(120000);
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends every page with a form feed: the last piece is no page.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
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
    const QString all = squeezed(pages.join(QString()));
    for (const QString& v : values)
        if (!all.contains(squeezed(v)))
            return v;
    return {};
}

PrinterStandIn::PrinterStandIn(bool printerThere)
{
    m_replaced = Module1::setDirectPrinter([this, printerThere](const std::shared_ptr<reports::Report>& report) {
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
