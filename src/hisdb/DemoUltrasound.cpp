// The ultrasound section's exam master: the exams of the ultrasound catalogue
// under the same codes, so that an exam typed in the request entry and one ticked
// in the common list are the same request, and a few the catalogue leaves out.
#include "EmbeddedDatabases.h"

namespace {

const char* const kMoreExams[][2] = {
    { "20", "TRANSRECTAL ULTRASOUND OF THE PROSTATE" },
    { "21", "BREAST, BOTH" },
    { "22", "SCROTUM" },
    { "23", "CAROTID DOPPLER" },
    { "24", "UPPER EXTREMITY VENOUS DOPPLER" },
    { "25", "RENAL TRANSPLANT DOPPLER" },
};

void seedUltrasoundExams(db::Connection& c)
{
    c.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbcoultraexam (ultraexamid, ultraexam) "
                             "SELECT Code, Description FROM STATION..tbNurseExam WHERE RevenueID = 'US'"));
    for (const auto& e : kMoreExams)
        c.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbcoultraexam (ultraexamid, ultraexam) VALUES (?,?)"),
                  { QString::fromLatin1(e[0]), QString::fromLatin1(e[1]) });
}

const bool registeredDemoUltrasound = hisdb::registerDemoSeeder(190, QStringLiteral("ultrasound exams"), seedUltrasoundExams);

} // namespace
