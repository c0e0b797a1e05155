#include "StoredProcs.h"
#include "Global.h"
#include "platform/components/CurrentUser.h"

namespace StoredProcs {

namespace {

EncoderProvider& provider()
{
    static EncoderProvider p;
    return p;
}

// The shared procedures record the requesting unit by this literal code, not by
// the session's unit code.
const QString kUnit = QStringLiteral("TQ");

} // namespace

void setEncoderProvider(EncoderProvider p)
{
    provider() = std::move(p);
}

QString Encoder()
{
    if (provider())
        return provider()();
    // The signed-in employee, read anew for every text.
    return Global::CurrentUser ? Global::CurrentUser->EmployeeCode() : QString();
}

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
                          const QString& room)
{
    // Doctors' fees ("MD", exactly) are professional charges; everything else is a department charge.
    const QString kind = departmentCode == QLatin1String("MD") ? QStringLiteral("P") : QStringLiteral("D");
    return db::SpCall(QStringLiteral("STATION..spGlobal_SaveCharges"),
                      { patientType, admissionNumber, hospitalNumber, slipNumber, departmentCode, itemCode, quantity,
                        amount, doctorCode, Encoder(), room, kind, QString() });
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
    return db::SpCall(QStringLiteral("Velmora..spKidney_SaveRequest"),
                      { admissionNumber, hospitalNumber, slipNumber, departmentCode, itemCode, amount, doctorCode,
                        patientType, room, Encoder() });
}

void NoOp() {}

} // namespace StoredProcs
