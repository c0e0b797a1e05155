/*
 * Asks for a start and an end date and shows one of four period reports, chosen by ReportType. The
 * main window reaches it through a link set during static initialization, which sets ReportType
 * and shows the window without waiting. On its first showing the window sets its title and today's
 * dates and centers itself. After every showing, once the event loop turns, it prepares the chosen
 * report with the current values, and any failure there stays silent. View checks the dates and
 * runs the matching Show procedure; it closes the window on success, or keeps it open with a
 * message on a database error.
 */
#include "frmReportRange.h"
#include "Global.h"
#include "Module1.h"
#include "frmMain.h"
#include "platform/ui/Forms.h"
#include "platform/db/DbError.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include <QGroupBox>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {
using ui::twipRect;

// The main window's four period reports set the type and show the one window
// (without waiting for it); an open window comes forward with its dates.
const bool linkedFrmReportRange = [] {
    // ReportType is set before show(), so a first showing's Form_Load sees it. A window already
    // shown keeps its title and dates, because Form_Load runs only once per window.
    frmMain::links().reportRange = [](int reportType) {
        frmReportRange* w = ui::Forms::get<frmReportRange>();
        w->ReportType = qint16(reportType);
        w->show();
        w->raise();
        w->activateWindow();
    };
    return true;
}();
} // namespace

