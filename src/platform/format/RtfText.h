#pragma once
#include <QString>

class QTextEdit;

// The interpretations of the radiology results are stored as rich text (RTF) by
// the result-entry programs of the departments, or as plain text by older ones.
// Qt does not read RTF, so this reader turns the part of it that those texts use
// into HTML: paragraphs and line breaks, tabs, bold, italic and underline, the
// escaped characters (\{ \} \\, \'hh in the Windows-1252 code page, \uN with its
// replacement characters, \~ \_ \-). Destinations that carry no text (font and
// colour tables, style sheets, document information, pictures, \* groups) are
// skipped, and every other control word is ignored.
namespace RtfText {

// True when the text is rich text: it starts, after blanks, with "{\rtf".
bool isRtf(const QString& text);

// The HTML body of a rich text: one <p> per paragraph, runs in <b>, <i> and <u>
// as they were set, characters escaped for HTML.
QString toHtml(const QString& rtf);

// The plain text of a rich text: paragraphs joined by "\n".
QString toPlainText(const QString& rtf);

// Puts a stored interpretation into a box: rich text with its formatting, any
// other text as it stands (plain).
void setTextRTF(QTextEdit* box, const QString& text);

} // namespace RtfText
