#pragma once
#include "Component.h"
#include "platform/db/Recordset.h"

namespace components {

// The nursing inquiry of a patient's requests.
class RequestInquiry : public Component {
public:
    static constexpr const char* ClassName = "Lumetra.clsRequest";
    QString className() const override { return QString::fromLatin1(ClassName); }

    // Request kinds of GetRequests.
    static constexpr const char* Processed = "1";    // processed by the serving department, no result yet
    static constexpr const char* Pending = "2";      // not yet processed
    static constexpr const char* WithResults = "3";  // result released
    static constexpr const char* VitalSigns = "4";   // the admission's vital-sign readings

    // The admission's request lines of one kind, oldest first, on the open session
    // connection whose connection string is given. Fields: "ITEM DESCRIPTION",
    // "QTY", "DEPT", "REQUEST DATE/TIME", "Code", "REQUESTED BY", "PROCESS
    // DATE/TIME", "PROCESSED BY", "RESULT DATE/TIME", "RESULT BY" (texts, dates as
    // "MM/DD/YYYY hh:mm:ss AM/PM"), and the line's log-book key "LogID".
    // Kind VitalSigns gives the admission's readings instead, oldest first: "DATE /
    // TIME", "BLOOD PRESSURE", "Temperature", "RESPIRATORY RATE", "PULSE RATE",
    // "ENCODER" (the employee's name, else his code). Throws db::DbError when the
    // connection is not open or the kind is unknown.
    db::Recordset GetRequests(const QString& connectionString, const QString& admissionNumber, const QString& kind);
};

} // namespace components
