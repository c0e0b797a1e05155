/*
 * Opens report files, sets them up and hands them to the viewer or printer, and holds a few
 * lookups the shell shares. Every Open* variant ends in setUp: each table may be moved to another
 * database, is logged on with reportLogOn, and then the parameter fields are filled. The opened
 * report is left in CurrentReport, and ShowReportViewer or PrintReportNow later takes it and
 * empties it. The log-on reader and direct printer are replaceable hooks; when they are empty, the
 * session and the default printer are used.
 */
#include "Module1.h"
#include "platform/reports/ReportRenderer.h"
#include "platform/reports/ReportPainter.h"
#include <QPrinter>
#include <QPrinterInfo>
#include "Global.h"
#include "frmReportviewer.h"
#include "platform/components/CurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/reports/ValueFormat.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Twips.h"
#include "workstation/frmFinal.h"
#include <QTextCursor>
#include <QTextEdit>
#include <QCoreApplication>
#include <QDir>

namespace Module1 {

// ===========================================================================
// Reports
// ===========================================================================

namespace {

// A function-local static, so the hook exists on first use; it stays empty until
// setReportLogOnReader installs a reader.
ReportLogOnReader& logOnReader()
{
    static ReportLogOnReader reader;
    return reader;
}

DirectPrinter& directPrinter()
{
    static DirectPrinter printer;
    return printer;
}

// Fails before any rendering when no default printer exists; the rendered document's page size,
// orientation and title are copied to the printer.
void printOnDefaultPrinter(const std::shared_ptr<reports::Report>& report)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw reports::ReportError(QStringLiteral("No printer is set up on this computer."));
    const auto doc = reports::renderReport(report);
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setPageSize(doc->pageSize);
    printer.setPageOrientation(doc->orientation);
    printer.setDocName(doc->title);
    reports::printDocument(*doc, printer);
}

// Fills the parameter fields in the file's order from the values in index order,
// as far as both go. `convertDates` gives date fields dates.
void setParameters(reports::Report& report, const QVariantList& params, bool convertDates)
{
    // An empty list returns at once. With 2 values and 3 fields, fields 0 and 1 get values and
    // field 2 gets none; with 3 values and 2 fields, the third value is dropped.
    const int upper = int(params.size()) - 1;
    if (upper < 0)
        return;
    int i = 0;
    for (const auto& field : report.parameterFields()) {
        if (i > upper)
            break;
        QVariant v = params[i];
        const auto type = field->valueType();
        // Only Date and DateTime fields are converted; OpenBillingReport and OpenSubreport pass
        // false, so their values reach the fields unchanged.
        if (convertDates && (type == reports::ValueType::Date || type == reports::ValueType::DateTime))
            v = ReportDateValue(v, type, field->name());
        field->addCurrentValue(v);
        ++i;
    }
}

void logOn(reports::Table& table, const QString& database)
{
    const ReportLogOn s = reportLogOn();
    // reportLogOn is read again for each table, so a log-in made between two opens takes effect;
    // an empty `database` falls back to the log-on's own database.
    table.setLogOnInfo(s.server, database.isEmpty() ? s.database : database, s.user, Global::DbConnection);
}

// The steps every Open* variant shares. `logOnDatabase` empty: the session's;
// `relocateTo` empty: locations stay as the file has them.
void setUp(reports::Report& report, const QString& logOnDatabase, const QString& relocateTo, bool convertDates,
           const QVariantList& params)
{
    for (const auto& table : report.tables()) {
        // Tables with an empty location keep it; each table is relocated before it is logged on,
        // and parameters are set only after every table is done.
        if (!relocateTo.isEmpty() && !table->location().isEmpty())
            table->setLocation(RelocateTable(table->location(), relocateTo));
        logOn(*table, logOnDatabase);
    }
    setParameters(report, params, convertDates);
}

void openReport(const QString& path, const QString& logOnDatabase, const QString& relocateTo, bool convertDates,
                const QVariantList& params)
{
    // The previous current report is released here, and set-up then works on the report already
    // stored in CurrentReport.
    CurrentReport = reports::Report::open(path);
    setUp(*CurrentReport, logOnDatabase, relocateTo, convertDates, params);
}

} // namespace

QString ReportsFolder()
{
    // The environment variable wins over the folder beside the executable; cleanPath normalises
    // its separators and any trailing slash.
    const QString env = qEnvironmentVariable("TARQUEL_REPORTS_DIR");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Reports"));
}

