#include "AssessmentSaving.h"
#include "common/Formats.h"
#include "platform/db/Connection.h"
#include "platform/db/Counters.h"
#include "platform/db/Transaction.h"
#include "shell/StoredProcs.h"
#include <QVariantList>

namespace AssessmentSaving {

namespace {
const QString kTitle = QStringLiteral("Assessment");

bool counts(const Line& l) { return !l.Department.trimmed().isEmpty(); }
} // namespace

Refusal CheckDoctor(const Assessment& a)
{
    if (a.DoctorName.isEmpty() && a.DoctorCode.isEmpty())
        return { QStringLiteral("Cannot save charges with no requesting doctor."), QStringLiteral("MEssage") };
    return {};
}

Refusal CheckLines(const Assessment& a)
{
    if (a.PatientName.trimmed() == QLatin1String(","))
        return { QStringLiteral("Please enter the patient's lastname."), kTitle };
    bool any = false;
    for (const Line& l : a.Lines) {
        if (!counts(l))
            continue;
        any = true;
        if (Formats::Val(l.Amount) == 0)
            return { QStringLiteral("Please enter the quantity for the exam ") + l.Particular + QLatin1Char('.'), kTitle };
    }
    // An assessment without a line would only use up a number.
    if (!any)
        return { QStringLiteral("No data to be saved!"), kTitle };
    return {};
}

QString NumberText(qint64 counterValue)
{
    return QStringLiteral("TQ-") + QString::number(counterValue);
}

bool Save(db::Connection& conn, const Assessment& a, QString* number, Refusal* refusal, QString* error)
{
    const Refusal r = CheckLines(a);
    if (refusal)
        *refusal = r;
    if (r.refused())
        return false;
    QString drawn;
    const bool ok = db::runInTransaction(conn, [&] {
        // The counter holds the number the next assessment takes; the draw
        // raises it and answers the raised value, in this transaction.
        drawn = NumberText(db::drawNumber(conn, QStringLiteral("BILLING..tbAssessmentNum"),
                                          QStringLiteral("AssessmentNum")) - 1);
        const QString name = a.PatientName.trimmed();
        for (const Line& l : a.Lines) {
            if (!counts(l))
                continue;
            conn.Execute(StoredProcs::AssessmentSql(drawn, name, l.ItemCode, l.Department, l.Quantity, l.Amount,
                                                    a.HospitalNumber, a.AdmissionNumber, l.PackageCode,
                                                    l.PackageAmount, a.DoctorCode.trimmed(), a.DoctorName));
        }
    }, error);
    if (ok && number)
        *number = drawn;
    return ok;
}

QString SlipReportFile()
{
    return QStringLiteral("Chargeslip.RPT");
}

QVariantList SlipParameters(const QString& number, const QString& admissionNumber)
{
    return { QStringLiteral("Velmora Slip No.: ") + number, number, admissionNumber, QStringLiteral("TQ") };
}

} // namespace AssessmentSaving
