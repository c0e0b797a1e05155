/*
 * Converts the medicine grid into storable lines and replaces an admission's saved summary with
 * them in one transaction. LinesOf reads each data row into a Line. Save deletes the admission's
 * old rows and then stores each line that has a drug name, so a save always replaces the summary
 * and never merges into it.
 */
#include "SummaryOfMedicines.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/FlexGrid.h"
#include "treatment/record/HemoMain.h"

namespace SummaryOfMedicines {

QList<Line> LinesOf(const ui::FlexGrid& grid)
{
    QList<Line> lines;
    // Row 0 is the header, so reading starts at row 1; a grid holding only its header gives an
    // empty list.
    for (int r = 1; r < grid.Rows(); ++r)
        lines.append({ grid.TextMatrix(r, 2), grid.TextMatrix(r, 3), grid.TextMatrix(r, 4), grid.TextMatrix(r, 5),
                       grid.TextMatrix(r, 6), grid.TextMatrix(r, 0) });
    return lines;
}

bool Save(db::Connection& conn, HemoMain& hemo, const QString& admissionNumber, const QList<Line>& lines,
          QString* error)
{
    return db::runInTransaction(
        conn,
        [&] {
            // The delete comes first, so lines taken out of the grid also leave storage; a later
            // failure undoes the delete along with the rest.
            conn.Execute(QStringLiteral("delete from velmora..tbhemosummarymeds where idnum = ?"),
                         { admissionNumber.trimmed() });
            for (const Line& l : lines) {
                if (l.drugName.trimmed().isEmpty())
                    continue;   // an empty line of the grid is no medicine
                hemo.SaveSummaryMeds(admissionNumber, l.dateOrdered, l.drugName, l.dosage, l.frequency, l.drugDate,
                                     l.row);
            }
        },
        error);
}

} // namespace SummaryOfMedicines