QString ReportPath(const QString& fileName)
{
    return QDir(ReportsFolder()).filePath(fileName);
}

QString RelocateTable(const QString& location, const QString& database)
{
    // Only the first dot counts: "A.dbo.T" gives dot 1 and mid ".dbo.T". A location without a dot
    // cannot be relocated and raises an error.
    const int dot = location.indexOf(QLatin1Char('.'));
    if (dot < 0)
        throw reports::ReportError(
            QStringLiteral("The table location \"%1\" has no database part to replace.").arg(location));
    return database + location.mid(dot);
}

QVariant ReportDateValue(const QVariant& value, reports::ValueType type, const QString& fieldName)
{
    // Dates pass through, text is parsed by reports::toDateTime, and any other type leaves dt
    // invalid, which raises an error. A Date field whose value has a midnight time gets a plain
    // QDate; any other time keeps the QDateTime, even for a Date field.
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        return value;
    QDateTime dt;
    if (value.typeId() == QMetaType::QString)
        dt = reports::toDateTime(value);
    if (!dt.isValid())
        throw reports::ReportError(QStringLiteral("The value \"%1\" for the report field %2 is not a date.")
                                       .arg(value.toString(), fieldName));
    if (type == reports::ValueType::Date && dt.time() == QTime(0, 0))
        return dt.date();
    return dt;
}

void PrintReportNow()
{
    // The report is moved into a local first, so CurrentReport is already empty when printing
    // throws.
    const std::shared_ptr<reports::Report> report = std::move(CurrentReport);
    CurrentReport.reset();
    if (!report)
        throw reports::ReportError(QStringLiteral("There is no report to print."));
    // An installed DirectPrinter replaces the default printer completely.
    if (directPrinter())
        directPrinter()(report);
    else
        printOnDefaultPrinter(report);
}

DirectPrinter setDirectPrinter(DirectPrinter printer)
{
    // Swaps the hook and returns the previous one, so a test can restore it afterwards.
    DirectPrinter old = std::move(directPrinter());
    directPrinter() = std::move(printer);
    return old;
}

ReportLogOnReader setReportLogOnReader(ReportLogOnReader reader)
{
    ReportLogOnReader old = std::move(logOnReader());
    logOnReader() = std::move(reader);
    return old;
}

ReportLogOn reportLogOn()
{
    // Order: installed reader, then the logged-in CurrentUser, then the raw connection, which is
    // reported as server "(local)" when embedded and gives no user. With none of them, all three
    // fields are empty.
    if (logOnReader())
        return logOnReader()();
    ReportLogOn s;
    if (Global::CurrentUser && Global::CurrentUser->Connected()) {
        s.server = Global::CurrentUser->ServerName();
        s.database = Global::CurrentUser->Database();
        s.user = Global::CurrentUser->UserId();
    } else if (Global::DbConnection) {
        s.server = Global::DbConnection->isEmbedded() ? QStringLiteral("(local)") : QString();
        s.database = Global::DbConnection->DefaultDatabase;
    }
    return s;
}

void OpenReport(const QString& reportPath, const QVariantList& params)
{
    openReport(reportPath, QString(), QString(), true, params);
}

void PrepareReport(const QString& reportPath, const QVariantList& params)
{
    // The report lives only in this local, not CurrentReport, and is released when prepare
    // returns.
    const std::shared_ptr<reports::Report> report = reports::Report::open(reportPath);
    setUp(*report, QString(), QString(), true, params);
    reports::prepare(report);
}

QString OpenAndReadReport(const QString& reportPath, const QVariantList& params)
{
    try {
        OpenReport(reportPath, params);
        reports::prefetch(CurrentReport);
        return QString();
    } catch (const db::DbError& e) { // a report error among them
        // Clearing the report keeps a half-read report from reaching ShowReportViewer.
        CurrentReport.reset();
        return e.description();
    }
}

QString OpenAndReadFormulaReport(const QString& reportPath, const QString& database,
                                 const QHash<QString, QString>& formulas)
{
    try {
        // The report is built in a local and becomes CurrentReport only after prefetch succeeds.
        auto report = reports::Report::open(reportPath);
        for (const auto& table : report->tables())
            SetTableLogOn(*table, database);
        for (const auto& formula : report->formulaFields()) {
            // Names are upper-cased before the lookup, so the hash's keys must already be upper
            // case to match.
            const auto it = formulas.find(formula->name().toUpper());
            if (it != formulas.end())
                formula->setText(*it);
        }
        reports::prefetch(report);
        CurrentReport = std::move(report);
        return QString();
    } catch (const db::DbError& e) { // a report error among them
        CurrentReport.reset();
        return e.description();
    }
}

