// Stand-ins of the unit's procedures used by the patient list.
#include "ProcText.h"
#include "platform/db/Connection.h"
#include "platform/db/ProcRegistry.h"

// Registrations of patients: args type letter ("I" current in-patients, "O" current
// out-patients, "T" previous in-patients, "D" previous out-patients), last name
// (prefix, any case), hospital number, admission number. A blank value selects
// everything; blanks around a value are ignored. A registration is current while
// the patient has not been discharged.
TQ_PROC("Velmora..spKidney_GetPatient")
{
    const QString type = db::argAt(args, 0).trimmed().toUpper();
    const QString lastName = db::argAt(args, 1).trimmed();
    const QString hospNum = db::argAt(args, 2).trimmed();
    const QString idNum = db::argAt(args, 3).trimmed();

    const bool outPatients = type == QLatin1String("O") || type == QLatin1String("D");
    const bool previous = type == QLatin1String("T") || type == QLatin1String("D");
    if (type.isEmpty() || !QStringLiteral("IOTD").contains(type))
        return conn.Execute(QStringLiteral("SELECT '' AS [hospital #], '' AS [Admission #], '' AS [Patient Name], "
                                           "NULL AS [admission date], NULL AS [Billing Date] WHERE 0"));

    QString sql = QStringLiteral(
        "SELECT r.HospNum AS [hospital #], r.IdNum AS [Admission #], "
        "m.LastName || ', ' || ifnull(m.FirstName, '') || ' ' || ifnull(m.MiddleName, '') AS [Patient Name], "
        "r.AdmDate AS [admission date], r.BillingDate AS [Billing Date] "
        "FROM PATIENT_DATA..tbMaster m JOIN PATIENT_DATA..%1 r ON r.HospNum = m.HospNum WHERE ")
                      .arg(outPatients ? QStringLiteral("tbOutPatient") : QStringLiteral("tbPatient"));
    sql += previous ? QStringLiteral("r.DcrDate IS NOT NULL") : QStringLiteral("r.DcrDate IS NULL");
    QVariantList params;
    if (!lastName.isEmpty()) {
        sql += QStringLiteral(" AND m.LastName LIKE ? ESCAPE '\\'");
        params << hisdb::likePrefix(lastName);
    }
    if (!hospNum.isEmpty()) {
        sql += QStringLiteral(" AND r.HospNum = ?");
        params << hospNum;
    }
    if (!idNum.isEmpty()) {
        sql += QStringLiteral(" AND r.IdNum = ?");
        params << idNum;
    }
    sql += QStringLiteral(" ORDER BY m.LastName, m.FirstName, r.AdmDate DESC");
    return conn.Execute(sql, params);
}

// The medicines of an admission: its pharmacy requests that were not cancelled,
// in the order they were requested, each with its dosage code and how often
// that dosage is given (the dosage master's name of it, "TWICE A DAY"; blank
// for a request without a known dosage). The first column is the admission
// number.
TQ_PROC("Velmora..spKidney_ListOfDrugs")
{
    return conn.Execute(
        QStringLiteral("SELECT l.IdNum, strftime('%m/%d/%Y', l.RequestDate) AS [Date Ordered], "
                       "l.Description AS [Drug Name], ifnull(l.Dosage, '') AS Dosage, "
                       "ifnull(d.Dosage, '') AS Frequency, strftime('%m/%d/%Y', l.RequestDate) AS [Drug Date] "
                       "FROM STATION..tbNurseLogBook l "
                       "LEFT JOIN BUILD_FILE..tbCoDosage d ON d.DosageID = trim(l.Dosage) "
                       "WHERE l.IdNum = ? AND l.RevenueID = 'PH' AND l.RecordStatus <> 'C' "
                       "ORDER BY l.RequestDate, l.LogID"),
        { db::argAt(args, 0).trimmed() });
}

// The summary of medicines saved for an admission, in line order.
TQ_PROC("Velmora..spKidney_LoadupdatedSummary")
{
    return conn.Execute(
        QStringLiteral("SELECT IdNum, DateOrdered AS [Date Ordered], DrugName AS [Drug Name], Dosage, "
                       "Freq AS Frequency, DrugDate AS [Drug Date] FROM Velmora..tbhemosummarymeds "
                       "WHERE IdNum = ? ORDER BY CAST(trim(RowNum) AS INTEGER)"),
        { db::argAt(args, 0).trimmed() });
}
