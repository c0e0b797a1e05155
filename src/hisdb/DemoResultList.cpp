// The demo log-book requests as the dialysis result list shows them: patient
// type, exam, request date and encoder. A cash request is one whose admission
// number starts with "T"; an out-patient's is a registration number.
#include "DemoValues.h"
#include "EmbeddedDatabases.h"
#include <QDateTime>

namespace {

void seedResultList(db::Connection& c)
{
    const QString when = QDateTime(hisdb::demo::workday().addDays(-1), QTime(7, 30))
                             .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    c.Execute(QStringLiteral(
                  "UPDATE Velmora..tbvelmoraLogbook SET "
                  "PatientType = CASE WHEN IdNum LIKE 'T%' THEN 'C' "
                  "  WHEN IdNum IN (SELECT IdNum FROM PATIENT_DATA..tbOutPatient) THEN 'O' ELSE 'I' END, "
                  "ExamName = ifnull(ExamName, 'HEMODIALYSIS'), TransDate = ifnull(TransDate, ?), "
                  "UserID = ifnull(UserID, ?) WHERE PatientType IS NULL"),
              { when, QString::fromLatin1(hisdb::kDemoEmployee) });
}

const bool registeredDemoResultList = hisdb::registerDemoSeeder(180, QStringLiteral("dialysis result list"), seedResultList);

} // namespace
