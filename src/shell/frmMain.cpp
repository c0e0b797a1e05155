/*
 * Builds and runs the program's frame window: an MDI area with a painted backdrop, the menus, a
 * five-button toolbar, the status bar and the notice agent. Every entry opens its window through
 * the static Links table that other units fill in, and entries whose link is empty are kept
 * disabled by applyLinks, setLedgerEnabled and a guard on each ledger action. Start installs the
 * outside-stop handler, takes the default instance and runs Form_Load, which takes the one-copy
 * lock, runs the session start with sign-in and unit-settings callbacks, then opens the patient
 * list and loads the agent. Discharge notices flow from mnuDischargeNotice_Click through
 * tmrNotice_Timer to AnnounceDischargeNotice, and every way of closing passes through closeEvent,
 * which emits unloaded.
 */
#include "frmMain.h"
#include "Global.h"
#include "OutsideStop.h"
#include "SessionStart.h"
#include "Startup.h"
#include "frmAbout.h"
#include "frmUserRights.h"
#include "platform/agent/Agent.h"
#include "platform/agent/Character.h"
#include "platform/components/CurrentUser.h"
#include "platform/db/DbError.h"
#include "platform/ui/CloseQuestion.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/StatusBar.h"
#include "treatment/record/HemoMain.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QMdiArea>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {

// Fills the backdrop wherever the picture does not reach, and all of it when there is no picture.
const QColor kBackColour(54, 89, 131); // &H00835936&
// The one character id used to load the agent, to look it up and to match its double-click, where
// it is compared case-insensitively.
const char* kCharacter = "merlin";
// The title of both exit questions, from the toolbar's Exit and from closeEvent.
const QString kExitTitle = QStringLiteral("Velmora System");

// A file beside the program, or else the built-in one; "" when there is neither.
QString programFile(const QString& name)
{
    // The program's folder is tried first, so a file placed there replaces the one in the
    // resources.
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    if (QFileInfo::exists(beside))
        return beside;
    // The same name under the resource prefix, which QFileInfo::exists can check like a file on
    // disk.
    const QString builtIn = QStringLiteral(":/assets/") + name;
    return QFileInfo::exists(builtIn) ? builtIn : QString();
}

// The MDI area paints the window's colour with the background picture over it,
// scaled to cover the area.
class Backdrop : public QMdiArea {
public:
    using QMdiArea::QMdiArea;
    // Repaints at once; a null pixmap leaves the plain colour.
    void setPicture(const QPixmap& p)
    {
        m_picture = p;
        rebuild();
    }
    bool hasPicture() const { return !m_picture.isNull(); }

protected:
    // The canvas is sized to the viewport, so every resize builds a new one; without this the old
    // canvas would stay, tiled by the brush, at the old size.
    void resizeEvent(QResizeEvent* e) override
    {
        QMdiArea::resizeEvent(e);
        rebuild();
    }
    // The area switches its child windows on Ctrl+Tab typed anywhere inside it,
    // in a dialog that belongs to one of them too; behind an open dialog the
    // child windows stay as they are and the dialog keeps its keys.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Key events of a widget in another top-level window, such as a dialog, skip QMdiArea's
        // filter, which is where Ctrl+Tab switches child windows, and go to the plain scroll-area
        // handler instead.
        if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window() != window())
            return QAbstractScrollArea::eventFilter(watched, e);
        return QMdiArea::eventFilter(watched, e);
    }

private:
    void rebuild()
    {
        // A zero-sized viewport, as before the first show, would give a null pixmap; at least 1x1
        // keeps the canvas valid.
        const QSize size = viewport()->size().expandedTo(QSize(1, 1));
        QPixmap canvas(size);
        canvas.fill(kBackColour);
        if (!m_picture.isNull()) {
            QPainter p(&canvas);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            // Scaling by expanding covers the whole area and crops the overflow evenly: an 800x600
            // picture in a 1000x600 viewport scales to 1000x750 and is drawn at y = (600-750)/2 =
            // -75, so 75 pixels are lost at the top and at the bottom.
            const QPixmap scaled = m_picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            p.drawPixmap((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
        }
        // The brush tiles the canvas, which is exactly viewport-sized, so it shows once.
        setBackground(QBrush(canvas));
    }
    QPixmap m_picture;
};

} // namespace

