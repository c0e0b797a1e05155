#include "DialysisResultList.h"
#include "platform/ui/FlexGrid.h"

namespace DialysisResultList {

db::SpCall PatientListCall(bool entry) { return db::SpCall(ListProc, { modeFlag(entry) }); }

db::SpCall RequestSearchCall(bool entry, const QString& searchText, const QString& hospNum)
{
    return db::SpCall(SearchProc, { searchText, modeFlag(entry), hospNum });
}

bool requestAt(const ui::FlexGrid& list, int row, SelectedRequest* out)
{
    if (row < 1 || row >= list.Rows())
        return false;
    SelectedRequest r;
    r.idNum = list.TextMatrix(row, 2);
    r.hospNum = list.TextMatrix(row, 1);
    r.requestNumber = list.TextMatrix(row, 3);
    r.patientType = list.TextMatrix(row, 7);
    // A row without its admission or request number is the empty row of a list
    // that found nothing: there is no request to open.
    if (r.idNum.trimmed().isEmpty() || r.requestNumber.trimmed().isEmpty())
        return false;
    *out = r;
    return true;
}

} // namespace DialysisResultList
