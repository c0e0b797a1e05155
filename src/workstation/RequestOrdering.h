#pragma once
#include <QString>
#include <optional>

namespace db { class Connection; }

// Ordering a common laboratory, X-ray or ultrasound exam by ticking it in one of
// the workstation's three catalogue lists: the account gates, the pending check
// and the price look-up that stand between a tick and a new order line.
namespace RequestOrdering {

// What differs between the three lists.
struct ListInfo {
    QString listName;        // "lstListLaboratory", written into the order line
    QString department;      // department of the pending check: "LB", "XR", "US"
    QString clearanceColumn; // column of the patient record: Okeylab, Okeyxray, Okeyultra
    QString chargesName;     // names the department in the cash-basis message
    bool laboratory = false; // laboratory lines carry a section code
};
const ListInfo& Laboratory();
const ListInfo& Xray();
const ListInfo& Ultrasound();

// The patient record's clearance of the department for the admission, read
// afresh for every action: a missing record or flag means not cleared.
bool ReadClearance(db::Connection& conn, const ListInfo& list, const QString& admissionNumber);

// The request time of a pending request of the exam for the admission, in the
// general date-and-time form; nothing when the exam is not pending.
std::optional<QString> PendingRequestTime(db::Connection& conn, const QString& admissionNumber,
                                          const QString& examCode, const QString& department);

// The exam's price for the price class as the orders grid shows it (a blank
// before a number that is not negative: " 150"); "" when it has no price.
QString ExamAmount(db::Connection& conn, const QString& department, const QString& rateClass,
                   const QString& examCode);

// Messages of the gates (exclamation icon, title "Message").
QString recordCashBasisMessage();
QString closedAccountMessage();
QString admissionCashBasisMessage(const ListInfo& list);
inline const QString MessageTitle = QStringLiteral("Message");
inline const QString PendingTitle = QStringLiteral("Message ");

} // namespace RequestOrdering
