#pragma once
#include <QString>

// The fixed-width text of one exam in the request check-lists. The lists show only
// the description (they are narrower than a line) and carry the codes unseen at
// fixed columns, so every reader cuts the codes back out of the text:
//
//   columns  1-45  description (first letter capital, the rest lower case)
//   columns 46-50  blanks
//   columns 51-52  department code
//   laboratory:  53-55 section code, 56-59 exam code (59 characters)
//   others:      53 blank,          54-57 exam code (57 characters)
//
// The exam code is right-aligned in four columns, so the last four characters of
// every line are its code.
namespace ExamCatalogueLine {

inline constexpr int DescriptionWidth = 45;
inline constexpr int DepartmentColumn = 51;   // 1-based
inline constexpr int SectionColumn = 53;      // laboratory only
inline constexpr int LabCodeColumn = 56;
inline constexpr int ExamCodeColumn = 54;
inline constexpr int CodeWidth = 4;

// Builds the line of a laboratory exam (department "LB").
QString laboratory(const QString& description, const QString& sectionCode, const QString& code);
// Builds the line of an exam of another catalogue, department `dept` ("XR", "US", ...).
QString exam(const QString& description, const QString& dept, const QString& code);

// The description part alone: capitalised and cut to 45 characters.
QString descriptionPart(const QString& description);

// Readers (the column cuts).
QString description(const QString& line);   // columns 1-45, trailing blanks kept
QString department(const QString& line);    // columns 51-52
QString section(const QString& line);       // columns 53-55 (laboratory lines)
QString examCode(const QString& line, bool laboratory); // the four code columns, leading blanks kept
QString trimmedCode(const QString& line);   // the last four characters without blanks

// Line of the other-departments list: item name, 30 blanks, revenue id. It has no
// fixed columns; its department code is the last two characters.
QString otherDepartment(const QString& itemName, const QString& revenueId);
QString otherDepartmentCode(const QString& line);

} // namespace ExamCatalogueLine
