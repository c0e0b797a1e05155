// The main window: its entries, the toolbar dispatch, the gates in front of the
// windows it opens, leaving the program, and the discharge-notice agent.
#include "Session.h"
#include "TestSupport.h"
#include "platform/agent/Agent.h"
#include "platform/agent/Character.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/SettingsPasswordDialog.h"
#include "shell/Global.h"
#include "shell/frmAbout.h"
#include "shell/frmCensus.h"
#include "shell/frmReportRange.h"
#include "shell/frmMain.h"
#include "shell/frmUserRights.h"
#include "platform/ui/CloseQuestion.h"
#include "treatment/record/HemoMain.h"
#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QToolBar>

using namespace testsupport;

// Tests the main window that startSignedIn returns: its menus and toolbar, which entries open
// which windows, the checks in front of them, the ways out of the program and the discharge-notice
// character. Windows are reached through the callable members of frmMain::links(). init empties
// them, and each test installs only the lambdas it needs, often counting ones, so it can see
// whether and how often a window would open. Database cases change the per-test demo copy before
// signing in. Message boxes and modal dialogs go through MessageScript and ModalScript. The notice
// cases read the request log of the "merlin" agent character and the two timers tmrNotice and
// tmrMerlin.
class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void menusAndToolbar();
    void entriesWithoutTheirWindowAreDisabled();
    void toolbarKeysIgnoreCase_data();
    void toolbarKeysIgnoreCase();
    void exitFromMenuAsksNothing();
    void exitFromToolbarAsksFirst_data();
    void exitFromToolbarAsksFirst();
    void everyWayOutAsksWhileEntriesAreUnsaved_data();
    void everyWayOutAsksWhileEntriesAreUnsaved();
    void resultEntryNeedsPendingRequests_data();
    void resultEntryNeedsPendingRequests();
    void resultInquiryNeedsRecords();
    void receivableNeedsItsRight_data();
    void receivableNeedsItsRight();
    void cashPatientSetsCashMode();
    void reportEntriesGiveTheirType();
    void reportEntriesOpenTheReportWindows();
    void userSettingsNeedsTheSupervisorPassword_data();
    void userSettingsNeedsTheSupervisorPassword();
    void pendingNoticesAreAnnounced();
    void noNoticeHidesTheAgent();
    void dischargeNoticeAction_data();
    void dischargeNoticeAction();
    void doubleClickOnlyOnTheCharacter();
    void aboutOpensWithoutFadeWhereNoneCanBeMade();

private:
    // Copy of the links as they stand at start-up, taken once in initTestCase. cleanup puts it
    // back after each test, and reportEntriesOpenTheReportWindows uses it to reach the real report
    // windows.
    frmMain::Links m_linked; // the windows linked in by their own units
    // A new demo database for each test, made in init and dropped at the end of cleanup, so rows
    // one test deletes or updates never reach the next.
    std::unique_ptr<DemoCopy> m_db;
};

void TestMainWindow::initTestCase()
{
    // Qt's test mode moves the standard locations to test-only folders, so settings stored by the
    // windows do not touch the user's own.
    QStandardPaths::setTestModeEnabled(true);
    m_linked = frmMain::links();
}

void TestMainWindow::init()
{
    m_db = std::make_unique<DemoCopy>();
    // Points the program's data folder at this test's copy before any window is opened.
    Global::DataFolder = m_db->dir();
    // each test links the windows it needs
    frmMain::links() = frmMain::Links();
}

void TestMainWindow::cleanup()
{
    // The windows go first, then the session, then the links are restored, and the database is
    // dropped last, after everything that was opened on it.
    ui::Forms::unloadAll();
    Global::ReleaseSession();
    frmMain::links() = m_linked;
    m_db.reset();
}

// Renders a menu as the tests list it: "-" for a separator, otherwise the text followed by a tab
// and the shortcut when there is one, for example "&Assessment\tCtrl+A".
static QStringList menuTexts(QMenu* m)
{
    QStringList t;
    for (QAction* a : m->actions())
        t << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->shortcut().isEmpty() ? QString() : QLatin1Char('\t') + a->shortcut().toString()));
    return t;
}

