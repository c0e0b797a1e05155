#pragma once
#include "Component.h"
#include "platform/db/Recordset.h"

namespace components {

// The nursing inquiry of the records of one confinement.
class ConfinementResultInquiry : public Component {
public:
    static constexpr const char* ClassName = "Lumetra.clsConfinementResults";
    QString className() const override { return QString::fromLatin1(ClassName); }

    // Record kinds of GetConfinementResults.
    static constexpr const char* Medications = "1";
    static constexpr const char* Xray = "2";
    static constexpr const char* Ultrasound = "3";
    static constexpr const char* CTScan = "4";

    // The confinement's records of one kind, oldest first, on the open session
    // connection whose connection string is given.
    // Medications: the medicines charged to the confinement (pharmacy bill lines)
    // with the dosage of the unit's request for them, fields "TransDate"
    // ("MM/DD/YYYY", Null when the line has no date), "Drug Name", "Dosage",
    // "Quantity".
    // Examinations (X-ray, ultrasound, CT scan): the released radiology results,
    // fields "Examination", "Exam. Date" ("MM/DD/YYYY"), "INTERPRETATION" (plain
    // text, also for an interpretation stored as rich text).
    // Throws db::DbError when the connection is not open or the kind is unknown.
    db::Recordset GetConfinementResults(const QString& connectionString, const QString& admissionNumber,
                                        const QString& kind);
};

} // namespace components
