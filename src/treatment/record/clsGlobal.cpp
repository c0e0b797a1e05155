/*
 * Implements the dialysis context. Each member runs one statement or stored procedure on the
 * component's connection, and the readers copy the result into member fields. conn() is the only
 * way in and throws db::DbError until a connection is set, so every member fails the same way
 * without one. Some loaders clear their fields first, so a missing row leaves them empty; others
 * keep the previous values. Request numbers are drawn from a counter table, and the cash-cancel
 * path asks the user before saving.
 */
#include "clsGlobal.h"
#include "common/CurrentPatient.h"
#include "platform/db/Connection.h"
#include "platform/db/Counters.h"
#include "platform/db/ServerText.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"

namespace {

// The text of a column of the current row; NULL gives "".
QString text(const db::Recordset& rs, const char* column) { return rs.Text(QLatin1String(column)); }

} // namespace

db::Connection& clsGlobal::conn() const
{
    // Throwing here turns a missing connection into a db::DbError rather than a null dereference.
    if (!m_conn)
        throw db::DbError(QStringLiteral("The dialysis component has no database connection."));
    return *m_conn;
}

// ---- dialysis sheet and monitor records ----

void clsGlobal::SaveVelmoraSheet(const QStringList& values)
{
    // The values become the procedure's arguments in the order given, so callers must follow the
    // parameter order.
    conn().Execute(db::SpCall(QStringLiteral("Velmora..spKidney_SaveDialysisSheet"), values));
}

void clsGlobal::SaveVelmoraMonitor(const QStringList& values)
{
    conn().Execute(db::SpCall(QStringLiteral("Velmora..spKidney_SaveDialysisMonitor"), values));
}

void clsGlobal::UpdateVelmoraMonitor(const QStringList& values)
{
    conn().Execute(db::SpCall(QStringLiteral("Velmora..spKidney_UpdateDialysisMonitor"), values));
}

// The patient type lives in CurrentPatient, not in this object, so every window reads and writes
// the same value.
QString clsGlobal::hPatienttype() const { return CurrentPatient::PatientTypeCode; }
void clsGlobal::hPatienttype(const QString& value) { CurrentPatient::PatientTypeCode = value; }

void clsGlobal::CheckMonitor(const QString& StrIdnum, const QString& strRequestNum)
{
    db::Recordset rs = conn().Execute(QStringLiteral("SELECT count(*) AS Monitor FROM velmora..tbVelmoraMonitor "
                                                     "WHERE IdNum = ? AND RequestNum = ?"),
                                      { StrIdnum, strRequestNum });
    // A count query always returns one row. m_HMonitor takes that count, which is 0 when no
    // monitor row matches.
    if (!rs.EOF_())
        m_HMonitor = int(rs.Int(QStringLiteral("Monitor")));
}

void clsGlobal::UpdateDialysis(const QString& StrIdnum, const QString& strRequestNum)
{
    // Keys are compared exactly as given, without the rtrim that
    // TreatmentRecordSaving::StoredSheet uses.
    db::Recordset rs = conn().Execute(QStringLiteral("SELECT * FROM velmora..tbVelmoraResultEntry "
                                                     "WHERE IdNum = ? AND RequestNum = ?"),
                                      { StrIdnum, strRequestNum });
    // With no row, every field keeps its previous value.
    if (rs.EOF_())
        return;
    // Every column is read before any member changes, so a row without one of
    // them fails the load as a whole.
    const QStringList v = {
        text(rs, "DialysisNumber"), text(rs, "MachineNumber"), text(rs, "PreviousDryWt"), text(rs, "PreHDWt"),
        text(rs, "WeightGain"),     text(rs, "PostHDWt"),      text(rs, "PreHDBP"),       text(rs, "PostHDBP"),
        text(rs, "VascularAccess"), text(rs, "PhysicalFindings"), text(rs, "OrderTargetUF"), text(rs, "OrderOthers"),
        text(rs, "Dialyzer"),       text(rs, "New"),           text(rs, "Reuse"),         text(rs, "Heparin"),
        text(rs, "DialysisBath"),   text(rs, "Additives"),     text(rs, "Dialysate"),     text(rs, "FlowRate"),
    };
    // Pairs with v by index: 20 columns and 20 fields. A new column must go into both lists at the
    // same position.
    QString* const targets[] = { &m_hDialysisNumber, &m_hMachineNumber, &m_hPreviousDryWt, &m_hPreHDWt,
                                 &m_hWeightGain,     &m_hPostHDWt,      &m_hPreHDBP,       &m_hPostHDBP,
                                 &m_hVascularAccess, &m_hPhysicalFindings, &m_hOrderTargetUF, &m_hOrderOthers,
                                 &m_hDialyzer,       &m_HNew,           &m_hReuse,         &m_hHeparin,
                                 &m_hDialysisBath,   &m_hAdditives,     &m_hDialysate,     &m_hFlowRate };
    for (int i = 0; i < v.size(); ++i)
        *targets[i] = v[i];
}