void TestMainWindow::menusAndToolbar()
{
    frmMain* w = startSignedIn();
    QVERIFY(w);
    QStringList top;
    // Only visible top-level menus are counted, so a hidden menu drops out of the compared list.
    for (QAction* a : w->menuBar()->actions())
        if (a->isVisible())
            top << a->text();
    QCOMPARE(top, (QStringList{ "Re&quest", "&Results", "Re&ports", "Patient's Led&ger", "&Maintenance", "&About" }));
    QCOMPARE(menuTexts(w->mnuRequest),
             (QStringList{ "&Assessment\tCtrl+A", "-", "Velmora &Transaction", "&Cash Patient", "-", "E&xit\tCtrl+X" }));
    QCOMPARE(menuTexts(w->mnuResults), (QStringList{ "Result &Entry\tCtrl+E", "-", "Result &Inquiry" }));
    QCOMPARE(menuTexts(w->mnuReports),
             (QStringList{ "&Audit Report", "&Monthly Report", "&Daily Transaction Report",
                           "Daily Adjustment/&Cancellation Report", "&Inpatient Census", "-", "Assessment &Status" }));
    QCOMPARE(menuTexts(w->mnuMaintenance), (QStringList{ "&Discharge Notice", "&User Settings", "&Build Package" }));
    // Build Package is listed under Maintenance but is expected to stay hidden.
    QVERIFY(!w->mnuBuildPack->isVisible());
    QStringList buttons, keys;
    // Toolbar buttons are numbered from 1. data() holds the key the toolbar dispatch compares,
    // collected next to each caption.
    for (int i = 1; i <= 5; ++i) {
        buttons << w->ToolbarButton(i)->text();
        keys << w->ToolbarButton(i)->data().toString();
    }
    QCOMPARE(buttons, (QStringList{ "&Assessment", "&Transaction", "Patient's Ledger", "&Receivable Entry", "&Exit" }));
    QCOMPARE(keys, (QStringList{ "assess", "VelmoraTransaction", "ledger", "Receivable", "exit" }));
    QVERIFY(!w->ToolbarButton(1)->icon().isNull());
    QVERIFY(w->mnuSettings->isEnabled());
    QVERIFY(w->mnuAbout->isEnabled());
}

// With init's empty links none of these entries has a window to open, so each is expected to be
// disabled. The failure message names the entry.
void TestMainWindow::entriesWithoutTheirWindowAreDisabled()
{
    frmMain* w = startSignedIn();
    QVERIFY(w);
    for (QAction* a : { w->mnuAssessment, w->mnuHemoTransac, w->mnuCash, w->mnuResultEntry, w->mnuResultInquiry,
                        w->mnuReportStatus, w->mnuDischargeNotice, w->ToolbarButton(1), w->ToolbarButton(2),
                        w->ToolbarButton(4) })
        QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
    // neither a chosen patient nor a closing report window can enable a ledger
    // that does not exist
    w->setLedgerEnabled(true);
    QVERIFY(!w->mnuMLedger->isEnabled());
    // Enabling the actions directly is expected to be undone as well, since the next two checks
    // read them right after setEnabled(true).
    w->mnuMLedger->setEnabled(true);
    w->ToolbarButton(3)->setEnabled(true);
    QVERIFY(!w->mnuMLedger->isEnabled());
    QVERIFY(!w->ToolbarButton(3)->isEnabled());
    // Any ledger callable, even one that does nothing, is enough for setLedgerEnabled to enable
    // both the menu entry and toolbar button 3.
    frmMain::links().ledger = [] {};
    w->setLedgerEnabled(true);
    QVERIFY(w->mnuMLedger->isEnabled());
    QVERIFY(w->ToolbarButton(3)->isEnabled());
}

void TestMainWindow::toolbarKeysIgnoreCase_data()
{
    QTest::addColumn<QString>("key");
    // Three spellings of the same key, each of which must reach the assessment link exactly once.
    QTest::newRow("as keyed") << "assess";
    QTest::newRow("upper case") << "ASSESS";
    QTest::newRow("mixed case") << "Assess";
}

void TestMainWindow::toolbarKeysIgnoreCase()
{
    QFETCH(QString, key);
    int opened = 0;
    frmMain::links().assessment = [&] { ++opened; };
    frmMain* w = startSignedIn();
    QVERIFY(w);
    // Calls the dispatch with the key itself rather than through a button, so the rows differ only
    // in the key's case.
    w->Toolbar1_ButtonClick(key);
    QCOMPARE(opened, 1);
}

