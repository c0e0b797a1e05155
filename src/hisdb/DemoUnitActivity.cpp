// Demo rows of the unit's own work over the last six weeks: the dialysis sessions
// charged under charge slips (with a few lines cancelled afterwards) and the
// laboratory and x-ray requests the unit sent for its patients. The period,
// monthly, transaction and adjustment reports read them.
//
// Sessions are derived from the demo admissions and out-patient visits, so the
// rows are the same on every run relative to the day the data folder is made.
#include "DemoValues.h"
#include "EmbeddedDatabases.h"
#include "platform/db/Recordset.h"
#include <QDate>
#include <QDateTime>
#include <QHash>

namespace {

using hisdb::demo::s;
using hisdb::demo::dt;

// One charge line: its revenue department, item code (null for the doctor's fee), description,
// unit price and quantity. The stored amount is price times quantity, so the fistula needles come
// to 90 × 2 = 180.
struct ActivityItem { const char* dept; const char* code; const char* desc; double price; double qty; };
// One maintenance session as the unit charges it, line by line.
const ActivityItem kSession[] = {
    { "HM", "HD01", "HEMODIALYSIS TREATMENT, 4 HOURS", 3500, 1 },
    { "HQ", "SP110", "DIALYZER, HIGH FLUX 1.6 SQ.M.", 1800, 1 },
    { "HQ", "SP120", "BLOODLINE SET, ARTERIAL AND VENOUS", 650, 1 },
    { "HQ", "SP130", "AV FISTULA NEEDLE 16G", 90, 2 },
    { "HY", "MD210", "HEPARIN SODIUM 5,000 IU/ML, 5 ML VIAL", 350, 1 },
};
// Epoetin is added to every even-numbered session.
const ActivityItem kEpoetin = { "HY", "MD220", "EPOETIN ALFA 4,000 IU PREFILLED SYRINGE", 1200, 1 };
// Iron is added to every fifth session.
const ActivityItem kIron = { "HY", "MD230", "IRON SUCROSE 100 MG/5 ML AMPULE", 900, 1 };
// The acute treatment replaces HD01 on in-patient sessions where session % 11 == 5.
const ActivityItem kAcute = { "HM", "HD02", "HEMODIALYSIS, ACUTE / EMERGENCY", 4500, 1 };
// Catheter care is added to in-patient sessions where session % 6 == 1.
const ActivityItem kCatheter = { "HM", "HD05", "DOUBLE-LUMEN CATHETER CARE", 300, 1 };
// A doctor's fee: its code is the doctor's, as the charge window takes it.
const ActivityItem kDoctorFee = { "MD", nullptr, "PROFESSIONAL FEE, NEPHROLOGIST", 1500, 1 };
// The package replaces all five kSession lines on some out-patient sessions. Its code is also
// stored as the PackageCode.
const ActivityItem kPackage = { "PK", "PKG-A", "HEMODIALYSIS PACKAGE A (TREATMENT, DIALYZER, LINES, HEPARIN)", 6500, 1 };

// A request to another section: revenue department, exam code and description. Its price comes
// from the room's rate class.
struct Request { const char* dept; const char* code; const char* desc; };
const Request kPostBun = { "LB", "34", "POST-DIALYSIS BUN" };
const Request kPotassium = { "LB", "24", "POTASSIUM" };
const Request kCbc = { "LB", "1", "COMPLETE BLOOD COUNT" };
const Request kHbsag = { "LB", "101", "HEPATITIS B SURFACE ANTIGEN" };
const Request kChest = { "XR", "2", "CHEST AP (PORTABLE)" };

// User IDs that rotate by session number. For example, session 1 is charged by "1002".
const char* const kNurses[] = { "1001", "1002", "1003" };

// One admission or out-patient visit to which the day loop below may give sessions.
struct ActivityPatient {
    QString idNum, hospNum, room, doctorId, doctorName, type;
    QDate from, to; // to invalid: still admitted
    QDateTime admitted;
    // The query gives a class only for admissions that are neither discharged nor billed and that
    // have a matching room. Out-patients always get an empty class, so they are never given
    // requests.
    QString rateClass; // price class of the room; empty: no requests (see below)
};

// Walks the last 45 days, seats patients in chairs and writes their charges, any returned lines
// and their requests. The slip, session and request counters run across all days, so the rows
// follow one fixed sequence.
void seedUnitActivity(db::Connection& c)
{
    const QDate today = hisdb::demo::workday();

    // Maps each doctor ID to "DR. FIRST LAST" in upper case. The charges store this name next to
    // the ID.
    QHash<QString, QString> doctorNames;
    for (db::Recordset rs = c.Execute(s("SELECT DoctorID, LastName, FirstName FROM BUILD_FILE..tbCoDoctor"));
         !rs.EOF_(); rs.MoveNext())
        doctorNames.insert(rs.Text("DoctorID"),
                           QStringLiteral("DR. %1 %2").arg(rs.Text("FirstName"), rs.Text("LastName")).toUpper());

    // Admissions are listed first, by admission date, then visits. The index pi relies on this
    // order.
    QList<ActivityPatient> patients;
    // Requests go only to admissions still open and in a room, as the workstation sends them.
    for (db::Recordset rs = c.Execute(s("SELECT p.IdNum, p.HospNum, p.AdmDate, p.DcrDate, p.RoomID, p.AttendingDr1, "
                                        "CASE WHEN p.DcrDate IS NULL AND p.BillingDate IS NULL THEN r.RoomClassID END "
                                        "AS RateClass FROM PATIENT_DATA..tbPatient p "
                                        "LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID ORDER BY p.AdmDate"));
         !rs.EOF_(); rs.MoveNext()) {
        // The doctor's name is left empty here and looked up next. An unknown ID gives an empty
        // name.
        ActivityPatient p{ rs.Text("IdNum"), rs.Text("HospNum"), rs.Text("RoomID"), rs.Text("AttendingDr1"), {},
                   QStringLiteral("I"), rs.DateTime("AdmDate").date(), rs.DateTime("DcrDate").date(),
                   rs.DateTime("AdmDate"), rs.Text("RateClass") };
        p.doctorName = doctorNames.value(p.doctorId);
        patients << p;
    }
    for (db::Recordset rs = c.Execute(s("SELECT IdNum, HospNum, AdmDate, DoctorID1 FROM PATIENT_DATA..tbOutPatient "
                                        "ORDER BY AdmDate"));
         !rs.EOF_(); rs.MoveNext()) {
        const QDate d = rs.DateTime("AdmDate").date();
        // A visit lasts only its own day (from equals to) and is charged to room "OPD/ER".
        ActivityPatient p{ rs.Text("IdNum"), rs.Text("HospNum"), QStringLiteral("OPD/ER"), rs.Text("DoctorID1"), {},
                   QStringLiteral("O"), d, d, rs.DateTime("AdmDate"), {} };
        p.doctorName = doctorNames.value(p.doctorId);
        patients << p;
    }

    // ChargeFlag 'X' and StationID 'TQ' are fixed. TransType is bound per call: "D" for a charge
    // and "C" for a returned line.
    const QString insertCharge = s(
        "INSERT INTO Velmora..tbKidneyCharges (HospNum, IdNum, ItemID, Amount, Quantity, TransDate, RevenueID, "
        "ChargeFlag, UserID, Description, PatientType, TransType, RoomID, StationID, DoctorID, RefNum, RequestNum, "
        "DoctorName, PackageCode) VALUES (?,?,?,?,?,?,?,'X',?,?,?,?,?,'TQ',?,?,?,?,?)");
    // Quantity 1, an empty Dosage and Reference, StationID 'TQ' and IsGeneric '0' are fixed in the
    // SQL. The other 19 values are bound per call.
    const QString insertRequest = s(
        "INSERT INTO STATION..tbNurseLogBook (HospNum, IdNum, PatientType, ItemID, Amount, Quantity, Dosage, "
        "SectionCode, RequestDate, RevenueID, DoctorID, Reference, UserID, Remarks, Description, StationID, Stat, "
        "IsGeneric, RecordStatus, ProcessDate, ProcessBy, ResultDate, ResultBy, CancelDate, CancelBy) "
        "VALUES (?,?,?,?,?,1,'',?,?,?,?,'',?,?,?,'TQ',?,'0',?,?,?,?,?,?,?)");

    // Each session takes one slip, starting at C1201K. The next value after the loop is used to
    // move the unit's counter forward.
    int slip = 1201;
    int request = 0;
    int session = 0;
    // back runs from 44 down to 0, so days are seeded oldest first and today comes last.
    for (int back = 44; back >= 0; --back) {
        const QDate day = today.addDays(-back);
        // A day seats at most ten sessions.
        int chair = 0;
        // Out-patients come by appointment; the in-patients fill the chairs left.
        QList<int> order;
        // Out-patients are placed ahead of in-patients, so visits take chairs before the ten fill
        // up.
        for (int pi = 0; pi < patients.size(); ++pi)
            if (patients[pi].type == QLatin1String("O"))
                order << pi;
        for (int pi = 0; pi < patients.size(); ++pi)
            if (patients[pi].type == QLatin1String("I"))
                order << pi;
        for (int pi : order) {
            if (chair >= 10)
                break;
            const ActivityPatient& p = patients[pi];
            const bool inPatient = p.type == QLatin1String("I");
            // Days before the admission or visit, or after a discharge, are skipped.
            if (day < p.from || (p.to.isValid() && day > p.to))
                continue;
            // In-patients are dialysed every other day; out-patients on the day of their visit.
            if (inPatient && (pi + back) % 2 != 0)
                continue;
            // Chairs start 50 minutes apart from 06:30: chair 0 at 06:30, chair 1 at 07:20, and
            // chair 9 at 14:00.
            const QDateTime start(day, QTime(6, 30).addSecs(50 * 60 * chair));
            ++chair;
            ++session;
            // session is incremented before use, so the first session uses kNurses[1].
            const QString nurse = s(kNurses[session % 3]);
            // Each session takes a fresh slip, for example C1201K for the first.
            const QString refNum = QStringLiteral("C%1K").arg(slip++);
            // The request number follows the session number: session 1 gives TQ3401.
            const QString requestNum = QStringLiteral("TQ%1").arg(3400 + session);
            QList<ActivityItem> lines;
            // Out-patient sessions with session % 4 == 1 are billed as the package alone. Every
            // other session gets the five standard lines.
            if (!inPatient && session % 4 == 1) {
                lines << kPackage;
            } else {
                // On acute in-patient sessions only the first line is replaced. The dialyzer,
                // lines, needles and heparin still follow.
                lines << (inPatient && session % 11 == 5 ? kAcute : kSession[0]);
                // Adds the remaining standard lines after the first, from index 1 to the end of
                // kSession.
                for (int k = 1; k < int(sizeof(kSession) / sizeof(kSession[0])); ++k)
                    lines << kSession[k];
            }
            // The extras are checked independently, so one session can collect several. Session
            // 30, for example, gets epoetin, iron and the doctor's fee.
            if (session % 2 == 0)
                lines << kEpoetin;
            if (session % 5 == 0)
                lines << kIron;
            if (inPatient && session % 6 == 1)
                lines << kCatheter;
            if (session % 3 == 0)
                lines << kDoctorFee;
            int n = 0;
            // The doctor's fee has no item code of its own, so the patient's doctor ID is used as
            // its item code.
            const auto codeOf = [&p](const ActivityItem& it) { return it.code ? s(it.code) : p.doctorId; };
            for (const ActivityItem& it : lines) {
                // Lines are stamped one minute apart, starting five minutes after the chair's
                // start time.
                const QDateTime at = start.addSecs(60 * (5 + n++));
                // PackageCode is filled only on the "PK" line, where it repeats the item code.
                c.Execute(insertCharge, { p.hospNum, p.idNum, codeOf(it), it.price * it.qty, it.qty, dt(at), s(it.dept),
                                          nurse, s(it.desc), p.type, QStringLiteral("D"), p.room, p.doctorId, refNum,
                                          requestNum, p.doctorName,
                                          QString::fromLatin1(it.dept) == QLatin1String("PK") ? s(it.code) : QString() });
            }
            // Now and then a line goes back: wrongly charged medicine or an unused supply.
            if (session % 9 == 4 || session % 13 == 7) {
                // The returned line is the sixth line when there are more than five, which is the
                // first extra after the standard ones. Otherwise it is the last line, so a
                // package-only session returns the package itself.
                const ActivityItem& it = lines.size() > 5 ? lines[5] : lines.last();
                // The return is stamped two hours plus (session % 50) minutes after the start. It
                // has TransType "C", an empty RequestNum and another nurse.
                c.Execute(insertCharge, { p.hospNum, p.idNum, codeOf(it), it.price * it.qty, it.qty,
                                          dt(start.addSecs(3600 * 2 + 60 * (session % 50))), s(it.dept),
                                          s(kNurses[(session + 1) % 3]), s(it.desc), p.type, QStringLiteral("C"),
                                          p.room, p.doctorId, refNum, QString(), p.doctorName, QString() });
            }

            // The unit's requests for the session, priced for the patient's room.
            if (p.rateClass.isEmpty())
                continue;
            // Requests for this session. The set depends only on the session number and whether
            // the patient is an in-patient.
            QList<Request> asked;
            if (session % 2 == 0)
                asked << kPostBun << kPotassium;
            if (session % 7 == 3)
                asked << kCbc;
            if (session % 17 == 2)
                asked << kHbsag;
            if (inPatient && session % 10 == 6)
                asked << kChest;
            for (const Request& r : asked) {
                // Uses the request count before this request is added. The time is between 20 and
                // 11 minutes before the chair's start.
                const QDateTime at = start.addSecs(-20 * 60 + 60 * (request % 10));
                // A request that would fall before the admission time is dropped. The request
                // counter is not advanced for it.
                if (at < p.admitted)
                    continue;
                ++request;
                // The amount is the exam's rate for this room's price class.
                const QVariant price = c.Execute(s("SELECT Amount FROM STATION..tbNurseExamRate WHERE RevenueID = ? "
                                                   "AND Code = ? AND RateClass = ?"),
                                                 { s(r.dept), s(r.code), p.rateClass })
                                           .Value(0);
                // A single space is the status of a request not yet processed.
                QString status = s(" ");
                QVariant processed, processBy, result, resultBy, cancelled, cancelBy;
                // Requests where request % 23 == 11 are cancelled 40 minutes later by another
                // nurse, and get no processing stamps.
                if (request % 23 == 11) {
                    status = QStringLiteral("C");
                    cancelled = dt(at.addSecs(40 * 60));
                    cancelBy = s(kNurses[(request + 2) % 3]);
                } else if (back >= 1 || at.time() < QTime(9, 0)) {
                    status = back >= 1 ? QStringLiteral("R") : QStringLiteral("P");
                    processed = dt(at.addSecs(45 * 60));
                    // The processor rotates through LAB1 to LAB4, and the same user is stored as
                    // the result's author.
                    processBy = QStringLiteral("LAB%1").arg(request % 4 + 1);
                    if (status == QLatin1String("R")) {
                        result = dt(at.addSecs(5 * 3600));
                        resultBy = processBy;
                    }
                }
                // SectionCode is "CHE" only for laboratory requests. The remark is added only to
                // the post-dialysis BUN request, and Stat is "Y" when request % 19 == 0.
                c.Execute(insertRequest,
                          { p.hospNum, p.idNum, p.type, s(r.code), price,
                            QString::fromLatin1(r.dept) == QLatin1String("LB") ? QStringLiteral("CHE") : QString(),
                            dt(at), s(r.dept), p.doctorId, s(kNurses[request % 3]),
                            r.code == kPostBun.code ? QStringLiteral("Draw after the session") : QString(), s(r.desc),
                            request % 19 == 0 ? QStringLiteral("Y") : QStringLiteral("N"), status, processed, processBy,
                            result, resultBy, cancelled, cancelBy });
            }
        }
    }
    // Slip numbers of the unit go on after the demo's.
    c.Execute(s("UPDATE Velmora..tbKidneyCounters SET Value = ? WHERE CounterName = 'ChargeSlip' AND Value < ?"),
              { slip - 1, slip - 1 });
}

// Registers the seeder with the number 30 and a display name. The constant exists only so the
// registration call runs.
const bool registeredDemoUnitActivity = hisdb::registerDemoSeeder(30, QStringLiteral("unit activity"), seedUnitActivity);

} // namespace
