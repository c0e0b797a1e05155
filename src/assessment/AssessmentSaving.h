#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <functional>

namespace db { class Connection; class SpCall; }

// Saving an assessment: the checks, the number drawn from the billing
// counter and the priced lines, written as one transaction; and the charge
// slip printed for an assessment number.
namespace AssessmentSaving {

// One line of the assessment grid as it is saved and printed.
struct Line {
    QString Department;     // column 1; a line counts only when it is not empty
    QString ItemCode;       // column 2
    QString Particular;     // column 3
    QString Price;          // column 4
    QString Quantity;       // column 5, as typed
    QString Amount;         // column 6, as shown ("0.00")
    QString PackageCode;    // column 11 ("" on a typed line)
    QString PackageAmount;  // column 12 ("0" on a typed line)
    QString PackageName;    // column 13
};

struct Assessment {
    QString PatientName;      // as typed; saved without surrounding blanks
    QString AdmissionNumber;
    QString HospitalNumber;
    QString DoctorCode;
    QString DoctorName;
    QVector<Line> Lines;
};

// Why a save is refused before anything is written: the message and its title
// ("" when the assessment may be saved).
struct Refusal {
    QString Text;
    QString Title;
    bool refused() const { return !Text.isEmpty(); }
};

// What an assessment comes to, wherever it is shown or printed: a line adds its
// amount (a patient discount "SM" takes it off); a package's lines (those with
// a package code or name) count once, at the package amount, or at their sum
// when the package has no amount.
double Total(const QVector<Line>& lines);

// The requesting doctor's check of both save buttons.
Refusal CheckDoctor(const Assessment& a);
// The checks of the save itself: the name, at least one line, and no line
// whose amount is 0.
Refusal CheckLines(const Assessment& a);

// The slip's rules (SlipRules), asked by the save: a line of the package
// department whose code is a package becomes that package's lines, as the
// package typed by its code gives them (quantity 1 whatever department took
// it; another quantity, or a code that is no package, is refused), and the
// lines' discount may not come to more than their charges. `a` comes back with
// its package lines so.
Refusal CheckSlip(db::Connection& conn, Assessment* a);

// The assessment number of a counter value: "TQ-" and the value (TQ-7).
QString NumberText(qint64 counterValue);

// Checks (CheckLines, CheckSlip), then in one transaction draws the next assessment
// number from BILLING..tbAssessmentNum and writes every line with a department
// through Velmora..spKidney_Assessment, keeping the lines' print values
// (Velmora..tq_AssessmentSlipLine) for the slip's re-print. True when committed, with the number in
// `number`. A refusal writes and draws nothing and gives its message in
// `refusal`; a database error rolls everything back (the counter too) and
// gives its description in `error`.
bool Save(db::Connection& conn, const Assessment& a, QString* number, Refusal* refusal, QString* error);

// Revokes an assessment through Velmora..spKidney_AssessRevoke with the three
// values of its status line as shown (hospital number, assessment number,
// assessing employee) and keeps the revoking employee with the time in
// Velmora..tq_AssessmentRevocation, both in one transaction. False with the
// error's description when either failed (nothing is then revoked).
bool Revoke(db::Connection& conn, const QString& hospitalNumber, const QString& number, const QString& assessedBy,
            const QString& revokedBy, QString* error);

// The report file and the four parameter values of an assessment's charge
// slip: "Velmora Slip No.: " and the number, the number, the admission number
// and the unit "TQ".
QString SlipReportFile();
QVariantList SlipParameters(const QString& number, const QString& admissionNumber);

// The two print rows of a line with a department: department and item code
// written together (LB and 1234 give LB1234), then its values; a doctor's
// fee, which the grid shows without a quantity, is printed as one.
db::SpCall GlobalDumpCall(const Line& l, const QString& employeeCode);
db::SpCall DumpCall(const Line& l);

// Prints the slip from the unit's shared print table (Velmora..tbKidneyChargePrint):
// in one transaction on `conn` the table is emptied, refilled with the print
// rows of every line with a department in order, `readReport` reads the slip
// (the report's rows are read here, so no other workstation ever sees them),
// and the table is emptied again, as are the employee's rows that the global
// dump left on the station's slip. A database error rolls the whole back and
// gives its description in `error`.
bool PrintSlip(db::Connection& conn, const QVector<Line>& lines, const QString& employeeCode,
               const std::function<void()>& readReport, QString* error);

// The rows of the assessment's charge slip read from the station
// (ChargeSlip.rpt, which prints and totals its rows as they are): every line
// with a department as typed, a patient discount with its amount taken off, and
// each package once, at what it counts in Total.
QVector<Line> StationSlipRows(const QVector<Line>& lines);
// Prints the slip from the employee's rows of the station's global charge slip
// (STATION..tbGlobalChargeSlip): in one transaction on `conn` his rows are
// removed, StationSlipRows are written through Velmora..spKidney_GlobalDumpChargeSlip,
// `readReport` reads the slip and his rows are removed again, and the unit's
// print table, which the global dump fills too, is left empty. A database error
// rolls the whole back and gives its description in `error`.
bool PrintStationSlip(db::Connection& conn, const QVector<Line>& lines, const QString& employeeCode,
                      const std::function<void()>& readReport, QString* error);

// The lines of a saved assessment as its save kept them for the slip, in
// order, and the employee who saved it; no lines when none are on file.
QVector<Line> SlipLines(db::Connection& conn, const QString& number, QString* employeeCode);
// The slip lines of many saved assessments at once (a list prices every
// assessment it shows), by number as SlipKey gives it; an assessment without
// lines on file has no entry.
QHash<QString, QVector<Line>> SlipLinesOf(db::Connection& conn, const QStringList& numbers);
QString SlipKey(const QString& number);

} // namespace AssessmentSaving