// With nothing unsaved, E&xit ends the program at once: unloaded is emitted once, the window hides
// and no message box appears.
void TestMainWindow::exitFromMenuAsksNothing()
{
    frmMain* w = startSignedIn();
    QVERIFY(w);
    w->show();
    QSignalSpy ended(w, &frmMain::unloaded);
    MessageScript messages;
    w->mnuExit->trigger();
    QCOMPARE(ended.count(), 1);
    QVERIFY(!w->isVisible());
    QVERIFY(messages.seen().isEmpty());
}

void TestMainWindow::exitFromToolbarAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("ends");
    QTest::newRow("OK") << int(ui::vbOK) << true;
    QTest::newRow("Cancel") << int(ui::vbCancel) << false;
}

// The toolbar's Exit always asks, even with nothing unsaved. OK ends the program, while Cancel
// keeps the window shown and emits nothing.
void TestMainWindow::exitFromToolbarAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, ends);
    frmMain* w = startSignedIn();
    QVERIFY(w);
    w->show();
    QSignalSpy ended(w, &frmMain::unloaded);
    MessageScript messages;
    messages.expect(QStringLiteral("Are you sure to close this program?"), answer);
    w->ToolbarButton(5)->trigger();
    QCOMPARE(messages.seen().first().title, QStringLiteral("Velmora System"));
    // Here the style carries no default-button flag, unlike the question asked while entries are
    // unsaved.
    QCOMPARE(messages.seen().first().style, int(ui::vbQuestion | ui::vbOKCancel));
    QCOMPARE(ended.count(), ends ? 1 : 0);
    QCOMPARE(w->isVisible(), !ends);
}

// Two windows beside the main window, one holding entries not saved: E&xit,
// Ctrl+X, the toolbar's Exit and the close box ask once, naming that window,
// with Cancel the default; OK ends the program, Cancel keeps it and the entries.
void TestMainWindow::everyWayOutAsksWhileEntriesAreUnsaved_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("answer");
    QTest::newRow("E&xit, Cancel") << "menu" << int(ui::vbCancel);
    QTest::newRow("E&xit, OK") << "menu" << int(ui::vbOK);
    // Ctrl+X is tried only with Cancel.
    QTest::newRow("Ctrl+X, Cancel") << "ctrl+x" << int(ui::vbCancel);
    QTest::newRow("toolbar Exit, Cancel") << "toolbar" << int(ui::vbCancel);
    QTest::newRow("toolbar Exit, OK") << "toolbar" << int(ui::vbOK);
    QTest::newRow("close box, Cancel") << "close box" << int(ui::vbCancel);
    QTest::newRow("close box, OK") << "close box" << int(ui::vbOK);
}

void TestMainWindow::everyWayOutAsksWhileEntriesAreUnsaved()
{
    QFETCH(QString, way);
    QFETCH(int, answer);
    frmMain* w = startSignedIn();
    QVERIFY(w);
    w->show();
    // Two top-level line edits, each watched by a check that reports unsaved entries while its
    // text is non-empty. Only typing gets text, so only "Post Charges" may be named.
    QLineEdit typing, idle;
    typing.setWindowTitle(QStringLiteral("Post Charges"));
    idle.setWindowTitle(QStringLiteral("Clinical Procedures"));
    ui::watchUnsavedEntries(&typing, [&typing] { return !typing.text().isEmpty(); });
    ui::watchUnsavedEntries(&idle, [&idle] { return !idle.text().isEmpty(); });
    typing.show();
    idle.show();
    typing.setText(QStringLiteral("HD05"));
    QSignalSpy ended(w, &frmMain::unloaded);
    MessageScript messages;
    messages.expect(QStringLiteral("Are you sure to close this program?"), answer);
    if (way == QLatin1String("menu")) {
        w->mnuExit->trigger();
    } else if (way == QLatin1String("ctrl+x")) {
        // The shortcut reaches the main window only once it is the active window, hence the wait
        // before the key press.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w, Qt::Key_X, Qt::ControlModifier);
    } else if (way == QLatin1String("toolbar")) {
        w->ToolbarButton(5)->trigger();
    } else {
        w->close();
    }
    // Whichever way was taken, the expected box must have been answered and exactly one box shown.
    QVERIFY(messages.allConsumed());
    QCOMPARE(messages.seen().size(), 1);
    QCOMPARE(messages.seen().first().text, ui::endProgramQuestion({ QStringLiteral("Post Charges") }));
    QCOMPARE(messages.seen().first().title, QStringLiteral("Velmora System"));
    QCOMPARE(messages.seen().first().style, int(ui::vbQuestion | ui::vbOKCancel | ui::vbDefaultButton2));
    QCOMPARE(ended.count(), answer == ui::vbOK ? 1 : 0);
    QCOMPARE(w->isVisible(), answer != ui::vbOK);
    // The typed entry is still there afterwards, for either answer.
    QCOMPARE(typing.text(), QStringLiteral("HD05"));
}

