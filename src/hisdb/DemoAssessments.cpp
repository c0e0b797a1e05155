// Demo rows of assessments: a few priced quotations of an in-patient and an
// out-patient (one of the day, one of an earlier day, one revoked), so that
// the status window lists, re-prints and revokes on a fresh folder; the
// assessment counter goes on after them.
#include "DemoValues.h"
#include "EmbeddedDatabases.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include <QDateTime>

namespace {

// The hospital number, admission number and "Last, First" name of a patient; an empty hosp means
// no such patient was found.
struct Patient { QString hosp, idnum, name; };

// Picks the current patient (no DcrDate) of the in-patient or out-patient table with the lowest
// IdNum, or an empty Patient when there is none.
Patient firstPatient(db::Connection& c, bool inPatient)
{
    db::Recordset rs = c.Execute(
        inPatient ? QStringLiteral("SELECT p.HospNum, p.IdNum, m.LastName, m.FirstName FROM PATIENT_DATA..tbPatient p "
                                   "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum WHERE p.DcrDate IS NULL "
                                   "ORDER BY p.IdNum LIMIT 1")
                  : QStringLiteral("SELECT o.HospNum, o.IdNum, m.LastName, m.FirstName FROM PATIENT_DATA..tbOutPatient o "
                                   "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum WHERE o.DcrDate IS NULL "
                                   "ORDER BY o.IdNum LIMIT 1"));
    if (rs.EOF_())
        return {};
    // Each name part is trimmed before joining, so padded columns still give "DELA CRUZ, JUAN".
    return { rs.Text(0), rs.Text(1), rs.Text(2).trimmed() + QStringLiteral(", ") + rs.Text(3).trimmed() };
}

void seedAssessments(db::Connection& c)
{
    // The departments whose services the rate table lists are departments
    // with items: their lines are priced from the service picked.
    c.Execute(QStringLiteral("UPDATE BUILD_FILE..tbCoRevenueCode SET WithItems = 'Y' WHERE RevenueID IN "
                             "(SELECT DISTINCT RevenueID FROM BUILD_FILE..tbCoOtherRevenue) AND WithItems = 'N'"));
    const Patient in = firstPatient(c, true);
    const Patient out = firstPatient(c, false);
    // A priced line of every demo assessment: department (RevenueID), item, description, quantity
    // and unit price.
    struct Line { const char* dept; const char* item; const char* description; double qty; double amount; };
    const Line lines[] = { { "HM", "HD01", "HEMODIALYSIS TREATMENT, 4 HOURS", 1, 3500 },
                           { "HQ", "SP110", "DIALYZER, HIGH FLUX 1.6 SQ.M.", 1, 1700 },
                           { "TQ", "TQ01", "DIALYSIS CHAIR FEE", 1, 500 } };
    // One assessment: its patient, its number (stored as "TQ-n"), how many days before madeAt it
    // was made, and whether it is revoked (Status 'R', else null).
    struct A { const Patient* p; int number; int daysAgo; bool revoked; };
    // Numbers 1 and 4 go to the in-patient, 2 and 3 to the out-patient; 3 is revoked and 4 dates
    // from twelve days earlier.
    const A assessments[] = { { &in, 1, 0, false }, { &out, 2, 0, false }, { &out, 3, 0, true }, { &in, 4, 12, false } };
    const QDateTime now = hisdb::demo::madeAt();
    for (const A& a : assessments) {
        // With no current patient of that kind, its assessments are skipped, which leaves gaps in
        // the numbers.
        if (a.p->hosp.isEmpty())
            continue;
        // daysAgo 12 gives the same time of day twelve days before madeAt; 0 gives madeAt itself.
        const QString when = now.addDays(-a.daysAgo).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        int lineNo = 0;
        for (const Line& l : lines) {
            // what the program kept of the line for the slip's re-print
            c.Execute(QStringLiteral("INSERT INTO Velmora..tq_AssessmentSlipLine (AssessmentNum, LineNo, RevenueID, "
                                     "ItemID, Particular, Quantity, Price, Amount, PackageCode, PackageAmount, "
                                     "PackageName, EmployeeID, PatientName, DoctorName) "
                                     "VALUES (?,?,?,?,?,?,?,?,'','0','','1001',?,'DR. SANTOS')"),
                      { QStringLiteral("TQ-%1").arg(a.number), ++lineNo, QString::fromLatin1(l.dept),
                        QString::fromLatin1(l.item), QString::fromLatin1(l.description), QString::number(l.qty),
                        QString::number(l.amount, 'f', 2), QString::number(l.qty * l.amount, 'f', 2), a.p->name });
            // Each line is written to both tables under the same AssessmentNum; here the quantity
            // and unit price go in as numbers, not as formatted text.
            c.Execute(QStringLiteral("INSERT INTO Velmora..tbKidneyAssessment (AssessmentNum, PatientName, ItemID, "
                                     "RevenueID, Description, Quantity, Amount, StationID, UserID, IdNum, HospNum, "
                                     "PackageAmount, DoctorID, DoctorName, AssessDate, Status) "
                                     "VALUES (?,?,?,?,?,?,?,'TQ','1001',?,?,0,'0','DR. SANTOS',?,?)"),
                      { QStringLiteral("TQ-%1").arg(a.number), a.p->name, QString::fromLatin1(l.item),
                        QString::fromLatin1(l.dept), QString::fromLatin1(l.description), l.qty, l.amount, a.p->idnum,
                        a.p->hosp, when, a.revoked ? QVariant(QStringLiteral("R")) : QVariant() });
        }
    }
    // Five is one past the highest demo number, even when some assessments were skipped.
    c.Execute(QStringLiteral("UPDATE BILLING..tbAssessmentNum SET AssessmentNum = 5"));
}

// Registered at order 230 with the other demo seeders.
const bool registeredDemoAssessments = hisdb::registerDemoSeeder(230, QStringLiteral("assessments"), seedAssessments);

} // namespace
