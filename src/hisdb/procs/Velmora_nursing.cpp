// Stand-ins of the unit's procedures behind the workstation's charge legend, its
// nursing reports and the patient's ledger.
#include "ProcText.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/Recordset.h"

namespace {

// "Last, First Middle" of the patient master, blanks of missing parts left out.
const char* const kPatientName =
    "trim(trim(m.LastName) || ', ' || trim(trim(ifnull(m.FirstName, '')) || ' ' || trim(ifnull(m.MiddleName, ''))))";

// The unit's code in the hospital's records.
const char* const kUnit = "TQ";

QString sql(const char* text) { return QString::fromUtf8(text); }

} // namespace

// The departments the unit charges to: one row each (RevenueID, ItemName), by code.
TQ_PROC("Velmora..spKidney_ChargingCodes")
{
    return conn.Execute(sql("SELECT RevenueID, ItemName FROM BUILD_FILE..tbCoRevenueCode "
                            "WHERE KidneyActive = 'Y' ORDER BY RevenueID"));
}

// Prepares the diet list: the unit's patients now admitted (those it charged or
// sent requests for), with room, station, diet and attending doctor.
TQ_PROC("Velmora..spKidney_DietList")
{
    conn.Execute(sql("DELETE FROM Velmora..tbKidneyDietList"));
    conn.Execute(QStringLiteral(
                     "INSERT INTO Velmora..tbKidneyDietList (IdNum, HospNum, PatientName, RoomID, Station, DietID, Diet, "
                     "Doctor) "
                     "SELECT p.IdNum, p.HospNum, %1, p.RoomID, ifnull(s.Station, ''), d2.DietID, "
                     "ifnull(dt.Diet, 'NO DIET ORDERED'), "
                     "ifnull('DR. ' || trim(ifnull(doc.FirstName, '') || ' ' || doc.LastName), '') "
                     "FROM PATIENT_DATA..tbPatient p "
                     "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
                     "LEFT JOIN PATIENT_DATA..tbpatient2 d2 ON d2.Idnum = p.IdNum "
                     "LEFT JOIN BUILD_FILE..tbCoDiet dt ON dt.DietID = d2.DietID "
                     "LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID "
                     "LEFT JOIN BUILD_FILE..tbCoStation s ON s.StationID = r.StationID "
                     "LEFT JOIN BUILD_FILE..tbCoDoctor doc ON doc.DoctorID = p.AttendingDr1 "
                     "WHERE p.DcrDate IS NULL AND (p.IdNum IN (SELECT IdNum FROM Velmora..tbKidneyCharges) "
                     "  OR p.IdNum IN (SELECT IdNum FROM STATION..tbNurseLogBook WHERE StationID = ?))")
                     .arg(QString::fromLatin1(kPatientName)),
                 { QString::fromLatin1(kUnit) });
    return {};
}

// Admission number: prepares the list of that admission's requests and orders,
// each with its department and where it stands.
TQ_PROC("Velmora..spKidney_RequestStatus")
{
    const QString idNum = db::argAt(args, 0).trimmed();
    if (idNum.isEmpty())
        throw db::DbError(QStringLiteral("Procedure spKidney_RequestStatus expects parameter '@IdNum', which was not "
                                         "supplied."));
    conn.Execute(sql("DELETE FROM Velmora..tbKidneyRequestStatus"));
    conn.Execute(QStringLiteral(
                     "INSERT INTO Velmora..tbKidneyRequestStatus (IdNum, HospNum, PatientName, RoomID, RequestDate, "
                     "RevenueID, Department, ItemID, Description, Quantity, Remarks, Status, RequestedBy) "
                     "SELECT l.IdNum, l.HospNum, %1, ifnull(p.RoomID, 'OPD'), l.RequestDate, l.RevenueID, "
                     "ifnull(rc.ItemName, l.RevenueID), l.ItemID, l.Description, l.Quantity, ifnull(l.Remarks, ''), "
                     "CASE l.RecordStatus WHEN 'C' THEN 'Cancelled' WHEN 'P' THEN 'Processed' "
                     "  WHEN 'R' THEN 'With result' ELSE 'Pending' END, ifnull(l.UserID, '') "
                     "FROM STATION..tbNurseLogBook l "
                     "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = l.HospNum "
                     "LEFT JOIN PATIENT_DATA..tbPatient p ON p.IdNum = l.IdNum "
                     "LEFT JOIN BUILD_FILE..tbCoRevenueCode rc ON rc.RevenueID = l.RevenueID "
                     "WHERE l.IdNum = ? ORDER BY l.RequestDate, l.LogID")
                     .arg(QString::fromLatin1(kPatientName)),
                 { hisdb::withoutTrailingBlanks(idNum) });
    return {};
}