// A function-local static: one table for the whole program, built on first use, so other units can
// link in before any frame window exists.
frmMain::Links& frmMain::links()
{
    static Links l;
    return l;
}

frmMain::frmMain()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(Global::SystemTitle);
    resize(1100, 720);
    // Only the paths are resolved here; Form_Load loads the files later, so they can be reassigned
    // in between.
    BackgroundPictureFile = programFile(QStringLiteral("Main Menu1.jpg"));
    AgentCharacterFile = programFile(QStringLiteral("merlin.acs"));

    auto* backdrop = new Backdrop(this);
    MDIArea = backdrop;
    MDIArea->setObjectName(QStringLiteral("MDIArea"));
    MDIArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MDIArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The area shows the colour alone until loadBackground sets the real picture after sign-in.
    backdrop->setPicture(QPixmap());
    setCentralWidget(MDIArea);
    // Registers the area with ui::Forms; the destructor undoes this only while it is still this
    // area.
    ui::Forms::setMdiArea(MDIArea);

    // A null menu puts the action straight onto the menu bar, as the ledger and About entries are;
    // an empty key leaves it without a shortcut.
    auto action = [this](QMenu* menu, const QString& name, const QString& text, const QKeySequence& key,
                         void (frmMain::*slot)()) {
        auto* a = menu ? menu->addAction(text) : menuBar()->addAction(text);
        a->setObjectName(name);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };

    mnuRequest = menuBar()->addMenu(QStringLiteral("Re&quest"));
    mnuRequest->setObjectName(QStringLiteral("mnuRequest"));
    mnuAssessment = action(mnuRequest, QStringLiteral("mnuAssessment"), QStringLiteral("&Assessment"),
                           QKeySequence(Qt::CTRL | Qt::Key_A), &frmMain::mnuAssessment_Click);
    mnuRequest->addSeparator();
    mnuHemoTransac = action(mnuRequest, QStringLiteral("mnuHemoTransac"), QStringLiteral("Velmora &Transaction"), {},
                            &frmMain::mnuHemoTransac_Click);
    mnuCash = action(mnuRequest, QStringLiteral("mnuCash"), QStringLiteral("&Cash Patient"), {}, &frmMain::mnuCash_Click);
    mnuRequest->addSeparator();
    mnuExit = action(mnuRequest, QStringLiteral("mnuExit"), QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_X),
                     &frmMain::mnuExit_Click);

    mnuResults = menuBar()->addMenu(QStringLiteral("&Results"));
    mnuResults->setObjectName(QStringLiteral("mnuResults"));
    mnuResultEntry = action(mnuResults, QStringLiteral("mnuResultEntry"), QStringLiteral("Result &Entry"),
                            QKeySequence(Qt::CTRL | Qt::Key_E), &frmMain::mnuResultEntry_Click);
    mnuResults->addSeparator();
    mnuResultInquiry = action(mnuResults, QStringLiteral("mnuResultInquiry"), QStringLiteral("Result &Inquiry"), {},
                              &frmMain::mnuResultInquiry_Click);

    mnuReports = menuBar()->addMenu(QStringLiteral("Re&ports"));
    mnuReports->setObjectName(QStringLiteral("mnuReports"));
    mnuReportAudit = action(mnuReports, QStringLiteral("mnuReportAudit"), QStringLiteral("&Audit Report"), {},
                            &frmMain::mnuReportAudit_Click);
    mnuReportMonthly = action(mnuReports, QStringLiteral("mnuReportMonthly"), QStringLiteral("&Monthly Report"), {},
                              &frmMain::mnuReportMonthly_Click);
    mnuReportDailyTrans = action(mnuReports, QStringLiteral("mnuReportDailyTrans"),
                                 QStringLiteral("&Daily Transaction Report"), {}, &frmMain::mnuReportDailyTrans_Click);
    mnuReportAdjustment = action(mnuReports, QStringLiteral("mnuReportAdjustment"),
                                 QStringLiteral("Daily Adjustment/&Cancellation Report"), {},
                                 &frmMain::mnuReportAdjustment_Click);
    mnuCensus = action(mnuReports, QStringLiteral("mnuCensus"), QStringLiteral("&Inpatient Census"), {},
                       &frmMain::mnuCensus_Click);
    mnuReports->addSeparator();
    mnuReportStatus = action(mnuReports, QStringLiteral("mnuReportStatus"), QStringLiteral("Assessment &Status"), {},
                             &frmMain::mnuReportStatus_Click);

    mnuMLedger = action(nullptr, QStringLiteral("mnuMLedger"), QStringLiteral("Patient's Led&ger"), {},
                        &frmMain::mnuMLedger_Click);

    mnuMaintenance = menuBar()->addMenu(QStringLiteral("&Maintenance"));
    mnuMaintenance->setObjectName(QStringLiteral("mnuMaintenance"));
    mnuDischargeNotice = action(mnuMaintenance, QStringLiteral("mnuDischargeNotice"), QStringLiteral("&Discharge Notice"),
                                {}, &frmMain::mnuDischargeNotice_Click);
    mnuSettings = action(mnuMaintenance, QStringLiteral("mnuSettings"), QStringLiteral("&User Settings"), {},
                         &frmMain::mnuSettings_Click);
    mnuBuildPack = action(mnuMaintenance, QStringLiteral("mnuBuildPack"), QStringLiteral("&Build Package"), {},
                          &frmMain::mnuBuildPack_Click);
    // The entry stays hidden; its click still goes to the buildPackage link.
    mnuBuildPack->setVisible(false);

    mnuAbout = action(nullptr, QStringLiteral("mnuAbout"), QStringLiteral("&About"), {}, &frmMain::mnuAbout_Click);

    // Toolbar: images from the image list by key.
    for (const char* key : { "assess", "transactions", "ledger", "receivable", "exit" })
        ImageList1.insert(QLatin1String(key), QIcon(QStringLiteral(":/assets/icons/%1.png").arg(QLatin1String(key))));
    Toolbar1 = addToolBar(QStringLiteral("Toolbar"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setIconSize(QSize(32, 32));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // caption is the button's text, key is what Toolbar1_ButtonClick matches after upper-casing,
    // and image picks the icon from ImageList1.
    struct B { const char* caption; const char* key; const char* image; };
    const B buttons[] = { { "&Assessment", "assess", "assess" },
                          { "&Transaction", "VelmoraTransaction", "transactions" },
                          { "Patient's Ledger", "ledger", "ledger" },
                          { "&Receivable Entry", "Receivable", "receivable" },
                          { "&Exit", "exit", "exit" } };
    for (const B& b : buttons) {
        // A key missing from ImageList1 gives an empty icon, so the button then shows its text
        // only.
        QAction* a = Toolbar1->addAction(ImageList1.value(QLatin1String(b.image)), QLatin1String(b.caption));
        // The button shows its caption's underlined letter, and Alt with it presses the button.
        a->setIconText(QLatin1String(b.caption));
        const QString key = QLatin1String(b.key);
        a->setData(key);
        a->setObjectName(QStringLiteral("Toolbar1_") + key);
        // The key is captured by value, so each button passes its own key.
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        // "&Results" keeps Alt+R: the receivable entry has a key of its own.
        if (key == QLatin1String("Receivable"))
            a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
        // The list keeps the buttons' order, which ToolbarButton's numbers rely on: 1 Assessment,
        // 2 Transaction, 3 Ledger, 4 Receivable, 5 Exit.
        m_buttons << a;
    }

    // Status bar: "Status", the date, the time, and the signed-in user.
    sbStatusBar = new ui::StatusBar(QStringLiteral("sbStatusBar"), this);
    setStatusBar(sbStatusBar);
    sbStatusBar->AddPanel(ui::StatusBar::sbrText, QStringLiteral("Status"));
    sbStatusBar->AddPanel(ui::StatusBar::sbrDate, QString(), 1500);
    sbStatusBar->AddPanel(ui::StatusBar::sbrTime, QString(), 1300);
    // Builds one sunken label for a user panel; showUser fills in its text after sign-in.
    auto userPanel = [this](const QString& name, const QString& tip, int width) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(width);
        l->setToolTip(tip);
        return l;
    };
    sbUserInitials = userPanel(QStringLiteral("sbUserInitials"), QStringLiteral("Initials of the signed-in user"), 50);
    sbUserName = userPanel(QStringLiteral("sbUserName"), QStringLiteral("The signed-in user"), 160);
    // after "Status", before the date
    sbStatusBar->insertPermanentWidget(1, sbUserInitials);
    sbStatusBar->insertPermanentWidget(2, sbUserName);

    // The agent's double-click leads to Agent1_DblClick, which opens the discharge notices.
    Agent1 = new agent::Agent(this);
    Agent1->setObjectName(QStringLiteral("Agent1"));
    connect(Agent1, &agent::Agent::DblClick, this, &frmMain::Agent1_DblClick);

    // The entries follow the links as they stand at construction; the ledger is then switched off
    // whatever its link.
    applyLinks();
    setLedgerEnabled(false);
    // Whoever enables the ledger entries (the report windows do when they
    // close), they stay off while there is no ledger window to open.
    for (QAction* a : { mnuMLedger, ToolbarButton(3) })
        connect(a, &QAction::changed, this, [a] {
            // changed fires on any change, so an enable from anywhere is undone while there is no
            // ledger link; the disable fires changed again, but isEnabled is then false, so it
            // does not loop.
            if (a->isEnabled() && !links().ledger)
                a->setEnabled(false);
        });
}

