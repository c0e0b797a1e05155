/*
 * Builds the Inpatient Census window, which offers two census layouts and opens the chosen one in
 * a new frmReport window. Static initialisation hooks the window to frmMain's census entry; View
 * runs ShowCensus, which loads the report file, logs its tables on to PATIENT_DATA, hands it to
 * the viewer and clears Module1::CurrentReport, and then closes the census window.
 */
#include "frmCensus.h"
#include "platform/ui/Fonts.h"
#include "Module1.h"
#include "frmMain.h"
#include "frmReport.h"
#include "platform/db/DbError.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include <QButtonGroup>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

namespace {
using ui::twipRect;

// "Inpatient Census" of the main window shows the window without waiting for it.
const bool linkedFrmCensus = [] {
    // Runs when this file's statics are initialised, before any user action, so the main window's
    // entry works without frmMain including this class; the constant only forces the lambda to
    // run.
    frmMain::links().census = [] {
        frmCensus* w = ui::Forms::get<frmCensus>();
        w->show();
        w->raise();
        w->activateWindow();
    };
    return true;
}();
} // namespace

frmCensus::frmCensus(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCensus"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Inpatient Census"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // 4680 by 2400 twips converted to pixels; the controls below are placed in twips the same way.
    setFixedSize(ui::twipsToPx(4680), ui::twipsToPx(2400));

    lblBanner = new QLabel(windowTitle() + QStringLiteral("     "), this);
    lblBanner->setObjectName(QStringLiteral("lblBanner"));
    lblBanner->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont banner(ui::windowFamily());
    banner.setPointSizeF(9.75);
    banner.setBold(true);
    banner.setItalic(true);
    lblBanner->setFont(banner);
    lblBanner->setAutoFillBackground(true);
    QPalette pal = lblBanner->palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128));     // dark blue
    pal.setColor(QPalette::WindowText, QColor(128, 255, 255)); // light cyan
    lblBanner->setPalette(pal);
    lblBanner->setGeometry(twipRect(0, 0, 4680, 375));

    auto* group = new QButtonGroup(this);
    const char* captions[] = { "All patients arranged alphabetically", "All patients grouped by station" };
    // The options sit 420 twips apart, at tops 600 and 1020; the group makes them exclusive and
    // numbers them 0 and 1.
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(captions[i]), this);
        o->setObjectName(QStringLiteral("optCensus(%1)").arg(i));
        o->setGeometry(twipRect(360, 600 + i * 420, 4080, 330));
        group->addButton(o, i);
        optCensus.append(o);
    }
    // Alphabetical is the default, so a plain View opens CensusAll.rpt.
    optCensus[0]->setChecked(true);

    cmdView = new QPushButton(QStringLiteral("&View"), this);
    cmdView->setObjectName(QStringLiteral("cmdView"));
    cmdView->setGeometry(twipRect(1980, 1800, 1215, 435));
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    cmdClose->setGeometry(twipRect(3300, 1800, 1215, 435));
    cmdClose->setAutoDefault(false);

    connect(cmdView, &QPushButton::clicked, this, &frmCensus::cmdView_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmCensus::cmdClose_Click);
    // cmdClose is the window's cancel button: Esc presses it.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, cmdClose, &QPushButton::click);
}

void frmCensus::showEvent(QShowEvent* e)
{
    // Centres on the primary screen's free area each time the window is shown.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QWidget::showEvent(e);
}

void frmCensus::ShowCensus()
{
    // Anything but the first option checked counts as by station; the same flag turns the viewer's
    // group tree on only for the station report.
    const bool byStation = !optCensus[0]->isChecked();
    const QString file = Module1::ReportPath(byStation ? QStringLiteral("CensusStation.rpt") : QStringLiteral("CensusAll.rpt"));
    Module1::CurrentReport = reports::Report::open(file);
    for (const auto& table : Module1::CurrentReport->tables())
        Module1::SetTableLogOn(*table, QStringLiteral("PATIENT_DATA"));

    // The unique_ptr deletes the viewer window if anything before release throws; from release on
    // the window is passed to ui::showChild.
    std::unique_ptr<frmReport> frm(new frmReport());
    frm->crvReport->setEnableGroupTree(byStation);
    frm->crvReport->setDisplayGroupTree(byStation);
    frm->crvReport->setEnablePopupMenu(true);
    frm->crvReport->setReportSource(Module1::CurrentReport);
    frm->crvReport->viewReport();
    frm->setWindowTitle(QStringLiteral("Census Report"));
    ui::showChild(frm.release());
    // Cleared once the viewer has its source, so no later code finds this census in CurrentReport.
    Module1::CurrentReport.reset();
}

void frmCensus::cmdView_Click()
{
    try {
        ShowCensus();
    } catch (const db::DbError& e) {
        // Say why no census came, and leave the window open for another try.
        ui::MsgBox(e.description(), ui::vbCritical | ui::vbOKOnly, windowTitle());
        return;
    }
    // Only a census that opened closes the window; exceptions other than DbError pass on with the
    // window still open.
    close();
}

void frmCensus::cmdClose_Click() { close(); }