void TestMainWindow::resultEntryNeedsPendingRequests_data()
{
    // A log book that is empty, holds only "R", or holds a null beside "R" gives no window. A
    // blank or "P" status opens it.
    QTest::addColumn<QVariantList>("statuses");
    QTest::addColumn<bool>("opens");
    QTest::newRow("no request") << QVariantList{} << false;
    QTest::newRow("every result entered") << QVariantList{ "R", "R" } << false;
    QTest::newRow("a null status is not counted") << QVariantList{ QVariant(), "R" } << false;
    QTest::newRow("one pending") << QVariantList{ "R", " " } << true;
    QTest::newRow("processed but no result") << QVariantList{ "P" } << true;
}

void TestMainWindow::resultEntryNeedsPendingRequests()
{
    QFETCH(QVariantList, statuses);
    QFETCH(bool, opens);
    // the log book holds exactly the rows of the case, not the demo's requests
    testsupport::exec(m_db->conn(), QStringLiteral("DELETE FROM Velmora..tbvelmoraLogbook"));
    // Each status becomes its own row for IdNum '1'. A null QVariant stores a NULL status.
    for (const QVariant& s : statuses)
        testsupport::exec(m_db->conn(), QStringLiteral("INSERT INTO Velmora..tbvelmoraLogbook (IdNum, RecordStatus) VALUES ('1', ?)"),
                             { s });
    int opened = 0;
    bool dialysisWhenOpened = false;
    frmMain::links().resultEntry = [&] {
        ++opened;
        // Records the Dialysis flag at the moment the window opens, to show it was set before the
        // open.
        dialysisWhenOpened = Global::HemoMain->Dialysis();
    };
    frmMain* w = startSignedIn();
    QVERIFY(w);
    MessageScript messages;
    if (!opens)
        messages.expect(QStringLiteral("No Records Found..."));
    w->mnuResultEntry->trigger();
    QCOMPARE(opened, opens ? 1 : 0);
    // Dialysis is expected to be true after the click, whether or not the window opened.
    QVERIFY(Global::HemoMain->Dialysis());
    // A refusal is expected to carry the title "Verification".
    if (opens)
        QVERIFY(dialysisWhenOpened);
    else
        QCOMPARE(messages.seen().first().title, QStringLiteral("Verification"));
}

// Result Inquiry opens through the same resultEntry link as Result Entry, but only while stored
// treatment records exist.
void TestMainWindow::resultInquiryNeedsRecords()
{
    int opened = 0;
    frmMain::links().resultEntry = [&] { ++opened; };
    // no stored treatment record, not even the demo's
    testsupport::exec(m_db->conn(), QStringLiteral("DELETE FROM Velmora..tbVelmoraResultEntry"));
    frmMain* w = startSignedIn();
    QVERIFY(w);
    // Dialysis is set first, so the refusal can be seen turning it off.
    Global::HemoMain->Dialysis(true);
    {
        // This inner block ends the first MessageScript before the second one is made.
        MessageScript messages;
        messages.expect(QStringLiteral("No Records Found..."));
        w->mnuResultInquiry->trigger();
        QCOMPARE(opened, 0);
        QVERIFY(!Global::HemoMain->Dialysis());
    }
    // One stored record is enough for the inquiry to open with no box.
    testsupport::exec(m_db->conn(), QStringLiteral("INSERT INTO Velmora..tbVelmoraResultEntry (IdNum, RequestNum) VALUES ('5', 'TQ1')"));
    MessageScript messages;
    w->mnuResultInquiry->trigger();
    QCOMPARE(opened, 1);
    QVERIFY(messages.seen().isEmpty());
}

void TestMainWindow::receivableNeedsItsRight_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<bool>("opens");
    // Rights are a pipe-separated list. "|1|13" grants Receivable Entry, "|1|3" does not even
    // though it holds a 3, and an empty list grants nothing.
    QTest::newRow("granted") << "|1|13" << true;
    QTest::newRow("not granted") << "|1|3" << false;
    QTest::newRow("no rights") << "" << false;
}