frmMain::~frmMain()
{
    // A newer frame may have registered its own area; only this window's registration is cleared.
    if (ui::Forms::mdiArea() == MDIArea)
        ui::Forms::setMdiArea(nullptr);
    // Message boxes stop using this window as their parent before it is destroyed.
    ui::setMessageParent(nullptr);
    // Deleting the QLockFile releases the lock; a null pointer, after releaseInstanceLock, deletes
    // nothing.
    delete m_instanceLock;
}

// One-based; QList::value gives nullptr outside 1..5, and the callers here dereference the result,
// so they pass only 1 to 4.
QAction* frmMain::ToolbarButton(int index) const { return m_buttons.value(index - 1); }

// An entry whose window is not linked in stays disabled.
void frmMain::applyLinks()
{
    // Toolbar button 2 needs both its link and the transaction flag; the four range reports share
    // one link, and result inquiry uses the result-entry link. Exit, settings and About are not
    // tied to a link.
    const Links& l = links();
    const bool assess = bool(l.assessment);
    mnuAssessment->setEnabled(assess);
    ToolbarButton(1)->setEnabled(assess);
    mnuHemoTransac->setEnabled(bool(l.patientList));
    ToolbarButton(2)->setEnabled(bool(l.patientList) && m_transactionWanted);
    mnuCash->setEnabled(bool(l.cashCommunication));
    mnuResultEntry->setEnabled(bool(l.resultEntry));
    mnuResultInquiry->setEnabled(bool(l.resultEntry));
    for (QAction* a : { mnuReportAudit, mnuReportMonthly, mnuReportDailyTrans, mnuReportAdjustment })
        a->setEnabled(bool(l.reportRange));
    mnuCensus->setEnabled(bool(l.census));
    mnuReportStatus->setEnabled(bool(l.assessmentStatus));
    ToolbarButton(4)->setEnabled(bool(l.receivable));
    mnuDischargeNotice->setEnabled(bool(l.dischargeNotice));
}

