#pragma once
#include "Component.h"
#include "platform/db/Recordset.h"

namespace components {

// The nursing inquiry of a patient's results.
class ResultInquiry : public Component {
public:
    static constexpr const char* ClassName = "Lumetra.clsResults";
    QString className() const override { return QString::fromLatin1(ClassName); }

    // Result kinds of GetResults.
    static constexpr const char* Laboratory = "4";

    // The admission's released results of one kind, oldest first, on the open
    // session connection whose connection string is given. Laboratory fields:
    // "RequestNum", "ResultDate" (as "MM/DD/YYYY hh:mm:ss AM/PM"), "LabExamID",
    // "LabExam", "SectionName" and "Reference" (the result's CS number). Throws
    // db::DbError when the connection is not open or the kind is unknown.
    db::Recordset GetResults(const QString& connectionString, const QString& admissionNumber, const QString& kind);

    // The number of films of a radiology result (transaction number, admission
    // number and section "XR", "UL" or "CT"), as the radiology result print gives
    // it; "" when the result records none or is not found. Throws db::DbError
    // when the connection is not open.
    QString GetRadiologyFilms(const QString& connectionString, const QString& transactionNumber,
                              const QString& admissionNumber, const QString& section);
};

} // namespace components
