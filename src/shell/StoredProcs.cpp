/*
 * Builds db::SpCall values that name a stored procedure and list its arguments in the order that
 * procedure takes them. Several of the calls add the literal unit code and the current encoder,
 * which callers never pass. The encoder comes from a replaceable provider and otherwise from the
 * signed-in employee. NextSlipNumber draws a paid-request slip number through Module1, and the
 * cancellation calls only pass a search or request value on to their procedures.
 */
#include "StoredProcs.h"
#include "Module1.h"
#include "Global.h"
#include "platform/components/CurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

namespace StoredProcs {

namespace {

EncoderProvider& provider()
{
    // A function-local static is built at first use, so setEncoderProvider works even when it is
    // called during other static initialisation.
    static EncoderProvider p;
    return p;
}

// The shared procedures record the requesting unit by this literal code, not by
// the session's unit code.
const QString kUnit = QStringLiteral("TQ");

} // namespace

// Passing an empty provider brings back the signed-in employee as the encoder.
void setEncoderProvider(EncoderProvider p)
{
    provider() = std::move(p);
}

QString Encoder()
{
    // The provider takes precedence whenever one is set; with no current user the encoder is an
    // empty string.
    if (provider())
        return provider()();
    // The signed-in employee, read anew for every text.
    return Global::CurrentUser ? Global::CurrentUser->EmployeeCode() : QString();
}

// The unit code and the encoder are inserted after `amount`, and the doctor code is trimmed before
// it is passed.
db::SpCall AssessmentSql(const QString& assessmentNumber, const QString& patientName, const QString& itemCode,
                         const QString& departmentCode, const QString& quantity, const QString& amount,
                         const QString& hospitalNumber, const QString& admissionNumber, const QString& packageCode,
                         const QString& packageAmount, const QString& doctorCode, const QString& doctorName)
{
    // The procedure takes the admission number before the hospital number.
    return db::SpCall(QStringLiteral("Velmora..spKidney_Assessment"),
                      { assessmentNumber, patientName, itemCode, departmentCode, quantity, amount, kUnit, Encoder(),
                        admissionNumber, hospitalNumber, packageCode, packageAmount, doctorCode.trimmed(),
                        doctorName });
}

db::SpCall SaveChargesSql(const QString& patientType, const QString& admissionNumber, const QString& hospitalNumber,
                          const QString& slipNumber, const QString& departmentCode, const QString& itemCode,
                          const QString& quantity, const QString& amount, const QString& doctorCode,
                          const QString& room, const QString& sectionCode)
{
    // Doctors' fees ("MD", exactly) are professional charges; everything else is a department charge.
    const QString kind = departmentCode == QLatin1String("MD") ? QStringLiteral("P") : QStringLiteral("D");
    // The encoder goes between the doctor code and the room, and the charge kind goes just before
    // the section code.
    return db::SpCall(QStringLiteral("STATION..spGlobal_SaveCharges"),
                      { patientType, admissionNumber, hospitalNumber, slipNumber, departmentCode, itemCode, quantity,
                        amount, doctorCode, Encoder(), room, kind, sectionCode });
}

db::SpCall CashUpdateSql(const QString& slipNumber, const QString& departmentCode, const QString& itemCode,
                         const QString& flag)
{
    return db::SpCall(QStringLiteral("BILLING..spGlobal_CashUpdate"), { slipNumber, departmentCode, itemCode, flag });
}

db::SpCall SaveRequestSql(const QString& hospitalNumber, const QString& admissionNumber, const QString& slipNumber,
                          const QString& itemCode, const QString& quantity, const QString& amount,
                          const QString& patientType, const QString& doctorCode, const QString& room,
                          const QString& departmentCode)
{
    Q_UNUSED(quantity);
    // Admission number comes before hospital number, and the department comes right after the slip
    // number, unlike the parameter order.
    return db::SpCall(QStringLiteral("Velmora..spKidney_SaveRequest"),
                      { admissionNumber, hospitalNumber, slipNumber, departmentCode, itemCode, amount, doctorCode,
                        patientType, room, Encoder() });
}

db::SpCall OutMasterSql(const QString& patientType, const QString& admissionNumber)
{
    return db::SpCall(QStringLiteral("PATIENT_DATA..spGlobal_OutMaster"), { patientType, admissionNumber });
}

db::SpCall CashExamsSql(const QString& receiptNumber, const QString& sectionCode)
{
    return db::SpCall(QStringLiteral("Velmora..spKidney_CashExams"), { receiptNumber, sectionCode });
}

QString NextSlipNumber(db::Connection& conn, const QString& suffix)
{
    // Draws the next number from RefNum of STATION..tbKidneySlip, with `suffix` added to it.
    return Module1::DrawSlipNumber(conn, { QStringLiteral("STATION..tbKidneySlip"), QStringLiteral("RefNum"), {}, {} },
                                   suffix, QStringLiteral("paid request"));
}

db::SpCall WalkInListSql(const QString& field, const QString& text)
{
    return db::SpCall(QStringLiteral("PATIENT_DATA..spGlobal_WalkIn"), { field, text });
}

void NoOp() {}

} // namespace StoredProcs

// ---- request cancellation ----
namespace StoredProcs {

db::SpCall CancelListSql(const QString& searchType, const QString& text)
{
    return db::SpCall(QStringLiteral("Velmora..spKidney_CancelList"), { searchType, text });
}

db::SpCall LoadRequestSql(const QString& requestNumber)
{
    return db::SpCall(QStringLiteral("Velmora..spKidney_LoadRequest"), { requestNumber });
}

db::SpCall CancelRequestSql(const QString& requestNumber)
{
    return db::SpCall(QStringLiteral("Velmora..spKidney_CancelRequest"), { requestNumber });
}

} // namespace StoredProcs