// The request is kept in m_ledgerWanted even when the missing ledger link keeps both entries off.
void frmMain::setLedgerEnabled(bool on)
{
    m_ledgerWanted = on;
    const bool can = on && bool(links().ledger);
    mnuMLedger->setEnabled(can);
    ToolbarButton(3)->setEnabled(can);
}

void frmMain::restoreLedgerEntries()
{
    const Links& l = links();
    // With no patientSelected link this counts as no patient selected, so the entries go off.
    setLedgerEnabled(l.patientSelected && l.patientSelected());
}

void frmMain::setTransactionEnabled(bool on)
{
    m_transactionWanted = on;
    // Like the ledger, the button stays off without the patient-list link, whatever is asked.
    ToolbarButton(2)->setEnabled(on && bool(links().patientList));
}

void frmMain::releaseInstanceLock()
{
    // Unlocks at once; the null pointer left behind makes the destructor's delete harmless.
    delete m_instanceLock;
    m_instanceLock = nullptr;
}

frmMain* frmMain::Start()
{
    // A shutdown or a log-out of the desktop ends the program as E&xit does,
    // from the log-in on.
    OutsideStop::install(&OutsideStop::endProgram);
    // The default instance from ui::Forms; on failure it is unloaded again, so the next get builds
    // a fresh window.
    frmMain* w = ui::Forms::get<frmMain>();
    if (w->Form_Load())
        return w;
    ui::Forms::unload<frmMain>();
    return nullptr;
}

