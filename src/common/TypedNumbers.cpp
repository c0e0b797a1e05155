#include "TypedNumbers.h"
#include "common/Formats.h"
#include "platform/ui/MsgBox.h"

namespace TypedNumbers {

QString Refusal(const QString& text, const QString& what)
{
    if (Formats::ReadTypedNumber(text, nullptr))
        return QString();
    return QStringLiteral("\"%1\" cannot be read as %2: type it in figures, such as 2, 1500 or 1,500.50.")
        .arg(text.trimmed(), what);
}

QString LineRefusal(int lineNo, const QString& text, const QString& what)
{
    const QString r = Refusal(text, what);
    return r.isEmpty() ? r : QStringLiteral("Line %1: ").arg(lineNo) + r;
}

std::optional<double> Read(const QString& text, const QString& what)
{
    double value = 0;
    if (Formats::ReadTypedNumber(text, &value))
        return value;
    ui::MsgBox(Refusal(text, what), ui::vbExclamation + ui::vbOKOnly, QStringLiteral("Input Check"));
    return std::nullopt;
}

QString Plain(double value) { return Formats::GeneralNumber(value); }

} // namespace TypedNumbers
