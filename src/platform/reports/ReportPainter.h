#pragma once
// Draws laid-out pages on any paint device: the viewer's page widget, a printer
// or a PDF writer all go through paintPage.
#include "ReportRenderer.h"
#include <QString>
#include <functional>

class QPainter;
class QPrinter;

namespace reports {

// Paints page `index` with its top-left corner at `origin` (device pixels),
// `pxPerMm` device pixels to the millimetre.
void paintPage(QPainter& painter, const Document& doc, int index, double pxPerMm, QPointF origin = {});

// Called after each page is written; returning false stops the output.
using PageProgress = std::function<bool(int pagesDone)>;

// Writes the whole document as a PDF file. Raises a ReportError when the file
// cannot be written.
void writePdf(const Document& doc, const QString& fileName);
// Prints pages `from` to `to` (1-based, 0 = all) on a printer set up by the caller.
void printDocument(const Document& doc, QPrinter& printer, int from = 0, int to = 0, const PageProgress& progress = {});
// Lays out and prints a report without a viewer or dialog, on the given printer.
void printReport(std::shared_ptr<Report> report, QPrinter& printer);

// The text of the pages, line by line (texts at the same height joined by two
// blanks, the lines of a wrapped text as one), pages separated by a form feed.
QString documentText(const Document& doc);

} // namespace reports
