#include "TreatmentRecordSaving.h"
#include "clsGlobal.h"
#include "clsSaveTreatmentRecord.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace TreatmentRecordSaving {

bool SaveTreatment(db::Connection& conn, clsGlobal& context, const clsSaveTreatmentRecord& record,
                   const DialysisFile& file, QString* error)
{
    return db::runInTransaction(
        conn,
        [&] {
            context.hemofilemaster(file.hospitalNumber, file.admissionNumber, file.dialysisNumber, file.fileNumber);
            record.SaveDialysisTreatmentRecord(conn);
        },
        error);
}

bool SheetSaved(db::Connection& conn, const QString& admissionNumber, const QString& requestNumber)
{
    return !conn.Execute(QStringLiteral("SELECT 1 FROM velmora..tbVelmoraResultEntry "
                                        "WHERE rtrim(IdNum) = rtrim(?) AND rtrim(RequestNum) = rtrim(?)"),
                         { admissionNumber, requestNumber })
                .EOF_();
}

} // namespace TreatmentRecordSaving
