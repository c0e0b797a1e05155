/*
 * Saves a sheet's dialysis file and record in one transaction, and reads back the stored sheet as
 * one text so that two reads can be compared.
 */
#include "TreatmentRecordSaving.h"
#include "clsGlobal.h"
#include "clsSaveTreatmentRecord.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace TreatmentRecordSaving {

bool SaveTreatment(db::Connection& conn, clsGlobal& context, const clsSaveTreatmentRecord& record,
                   const DialysisFile& file, QString* error)
{
    return db::runInTransaction(
        conn,
        [&] {
            // The file is written before the record; an exception from either one ends the
            // transaction.
            context.hemofilemaster(file.hospitalNumber, file.admissionNumber, file.dialysisNumber, file.fileNumber);
            record.SaveDialysisTreatmentRecord(conn);
        },
        error);
}

QString StoredSheet(db::Connection& conn, const QString& admissionNumber, const QString& requestNumber)
{
    // rtrim on both sides makes trailing blanks irrelevant in either key.
    db::Recordset rs = conn.Execute(QStringLiteral("SELECT * FROM velmora..tbVelmoraResultEntry "
                                                   "WHERE rtrim(IdNum) = rtrim(?) AND rtrim(RequestNum) = rtrim(?)"),
                                    { admissionNumber, requestNumber });
    if (rs.EOF_())
        return QString();
    QString row;   // never empty: a row has columns
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const QVariant v = rs.Value(i);
        // A null column and an empty one are told apart.
        row += (v.isNull() ? QStringLiteral("\x01") : v.toString()) + QLatin1Char('\x1f');
    }
    return row;
}

} // namespace TreatmentRecordSaving
