#include "RequestLine.h"
#include <QLocale>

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
    // The C locale keeps "AM"/"PM" whatever the workstation's language.
    return QLocale::c().toString(when, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}
