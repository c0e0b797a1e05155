// The unit's procedures of assessments: one priced line under an assessment
// number, the list of assessments by last name, and their revocation.
#include "ProcText.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/Recordset.h"
#include <QDateTime>

namespace {

// The name a line shows on the slip: the service, the stock item, the doctor
// or the package line it names; the department's name when none does.
QString lineDescription(db::Connection& conn, const QString& dept, const QString& item, const QString& packageCode)
{
    const auto first = [&](const QString& sql, const QVariantList& params) {
        db::Recordset rs = conn.Execute(sql, params);
        return rs.EOF_() ? QString() : rs.Text(0);
    };
    QString d;
    if (!packageCode.isEmpty())
        d = first(QStringLiteral("SELECT ItemDescription FROM Velmora..tbHemoPackage WHERE PackageCode = ? "
                                 "AND RevenueID = ? AND ItemID = ?"), { packageCode, dept, item });
    if (d.isEmpty() && dept.compare(QLatin1String("MD"), Qt::CaseInsensitive) == 0 && !item.isEmpty())
        d = first(QStringLiteral("SELECT '(PF) DR. ' || LastName || ', ' || ifnull(FirstName, '') "
                                 "FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"), { item });
    if (d.isEmpty() && !item.isEmpty())
        d = first(QStringLiteral("SELECT Description FROM BUILD_FILE..tbCoOtherRevenue WHERE RevenueID = ? "
                                 "AND ItemID = ?"), { dept, item });
    if (d.isEmpty() && !item.isEmpty())
        d = first(QStringLiteral("SELECT ItemName FROM INVENTORY..tbInvMaster WHERE ItemID = ?"), { item });
    if (d.isEmpty())
        d = first(QStringLiteral("SELECT ItemName FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = ?"), { dept });
    return d;
}

// The assessments (one row each) of the list: hospital number, patient,
// doctor's code, requesting doctor, assessment number, total (a discount taken
// off, a package counted once at its amount), status (the
// date while it stands, "REVOKED" once revoked), the assessing employee and the
// admission number, oldest first. `todayOnly` keeps the day's assessments.
db::Recordset listAssessments(db::Connection& conn, const QString& namePattern, bool todayOnly)
{
    QString sql = QStringLiteral(
        "SELECT HospNum, PatientName, ifnull(DoctorID, '') AS DoctorID, ifnull(DoctorName, '') AS RequestingDoctor, "
        "AssessmentNum, printf('%.2f', SUM(CASE WHEN ifnull(PackageCode, '') <> '' OR ifnull(PackageAmount, 0) <> 0 "
        "THEN 0 WHEN trim(RevenueID) = 'SM' THEN -Amount ELSE Amount END) + "
        // (packages are summed only for an assessment that has package lines,
        // which its own lines tell as they are grouped: an assessment without
        // costs no look-up; the sum reads the small index of the package
        // lines alone)
        "CASE WHEN MAX(ifnull(PackageCode, '') <> '' OR ifnull(PackageAmount, 0) <> 0) THEN ifnull((SELECT SUM(p.Total) "
        "FROM (SELECT CASE WHEN MAX(ifnull(k.PackageAmount, 0)) <> 0 THEN MAX(k.PackageAmount) "
        "ELSE SUM(CASE WHEN trim(k.RevenueID) = 'SM' THEN -k.Amount ELSE k.Amount END) END AS Total "
        "FROM Velmora..tbKidneyAssessment k INDEXED BY ixKidneyAssessment_PackageLines "
        "WHERE k.AssessmentNum = a.AssessmentNum "
        "AND (ifnull(k.PackageCode, '') <> '' OR ifnull(k.PackageAmount, 0) <> 0) "
        "GROUP BY ifnull(k.PackageCode, ''), ifnull(k.PackageAmount, 0)) p), 0) ELSE 0 END) AS Amount, "
        "CASE WHEN MAX(ifnull(Status, '')) = 'R' THEN 'REVOKED' ELSE strftime('%m/%d/%Y', MIN(AssessDate)) END "
        "AS Status, UserID, IdNum "
        "FROM Velmora..tbKidneyAssessment a WHERE ");
    QVariantList params;
    if (todayOnly) {
        // the day's are found by their date, whatever the name (a range of the
        // date, which its index serves)
        sql += QStringLiteral("+PatientName LIKE ? ESCAPE '\\' AND AssessDate >= date('now', 'localtime') "
                              "AND AssessDate < date('now', 'localtime', '+1 day') ");
        params = { namePattern };
    } else {
        // A name's: the pattern is the name and a closing wildcard, so the
        // names it matches are exactly the range of texts that begin with the
        // name, in the order of the name index (no letter-by-letter match of
        // every line besides).
        sql += QStringLiteral("PatientName COLLATE NOCASE >= tq_likefrom(?, '\\') "
                              "AND PatientName COLLATE NOCASE < tq_liketo(?, '\\') ");
        params = { namePattern, namePattern };
    }
    sql += QStringLiteral("GROUP BY AssessmentNum, HospNum, PatientName, DoctorID, DoctorName, UserID, IdNum "
                          "ORDER BY MIN(AssessDate), MIN(AssessLineID)");
    return conn.Execute(sql, params);
}

} // namespace

