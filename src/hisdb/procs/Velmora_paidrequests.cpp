// Procedures of paid-request processing: the master row of the patient whose
// paid exams are processed, and the lines of an official receipt still to be
// processed by the unit.
#include "ProcText.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/Recordset.h"

// Patient type, admission number: the patient master row of the registration
// (room "OPD", its first doctor) or of the admission (its room and attending
// doctor), with the registration's company and account. The type names who
// asks; the number alone finds the patient.
TQ_PROC("PATIENT_DATA..spGlobal_OutMaster")
{
    hisdb::expectValueCount(args, 2, "spGlobal_OutMaster");
    const QString adm = hisdb::withoutTrailingBlanks(args[1]).trimmed();
    const char* const columns =
        "m.LastName, m.FirstName, m.MiddleName, m.CivilStatus, m.Sex, m.BirthDate, a.Age, m.HouseStreet, "
        "m.Barangay, m.Town, m.Province, a.IdNum, a.HospNum, %1 AS RoomID, a.AdmDate, d.DoctorID, "
        "d.FirstName AS DRFirstName, d.LastName AS DRLastName, a.Company, a.AccountNum";
    return conn.Execute(
        QStringLiteral("SELECT %1 FROM PATIENT_DATA..tbOutPatient a JOIN PATIENT_DATA..tbMaster m ON m.HospNum = a.HospNum "
                       "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = a.DoctorID1 WHERE a.IdNum = ? "
                       "UNION ALL "
                       "SELECT %2 FROM PATIENT_DATA..tbPatient a JOIN PATIENT_DATA..tbMaster m ON m.HospNum = a.HospNum "
                       "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = a.AttendingDr1 WHERE a.IdNum = ?")
            .arg(QString::fromLatin1(columns).arg(QStringLiteral("'OPD'")),
                 QString::fromLatin1(columns).arg(QStringLiteral("a.RoomID"))),
        { adm, adm });
}

// Receipt number, section: the receipt's exams and fees that no cash update has
// marked processed (or whose mark a later update took back) and the cash charging road has not charged, in the receipt's order (RevenueID, Code, Description,
// Quantity, Amount). Every department paid on the receipt answers: the unit
// processes the whole receipt of its patient.
TQ_PROC("Velmora..spKidney_CashExams")
{
    hisdb::expectValueCount(args, 2, "spKidney_CashExams");
    const QString receipt = hisdb::requiredValue(args[0], "spKidney_CashExams", "receipt number").trimmed();
    return conn.Execute(
        QStringLiteral("SELECT r.RevenueID, r.ItemID AS Code, r.Description, r.Quantity, r.Amount "
                       "FROM BILLING..tbCashCommunicationItem r WHERE r.RefNum = ? AND r.ChargedRequest IS NULL AND ifnull(("
                       " SELECT u.Flag FROM BILLING..tbBillCashUpdate u WHERE u.RefNum = r.RefNum "
                       " AND u.RevenueID = r.RevenueID AND u.ItemID = r.ItemID ORDER BY u.rowid DESC LIMIT 1), '') <> 'Y' "
                       "ORDER BY r.ItemRow"),
        { receipt });
}
