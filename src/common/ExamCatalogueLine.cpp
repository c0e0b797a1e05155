/*
 * Builds and reads the fixed-column text lines of the exam catalogue. Writers put a capitalised,
 * truncated description first, padded so that the department or "LB" and the section start at a
 * fixed column, and then a right-aligned code. Readers slice those same columns back out by the
 * column constants.
 */
#include "ExamCatalogueLine.h"

namespace ExamCatalogueLine {

QString descriptionPart(const QString& description)
{
    if (description.isEmpty())
        return QString();
    // "CHEST XRAY" becomes "Chest xray", cut to DescriptionWidth characters.
    return description.left(1).toUpper() + description.mid(1, DescriptionWidth - 1).toLower();
}

// Description, then blanks so that the department code starts at column 51 (at
// least five blanks even when the description fills its 45 columns).
static QString head(const QString& description)
{
    const QString part = descriptionPart(description);
    const int used = int(part.trimmed().size());
    // A 10-character description gets 35 + 5 blanks: 10 + 40 = 50, so the next part starts at
    // column 51.
    const int fill = used < DescriptionWidth ? DescriptionWidth - used : 0;
    return part + QString(fill + 5, QLatin1Char(' '));
}

// The exam code right-aligned in four columns; a longer code stands as it is.
static QString codePart(const QString& code)
{
    // With four columns, "12" becomes "  12" and "12345" stays as it is.
    return code.size() < CodeWidth ? QString(CodeWidth - code.size(), QLatin1Char(' ')) + code : code;
}

QString laboratory(const QString& description, const QString& sectionCode, const QString& code)
{
    const QString trimmed = sectionCode.trimmed();
    // A section shorter than three is padded: "HE" becomes "HE ". A longer one is kept untrimmed.
    const QString section = trimmed.size() < 3 ? trimmed.leftJustified(3, QLatin1Char(' ')) : sectionCode;
    return head(description) + QStringLiteral("LB") + section + codePart(code);
}

QString exam(const QString& description, const QString& dept, const QString& code)
{
    return head(description) + dept + QLatin1Char(' ') + codePart(code);
}

QString description(const QString& line) { return line.left(DescriptionWidth); }
QString department(const QString& line) { return line.mid(DepartmentColumn - 1, 2); }
QString section(const QString& line) { return line.mid(SectionColumn - 1, 3); }

QString examCode(const QString& line, bool laboratory)
{
    return line.mid((laboratory ? LabCodeColumn : ExamCodeColumn) - 1, CodeWidth);
}

// The code is the last CodeWidth characters for both layouts, so this read works for lab and exam
// lines alike.
QString trimmedCode(const QString& line) { return line.right(CodeWidth).trimmed(); }

QString otherDepartment(const QString& itemName, const QString& revenueId)
{
    // The revenue id follows 30 blanks, and otherDepartmentCode reads it back as the last two
    // characters.
    return itemName.trimmed() + QString(30, QLatin1Char(' ')) + revenueId.trimmed();
}

QString otherDepartmentCode(const QString& line) { return line.right(2); }

} // namespace ExamCatalogueLine
