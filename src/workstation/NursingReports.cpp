/*
 * Maps each link index of the tracking tab's nursing reports to a report job and prints it. Job
 * picks the preparing procedure, the report file, the parameter values and the viewer caption.
 * Print hands the job to PrepareAndRead, which runs the preparation and the report read in one
 * transaction on the session connection, and then opens the viewer. A failed transaction and a
 * failed report read both surface as db::DbError.
 */
#include "NursingReports.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "shell/Global.h"
#include "shell/Module1.h"

namespace NursingReports {

std::optional<ReportJob> Job(int link, const QString& admissionNumber, const QDate& today)
{
    ReportJob job;
    switch (link) {
    case DietList:
        job.prepare = db::SpCall(QStringLiteral("Velmora..spKidney_DietList"));
        job.reportFile = QStringLiteral("Nurse_Report1.RPT");
        // Each report file sets its own parameter order: the diet list takes name, address, title,
        // while the discharge list puts the title first.
        job.params = { Global::HospitalName.trimmed(), Global::HospitalAddress.trimmed(), Global::AppTitle.trimmed() };
        job.caption = QStringLiteral("Diet List");
        break;
    case Discharges:
        // Discharges are narrowed to the session's unit and the given day, sent as text in
        // MM/dd/yyyy form.
        job.prepare = db::SpCall(QStringLiteral("STATION..Nurse_dischargeList"),
                                 { Global::UnitCode.trimmed(), today.toString(QStringLiteral("MM/dd/yyyy")) });
        job.reportFile = QStringLiteral("NurseDischargeReport.rpt");
        job.params = { Global::AppTitle.trimmed(), Global::HospitalName.trimmed(), Global::HospitalAddress.trimmed() };
        job.caption = QStringLiteral("Discharged List");
        break;
    case RequestsAndOrders:
        job.prepare = db::SpCall(QStringLiteral("Velmora..spKidney_RequestStatus"), { admissionNumber.trimmed() });
        job.reportFile = QStringLiteral("Nurse_Request.RPT");
        // the patient's own lists open in a viewer without a title
        job.caption = QString();
        break;
    // No prepare is set for the posted lists, so PrepareAndRead only reads the report; the
    // admission number goes in untrimmed, unlike for the request list.
    case PostedMedicines:
        job.reportFile = QStringLiteral("Posted Medicines.RPT");
        job.params = { admissionNumber };
        job.caption = QString();
        break;
    case PostedSupplies:
        job.reportFile = QStringLiteral("Posted Supplies.RPT");
        job.params = { admissionNumber };
        job.caption = QString();
        break;
    // The hidden Census link (1) ends here too, as does any index outside the enum.
    default:
        return std::nullopt;
    }
    return job;
}

bool PrepareAndRead(db::Connection& conn, const ReportJob& job, const std::function<void()>& readReport,
                    QString* error)
{
    return db::runInTransaction(conn, [&] {
        // The procedure runs before readReport so that the read sees the rows it just filled.
        if (job.prepare)
            conn.Execute(*job.prepare);
        readReport();
    }, error);
}

void Print(const ReportJob& job)
{
    if (!Global::DbConnection)
        throw db::DbError(QStringLiteral("There is no database connection."));
    QString readError, error;
    // OpenAndReadReport returns its failure as text rather than throwing, so it is kept apart and
    // checked only after the transaction error.
    if (!PrepareAndRead(*Global::DbConnection, job,
                        [&] { readError = Module1::OpenAndReadReport(Module1::ReportPath(job.reportFile), job.params); },
                        &error))
        throw db::DbError(error);
    if (!readError.isEmpty())
        throw db::DbError(readError);
    // Reached only when both the transaction and the report read succeeded.
    Module1::ShowReportViewer(false, job.caption, false);
}

} // namespace NursingReports