void clsGlobal::UpdateMonitor(const QString& StrIdnum)
{
    conn().Execute(QStringLiteral("SELECT DialysisTime, DialysisBP, DialysisCR, PressureArterial, PressureVenous, "
                                  "BloodFlowRate, DialysisNP, DialysisTMP, AssessmentInterventions "
                                  "FROM velmora..tbVelmoraMonitor WHERE IdNum = ?"),
                   { StrIdnum });
}

// ---- dialysis file and checks ----

void clsGlobal::hemofilemaster(const QString& StrHospNum, const QString& StrIdnum, const QString& strDialysisNumber,
                               const QString& strFileNumber)
{
    // The four values go to the procedure in this order: hospital, admission, dialysis number,
    // file number.
    conn().Execute(db::SpCall(QStringLiteral("Velmora..spKidney_DialysisFile"),
                              { StrHospNum, StrIdnum, strDialysisNumber, strFileNumber }));
}

void clsGlobal::checkdialysisfile(const QString& StrHospNum)
{
    // Cleared first, so a patient with no master file row leaves all three empty.
    m_DialysisNumber.clear();
    m_DialysisNumberOnFile.clear();
    m_filenumber.clear();
    db::Recordset rs = conn().Execute(QStringLiteral("SELECT DialysisNumber, filenumber FROM velmora..tbvelmoramasterfile "
                                                     "WHERE HospNum = ?"),
                                      { StrHospNum });
    if (rs.EOF_())
        return;
    // A NULL DialysisNumber gives "0" here, while m_DialysisNumberOnFile below gets "" for it.
    // This lets the two tell "no number" apart from the value stored.
    m_DialysisNumber = rs.IsNull(QStringLiteral("DialysisNumber")) ? QStringLiteral("0") : text(rs, "DialysisNumber");
    m_DialysisNumberOnFile = text(rs, "DialysisNumber");
    m_filenumber = rs.IsNull(QStringLiteral("filenumber")) ? QStringLiteral("0") : text(rs, "filenumber");
}

void clsGlobal::CheckHemologbook()
{
    // A NULL status is not counted: the comparison with 'R' is not true for it.
    db::Recordset rs = conn().Execute(
        QStringLiteral("SELECT count(*) AS n FROM velmora..tbvelmoraLogbook WHERE recordstatus <> ?"),
        { ResultCountStatus });
    // count(*) always yields one row, so no EOF check is needed.
    m_checkLogbook = QString::number(rs.Int(QStringLiteral("n")));
}

void clsGlobal::CheckHemoTBResult()
{
    db::Recordset rs = conn().Execute(QStringLiteral("SELECT count(*) AS n FROM velmora..tbVelmoraResultEntry"));
    m_checkTBResult = QString::number(rs.Int(QStringLiteral("n")));
}

// ---- cash patient ----

