#pragma once
#include <QString>
#include <optional>

namespace db { class Connection; }

// The patient of the receivable window: the account check, the header and the
// senior-citizen mark.
namespace ReceivablePatients {

enum class AccountState { Open, Closed, Unverifiable };
// An admission number that reads as a number is an in-patient's; any other an
// out-patient's. Closed when the admission no longer takes late charges;
// Unverifiable when the admission is not on file (or the number is empty).
AccountState CheckAccount(db::Connection& conn, const QString& admissionNumber, QString* error = nullptr);

inline const QString ClosedMessage = QStringLiteral(
    "Patient`s account has already been closed.\nIf you have charges to make, pls. notify the Credit/Collections "
    "for further instructions.");
inline const QString UnverifiableMessage = QStringLiteral("The patient's account could not be verified.");

struct Header {
    QString FirstName, LastName, MiddleName, IdNum, HospNum;
    QString RoomClassID;   // "A" for an out-patient
    QString RoomID;        // "OPD" for an out-patient
};
std::optional<Header> LoadHeader(db::Connection& conn, bool outPatient, const QString& admissionNumber);

bool IsSenior(db::Connection& conn, const QString& hospitalNumber);

} // namespace ReceivablePatients
