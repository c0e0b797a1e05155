#pragma once
// Cancelling a charged request of the unit: finding it, loading it with its
// patient, and cancelling it together with its reversing charge.
#include <QString>
#include <QVector>
#include <optional>

namespace db { class Connection; class Recordset; }
namespace components { class PatientSearch; class DrugMaster; }

namespace RequestCancellation {

// Search kinds of the list, by their index in the search box.
enum SearchKind { ByPatient = 0, ByChargeSlip = 1 };

// The cancellable requests found by the kind and the text (trimmed).
db::Recordset Search(db::Connection& conn, int kind, const QString& text);

// Gets the search ready on the connection (its statements prepared on the
// embedded databases), so that the first search does not wait for it.
void PrepareSearch(db::Connection& conn);

struct Line {
    QString RevenueID;
    QString ItemID;
    QString Exam;
    double Amount = 0;
};

// A request as loaded for cancelling.
struct Request {
    QString RequestNum;
    QString PatientType;   // "I", "O", or "C" for an official-receipt (cash) slip
    QString AdmissionNumber;
    QString HospitalNumber;
    QString RefNum;        // charge slip
    QString LastName, FirstName, MiddleName;
    QString Room;          // the admission's room, "OPD" for an out-patient
    QVector<Line> Lines;

    bool IsCash() const { return PatientType == QLatin1String("C"); }
    QString Exams() const;   // the lines' exams, joined by "; "
    double Total() const;    // what the slip bills: its charges less its discount
};

// The request with its patient; nothing when it has no line left to cancel.
// An in-patient (numeric admission) is looked up through `patients`.
std::optional<Request> Load(db::Connection& conn, components::PatientSearch& patients, const QString& requestNumber);

// The reversing charge's amount as text: the amount negated, without trailing
// zeros (150.00 -> "-150").
QString NegatedAmount(double amount);

inline const QString CancelErrorPrefix = QStringLiteral("Error While Canceling Request  ");

// Who cancels, and the unit's settings the reversal of a package needs.
struct CancelContext {
    QString EmployeeCode;
    QString UnitCode;            // "TQ"
    QString PackageDepartment;   // the department code of package lines
};

// The slip's rule for cancelling the request whole (SlipRules): the refusal
// when the slip's discount would stay above what stays charged under it, or "".
QString SlipRefusal(db::Connection& conn, const Request& request);

// Cancels the request and writes its reversal (a negative charge per line, or
// for a cash slip a cash update per line) in one transaction, with what it
// drew from stock given back once, as the charge window's cancel of each line
// gives it back: the medicines and supplies of its slip that the charge window
// still lists, and the stocked contents of its packages.
// What stands of the request is read again first: when it is no longer what
// the window showed (cancelled meanwhile, here or in the charge window), or the
// slip's rule refuses the cancel, nothing is written. False with the error's description when anything failed: then
// nothing is written.
bool Cancel(db::Connection& conn, const components::DrugMaster& drugs, const Request& request,
            const CancelContext& ctx, QString* error);

} // namespace RequestCancellation