// Assessment number, patient's name, item, department, quantity, amount, unit,
// employee, admission number, hospital number, package code, package amount,
// requesting doctor's code and name: one priced line of the assessment.
TQ_PROC("Velmora..spKidney_Assessment")
{
    if (args.size() != 14)
        throw db::DbError(QStringLiteral("Procedure spKidney_Assessment expects 14 parameters, %1 given.")
                              .arg(args.size()));
    const QString number = args[0].trimmed();
    const QString dept = args[3].trimmed();
    if (number.isEmpty())
        throw db::DbError(QStringLiteral("Procedure spKidney_Assessment: the assessment number is required."));
    if (dept.isEmpty())
        throw db::DbError(QStringLiteral("Procedure spKidney_Assessment: the department code is required."));
    const QVariant amount = hisdb::numericOrNull(args[5], "amount");
    const QString item = args[2].trimmed();
    const QString packageCode = args[10].trimmed();
    conn.Execute(QStringLiteral("INSERT INTO Velmora..tbKidneyAssessment (AssessmentNum, PatientName, ItemID, RevenueID, "
                                "Description, Quantity, Amount, StationID, UserID, IdNum, HospNum, PackageCode, "
                                "PackageAmount, DoctorID, DoctorName, AssessDate) "
                                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                 { number, args[1].trimmed(), item, dept, lineDescription(conn, dept, item, packageCode),
                   hisdb::numericOrNull(args[4], "quantity"), amount.isNull() ? 0.0 : amount.toDouble(),
                   args[6].trimmed(), args[7].trimmed(), hisdb::withoutTrailingBlanks(args[8]).trimmed(),
                   hisdb::withoutTrailingBlanks(args[9]).trimmed(),
                   packageCode.isEmpty() ? QVariant() : QVariant(packageCode),
                   hisdb::numericOrNull(args[11], "package amount"), args[12].trimmed(), args[13],
                   hisdb::serverNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) });
    return db::Recordset();
}

// Last name (a prefix of the patient's name), flag: "Y" lists every assessment,
// anything else the day's.
TQ_PROC("Velmora..spKidney_AssessmentStatusNew")
{
    const QString name = hisdb::withoutTrailingBlanks(db::argAt(args, 0));
    return listAssessments(conn, hisdb::likePrefix(name),
                           db::argAt(args, 1).trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) != 0);
}

// The day's assessments of every patient.
TQ_PROC("Velmora..spKidney_AssessmentStatus")
{
    Q_UNUSED(args);
    return listAssessments(conn, QStringLiteral("%"), true);
}

// Hospital number, assessment number, assessing employee: the assessment's
// lines are marked revoked. An unknown or already revoked assessment is an error.
TQ_PROC("Velmora..spKidney_AssessRevoke")
{
    const QString number = db::argAt(args, 1).trimmed();
    if (number.isEmpty())
        throw db::DbError(QStringLiteral("Procedure spKidney_AssessRevoke: the assessment number is required."));
    const QVariantList key = { hisdb::withoutTrailingBlanks(db::argAt(args, 0)).trimmed(), number,
                               db::argAt(args, 2).trimmed() };
    if (conn.Execute(QStringLiteral("SELECT AssessLineID FROM Velmora..tbKidneyAssessment WHERE HospNum = ? AND "
                                    "AssessmentNum = ? AND ifnull(UserID, '') = ? AND Status IS NULL"), key).EOF_())
        throw db::DbError(QStringLiteral("Assessment %1 is not on file or is already revoked.").arg(number));
    conn.Execute(QStringLiteral("UPDATE Velmora..tbKidneyAssessment SET Status = 'R', RevokeDate = ? "
                                "WHERE HospNum = ? AND AssessmentNum = ? AND ifnull(UserID, '') = ? AND Status IS NULL"),
                 QVariantList{ hisdb::serverNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) } + key);
    return db::Recordset();
}

// Department and item code together, particular, quantity, amount, package
// code, package name, package amount: the package of the line just dumped.
TQ_PROC("Velmora..spkidney_DumpChargeSlip")
{
    hisdb::expectValueCount(args, 7, "spkidney_DumpChargeSlip");
    const QString code = hisdb::requiredValue(args[0], "spkidney_DumpChargeSlip", "item code").trimmed();
    hisdb::numericOrNull(args[2], "quantity");
    hisdb::numericOrNull(args[3], "amount");
    hisdb::numericOrNull(args[6], "package amount");
    const QVariantList package = { args[4].trimmed().isEmpty() ? QVariant() : QVariant(args[4].trimmed()),
                                   args[5].trimmed().isEmpty() ? QVariant() : QVariant(args[5]),
                                   args[6].trimmed() };
    db::Recordset line = conn.Execute(QStringLiteral("SELECT MAX(PrintID) FROM Velmora..tbKidneyChargePrint "
                                                     "WHERE ItemID = ? AND PackageCode IS NULL"),
                                      { code });
    if (line.EOF_() || line.IsNull(0)) {
        conn.Execute(QStringLiteral("INSERT INTO Velmora..tbKidneyChargePrint (ItemID, Description, Quantity, Amount, "
                                    "PackageCode, PackageName, PackageAmount) VALUES (?,?,?,?,?,?,?)"),
                     QVariantList{ code, args[1], args[2].trimmed(), args[3].trimmed() } + package);
        return {};
    }
    conn.Execute(QStringLiteral("UPDATE Velmora..tbKidneyChargePrint SET PackageCode = ?, PackageName = ?, "
                                "PackageAmount = ? WHERE PrintID = ?"),
                 package + QVariantList{ line.Value(0) });
    return {};
}
