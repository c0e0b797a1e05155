#pragma once
// What a report puts on paper, read back from the paper's side: the laid-out
// document is written as a PDF by the engine and read with pdftotext, so a value
// cut by its field or lost past the foot of a page is missing here (the viewer's
// text holds every value whole).
#include "platform/reports/ReportRenderer.h"
#include "shell/Module1.h"
#include <QString>
#include <QStringList>

namespace testsupport {

// The text of each printed page, in the order it is drawn (pdftotext -raw): the
// lines of a wrapped value follow one another. Empty when pdftotext is missing
// (see pdfReaderMissing()).
QStringList printedPages(const reports::Document& doc);

// A word of a printed page and where it stands (points from the page's top left).
struct PrintedWord {
    QString text;
    double xMin, yMin, xMax, yMax;
};

// The words of each printed page, as pdftotext -bbox finds them: a value printed
// whole on one line is one word there, one that runs into the next text is not.
// Empty when pdftotext is missing.
QList<QList<PrintedWord>> printedWords(const reports::Document& doc);

// A text without its white space: a value wrapped over two lines is still found
// whole ("Provincial Govern-" / "ment" excepted: the engine never hyphenates).
QString squeezed(const QString& text);

// The first of `values` that the printed text does not hold whole; empty when
// every one is there.
QString firstMissing(const QStringList& pages, const QStringList& values);

// Stands in for the computer's default printer while it lives: each report
// printed at once (Module1::PrintReportNow) is counted and laid out, the last
// one kept; without a printer each print fails as it does on a computer that has
// none set up.
class PrinterStandIn {
public:
    explicit PrinterStandIn(bool printerThere = true);
    ~PrinterStandIn();
    PrinterStandIn(const PrinterStandIn&) = delete;
    PrinterStandIn& operator=(const PrinterStandIn&) = delete;
    int prints = 0;
    std::shared_ptr<const reports::Document> printed; // the last report as it went to the printer

private:
    Module1::DirectPrinter m_replaced;
};

} // namespace testsupport