bool frmMain::refuseSecondCopy()
{
    // One copy per workstation and data folder: the lock is held for the run and
    // is taken over when a copy that ended abnormally left it behind.
    const QString folder = Global::DataFolder.isEmpty() ? QDir::tempPath() : Global::DataFolder;
    // The folder is created first so that the lock file can be made in it.
    QDir().mkpath(folder);
    m_instanceLock = new QLockFile(Startup::InstanceLockFile(folder));
    if (Startup::TakeInstanceLock(*m_instanceLock, folder))
        return false;
    // LockFailedError means another process holds the lock; any other failure is treated as a
    // folder where no lock can be kept.
    const bool other = m_instanceLock->error() == QLockFile::LockFailedError;
    delete m_instanceLock;
    m_instanceLock = nullptr;
    if (!other)
        return false; // a folder where no lock can be kept: the check cannot be made
    ui::MsgBox(QStringLiteral("Program Already Open"), ui::vbInformation, QStringLiteral("Message"));
    return true;
}

static void endMessage(const QString& text)
{
    ui::MsgBox(text + QStringLiteral("\n\nThe program ends."), ui::vbCritical);
}

// The message parent is set first, so the "Program Already Open" box and the sign-in messages
// belong to this window.
bool frmMain::Form_Load()
{
    ui::setMessageParent(this);
    if (refuseSecondCopy())
        return false;

    SessionStart::Steps steps;
    steps.parentWindow = winId();
    // The user panels are filled only when the sign-in left a connection.
    steps.signIn = [this] {
        Global::CurrentUser->ShowMain();
        if (Global::CurrentUser->Connected())
            showUser();
    };
    steps.unitSettings = [this] { LoadUnitSettings(); };
    const SessionStart::Result session = SessionStart::Open(steps);
    // A sign-in that did not happen ends the program silently; a stopped start-up shows its error
    // first.
    if (session.outcome == SessionStart::Outcome::NotSignedIn)
        return false;
    if (session.outcome == SessionStart::Outcome::Stopped) {
        endMessage(session.error);
        return false;
    }
    // The ledger entries start off after sign-in, until a selection in the patient list enables
    // them.
    setLedgerEnabled(false);
    // A look-up that could not connect is reported once; the program goes on
    // without it.
    if (!session.unconnected.isEmpty())
        ui::MsgBox(QStringLiteral("The %1 component could not connect to the database.\n"
                                  "Look-ups of patients, drugs and supplies may not work until the program is "
                                  "started again.")
                       .arg(session.unconnected),
                   ui::vbExclamation, QStringLiteral("Message"));
    // The picture is loaded only after a successful start-up; before that the backdrop shows its
    // colour.
    loadBackground();
    setWindowTitle(QStringLiteral("Visual Ravlin - Velmora"));

    // The patient list opens as the first child window when it is linked.
    if (links().patientList)
        links().patientList();
    // The character stays hidden after start-up: it first announces notices once
    // the user has run "Discharge Notice", so it never covers the patient list
    // with notices the nurse cannot open yet.
    loadAgent();
    return true;
}

void frmMain::showUser()
{
    // Panels 2 and 3 keep the texts, while the two labels show them on screen.
    sbStatusBar->setPanelText(2, Global::CurrentUser->Initial());
    sbStatusBar->setPanelText(3, Global::CurrentUser->EmployeeName());
    sbUserInitials->setText(Global::CurrentUser->Initial());
    sbUserName->setText(Global::CurrentUser->EmployeeName());
}

void frmMain::LoadUnitSettings()
{
    // Without a settings row the assessment entries keep the state they have.
    if (!SessionStart::ReadUnitSettings())
        return;
    // The assessment entries need both the unit setting and the assessment link.
    const bool on = Global::EnableAssessment && bool(links().assessment);
    ToolbarButton(1)->setEnabled(on);
    mnuAssessment->setEnabled(on);
}

void frmMain::loadBackground()
{
    QPixmap picture;
    if (!BackgroundPictureFile.isEmpty())
        picture.load(BackgroundPictureFile);
    // Without its picture the window shows its colour alone.
    static_cast<Backdrop*>(MDIArea)->setPicture(picture);
}

