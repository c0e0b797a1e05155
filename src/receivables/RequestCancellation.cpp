#include "RequestCancellation.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "shell/StoredProcs.h"
#include "workstation/WorkstationActions.h"
#include <QStringList>

namespace RequestCancellation {

db::Recordset Search(db::Connection& conn, int kind, const QString& text)
{
    return conn.Execute(StoredProcs::CancelListSql(QString::number(kind), text.trimmed()));
}

QString Request::Exams() const
{
    QStringList exams;
    for (const Line& l : Lines)
        exams << l.Exam;
    return exams.join(QStringLiteral("; "));
}

double Request::Total() const
{
    double total = 0;
    for (const Line& l : Lines)
        total += l.Amount;
    return total;
}

std::optional<Request> Load(db::Connection& conn, components::PatientSearch& patients, const QString& requestNumber)
{
    db::Recordset rs = conn.Execute(StoredProcs::LoadRequestSql(requestNumber));
    if (rs.EOF_())
        return std::nullopt;
    Request r;
    r.RequestNum = requestNumber;
    r.PatientType = rs.Text(QStringLiteral("PatientType"));
    r.AdmissionNumber = rs.Text(QStringLiteral("IdNum"));
    r.HospitalNumber = rs.Text(QStringLiteral("HospNum"));
    r.RefNum = rs.Text(QStringLiteral("RefNum"));
    for (; !rs.EOF_(); rs.MoveNext())
        r.Lines << Line{ rs.Text(QStringLiteral("RevenueID")), rs.Text(QStringLiteral("ItemID")),
                         rs.Text(QStringLiteral("Exam")), rs.Num(QStringLiteral("Amount")) };
    if (r.RefNum.left(2) == QLatin1String("OR"))
        r.PatientType = QStringLiteral("C");
    if (WorkstationActions::IsNumeric(r.AdmissionNumber)) {
        if (patients.ValidateAdmission(r.AdmissionNumber)) {
            const components::AdmissionRecord& a = patients.Admission;
            r.LastName = a.Patient.LastName;
            r.FirstName = a.Patient.FirstName;
            r.MiddleName = a.Patient.MiddleName;
            r.Room = a.Room.RoomID;
        }
    } else {
        db::Recordset names = conn.Execute(StoredProcs::OutMasterSql(r.PatientType, r.AdmissionNumber));
        if (!names.EOF_()) {
            r.LastName = names.Text(QStringLiteral("LastName"));
            r.FirstName = names.Text(QStringLiteral("FirstName"));
            r.MiddleName = names.Text(QStringLiteral("MiddleName"));
            r.Room = QStringLiteral("OPD");
        }
    }
    return r;
}

QString NegatedAmount(double amount)
{
    QString t = QString::number(-amount, 'f', 2);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

bool Cancel(db::Connection& conn, const Request& request, QString* error)
{
    return db::runInTransaction(conn, [&] {
        conn.Execute(StoredProcs::CancelRequestSql(request.RequestNum));
        for (const Line& l : request.Lines) {
            if (request.IsCash())
                conn.Execute(StoredProcs::CashUpdateSql(request.RefNum, l.RevenueID, l.ItemID, QString()));
            else
                conn.Execute(StoredProcs::SaveChargesSql(request.PatientType, request.AdmissionNumber,
                                                         request.HospitalNumber, request.RefNum, l.RevenueID, l.ItemID,
                                                         QStringLiteral("0"), NegatedAmount(l.Amount), QString(),
                                                         request.Room));
        }
    }, error);
}

} // namespace RequestCancellation
