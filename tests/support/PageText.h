#pragma once
// What a report puts on paper, read back from the paper's side: the laid-out
// document is written as a PDF by the engine and read with pdftotext, so a value
// cut by its field or lost past the foot of a page is missing here (the viewer's
// text holds every value whole).
#include "platform/reports/ReportRenderer.h"
#include <QString>
#include <QStringList>

namespace testsupport {

// The text of each printed page, in the order it is drawn (pdftotext -raw): the
// lines of a wrapped value follow one another. Empty when pdftotext is missing
// (see pdfReaderMissing()).
QStringList printedPages(const reports::Document& doc);

// A text without its white space: a value wrapped over two lines is still found
// whole ("Provincial Govern-" / "ment" excepted: the engine never hyphenates).
QString squeezed(const QString& text);

// The first of `values` that the printed text does not hold whole; empty when
// every one is there.
QString firstMissing(const QStringList& pages, const QStringList& values);

} // namespace testsupport