void TestMainWindow::receivableNeedsItsRight()
{
    QFETCH(QString, rights);
    QFETCH(bool, opens);
    testsupport::exec(m_db->conn(), QStringLiteral("UPDATE STATION..tbNurseUserRights SET EmployeeRights = ? WHERE EmployeeID = '1001'"),
                         { rights });
    int opened = 0;
    frmMain::links().receivable = [&] { ++opened; };
    frmMain* w = startSignedIn();
    QVERIFY(w);
    // The button is enabled whenever the receivable link exists. The right is checked only when
    // the button is clicked.
    QVERIFY(w->ToolbarButton(4)->isEnabled());
    MessageScript messages;
    if (!opens)
        messages.expect(QStringLiteral("Sorry you don't have access right for Receivable Entry!"));
    w->ToolbarButton(4)->trigger();
    QCOMPARE(opened, opens ? 1 : 0);
    if (!opens) {
        // A refusal is expected with the title "Message" and the information icon.
        QCOMPARE(messages.seen().first().title, QStringLiteral("Message"));
        QCOMPARE(messages.seen().first().icon(), int(ui::vbInformation));
    }
}

// Cash Patient is expected to set blnCash before the cash window opens. The flag starts out false
// after sign-in.
void TestMainWindow::cashPatientSetsCashMode()
{
    bool cashWhenOpened = false;
    frmMain::links().cashCommunication = [&] { cashWhenOpened = Global::HemoMain->blnCash(); };
    frmMain* w = startSignedIn();
    QVERIFY(w);
    QVERIFY(!Global::HemoMain->blnCash());
    w->mnuCash->trigger();
    QVERIFY(cashWhenOpened);
}

void TestMainWindow::reportEntriesGiveTheirType()
{
    QList<int> types;
    frmMain::links().reportRange = [&](int t) { types << t; };
    frmMain* w = startSignedIn();
    QVERIFY(w);
    for (QAction* a : { w->mnuReportAudit, w->mnuReportMonthly, w->mnuReportDailyTrans, w->mnuReportAdjustment })
        a->trigger();
    // The four range reports pass 1, 2, 4 and 5, in menu order, to the reportRange link.
    QCOMPARE(types, (QList<int>{ 1, 2, 4, 5 }));
}

void TestMainWindow::reportEntriesOpenTheReportWindows()
{
    // Restores the real links, so the actual report windows are opened.
    frmMain::links() = m_linked;
    frmMain* w = startSignedIn();
    QVERIFY(w);
    for (QAction* a : { w->mnuReportAudit, w->mnuReportMonthly, w->mnuReportDailyTrans, w->mnuReportAdjustment,
                        w->mnuCensus })
        QVERIFY2(a->isEnabled(), qPrintable(a->text()));
    MessageScript messages;
    w->mnuReportDailyTrans->trigger();
    QVERIFY(ui::Forms::isLoaded<frmReportRange>());
    QCOMPARE(int(ui::Forms::get<frmReportRange>()->ReportType), 4);
    QVERIFY(ui::Forms::get<frmReportRange>()->isVisible());
    // The range window opens shown and not modal, so the main window stays usable behind it.
    QVERIFY(!ui::Forms::get<frmReportRange>()->isModal());
    w->mnuCensus->trigger();
    QVERIFY(ui::Forms::isLoaded<frmCensus>());
    QVERIFY(ui::Forms::get<frmCensus>()->isVisible());
}

void TestMainWindow::userSettingsNeedsTheSupervisorPassword_data()
{
    QTest::addColumn<QStringList>("passwords");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("opens");
    // The right password at the first or second asking opens User Rights. Two wrong passwords, or
    // a Cancel at either asking, end without the rights window.
    QTest::newRow("right at once") << QStringList{ "super123" } << false << true;
    QTest::newRow("right at the second asking") << QStringList{ "nope", "super123" } << true << true;
    QTest::newRow("wrong twice") << QStringList{ "nope", "still" } << true << false;
    QTest::newRow("cancelled at once") << QStringList{ "<cancel>" } << false << false;
    QTest::newRow("wrong, then cancelled") << QStringList{ "nope", "<cancel>" } << true << false;
}

