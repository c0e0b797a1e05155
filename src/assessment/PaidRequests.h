#pragma once
#include <QList>
#include <QString>
#include <functional>

namespace db { class Connection; }

// Processing a patient's paid (or charged) exams and doctors' fees as requests
// of the unit: the header texts of the window, the check of the exam lines and
// the save under one number (the official receipt's for a cash patient, else a
// new slip number), each line as a request and either the receipt's cash update
// or a charge to the patient's account.
namespace PaidRequests {

// One line of the exam grid as its cells read (columns 1 to 6).
struct Line {
    int Row = 0;
    QString Department;
    QString Code;
    QString Exam;
    QString Price;
    QString Quantity;
    QString Amount;
};

// The header values a save carries.
struct Patient {
    QString AdmissionNumber;
    QString HospitalNumber;
    QString DoctorCode;
    QString Room;
    QString ReceiptNumber;   // the official receipt ("O.R. Num")
    bool CashPatient = false;
};

// Why a save is refused; `Row` (grid row, or 0) and `Column` say where the
// entry is to be corrected.
struct Refusal {
    QString Text;
    int Row = 0;
    int Column = 1;
    bool refused() const { return !Text.isEmpty(); }
};

inline const QString NoPatientMessage = QStringLiteral("There is no patient to process: the patient's admission "
                                                       "could not be loaded.");
inline const QString NoReceiptMessage = QStringLiteral("There is no official receipt number to process.");
inline const QString NothingToSaveMessage = QStringLiteral("There are no exams to save.");
inline QString UnpricedMessage(const QString& code)
{
    return QStringLiteral("Enter the quantity for the exam ") + code + QStringLiteral(".");
}
inline QString NoDepartmentMessage(const QString& code)
{
    return QStringLiteral("Enter the department of the exam ") + code + QStringLiteral(".");
}

// A line of the request carries a department and a code; a row with only the
// department (the section the editor gives the row it arrives on) is an empty
// entry row.
//
// The check before anything is drawn or written, in this order: a patient is
// loaded (admission and hospital number); a cash patient has a receipt number;
// then row by row, a code without a department (it would not be saved) and a
// line whose amount reads as 0; last, at least one line.
Refusal Check(const Patient& patient, const QList<Line>& lines);

// Saves the lines in one transaction: the number is
// the receipt number for a cash patient, otherwise a new slip number
// ("C" + STATION..tbKidneySlip + `suffix`, used numbers skipped); every line is
// written as a request ("O") and then marked processed on the receipt ("Y") or
// charged to the account under `sectionCode`. Refused (nothing drawn, nothing
// written) as Check refuses. On success `number` holds the number of the save;
// on failure nothing stays written and `error` holds the reason.
bool Save(db::Connection& conn, const Patient& patient, const QList<Line>& lines, const QString& suffix,
          const QString& sectionCode, QString* number, Refusal* refusal, QString* error);

// Reads the charge slip of a save while its rows are written (inside the
// save's transaction); answers "" or why the slip could not be read.
using SlipReader = std::function<QString(const QString& number)>;

// Save and print: Save's check and writes and, in the same transaction, one
// charge-slip row (REPORTS..spGlobal_DumpChargeSlip: code, exam, quantity,
// price, amount, employee) for every line with a code, `readSlip` reading the
// slip, and the employee's slip rows removed again. A slip that could not be
// read does not undo the save: its reason comes back in `slipError`.
bool SaveAndPrint(db::Connection& conn, const Patient& patient, const QList<Line>& lines, const QString& suffix,
                  const QString& sectionCode, const QString& employeeCode, const SlipReader& readSlip,
                  QString* number, QString* slipError, Refusal* refusal, QString* error);

// ---- a receipt the save cannot process ----

// A package is charged once on a slip, and a cash patient's slip is his
// receipt: a receipt that holds a package at another quantity can never be
// processed as it stands. Said when the receipt is opened, with the way out.
inline QString ReceiptPackageMessage(int row, const QString& receipt, const QString& package,
                                     const QString& quantity)
{
    return QStringLiteral("Line %1 of the official receipt %2 holds the package %3 at quantity %4, and a package "
                          "is charged once on a slip: this receipt cannot be processed. Have the cashier cancel "
                          "it and issue the package on a receipt of its own for each time it is given (quantity "
                          "1), then process each of those receipts here.")
        .arg(row)
        .arg(receipt.trimmed(), package.trimmed(), quantity);
}

// The receipt's lines as loaded: the message above for its first package at
// a quantity other than 1, else "".
QString ReceiptRefusal(db::Connection& conn, const QString& receiptNumber, const QList<Line>& lines);

// ---- header texts ----

// Each of house and street, barangay and town that is not empty, followed by
// ", ", then the province (the master row of a cash patient).
QString AddressWithoutEmptyParts(const QString& houseStreet, const QString& barangay, const QString& town,
                                 const QString& province);
// House and street and barangay each followed by ", " when not empty, then the
// town, ", " and the province, always (admissions and registrations).
QString AddressWithTown(const QString& houseStreet, const QString& barangay, const QString& town,
                        const QString& province);
// The civil-status list index of a code: its number, 1 ("Single") when empty;
// -1 (no choice) for a number outside the list's 0 to 5.
int CivilStatusIndex(const QString& code);
// 0 ("Male") for "M", 1 ("Female") for anything else.
int SexIndex(const QString& sex);

} // namespace PaidRequests
