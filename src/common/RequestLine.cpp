/*
 * Turns a log-book line into the stored procedure's call: values lists the 18 fields in the
 * procedure's order, and call binds them to ProcedureName.
 */
#include "RequestLine.h"
#include "Formats.h"

const QString RequestLine::ProcedureName = QStringLiteral("Velmora..spKidney_AppendKidneyLogBook");

QStringList RequestLine::values() const
{
    return { hospitalNumber, admissionNumber, patientKind, itemCode, amount, quantity,
             dosage, sectionCode, requestDateTime, department, doctorCode, blankField,
             encoder, remarks, description, unitCode, statFlag, genericFlag };
}

db::SpCall RequestLine::call() const { return db::SpCall(ProcedureName, values()); }

QString RequestLine::formatRequestTime(const QDateTime& when)
{
    return Formats::RequestTime(when);
}
