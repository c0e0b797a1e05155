#pragma once
#include <QDateTime>
#include <QString>

namespace db { class Connection; }

// A new diet order of an admitted patient (STATION..Nurse_AppendDiet).
namespace DietPosting {

struct Order {
    QString AdmissionNumber;
    QString HospitalNumber;
    QString DietCode;
    QDateTime When;
    QString Remarks;
    QString OrderedBy;   // the signed-in employee's name
    bool ExtraMeal = false;
};

inline const QString InvalidDietMessage = QStringLiteral("Invalid Diet Name!");
inline const QString SaveErrorPrefix = QStringLiteral("Error While Saving New Diet  ");

// Writes the order in one transaction. False with `error` when no diet code is
// given (InvalidDietMessage) or the write failed (its description).
bool Save(db::Connection& conn, const Order& order, QString* error);

} // namespace DietPosting
