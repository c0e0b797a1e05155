#pragma once
#include <QList>
#include <QString>

class HemoMain;
namespace db { class Connection; }
namespace ui { class FlexGrid; }

// The summary of medicines of the workstation's chart: the admission's saved
// summary (or its medicines until one is saved), corrected cell by cell, saved
// as a whole and printed.
namespace SummaryOfMedicines {

// One line of the grid as it is saved: columns 2 to 6, and the line number of
// column 0.
struct Line {
    QString dateOrdered;
    QString drugName;
    QString dosage;
    QString frequency;
    QString drugDate;
    QString row;
    bool operator==(const Line&) const = default;
};

// The grid's lines, rows 1 to the last.
QList<Line> LinesOf(const ui::FlexGrid& grid);

// Replaces the admission's summary by `lines` in one transaction on `conn`: the
// old lines are deleted, then each line with a drug name is stored through the
// dialysis component (which runs on the same connection). On an error the
// transaction is rolled back, the saved summary stays as it was and the error's
// description is returned in `error`.
bool Save(db::Connection& conn, HemoMain& hemo, const QString& admissionNumber, const QList<Line>& lines,
          QString* error);

// The grid's column widths, in twips.
inline constexpr int ColumnWidths[7] = { 0, 0, 2200, 3500, 1500, 1500, 2200 };

inline const QString SavedMessage = QStringLiteral("Summary of Medicines has been saved.");
inline const QString SaveErrorPrefix = QStringLiteral("Error While Saving Summary of Medicines  ");
inline const QString ReportFile = QStringLiteral("SummaryMeds.RPT");
inline const QString ViewerCaption = QStringLiteral("Summary of Medicines");

} // namespace SummaryOfMedicines