void frmMain::loadAgent()
{
    QString why;
    // With no file, or a failed load, there is no character; every later look-up of it checks for
    // null.
    if (AgentCharacterFile.isEmpty() || !Agent1->Load(QLatin1String(kCharacter), AgentCharacterFile, &why))
        return; // the program goes on without its agent
}

void frmMain::tmrNotice_Timer()
{
    // The notice timer is off while the query runs and comes back on at the end of every path.
    tmrNotice.Enabled = false;
    db::Recordset rs =
        Global::CurrentUser->SQLConnection()->Execute(QStringLiteral("Velmora..spkidney_LoadDischargeNoticeCount "));
    agent::Character* merlin = Agent1->Characters(QLatin1String(kCharacter));
    // The count comes from the first row's RecCount; no row counts as no notice.
    if (!rs.EOF_() && rs.Int(QStringLiteral("RecCount")) > 0) {
        // The character timer is off during the announcement and switched back on after it.
        tmrMerlin.Enabled = false;
        AnnounceDischargeNotice();
        tmrMerlin.Enabled = true;
    } else {
        tmrMerlin.Enabled = false;
        if (merlin)
            merlin->Hide();
    }
    tmrNotice.Enabled = true;
}

void frmMain::AnnounceDischargeNotice()
{
    agent::Character* merlin = Agent1->Characters(QLatin1String(kCharacter));
    if (!merlin)
        return;
    // The character is shown, speaks with its balloon on, then hides the balloon and plays its
    // idle animation.
    merlin->Show();
    merlin->setBalloonStyle(agent::Character::BalloonOn);
    merlin->MoveTo(650, 450);
    merlin->Play(QStringLiteral("announce"));
    merlin->Speak(QStringLiteral("You have discharge notice."));
    merlin->setBalloonVisible(false);
    merlin->Play(QStringLiteral("idle1_1"));
}

// ---- menu and toolbar actions ----

void frmMain::mnuAssessment_Click()
{
    if (links().assessment)
        links().assessment();
}

void frmMain::mnuHemoTransac_Click()
{
    if (links().patientList)
        links().patientList();
}

void frmMain::mnuCash_Click()
{
    if (!links().cashCommunication)
        return;
    // The cash flag is set before the cash communication window opens.
    Global::HemoMain->blnCash(true);
    links().cashCommunication();
}

void frmMain::mnuExit_Click() { close(); }

void frmMain::mnuResultEntry_Click()
{
    if (!links().resultEntry)
        return;
    // Result entry and result inquiry open the same resultEntry link; they differ in the flag
    // given to Dialysis and in the check run first.
    Global::HemoMain->Dialysis(true);
    Global::HemoMain->CheckHemologbook();
    // The entry opens on any non-zero logbook value, while the inquiry below needs a value above
    // zero.
    if (Global::HemoMain->checkLogbook().toLongLong() != 0)
        links().resultEntry();
    else
        ui::MsgBox(QStringLiteral("No Records Found..."), ui::vbOKOnly, QStringLiteral("Verification"));
}

void frmMain::mnuResultInquiry_Click()
{
    if (!links().resultEntry)
        return;
    Global::HemoMain->Dialysis(false);
    Global::HemoMain->CheckHemoTBResult();
    if (Global::HemoMain->checkTBResult().toLongLong() > 0)
        links().resultEntry();
    else
        ui::MsgBox(QStringLiteral("No Records Found..."), ui::vbOKOnly, QStringLiteral("Verification"));
}

void frmMain::openReportRange(int reportType)
{
    if (links().reportRange)
        links().reportRange(reportType);
}

// Each report entry passes its own type number to the shared report-range window.
void frmMain::mnuReportAudit_Click() { openReportRange(1); }
void frmMain::mnuReportMonthly_Click() { openReportRange(2); }
void frmMain::mnuReportDailyTrans_Click() { openReportRange(4); }
void frmMain::mnuReportAdjustment_Click() { openReportRange(5); }

void frmMain::mnuCensus_Click()
{
    if (links().census)
        links().census();
}

void frmMain::mnuReportStatus_Click()
{
    if (links().assessmentStatus)
        links().assessmentStatus();
}

void frmMain::mnuMLedger_Click()
{
    if (links().ledger)
        links().ledger();
}

