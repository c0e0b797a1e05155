#pragma once
#include "Component.h"
#include "platform/db/Recordset.h"
#include <QDateTime>

namespace components {

// The nursing inquiry of a patient's confinement periods.
class ConfinementInquiry : public Component {
public:
    static constexpr const char* ClassName = "Lumetra.clsConfinement";
    QString className() const override { return QString::fromLatin1(ClassName); }

    // The patient's confinements (in-patient admissions and out-patient or
    // emergency visits) that began no later than `admissionDate` (every one when
    // it is invalid), the latest first, on the open session connection whose
    // connection string is given. Fields: "Admision No.", "Admision Date/Time",
    // "Discharged Date/Time" (dates as "MM/DD/YYYY hh:mm:ss AM/PM", Null while
    // not discharged) and "Room" (the room of an admission, "OPD" or "ER" for a
    // visit). Throws db::DbError when the connection is not open.
    db::Recordset GetConfinementPeriod(const QString& connectionString, const QString& hospitalNumber,
                                       const QDateTime& admissionDate);
};

} // namespace components
