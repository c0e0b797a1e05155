#include "RequestOrdering.h"
#include "platform/db/Connection.h"
#include "common/Formats.h"
#include "platform/db/SpCall.h"

namespace RequestOrdering {

const ListInfo& Laboratory()
{
    static const ListInfo l{ QStringLiteral("lstListLaboratory"), QStringLiteral("LB"), QStringLiteral("Okeylab"),
                             QStringLiteral("Laboratory"), true };
    return l;
}

const ListInfo& Xray()
{
    static const ListInfo l{ QStringLiteral("lstListXray"), QStringLiteral("XR"), QStringLiteral("Okeyxray"),
                             QStringLiteral("Xray"), false };
    return l;
}

const ListInfo& Ultrasound()
{
    static const ListInfo l{ QStringLiteral("lstListUltra"), QStringLiteral("US"), QStringLiteral("Okeyultra"),
                             QStringLiteral("Ultrasound"), false };
    return l;
}

bool ReadClearance(db::Connection& conn, const ListInfo& list, const QString& admissionNumber)
{
    // The column name comes from the fixed table above, never from input.
    db::Recordset rs = conn.Execute(QStringLiteral("select %1 from patient_data..tbpatient2 where idnum = ?")
                                        .arg(list.clearanceColumn),
                                    { admissionNumber });
    return !rs.EOF_() && rs.Bool(list.clearanceColumn);
}

std::optional<QString> PendingRequestTime(db::Connection& conn, const QString& admissionNumber,
                                          const QString& examCode, const QString& department)
{
    db::Recordset rs = conn.Execute(
        db::SpCall(QStringLiteral("STATION..Nurse_CheckExamStatus"), { admissionNumber, examCode, department }));
    if (rs.EOF_())
        return std::nullopt;
    const QDateTime when = rs.DateTime("Requestdate");
    if (!when.isValid())
        return rs.Text("Requestdate").trimmed();
    return Formats::GeneralDate(when).trimmed();
}

QString ExamAmount(db::Connection& conn, const QString& department, const QString& rateClass, const QString& examCode)
{
    db::Recordset rs = conn.Execute(db::SpCall(QStringLiteral("STATION..Nurse_GetExamAmount"),
                                               { department.trimmed(), rateClass, examCode.trimmed() }));
    if (rs.EOF_() || rs.IsNull("Amount"))
        return QString();
    return Formats::Str(rs.Num("Amount"));
}

QString recordCashBasisMessage()
{
    return QStringLiteral("The patient's account has been placed under cash basis ") + QStringLiteral("by the Billing Officer. ")
        + QStringLiteral("Please refer to Billing Department for further instructions.");
}

QString closedAccountMessage()
{
    return QStringLiteral("The patient's account has already been closed . ")
        + QStringLiteral("If you have charges to make, notify the Billing staff")
        + QStringLiteral(" immediateley for further instructions.....");
}

QString admissionCashBasisMessage(const ListInfo& list)
{
    return QStringLiteral("The patient's account has been placed under cash basis ")
        + QStringLiteral("for ( %1 Charges ) by the Billing Officer. ").arg(list.chargesName)
        + QStringLiteral("Please refer to Billing Department for further instructions.");
}

} // namespace RequestOrdering