void TestMainWindow::userSettingsNeedsTheSupervisorPassword()
{
    QFETCH(QStringList, passwords);
    QFETCH(bool, refused);
    QFETCH(bool, opens);
    frmMain* w = startSignedIn();
    QVERIFY(w);
    ModalScript modal;
    // One modal handler per asking, queued in order. Each fills supervisor ID 9001, then either
    // presses Cancel or types the row's password and presses OK, and returns the dialog's result.
    for (const QString& pw : passwords)
        modal.then([pw](QDialog* d) {
            auto* dlg = qobject_cast<components::SettingsPasswordDialog*>(d);
            dlg->txtSupervisorID->setText(QStringLiteral("9001"));
            if (pw == QLatin1String("<cancel>")) {
                dlg->cmdCancel->click();
                return dlg->result();
            }
            dlg->txtPassword->setText(pw);
            dlg->cmdOK->click();
            return dlg->result();
        });
    bool rightsShown = false;
    if (opens)
        modal.then([&](QDialog* d) {
            rightsShown = qobject_cast<frmUserRights*>(d) != nullptr;
            return int(QDialog::Rejected);
        });
    MessageScript messages;
    if (refused)
        messages.expect(QStringLiteral("Invalid Password"));
    w->mnuSettings->trigger();
    // Every queued dialog must have appeared, so a missing asking fails here.
    QVERIFY(modal.allConsumed());
    QCOMPARE(rightsShown, opens);
    // Only one "Invalid Password" box is expected, even when both passwords are wrong.
    QCOMPARE(messages.seen().size(), refused ? 1 : 0);
    if (refused) {
        QCOMPARE(messages.seen().first().icon(), int(ui::vbCritical));
        QCOMPARE(messages.seen().first().title, QStringLiteral("Tarquel"));
    }
}

// Requests expected on the character, in order, for one announcement of waiting notices.
static QStringList announcement()
{
    return { "Show", "Balloon.Style 1", "MoveTo 650,450", "Play announce", "Speak You have discharge notice.",
             "Balloon.Visible false", "Play idle1_1" };
}

void TestMainWindow::pendingNoticesAreAnnounced()
{
    // The notice window closes without a pick, so the notices in the demo data stay pending.
    frmMain::links().dischargeNotice = [](QString*) { return false; };
    frmMain* w = startSignedIn(); // the demo data hold two notices waiting to be cleared
    QVERIFY(w);
    agent::Character* merlin = w->Agent1->Characters(QStringLiteral("merlin"));
    QVERIFY(merlin);
    // hidden after start-up, notices or not: nothing covers the patient list
    merlin->flush();
    QVERIFY(!merlin->isShown());
    QVERIFY(!merlin->requestLog().contains(QStringLiteral("Show")));
    // first shown once the user has run "Discharge Notice" while notices remain
    merlin->clearRequestLog();
    w->mnuDischargeNotice->trigger();
    // Running the entry first stops and hides the character, then announces again because notices
    // remain.
    QCOMPARE(merlin->requestLog(), (QStringList{ "Stop", "Hide" } + announcement()));
    // Both timers run again once the notice window has closed.
    QVERIFY(w->tmrMerlin.Enabled);
    QVERIFY(w->tmrNotice.Enabled);
    merlin->flush();
    QVERIFY(merlin->isShown());
    QCOMPARE(merlin->pos(), QPoint(650, 450));
    // The balloon is hidden after speaking but keeps its text.
    QVERIFY(!merlin->isBalloonShown());
    QCOMPARE(merlin->balloonText(), QStringLiteral("You have discharge notice."));
}

void TestMainWindow::noNoticeHidesTheAgent()
{
    frmMain::links().dischargeNotice = [](QString*) { return false; };
    frmMain* w = startSignedIn();
    QVERIFY(w);
    agent::Character* merlin = w->Agent1->Characters(QStringLiteral("merlin"));
    w->mnuDischargeNotice->trigger();
    merlin->flush();
    QVERIFY(merlin->isShown());
    // Clearing every notice in the table leaves none for the next check.
    testsupport::exec(m_db->conn(), QStringLiteral("UPDATE Velmora..tbKidneyDischargeNotice SET ClearDate = '2024-01-01 10:00:00'"));
    merlin->clearRequestLog();
    // Runs the notice check directly instead of waiting for the timer.
    w->tmrNotice_Timer();
    merlin->flush();
    // With no notice left, the check only hides the character.
    QCOMPARE(merlin->requestLog(), QStringList{ "Hide" });
    QVERIFY(!merlin->isShown());
    // The character's timer stops, while the notice timer keeps running so that new notices are
    // still found.
    QVERIFY(!w->tmrMerlin.Enabled);
    QVERIFY(w->tmrNotice.Enabled);
}

