#pragma once
#include <QString>
#include <optional>

// Amounts and quantities as clerks type them. A text is read by
// Formats::ReadTypedNumber ("1,500.50" is 1500.5); one that is no number
// ("abc", "1.5.2") is refused where it was typed, or at the latest by the
// save, with a message naming it, and never charged as 0 or as its first
// figures.
namespace TypedNumbers {

// The refusal of `text` as `what` ("a quantity", "an amount"); "" when the
// text reads as a number.
QString Refusal(const QString& text, const QString& what);
// The same for a saved line: the message names the line ("line 2") as well.
QString LineRefusal(int lineNo, const QString& text, const QString& what);

// Reads `text`; a text that is no number is refused on the spot with a
// message box (Refusal, title "Input Check") and gives nothing.
std::optional<double> Read(const QString& text, const QString& what);

// The form in which a number read that way is kept in a cell or box: plain
// figures without separators (1500, 1500.5).
QString Plain(double value);

} // namespace TypedNumbers