// Hospital number, admission number: the patient data of a statement of account,
// for an in-patient admission or an out-patient registration. Dates come as
// "MM/DD/YYYY", times as "hh:mmAM"; a blank for what is not known. No row when
// the number is not the patient's.
TQ_PROC("VELMORA..sp_Hemo_PatientInfoForSOA")
{
    const QString hospNum = db::argAt(args, 0).trimmed();
    const QString idNum = db::argAt(args, 1).trimmed();
    const QString common = QStringLiteral(
        "SELECT r.AccountNum, %1 AS PatientName, "
        "CASE WHEN m.HouseStreet IS NULL AND m.Barangay IS NULL THEN '' "
        "     ELSE trim(ifnull(m.HouseStreet, '') || CASE WHEN m.HouseStreet IS NOT NULL AND m.Barangay IS NOT NULL "
        "          THEN ', ' ELSE '' END || ifnull(m.Barangay, '')) END AS Address1, "
        "CASE WHEN m.Town IS NULL AND m.Province IS NULL THEN NULL "
        "     ELSE trim(ifnull(m.Town, '') || CASE WHEN m.Town IS NOT NULL AND m.Province IS NOT NULL "
        "          THEN ', ' ELSE '' END || ifnull(m.Province, '')) END AS Address2, "
        "r.Company, r.HospNum, r.AdmDate, r.DcrDate, r.BillingDate, ")
                               .arg(QString::fromLatin1(kPatientName));
    db::Recordset rs = conn.Execute(common + QStringLiteral(
                                        "r.RoomID, ifnull(room.RoomRate, 0) AS RoomRate "
                                        "FROM PATIENT_DATA..tbPatient r JOIN PATIENT_DATA..tbMaster m ON m.HospNum = r.HospNum "
                                        "LEFT JOIN BUILD_FILE..tbCoRoom room ON room.RoomID = r.RoomID "
                                        "WHERE r.IdNum = ? AND (? = '' OR r.HospNum = ?)"),
                                    { idNum, hospNum, hospNum });
    if (rs.EOF_())
        rs = conn.Execute(common + QStringLiteral(
                              "'OPD' AS RoomID, 0 AS RoomRate "
                              "FROM PATIENT_DATA..tbOutPatient r JOIN PATIENT_DATA..tbMaster m ON m.HospNum = r.HospNum "
                              "WHERE r.IdNum = ? AND (? = '' OR r.HospNum = ?)"),
                          { idNum, hospNum, hospNum });
    const QStringList fields = { "AccountNum", "PatientName", "Address1", "Address2", "Company", "HospNum", "AdmDate",
                                 "DcrDate", "RoomID", "RoomRate", "AdmTime", "DcrTime", "BillDate", "billTime" };
    QVector<QVector<QVariant>> rows;
    if (!rs.EOF_()) {
        auto date = [&rs](const char* f) {
            const QDateTime d = rs.DateTime(QString::fromLatin1(f));
            return d.isValid() ? QVariant(d.toString(QStringLiteral("MM/dd/yyyy"))) : QVariant();
        };
        auto time = [&rs](const char* f) {
            const QDateTime d = rs.DateTime(QString::fromLatin1(f));
            return d.isValid() ? QVariant(d.toString(QStringLiteral("hh:mmAP"))) : QVariant();
        };
        rows.append({ rs.Value("AccountNum"), rs.Value("PatientName"), rs.Value("Address1"), rs.Value("Address2"),
                      rs.Value("Company"), rs.Value("HospNum"), date("AdmDate"), date("DcrDate"), rs.Value("RoomID"),
                      QString::number(rs.Num("RoomRate"), 'f', 2), time("AdmDate"), time("DcrDate"),
                      date("BillingDate"), time("BillingDate") });
    }
    return db::Recordset(fields, rows);
}