frmReportRange::frmReportRange(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmReportRange"));
    // Closing deletes the window, so its dates and loaded state do not outlive a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Range"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(ui::twipsToPx(4260), ui::twipsToPx(2130));

    Frame1 = new QGroupBox(QStringLiteral("Select Range"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipRect(120, 60, 4020, 1320));
    Label1 = new QLabel(QStringLiteral("Start Date"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipRect(240, 360, 1200, 300));
    dtpStartDate = new ui::DatePicker(QStringLiteral("dtpStartDate"), Frame1);
    dtpStartDate->setGeometry(twipRect(1560, 300, 2220, 375));
    Label2 = new QLabel(QStringLiteral("End Date"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twipRect(240, 840, 1200, 300));
    dtpEndDate = new ui::DatePicker(QStringLiteral("dtpEndDate"), Frame1);
    dtpEndDate->setGeometry(twipRect(1560, 780, 2220, 375));

    cmdView = new QPushButton(QStringLiteral("&View"), this);
    cmdView->setObjectName(QStringLiteral("cmdView"));
    cmdView->setGeometry(twipRect(1560, 1500, 1215, 435));
    cmdView->setDefault(true);
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    cmdClose->setGeometry(twipRect(2925, 1500, 1215, 435));
    cmdClose->setAutoDefault(false);

    connect(cmdView, &QPushButton::clicked, this, &frmReportRange::cmdView_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmReportRange::cmdClose_Click);
    // cmdClose is the window's cancel button: Esc presses it.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape clicks cmdClose, which closes the window through cmdClose_Click.
    connect(esc, &QShortcut::activated, cmdClose, &QPushButton::click);
}

void frmReportRange::showEvent(QShowEvent* e)
{
    // m_loaded limits loading and centering to the first showing, so a window shown again keeps
    // its dates and position.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
        // Moving by the difference of the two centers puts the window's center on the center of
        // the primary screen's available area; with no primary screen the window stays where it
        // was.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    QWidget::showEvent(e);
    // While the user picks the dates, the report's queries are made ready, so
    // that its first print does not wait for them; a failure is left for View
    // to report.
    QTimer::singleShot(0, this, [this] {
        QString file;
        QVariantList values;
        // The timer fires after the show event returns; it does nothing if the window was hidden
        // again, there is no connection, or ReportType has no report.
        if (!isVisible() || !Global::DbConnection || !report(&file, &values))
            return;
        // A database error here is dropped; View reports any error when it opens the report.
        try {
            Module1::PrepareReport(Module1::ReportPath(file), values);
        } catch (const db::DbError&) {
        }
    });
}

bool frmReportRange::report(QString* file, QVariantList* values) const
{
    // The files and value lists must match the four Show procedures, values in the same order;
    // type 3 and any other value fall to default.
    switch (ReportType) {
    case 1:
        *file = QStringLiteral("KidneyAudit.rpt");
        *values = { startText(), endText() };
        return true;
    case 2:
        *file = QStringLiteral("Monthly_Report.rpt");
        *values = { Global::HospitalName, Global::HospitalAddress, QStringLiteral("Velmora Monthly Report"), startText(),
                    endText(), Global::SlipSuffix };
        return true;
    case 4:
        *file = QStringLiteral("DailyTransactionReport.rpt");
        *values = { startText(), endText(), Global::HospitalAddress, QStringLiteral("VELMORA TRANSACTION REPORT"),
                    Global::SlipSuffix };
        return true;
    case 5:
        *file = QStringLiteral("AdjustmentReport.rpt");
        *values = { startText(), endText(), Global::HospitalAddress, QStringLiteral("VELMORA TRANSACTION REPORT"),
                    Global::SlipSuffix };
        return true;
    default:
        return false;
    }
}

void frmReportRange::keyPressEvent(QKeyEvent* e)
{
    // Keypad Enter carries KeypadModifier, which is masked out, so it counts as unmodified; Return
    // with Shift, Ctrl or Alt goes to the base handler.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        e->accept();
        cmdView->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void frmReportRange::Form_Load()
{
    // Only type 1 gets its own title; the other types keep "Range".
    if (ReportType == 1)
        setWindowTitle(QStringLiteral("Audit Report"));
    // Both dates start at today, so a first View covers the current day only.
    dtpStartDate->setValue(QDate::currentDate());
    dtpEndDate->setValue(QDate::currentDate());
}

// Dates go to the reports as text: month first, zero-padded, with a four-digit year.
QString frmReportRange::startText() const { return dtpStartDate->Value().date().toString(QStringLiteral("MM/dd/yyyy")); }
QString frmReportRange::endText() const { return dtpEndDate->Value().date().toString(QStringLiteral("MM/dd/yyyy")); }

void frmReportRange::ShowAuditReport()
{
    Module1::OpenReport(Module1::ReportPath(QStringLiteral("KidneyAudit.rpt")), { startText(), endText() });
    Module1::ShowReportViewer(false, QStringLiteral("Audit Report"), false);
}

void frmReportRange::ShowMonthlyReport()
{
    Module1::OpenReport(Module1::ReportPath(QStringLiteral("Monthly_Report.rpt")),
                        { Global::HospitalName, Global::HospitalAddress, QStringLiteral("Velmora Monthly Report"),
                          startText(), endText(), Global::SlipSuffix });
    Module1::ShowReportViewer(false, QStringLiteral("Monthly Report"), false);
}

void frmReportRange::ShowDailyTransactionReport()
{
    Module1::OpenReport(Module1::ReportPath(QStringLiteral("DailyTransactionReport.rpt")),
                        { startText(), endText(), Global::HospitalAddress, QStringLiteral("VELMORA TRANSACTION REPORT"),
                          Global::SlipSuffix });
    Module1::ShowReportViewer(false, QStringLiteral("Audit Report"), false);
}

void frmReportRange::ShowAdjustmentReport()
{
    Module1::OpenReport(Module1::ReportPath(QStringLiteral("AdjustmentReport.rpt")),
                        { startText(), endText(), Global::HospitalAddress, QStringLiteral("VELMORA TRANSACTION REPORT"),
                          Global::SlipSuffix });
    Module1::ShowReportViewer(false, QStringLiteral("Adjustment Report"), false);
}

void frmReportRange::cmdView_Click()
{
    // Only a start after the end is refused; equal dates pass and give a one-day period.
    if (dtpStartDate->Value().date() > dtpEndDate->Value().date()) {
        ui::MsgBox(QStringLiteral("End date must be greater than start date."), ui::vbExclamation | ui::vbOKOnly);
        return;
    }
    setCursor(Qt::WaitCursor);
    try {
        switch (ReportType) {
        case 1: ShowAuditReport(); break;
        case 2: ShowMonthlyReport(); break;
        case 4: ShowDailyTransactionReport(); break;
        case 5: ShowAdjustmentReport(); break;
        // Any other ReportType shows nothing, and the window still closes below.
        default: break;
        }
    } catch (const db::DbError& e) {
        // The report could not be shown: say why and keep the window with its dates.
        unsetCursor();
        // The message carries the window's title, which is "Audit Report" for type 1 and "Range"
        // otherwise.
        ui::MsgBox(e.description(), ui::vbCritical | ui::vbOKOnly, windowTitle());
        return;
    }
    unsetCursor();
    close();
}

void frmReportRange::cmdClose_Click() { close(); }