void frmMain::mnuDischargeNotice_Click()
{
    // Both timers stop and the character is put away before the list opens, so it cannot announce
    // over it.
    tmrNotice.Enabled = false;
    tmrMerlin.Enabled = false;
    if (agent::Character* merlin = Agent1->Characters(QLatin1String(kCharacter))) {
        merlin->Stop();
        merlin->Hide();
    }
    // Without the notice list the double-click only puts the agent away.
    if (!links().dischargeNotice)
        return;
    QString idNum;
    // A true answer with a picked admission number opens the clear-patient window for it, when
    // that one is linked.
    if (links().dischargeNotice(&idNum) && links().clearPatient)
        links().clearPatient(idNum);
    // The notice check runs again at once and switches the notice timer back on; without the
    // discharge-notice link it stays off, because the function returned above.
    tmrNotice_Timer();
}

void frmMain::mnuSettings_Click()
{
    // At most two tries: the first one, and one more after "Invalid Password".
    bool allowed = Global::CurrentUser->checkusersettings();
    // Cancel cancels: no password was tried, so there is nothing to refuse.
    if (!allowed && Global::CurrentUser->settingsCancelled())
        return;
    if (!allowed) {
        ui::MsgBox(QStringLiteral("Invalid Password"), ui::vbCritical);
        // a second chance, as the refusal asks again
        allowed = Global::CurrentUser->checkusersettings();
    }
    if (!allowed)
        return;
    // Shown modally, then unloaded as soon as it closes.
    ui::ShowModal(ui::Forms::get<frmUserRights>());
    // the next opening loads the catalogue afresh with nothing ticked
    ui::Forms::unload<frmUserRights>();
}

void frmMain::mnuBuildPack_Click()
{
    if (links().buildPackage)
        links().buildPackage();
}

void frmMain::mnuAbout_Click() { ui::Forms::get<frmAbout>()->Form_Load(); }

void frmMain::Toolbar1_ButtonClick(const QString& key)
{
    // Keys are compared upper-cased, so "VelmoraTransaction" matches "VELMORATRANSACTION".
    const QString k = key.toUpper();
    if (k == QLatin1String("ASSESS")) {
        mnuAssessment_Click();
    } else if (k == QLatin1String("VELMORATRANSACTION")) {
        mnuHemoTransac_Click();
    } else if (k == QLatin1String("LEDGER")) {
        mnuMLedger_Click();
    } else if (k == QLatin1String("RECEIVABLE")) {
        if (!links().receivable)
            return;
        // The receivable window opens only with access right "13"; without it the user gets a
        // message instead.
        if (Global::HasAccessRight(QStringLiteral("13")))
            links().receivable();
        else
            ui::MsgBox(QStringLiteral("Sorry you don't have access right for Receivable Entry!"), ui::vbInformation,
                       QStringLiteral("Message"));
    } else if (k == QLatin1String("EXIT")) {
        // One question: the one naming the windows that hold unsaved entries
        // when there are any, the plain one otherwise.
        const bool agreed = ui::windowsWithUnsavedEntries().isEmpty()
            ? ui::askToClose(kExitTitle, false)
            : ui::mayEndProgram(kExitTitle);
        if (!agreed)
            return;
        // The flag tells closeEvent the question has been asked already; it is cleared after close
        // returns, so a later close box asks again.
        m_endConfirmed = true;
        close();
        m_endConfirmed = false;
    }
}

void frmMain::Agent1_DblClick(const QString& characterId)
{
    // Only the agent's own character, matched case-insensitively, opens the discharge notices.
    if (characterId.compare(QLatin1String(kCharacter), Qt::CaseInsensitive) == 0)
        mnuDischargeNotice_Click();
}

void frmMain::closeEvent(QCloseEvent* e)
{
    // E&xit, Ctrl+X and the close box end the program at once, unless a window
    // holds entries that are not saved: then the user is asked first.
    if (!m_endConfirmed && !ui::mayEndProgram(kExitTitle)) {
        // An ignored event keeps the window and the program running.
        e->ignore();
        return;
    }
    e->accept();
    // The character is stopped and hidden so it does not stay on screen after the window goes.
    if (agent::Character* merlin = Agent1->Characters(QLatin1String(kCharacter))) {
        merlin->Stop();
        merlin->Hide();
    }
    // isUnloaded reports this from now on, and unloaded tells the program to end.
    m_unloaded = true;
    Q_EMIT unloaded();
}
