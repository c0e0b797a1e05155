#include "TreatmentRecordSaving.h"
#include "clsGlobal.h"
#include "clsSaveTreatmentRecord.h"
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

} // namespace TreatmentRecordSaving