void TestMainWindow::dischargeNoticeAction_data()
{
    QTest::addColumn<bool>("picked");
    QTest::newRow("a notice picked") << true;
    QTest::newRow("closed without a pick") << false;
}

void TestMainWindow::dischargeNoticeAction()
{
    QFETCH(bool, picked);
    bool agentHiddenMeanwhile = false;
    bool timersOffMeanwhile = false;
    QStringList cleared;
    // w starts null and is captured by reference, so the link reads the window that startSignedIn
    // assigned before the entry was triggered.
    frmMain* w = nullptr;
    frmMain::links().dischargeNotice = [&](QString* idNum) {
        agent::Character* merlin = w->Agent1->Characters(QStringLiteral("merlin"));
        // While the notice window is up, the character must be hidden with no requests still
        // queued, and both timers must be off.
        agentHiddenMeanwhile = !merlin->isShown() && merlin->pendingRequests() == 0;
        timersOffMeanwhile = !w->tmrNotice.Enabled && !w->tmrMerlin.Enabled;
        *idNum = picked ? QStringLiteral("1000123") : QString();
        return picked;
    };
    // Clearing the picked patient clears every notice in the copy, so the check that follows finds
    // none.
    frmMain::links().clearPatient = [&](const QString& id) {
        cleared << id;
        testsupport::exec(m_db->conn(), QStringLiteral("UPDATE Velmora..tbKidneyDischargeNotice SET ClearDate = '2024-01-01'"));
    };
    w = startSignedIn();
    QVERIFY(w);
    QVERIFY(w->mnuDischargeNotice->isEnabled());
    agent::Character* merlin = w->Agent1->Characters(QStringLiteral("merlin"));
    merlin->clearRequestLog();
    w->mnuDischargeNotice->trigger();
    QVERIFY(agentHiddenMeanwhile);
    QVERIFY(timersOffMeanwhile);
    // The clear link runs only for a pick, receiving the id set through the pointer.
    QCOMPARE(cleared, picked ? QStringList{ "1000123" } : QStringList{});
    // the check runs afterwards: announced again while notices remain, hidden otherwise
    const QStringList expected = QStringList{ "Stop", "Hide" } + (picked ? QStringList{ "Hide" } : announcement());
    QCOMPARE(merlin->requestLog(), expected);
    QVERIFY(w->tmrNotice.Enabled);
}

void TestMainWindow::doubleClickOnlyOnTheCharacter()
{
    int shown = 0;
    frmMain::links().dischargeNotice = [&](QString*) {
        ++shown;
        return false;
    };
    frmMain* w = startSignedIn();
    QVERIFY(w);
    agent::Character* merlin = w->Agent1->Characters(QStringLiteral("merlin"));
    w->mnuDischargeNotice->trigger();   // the character first shows after this
    // Triggering the entry has already run the link once, so the count is reset before the clicks.
    shown = 0;
    merlin->flush();
    QVERIFY(merlin->isShown());
    // A single click on the character opens nothing; only the double click below opens the notice
    // window, once.
    QTest::mouseClick(merlin, Qt::LeftButton, {}, QPoint(48, 60));
    QCOMPARE(shown, 0);
    QTest::mouseDClick(merlin, Qt::LeftButton, {}, QPoint(48, 60));
    QCOMPARE(shown, 1);
    // A double click reported for another character name is ignored.
    w->Agent1_DblClick(QStringLiteral("genie"));
    QCOMPARE(shown, 1);
}

void TestMainWindow::aboutOpensWithoutFadeWhereNoneCanBeMade()
{
    frmMain* w = startSignedIn();
    QVERIFY(w);
    w->mnuAbout->trigger();
    QVERIFY(ui::Forms::isLoaded<frmAbout>());
    frmAbout* about = ui::Forms::get<frmAbout>();
    QVERIFY(about->isVisible());
    QVERIFY(about->isEnabled());
    QVERIFY(!about->isModal());
    // About opens modeless, enabled and at full opacity, with no fade-in.
    QCOMPARE(about->windowOpacity(), 1.0);
    QVERIFY(about->windowTitle().startsWith(QStringLiteral("About ")));
    about->close();
    QVERIFY(!about->isVisible());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
