/*
 * Checks typed figures. Refusal decides whether a text reads as a number within the largest
 * figure. Read and AmountTaken show a refusal at once in a message box, while LineRefusal and
 * AmountRefusal return it for a save to show. AsRead strips grouping commas from figures that
 * passed the check.
 */
#include "TypedNumbers.h"
#include "common/LineNamed.h"
#include "common/Formats.h"
#include "platform/ui/MsgBox.h"

namespace TypedNumbers {

namespace {

const QString kTitle = QStringLiteral("Input Check");

void refuse(const QString& message, int lineNo)
{
    // A lineNo of 0 or below leaves the message without a line label.
    ui::MsgBox(lineNo > 0 ? LineNamed(lineNo, message) : message, ui::vbExclamation + ui::vbOKOnly, kTitle);
}

} // namespace

QString LargestText() { return Formats::Amount(Formats::LargestFigure); }

QString Refusal(const QString& text, const QString& what)
{
    double value = 0;
    if (!Formats::ReadTypedNumber(text, &value))
        return QStringLiteral("\"%1\" cannot be read as %2: type it in figures, such as 2, 1500 or 1,500.50.")
            .arg(text.trimmed(), what);
    if (!Formats::WithinLargestFigure(value))
        return QStringLiteral("\"%1\" is too large for %2: the largest figure taken is %3.")
            .arg(text.trimmed(), what, LargestText());
    return QString();
}

QString LineRefusal(int lineNo, const QString& text, const QString& what)
{
    const QString r = Refusal(text, what);
    // An empty refusal is returned as it is, so callers test isEmpty just as with Refusal.
    return r.isEmpty() ? r : LineNamed(lineNo, QStringLiteral("")) + r;
}

std::optional<double> Read(const QString& text, const QString& what, int lineNo)
{
    if (const QString r = Refusal(text, what); !r.isEmpty()) {
        refuse(r, lineNo);
        return std::nullopt;
    }
    double value = 0;
    // Refusal has already read this same text successfully, so this read gives the value.
    Formats::ReadTypedNumber(text, &value);
    return value;
}

QString AmountRefusal(double quantity, double unitPrice, double amount)
{
    // Only amount is weighed; quantity and unit price serve only the message.
    if (Formats::WithinLargestFigure(amount))
        return QString();
    return QStringLiteral("The quantity %1 at the unit price %2 gives an amount too large: the largest figure taken "
                          "is %3.")
        .arg(Formats::GeneralNumber(quantity), Formats::GeneralNumber(unitPrice), LargestText());
}

bool AmountTaken(double quantity, double unitPrice, double amount, int lineNo)
{
    const QString r = AmountRefusal(quantity, unitPrice, amount);
    if (!r.isEmpty())
        refuse(r, lineNo);
    return r.isEmpty();
}

QString Plain(double value) { return Formats::GeneralNumber(value); }

QString AsRead(const QString& text)
{
    // A text without commas, or one that does not read, is returned untouched, blanks included.
    if (!text.contains(QLatin1Char(',')) || !Formats::ReadTypedNumber(text, nullptr))
        return text;
    return text.trimmed().remove(QLatin1Char(','));
}

void AsRead(std::initializer_list<QString*> figures)
{
    for (QString* figure : figures)
        *figure = AsRead(*figure);
}

} // namespace TypedNumbers
