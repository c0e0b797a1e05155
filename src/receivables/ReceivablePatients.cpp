/*
 * Checks a patient's receivable account and loads what the window shows of that patient, each
 * function making its own queries on the caller's connection. The admission number decides which
 * table or procedure is read: one that reads as a number goes to the in-patient side, any other to
 * the out-patient side. Only CheckAccount catches database errors, turning them into Unverifiable
 * with the error text. LoadHeader and IsSenior let those errors reach the caller.
 */
#include "ReceivablePatients.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/SpCall.h"

namespace ReceivablePatients {

AccountState CheckAccount(db::Connection& conn, const QString& admissionNumber, QString* error)
{
    const QString adm = admissionNumber.trimmed();
    if (adm.isEmpty())
        return AccountState::Unverifiable;
    // Only whether the text parses matters: "12345" picks tbPatient, while "12345B" or "OP-1"
    // picks tboutPatient.
    bool numeric = false;
    adm.toDouble(&numeric);
    try {
        db::Recordset rs = conn.Execute(
            numeric ? QStringLiteral("Select Latecharges from Patient_data..tbPatient where idnum = ?")
                    : QStringLiteral("Select Latecharges from Patient_data..tboutPatient where idnum = ?"),
            { adm });
        if (rs.EOF_())
            return AccountState::Unverifiable;
        const QVariant v = rs.Value(QStringLiteral("Latecharges"));
        // Closed needs a non-null Latecharges equal to 0. A NULL or any other value reads as Open,
        // so 0 gives Closed and NULL or 1 gives Open.
        return !v.isNull() && v.toInt() == 0 ? AccountState::Closed : AccountState::Open;
    } catch (const db::DbError& e) {
        if (error)
            *error = e.description();
        return AccountState::Unverifiable;
    }
}

std::optional<Header> LoadHeader(db::Connection& conn, bool outPatient, const QString& admissionNumber)
{
    // Only the first row of the procedure is read. Any further rows are ignored.
    db::Recordset rs = conn.Execute(db::SpCall(outPatient ? QStringLiteral("RADIOLOGY..spGlobal_RegisteredOPD")
                                                          : QStringLiteral("RADIOLOGY..spGlobal_ConfinedPatients"),
                                               { QStringLiteral("0"), QStringLiteral("1"), admissionNumber }));
    if (rs.EOF_())
        return std::nullopt;
    // The out-patient defaults "A" and "OPD" go in first. They are overwritten for an in-patient
    // just below.
    Header h{ rs.Text(QStringLiteral("FirstName")), rs.Text(QStringLiteral("LastName")),
              rs.Text(QStringLiteral("MiddleName")), rs.Text(QStringLiteral("IdNum")),
              rs.Text(QStringLiteral("HospNum")), QStringLiteral("A"), QStringLiteral("OPD") };
    if (!outPatient) {
        h.RoomClassID = rs.Text(QStringLiteral("RoomClassID"));
        h.RoomID = rs.Text(QStringLiteral("RoomID"));
    }
    return h;
}

bool IsSenior(db::Connection& conn, const QString& hospitalNumber)
{
    db::Recordset rs = conn.Execute(
        QStringLiteral("SELECT SeniorCitizen FROM PATIENT_DATA..tbMaster Where HospNum = ?"), { hospitalNumber.trimmed() });
    // A missing master row gives false, the same as a flag that is not 1.
    return !rs.EOF_() && rs.Value(QStringLiteral("SeniorCitizen")).toInt() == 1;
}

} // namespace ReceivablePatients
