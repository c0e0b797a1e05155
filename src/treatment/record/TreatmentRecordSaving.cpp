#include "TreatmentRecordSaving.h"
#include "clsGlobal.h"
#include "clsSaveTreatmentRecord.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include <exception>

namespace TreatmentRecordSaving {

bool SaveTreatment(db::Connection& conn, clsGlobal& context, const clsSaveTreatmentRecord& record,
                   const DialysisFile& file, QString* error)
{
    bool open = false;
    try {
        conn.BeginTrans();
        open = true;
        context.hemofilemaster(file.hospitalNumber, file.admissionNumber, file.dialysisNumber, file.fileNumber);
        record.SaveDialysisTreatmentRecord(conn);
        conn.CommitTrans();
        return true;
    } catch (const db::DbError& e) {
        if (error)
            *error = e.description();
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
    }
    if (open) {
        try {
            conn.RollbackTrans();
        } catch (const std::exception&) {
            // the error being reported is the one that matters
        }
    }
    return false;
}

} // namespace TreatmentRecordSaving
