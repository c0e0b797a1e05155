#pragma once
// Module1: program-wide procedures of the shell. Each group of procedures has its
// own section below.
#include "platform/reports/Report.h"
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

namespace db { class Connection; }

namespace Module1 {

// ===========================================================================
// Reports
//
// A caller builds its parameter values, opens a report file with one of the
// Open* procedures and shows it with ShowReportViewer:
//
//     Module1::OpenReport(Module1::ReportPath("KidneyAudit.rpt"), { start, end });
//     Module1::ShowReportViewer(false, "Audit Report", false);
//
// Value i goes to the report's parameter field i (in the file's order); values
// past the last field are not used, fields past the last value get none. Every
// table is read through the session's own connection: no procedure hands a
// password (the session's or any other) to a report. A missing report file, a
// sub-report the report lacks or a value a date field cannot take raises a
// reports::ReportError, which the program's guard shows with its description.
// ===========================================================================

// The report opened last; the viewer releases it when it closes.
inline std::shared_ptr<reports::Report> CurrentReport;

// The folder of the report files: beside the program ("Reports"), or the folder
// named by the environment variable TARQUEL_REPORTS_DIR.
QString ReportsFolder();
// The full path of a report file, e.g. ReportPath("KidneyAudit.rpt").
QString ReportPath(const QString& fileName);

// Opens a report with the session's log-on; date fields get their values as dates.
void OpenReport(const QString& reportPath, const QVariantList& params);
// Opens the report as OpenReport does, without making it the current report,
// and gets its queries ready for its first print (reports::prepare).
void PrepareReport(const QString& reportPath, const QVariantList& params);
// As OpenReport, logged on to the given database.
void OpenReportOnDatabase(const QString& reportPath, const QString& database, const QVariantList& params);
// As OpenReport, with every table moved to the unit's database ("velmora").
void OpenUnitReport(const QString& reportPath, const QVariantList& params);
// Opens a report on the billing database; parameter values are set as given.
void OpenBillingReport(const QString& reportPath, const QVariantList& params);
// Sets up a named sub-report of CurrentReport: its tables move to "billing",
// parameter values are set as given. CurrentReport stays the main report.
void OpenSubreport(const QString& subreportName, const QVariantList& params);
// Moves one table to a database and logs it on there with the session's log-on.
void SetTableLogOn(reports::Table& table, const QString& database);
// As OpenReport, and reads the report's data at once (reports::prefetch): a slip
// whose print rows are read inside the transaction that wrote them. Answers the
// error's text (CurrentReport then empty), or "" when the report is ready for
// ShowReportViewer.
QString OpenAndReadReport(const QString& reportPath, const QVariantList& params);
// Opens a report with every table logged on to `database` (SetTableLogOn), its
// formula fields set by name (compared in upper case; a field not named keeps
// its text), and reads its data at once, as OpenAndReadReport does: a slip
// printed from rows written in the same transaction. Answers the error's text
// (CurrentReport then empty), or "" when CurrentReport is ready to print.
QString OpenAndReadFormulaReport(const QString& reportPath, const QString& database,
                                 const QHash<QString, QString>& formulas);
// Opens a new maximised, modal viewer window over CurrentReport; returns when the
// user has closed it, and CurrentReport is then empty.
void ShowReportViewer(bool showGroupTree, const QString& caption, bool directPrint);

// Prints CurrentReport at once, without the print dialog, on the computer's
// default printer, and releases it (also when the print fails). Raises a
// reports::ReportError when no printer is set up.
void PrintReportNow();
// Where PrintReportNow sends a report instead of the default printer (tests);
// answers the one it replaces. An empty one restores the default printer.
using DirectPrinter = std::function<void(const std::shared_ptr<reports::Report>&)>;
DirectPrinter setDirectPrinter(DirectPrinter printer);

// The location rule: the database name followed by the old location from its
// first "." on ("A.dbo.T" with "billing" gives "billing.dbo.T").
QString RelocateTable(const QString& location, const QString& database);
// The value a date field (type 10 date, 16 date and time) receives: a date or
// date-time stays as it is; a text in the callers' "mm/dd/yyyy" form (optionally
// with a time) becomes that date. Anything else raises a ReportError.
QVariant ReportDateValue(const QVariant& value, reports::ValueType type, const QString& fieldName);

// The session's log-on as reports see it: server, database and user (never a
// password), read anew for every table from the log-in component (CurrentUser),
// or from the session connection before anyone has logged in. Tests may install
// a reader of their own.
struct ReportLogOn {
    QString server;
    QString database;
    QString user;
};
using ReportLogOnReader = std::function<ReportLogOn()>;
// Installs a reader and returns the one it replaces.
ReportLogOnReader setReportLogOnReader(ReportLogOnReader reader);
ReportLogOn reportLogOn();

// ===========================================================================
// Shared lookups and checks
// ===========================================================================

// Whether a reference (charge slip) number is in use on any road: the one check
// of every "C...K" draw. It looks in billing and stock, the unit's log book, the
// cash receipts, the program's posted package contents and its register of the
// numbers its draws handed out, and asks the hospital's slip verification
// (IsChargeSlipVerified) about the places it cannot see, the unit's and the
// nursing stations' charge lines among them (on the program's connection, or
// on `conn`).
bool RefNumExists(const QString& refNum);
bool RefNumExists(db::Connection& conn, const QString& refNum);
// Whether department `deptCode` has cleared admission `admissionNumber`.
bool IsDepartmentCleared(const QString& admissionNumber, const QString& deptCode);
// A null value becomes one blank, anything else its text; the argument is
// replaced by the result, which is also returned.
QString NullToSpace(QVariant& value);
// Mode 1: the trimmed text left-aligned in a field of `width` (a text as wide or
// wider comes back as passed); any other mode gives "".
QString PadLeft(const QString& text, short width, short mode);
// Adds text to the workstation's clinical-summary box in the given font: after
// the box's current selection, or before it when `beforeSelection`. The colour
// is &H00BBGGRR.
void AppendClinicalText(const QString& text, short size, const QString& fontName, quint32 colour, bool italic,
                        bool beforeSelection);


// ---- charge slip numbers (Module1ChargeSlips.cpp) ----
// Whether the charge slip number is already in use (the laboratory's slip
// verification answers a row for it).
bool IsChargeSlipVerified(const QString& slipNumber);
bool IsChargeSlipVerified(db::Connection& conn, const QString& slipNumber);

// The counter row a road draws its slip numbers from: db::drawNumber's table,
// column and row. The counter holds the next number to hand out.
struct SlipCounter {
    QString Table;
    QString Column;
    QString WhereSql;
    QVariantList WhereParams;
};
// Takes a drawn slip number for a save of `road` ("charge slip", "receivable",
// "paid request"): false when it is in use (RefNumExists); otherwise it is
// entered in the program's register (Velmora..tq_SlipNumber), so that no road
// hands it out again, and true. Inside the caller's transaction.
bool ClaimSlipNumber(db::Connection& conn, const QString& slipNumber, const QString& road);
// The first number from `from` on whose slip ("C", the number, `suffix`) is in
// use nowhere RefNumExists looks, however many are in use after `from`. The
// numbers are looked up a run at a time, one statement per run; a number free
// there is then asked of the hospital's verification.
qint64 FirstUnusedSlipNumber(db::Connection& conn, qint64 from, const QString& suffix);
// How many numbers that the tables leave free a caller's own check
// (`alsoInUse` below) may refuse before the draw gives up: a check that refuses
// everything would otherwise never let the draw end.
constexpr int kMaxRefusedSlipNumbers = 1000;
// One "C...K" slip number for a save: the counter is drawn (db::drawNumber) and
// the number before its new value is taken with ClaimSlipNumber. When that one
// is in use (or `alsoInUse` says so), the first unused number after it is taken
// instead and the counter is left just past it, so the next draw starts in free
// numbers. Runs inside the caller's transaction: a save that fails takes the
// counter back with it, and handed nothing out. A database error, or
// kMaxRefusedSlipNumbers refusals of `alsoInUse`, throws db::DbError.
QString DrawSlipNumber(db::Connection& conn, const SlipCounter& counter, const QString& suffix, const QString& road,
                       const std::function<bool(const QString& slipNumber)>& alsoInUse = {});
// The number DrawSlipNumber (without a check of the caller's own) would hand
// out next from `counter`, found by the draw's own search, without drawing it:
// nothing is written and the counter stays. -1 when the counter has no row.
qint64 NextSlipNumber(db::Connection& conn, const SlipCounter& counter, const QString& suffix);

} // namespace Module1
