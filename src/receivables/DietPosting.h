#pragma once
#include <QDateTime>
#include <QString>
#include <optional>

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

// A diet of the diet list: found by its exact code or name, or as the one diet
// whose name begins with the text. Nothing when none or several match.
struct Diet {
    QString Name;
    QString Code;
    QString Remarks;
};
std::optional<Diet> FindDiet(db::Connection& conn, const QString& text);

// Writes the order in one transaction. False with `error` when no diet code is
// given (InvalidDietMessage) or the write failed (its description).
bool Save(db::Connection& conn, const Order& order, QString* error);

} // namespace DietPosting
