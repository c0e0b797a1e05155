#pragma once
#include <QString>
#include <initializer_list>
#include <optional>

// Amounts and quantities as clerks type them. A text is read by
// Formats::ReadTypedNumber ("1,500.50" is 1500.5); one that is no number
// ("abc", "1.5.2"), or a figure beyond what the bill holds
// (Formats::LargestFigure), is refused where it was typed, or at the latest by
// the save, with a message naming it, and never charged as 0, as its first
// figures or as a figure the bill would not take.
namespace TypedNumbers {

// The largest figure taken, in the form amounts are shown (9999999999999.99).
QString LargestText();

// The refusal of `text` as `what` ("a quantity", "an amount"); "" when the
// text reads as a number within the largest figure.
QString Refusal(const QString& text, const QString& what);
// The same for a saved line: the message names the line ("line 2") as well.
QString LineRefusal(int lineNo, const QString& text, const QString& what);

// Reads `text`; a text refused (Refusal) is refused on the spot with a message
// box (title "Input Check") and gives nothing. Typed in a grid's line
// (`lineNo` above 0), the refusal names the line.
std::optional<double> Read(const QString& text, const QString& what, int lineNo = 0);

// The amount a line works out from a quantity at a unit price (`amount`, the
// product with what the line adds to it) refused when it lies beyond the
// largest figure; "" when it is taken.
QString AmountRefusal(double quantity, double unitPrice, double amount);
// The same shown on the spot, as Read shows its refusal (naming the line
// `lineNo` when above 0): false when refused.
bool AmountTaken(double quantity, double unitPrice, double amount, int lineNo);
inline bool AmountTaken(double quantity, double unitPrice, int lineNo = 0)
{
    return AmountTaken(quantity, unitPrice, quantity * unitPrice, lineNo);
}

// The form in which a number read that way is kept in a cell or box: plain
// figures without separators (1500, 1500.5).
QString Plain(double value);

// What a save passes on for a figure its check took: the figure read, without
// the grouping commas the hospital's procedures cannot convert ("1,500.50"
// gives "1500.50"); a figure typed plain, and blank, stay as they are. A text
// that is no figure is given back as it is (the save's check has refused it
// before anything is written).
QString AsRead(const QString& text);
// The same for each of a line's figures, in place.
void AsRead(std::initializer_list<QString*> figures);

} // namespace TypedNumbers