void clsGlobal::LoadCashPatient(const QString& StrHospNum, const QString& strRequestNum)
{
    QString* const members[] = { &m_strLastName, &m_strFirstName, &m_strMiddleName, &m_strSex,
                                 &m_strCivilStatus, &m_strAge, &m_StrHospNum, &m_StrIdnum,
                                 &m_strRoom, &m_strDoctor, &m_strTransdate };
    // Cleared first, so an unknown patient or request leaves every field empty rather than showing
    // the previous patient.
    for (QString* m : members)
        m->clear();
    db::Recordset rs = conn().Execute(db::SpCall(QStringLiteral("velmora..spKidney_LoadCashPatient"),
                                                 { StrHospNum, strRequestNum }));
    if (rs.EOF_())
        return;
    // Paired with members by index: 11 columns and 11 fields, in the same order.
    const char* const columns[] = { "LastName", "FirstName", "MiddleName", "Sex", "CivilStatus", "Age",
                                    "HospNum", "IdNum", "Room", "Doctor", "TransDate" };
    QStringList v;
    for (const char* c : columns)
        v << text(rs, c);
    for (int i = 0; i < v.size(); ++i)
        *members[i] = v[i];
}

QString clsGlobal::cashCancelLetter(const QString& idnum)
{
    // For example, "T123" and "456B" give "B"; "123" and "" give "I".
    return (idnum.startsWith(QLatin1Char('T')) || idnum.endsWith(QLatin1Char('B'))) ? QStringLiteral("B")
                                                                                      : QStringLiteral("I");
}

void clsGlobal::GetPatientIdnum(const QString& StrRefnum)
{
    db::Recordset rs = conn().Execute(
        QStringLiteral("SELECT IdNum FROM billing..tbCashCommunication WHERE RefNum = ?"),
        { db::withoutTrailingBlanks(StrRefnum) });
    if (rs.EOF_()) {
        ui::MsgBox(NoCommunicationMessage + StrRefnum, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Adjust"));
        return;
    }
    const QString letter = cashCancelLetter(text(rs, "IdNum"));
    // The reference is checked before the question, so an unknown reference is never asked about.
    // Cancel saves nothing.
    if (ui::MsgBox(QStringLiteral("Are You Sure?"), ui::vbOKCancel | ui::vbQuestion, QStringLiteral("Adjust"))
        == ui::vbCancel)
        return;
    conn().Execute(db::SpCall(QStringLiteral("velmora..spKidney_SaveCashCancel"), { StrRefnum, letter }));
}

// ---- request numbers, summary of medicines and record status ----

QString clsGlobal::DrawRequestNumber(db::Connection& conn)
{
    const qint64 next = db::drawNumber(conn, QStringLiteral("Velmora..tbKidneyChargeSlip"), QStringLiteral("Labnum"));
    // The number drawn is the counter's value before the draw.
    return QStringLiteral("TQ") + QString::number(next - 1);
}

void clsGlobal::strHemoRequesNum()
{
    m_strHnumber = DrawRequestNumber(conn());
}

void clsGlobal::CheckSummary(const QString& StrIdnum)
{
    db::Recordset saved = conn().Execute(
        QStringLiteral("SELECT count(*) AS n FROM velmora..tbhemosummarymeds WHERE idnum = ?"), { StrIdnum });
    const qint64 n = saved.Int(QStringLiteral("n"));
    // Saved summary rows take precedence: their count is kept and the flag is set. Only when there
    // are none is the drug list counted, with the flag cleared.
    if (n > 0) {
        m_blnCheckSummary = true;
        m_countSummary = int(n);
        return;
    }
    db::Recordset drugs = conn().Execute(db::SpCall(QStringLiteral("Velmora..spKidney_ListOfDrugs"), { StrIdnum }));
    m_countSummary = drugs.RecordCount();
    m_blnCheckSummary = false;
}

void clsGlobal::CheckRecordstatus(const QString& StrIdnum, const QString& StrRefnum)
{
    db::Recordset rs = conn().Execute(QStringLiteral("SELECT RecordStatus FROM velmora..tbvelmoralogbook "
                                                     "WHERE IdNum = ? AND RefNum = ?"),
                                      { StrIdnum, StrRefnum });
    // No logbook row gives an empty status.
    m_Recordstatus = rs.EOF_() ? QString() : text(rs, "RecordStatus");
}
