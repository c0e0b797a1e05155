// Demo requests of the unit: for a few patients now in the hospital, requests
// sent by the dialysis unit that are still pending, some already processed by the
// serving department and some with their results released, so that the
// workstation's tracking tab has something to show. Times are placed relative to
// the day the data folder is created, like the admissions they belong to.
#include "DemoValues.h"
#include "EmbeddedDatabases.h"
#include <QDateTime>

namespace {

struct DemoRequest {
    int patient;         // index among the open admissions, by admission number
    const char* dept;
    const char* code;
    int hoursAgo;        // request time before 08:00 of the creation day
    char status;         // ' ' pending, 'P' processed, 'R' result released
    const char* stat;
    const char* remarks;
    const char* encoder;
};

const DemoRequest kRequests[] = {
    { 0, "LB", "1", 30, 'R', "N", "pre-dialysis", "1001" },
    { 0, "LB", "21", 30, 'R', "N", "pre-dialysis", "1001" },
    { 0, "LB", "24", 6, 'P', "Y", "K 6.1 last run, repeat", "1002" },
    { 0, "XR", "1", 5, ' ', "N", "", "1002" },
    { 0, "LB", "34", 2, ' ', "N", "post-dialysis", "1001" },
    { 1, "LB", "1", 50, 'R', "N", "", "1003" },
    { 1, "US", "1", 20, 'P', "N", "for access mapping", "1003" },
    { 1, "LB", "101", 3, ' ', "N", "new to the unit", "1001" },
    { 1, "LB", "102", 3, ' ', "N", "new to the unit", "1001" },
    { 2, "LB", "22", 26, 'R', "N", "", "1002" },
    { 2, "XR", "2", 4, ' ', "Y", "patient's catheter check", "1002" },
    { 3, "LB", "25", 8, 'P', "N", "", "1003" },
    { 3, "LB", "26", 8, ' ', "N", "", "1003" },
};

const char* const kProcessedBy[] = { "R. MEDINA, RMT", "J. TORRES, RMT", "A. SISON, RRT", "L. CRUZ, RSO" };
const char* const kResultBy[] = { "M. DIZON, MD, PATHOLOGIST", "C. ROXAS, MD, RADIOLOGIST" };

using hisdb::demo::dt;

void seedRequests(db::Connection& c)
{
    // Open admissions with a room, in a stable order.
    db::Recordset adm = c.Execute(QStringLiteral(
        "SELECT p.IdNum, p.HospNum, p.AttendingDr1, ifnull(r.RoomClassID, 'A') AS RateClass "
        "FROM PATIENT_DATA..tbPatient p JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID "
        "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL ORDER BY p.IdNum"));
    if (adm.RecordCount() < 4)
        return;
    const QDateTime base(hisdb::demo::workday(), QTime(8, 0));
    int n = 0;
    for (const DemoRequest& q : kRequests) {
        adm.setAbsolutePosition(q.patient + 1);
        const QString dept = QString::fromLatin1(q.dept);
        const QString code = QString::fromLatin1(q.code);
        db::Recordset exam = c.Execute(QStringLiteral(
            "SELECT e.Description, e.SectionCode, x.Amount FROM STATION..tbNurseExam e "
            "LEFT JOIN STATION..tbNurseExamRate x ON x.RevenueID = e.RevenueID AND x.Code = e.Code AND x.RateClass = ? "
            "WHERE e.RevenueID = ? AND e.Code = ?"),
            { adm.Text("RateClass"), dept, code });
        if (exam.EOF_())
            continue;
        const QDateTime requested = base.addSecs(-3600 * q.hoursAgo + 60 * (n % 7));
        QVariant processDate, processBy, resultDate, resultBy;
        if (q.status == 'P' || q.status == 'R') {
            processDate = dt(requested.addSecs(45 * 60));
            processBy = QString::fromUtf8(kProcessedBy[n % 4]);
        }
        if (q.status == 'R') {
            resultDate = dt(requested.addSecs(5 * 3600));
            resultBy = QString::fromUtf8(kResultBy[dept == QLatin1String("LB") ? 0 : 1]);
        }
        c.Execute(QStringLiteral(
                      "INSERT INTO STATION..tbNurseLogBook (HospNum, IdNum, PatientType, ItemID, Amount, Quantity, Dosage, "
                      "SectionCode, RequestDate, RevenueID, DoctorID, Reference, UserID, Remarks, Description, StationID, "
                      "Stat, IsGeneric, RecordStatus, ProcessDate, ProcessBy, ResultDate, ResultBy) "
                      "VALUES (?,?,'I',?,?,1,' ',?,?,?,?,' ',?,?,?,'TQ',?,'0',?,?,?,?,?)"),
                  { adm.Text("HospNum"), adm.Text("IdNum"), code, exam.Value("Amount"),
                    dept == QLatin1String("LB") ? exam.Text("SectionCode") : QString(), dt(requested), dept,
                    adm.Text("AttendingDr1"), QString::fromLatin1(q.encoder), QString::fromUtf8(q.remarks),
                    exam.Text("Description"), QString::fromLatin1(q.stat), QString(QChar::fromLatin1(q.status)),
                    processDate, processBy, resultDate, resultBy });
        ++n;
    }
}

const bool registeredDemoRequests = hisdb::registerDemoSeeder(70, QStringLiteral("requests"), seedRequests);

} // namespace
