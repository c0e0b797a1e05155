#pragma once
#include <QString>
#include <optional>

class frmFinal;
namespace db {
class Connection;
class Recordset;
} // namespace db
namespace ui { class CheckList; }

// Ordering a common laboratory, X-ray or ultrasound exam by ticking it in one of
// the workstation's three catalogue lists: the account gates, the pending check
// and the price look-up that stand between a tick and a new order line.
namespace RequestOrdering {

// What differs between the three lists.
struct ListInfo {
    QString listName;        // "lstListLaboratory", written into the order line
    QString department;      // department of the pending check: "LB", "XR", "US"
    QString clearanceColumn; // column of the patient record and flag of the admission: Okeylab, ...
};
const ListInfo& Laboratory();
const ListInfo& Xray();
const ListInfo& Ultrasound();

// The patient record's clearance of the department for the admission, read
// afresh for every action: a missing flag means not cleared; no value when the
// admission has no record at all.
std::optional<bool> ReadClearance(db::Connection& conn, const ListInfo& list, const QString& admissionNumber);

// The request time of a pending request of the exam for the admission, in the
// general date-and-time form; nothing when the exam is not pending.
std::optional<QString> PendingRequestTime(db::Connection& conn, const QString& admissionNumber,
                                          const QString& examCode, const QString& department);
// The same answer read from the rows of a pending check: the first row's
// Requestdate, trimmed; nothing without a row.
std::optional<QString> PendingRequestTime(db::Recordset& rows);

// The exam's price for the price class as the orders grid shows it (a blank
// before a number that is not negative: " 150"); "" when it has no price.
QString ExamAmount(db::Connection& conn, const QString& department, const QString& rateClass,
                   const QString& examCode);

// The patient record's refusal (exclamation icon, title "Message").
QString recordCashBasisMessage();
inline const QString MessageTitle = QStringLiteral("Message");
inline const QString PendingTitle = QStringLiteral("Message ");

// The tick handler of a catalogue list: the nurse ticked or unticked the list's
// current line. Unticking takes the line's order out of the grid. Ticking passes
// the department clearance of the patient record, the closed-account check, the
// admission's department flag and the pending check, asks for priority and
// remarks, looks up the price and adds the order line.
void ListClick(frmFinal& f, ui::CheckList* list, const ListInfo& info);

} // namespace RequestOrdering