void OpenReportOnDatabase(const QString& reportPath, const QString& database, const QVariantList& params)
{
    openReport(reportPath, database, QString(), true, params);
}

void OpenUnitReport(const QString& reportPath, const QVariantList& params)
{
    // Tables move to "velmora" but log on with the session's default database.
    openReport(reportPath, QString(), QStringLiteral("velmora"), true, params);
}

void OpenBillingReport(const QString& reportPath, const QVariantList& params)
{
    // Logged on to the billing database through the session itself: no
    // administrator login is used.
    openReport(reportPath, QStringLiteral("Billing"), QString(), false, params);
}

void OpenSubreport(const QString& subreportName, const QVariantList& params)
{
    // A sub-report needs an open main report; its tables always go to "billing", and its values
    // are not converted to dates.
    if (!CurrentReport)
        throw reports::ReportError(
            QStringLiteral("There is no open report to take the sub-report \"%1\" from.").arg(subreportName));
    reports::Report* sub = CurrentReport->openSubreport(subreportName);
    for (const auto& table : sub->tables()) {
        if (!table->location().isEmpty())
            table->setLocation(RelocateTable(table->location(), QStringLiteral("billing")));
        logOn(*table, QStringLiteral("billing"));
    }
    setParameters(*sub, params, false);
}

void SetTableLogOn(reports::Table& table, const QString& database)
{
    if (!table.location().isEmpty()) // a source's or gathered rows are not moved
        table.setLocation(RelocateTable(table.location(), database));
    logOn(table, database);
}

void ShowReportViewer(bool showGroupTree, const QString& caption, bool directPrint)
{
    // If Form_Load throws, the report is released and the error goes on to the caller, while
    // unique_ptr frees the window.
    std::unique_ptr<frmReportviewer> frm(new frmReportviewer());
    frm->setShowGroupTree(showGroupTree);
    frm->setWindowTitle(caption);
    frm->setDirectPrint(directPrint);
    try {
        frm->Form_Load();
    } catch (...) {
        CurrentReport.reset();
        throw;
    }
    frm->setWindowState(Qt::WindowMaximized);
    ui::ShowModal(frm.get());
    // The window is deleted before the report it showed is released.
    frm.reset();
    CurrentReport.reset();
}

// ---- shared lookups and checks ----

bool IsDepartmentCleared(const QString& admissionNumber, const QString& deptCode)
{
    // Uses the session connection directly. No row, or a row with an empty ClearDate, means not
    // cleared.
    db::Recordset rs = Global::DbConnection->Execute(
        db::SpCall(QStringLiteral("STATION..sp_Nurse_Check_ClearedDepartment"),
                   { admissionNumber.trimmed(), deptCode.trimmed() }));
    if (rs.EOF_())
        return false;
    return !rs.Text(QStringLiteral("ClearDate")).isEmpty();
}

QString NullToSpace(QVariant& value)
{
    // The argument is overwritten, so a null becomes the text " " in the caller's variable as
    // well.
    const QString result = value.isNull() ? QStringLiteral(" ") : value.toString();
    value = result;
    return result;
}

QString PadLeft(const QString& text, short width, short mode)
{
    // Example: "  ab " with width 5 gives "ab   ". "abcdef" with width 3 comes back as passed,
    // untrimmed.
    if (mode != 1)
        return QString();
    const QString t = text.trimmed();
    if (t.size() < width)
        return t + QString(width - t.size(), QLatin1Char(' '));
    return text;
}

void AppendClinicalText(const QString& text, short size, const QString& fontName, quint32 colour, bool italic,
                        bool beforeSelection)
{
    // Writes into frmFinal's clinical box at its current cursor or selection.
    QTextEdit* box = ui::Forms::get<frmFinal>()->rtbClinical;
    QTextCursor cursor = box->textCursor();
    QTextCharFormat format;
    format.setFontFamilies({ fontName });
    format.setForeground(ui::vbColor(colour));
    format.setFontPointSize(size);
    format.setFontItalic(italic);
    const QString selection = cursor.selectedText();
    // insertText replaces the selection, so the selected text is put back together with the new
    // text, and both take the new format.
    cursor.insertText(beforeSelection ? text + selection : selection + text, format);
    box->setTextCursor(cursor);
}

} // namespace Module1
