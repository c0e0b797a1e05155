#include "HemoMain.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

TQ_COMPONENT(HemoMain, "Halvern.clshemomain");

db::Connection& HemoMain::conn() const
{
    if (!m_conn)
        throw db::DbError(QStringLiteral("The dialysis component has no database connection."));
    return *m_conn;
}

void HemoMain::CheckHemologbook()
{
    // A NULL status is not counted: the comparison with 'R' is not true for it.
    db::Recordset rs = conn().Execute(
        QStringLiteral("SELECT count(*) AS n FROM velmora..tbvelmoraLogbook WHERE recordstatus <> 'R'"));
    m_checkLogbook = QString::number(rs.Int(QStringLiteral("n")));
}

void HemoMain::CheckHemoTBResult()
{
    db::Recordset rs = conn().Execute(QStringLiteral("SELECT count(*) AS n FROM velmora..tbVelmoraResultEntry"));
    m_checkTBResult = QString::number(rs.Int(QStringLiteral("n")));
}

void HemoMain::CheckSummary(const QString& StrIdnum)
{
    db::Recordset saved = conn().Execute(
        QStringLiteral("SELECT count(*) AS n FROM velmora..tbhemosummarymeds WHERE idnum = ?"), { StrIdnum });
    const qint64 n = saved.Int(QStringLiteral("n"));
    if (n > 0) {
        m_blnCheckSummary = true;
        m_countSummary = int(n);
        return;
    }
    db::Recordset drugs = conn().Execute(db::SpCall(QStringLiteral("Velmora..spKidney_ListOfDrugs"), { StrIdnum }));
    m_countSummary = drugs.RecordCount();
    m_blnCheckSummary = false;
}
