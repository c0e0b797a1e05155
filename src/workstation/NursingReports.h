#pragma once
// The unit's nursing reports of the workstation's tracking tab: the diet list,
// the discharges of the day, the patient's requests and orders, and the
// medicines and supplies posted for him.
#include "platform/db/SpCall.h"
#include <QDate>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

namespace db { class Connection; }

namespace NursingReports {

// The links by index (lblReports). Link 1 ("Census Report") is hidden and does nothing.
enum Link { DietList = 0, Census = 1, Discharges = 2, RequestsAndOrders = 3, PostedMedicines = 4, PostedSupplies = 5 };

// One report as a link prints it: the procedure that prepares its rows (none for
// the posted medicines and supplies), the report file, its parameter values in
// the file's order and the viewer's caption.
struct ReportJob {
    std::optional<db::SpCall> prepare;
    QString reportFile;
    QVariantList params;
    QString caption;
};

// The job of link `link` for the workstation's admission number on `today`;
// none for the hidden link and unknown indexes. The hospital's name and address
// come from the site settings, the title and the unit's code from the session.
std::optional<ReportJob> Job(int link, const QString& admissionNumber, const QDate& today);

// The preparing procedure fills a report table that every workstation shares:
// it runs and `readReport` reads the report's rows in one transaction on
// `conn`, so that another workstation's list cannot replace the rows between
// the two. False with the error's description when the procedure or the
// transaction failed.
bool PrepareAndRead(db::Connection& conn, const ReportJob& job, const std::function<void()>& readReport,
                    QString* error);

// Prepares and reads the report on the session connection (PrepareAndRead) and
// shows it in the viewer; returns when the viewer is closed.
void Print(const ReportJob& job);

} // namespace NursingReports
