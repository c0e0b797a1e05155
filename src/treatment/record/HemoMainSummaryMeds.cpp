// The dialysis context's writer of the summary of medicines.
#include "clsGlobal.h"
#include "platform/db/Connection.h"

// Passes the seven values, in parameter order, to the summary-of-medicines procedure. conn()
// throws db::DbError when no connection has been given.
void clsGlobal::SaveSummaryMeds(const QString& StrIdnum, const QString& DateOrdered, const QString& strDrugName,
                               const QString& strDosage, const QString& strFreq, const QString& DrugDate,
                               const QString& strRow)
{
    conn().Execute(db::SpCall(QStringLiteral("Velmora..spKidney_SaveSummaryMeds"),
                              { StrIdnum, DateOrdered, strDrugName, strDosage, strFreq, DrugDate, strRow }));
}
