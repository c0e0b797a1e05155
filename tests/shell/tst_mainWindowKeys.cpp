// tarquel-test: on-screen
// The main window by keyboard alone, on the real program: every window of its
// toolbar opens by the underlined letter of its caption (Alt with the letter)
// unless a menu has that letter (then by its Ctrl key),
// the menus by the menu bar's keyboard mode (Alt alone, then the menu's letter
// or the arrow keys), and Result Entry's list of requests follows the patient
// chosen with the arrow keys.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "assessment/frmAssessment.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "receivables/frmReceivable.h"
#include "shell/frmAbout.h"
#include "shell/frmLedger.h"
#include "shell/frmMain.h"
#include "shell/frmReportRange.h"
#include "treatment/sheet/frmHemoResultEntry.h"
#include "workstation/frmSearchPatient.h"
#include <QAction>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSet>
#include <QTest>

using namespace testsupport;

class TestMainWindowKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void toolbarWindowsOpenByTheirLetters();
    void menusOpenByTheMenuBarsKeyboardMode();
    void resultEntryRequestsFollowThePatientChosenByKeys();
    void menuEntriesOpenByTheirLetters_data();
    void menuEntriesOpenByTheirLetters();
    void maintenanceOpensByItsLetter();

private:
    std::unique_ptr<DemoRun> m_run;
};

void TestMainWindowKeys::init()
{
    m_run = std::make_unique<DemoRun>();
    QVERIFY(m_run->main);
}

void TestMainWindowKeys::cleanup() { m_run.reset(); }

void TestMainWindowKeys::toolbarWindowsOpenByTheirLetters()
{
    frmMain* main = m_run->main;
    ModalScript modal;
    MessageScript messages;

    // A letter a menu shares with a toolbar button opens the menu: "&About"
    // and "&Results", not "&Assessment" and "&Receivable Entry"
    typeKeys(QStringLiteral("<Alt+A>"));
    QVERIFY(waitUntil([] { return ui::Forms::isLoaded<frmAbout>() && ui::Forms::get<frmAbout>()->isVisible(); }));
    ui::Forms::get<frmAbout>()->close();
    QVERIFY(waitUntil([main] { return main->isActiveWindow(); }));
    typeKeys(QStringLiteral("<Alt+R>"));
    QCOMPARE(main->menuBar()->activeAction(), main->mnuResults->menuAction());
    typeKeys(QStringLiteral("<Esc><Esc>"));
    QVERIFY(modal.allConsumed());

    // those two windows by their Ctrl keys
    modal.then(typedInto<frmAssessment>([&](frmAssessment*) {
        messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
        typeKeys(QStringLiteral("<Esc>"));
    }));
    typeKeys(QStringLiteral("<Ctrl+A>"));
    QVERIFY(modal.allConsumed());
    modal.then(typedInto<frmReceivable>([](frmReceivable*) { typeKeys(QStringLiteral("<Alt+C>")); }));
    typeKeys(QStringLiteral("<Ctrl+R>"));
    QVERIFY(modal.allConsumed());

    // "&Exit" asks first; Cancel keeps the program running
    messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbCancel);
    typeKeys(QStringLiteral("<Alt+E>"));
    QVERIFY(messages.allConsumed());
    QVERIFY(!main->isUnloaded());

    // "&Transaction" shows the patient list again once it was closed
    QVERIFY(!main->ToolbarButton(2)->isEnabled());
    qobject_cast<QMdiSubWindow*>(patientList()->parentWidget())->close();
    QVERIFY(waitUntil([] { return !patientList(); }));
    QVERIFY(main->ToolbarButton(2)->isEnabled());
    typeKeys(QStringLiteral("<Alt+T>"));
    QVERIFY(patientList() && patientList()->isVisible());

    // "Patient's Ledger" once a patient is chosen in the list: its entry of the
    // menu bar
    const QString admission = m_run->scalar("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                            "ORDER BY IdNum LIMIT 1")
                                  .toString();
    QVERIFY(choosePatient(admission));
    QVERIFY(main->ToolbarButton(3)->isEnabled());
    QVERIFY(chooseMenu(QStringLiteral("Patient's Ledger")));
    QVERIFY(waitUntil([] { return ui::Forms::isLoaded<frmLedger>() && ui::Forms::get<frmLedger>()->isVisible(); }));
    QVERIFY(messages.allConsumed());
}

void TestMainWindowKeys::menusOpenByTheMenuBarsKeyboardMode()
{
    ModalScript modal;
    MessageScript messages;
    // "&Results" by its letter after Alt alone, "Result &Entry" in it
    modal.then(typedInto<frmHemoResultEntry>([](frmHemoResultEntry*) { typeKeys(QStringLiteral("<Esc>")); }));
    QVERIFY(chooseMenu(QStringLiteral("Results"), QStringLiteral("Result Entry")));
    QVERIFY(modal.allConsumed());
    // "&About" the same way, though "&Assessment" of the toolbar has its letter
    typeKeys(QStringLiteral("<Alt>a"));
    QCOMPARE(m_run->main->menuBar()->activeAction(), m_run->main->mnuAbout);
    typeKeys(QStringLiteral("<Esc>"));
    QVERIFY(messages.seen().isEmpty());
}

void TestMainWindowKeys::resultEntryRequestsFollowThePatientChosenByKeys()
{
    ModalScript modal;
    QSet<QString> shown;
    modal.then(typedInto<frmHemoResultEntry>([&](frmHemoResultEntry* w) {
        QCOMPARE(keyTarget(), w->MSHKidneyPatient);
        // Nothing chosen yet: no requests listed.
        QVERIFY(w->MSHFlexKidneyList->TextMatrix(1, 1).isEmpty());
        // Down the patients one by one, then a page up: the requests follow the row.
        QStringList keys;
        for (int r = 2; r < w->MSHKidneyPatient->Rows(); ++r)
            keys << QStringLiteral("<Down>");
        keys << QStringLiteral("<PgUp>");
        for (const QString& key : keys) {
            typeKeys(key);
            const QString patient = w->MSHKidneyPatient->TextMatrix(w->MSHKidneyPatient->Row(), 1);
            QVERIFY(!w->MSHFlexKidneyList->TextMatrix(1, 1).isEmpty());
            for (int r = 1; r < w->MSHFlexKidneyList->Rows(); ++r)
                QCOMPARE(w->MSHFlexKidneyList->TextMatrix(r, 1), patient);
            shown << patient;
        }
        typeKeys(QStringLiteral("<Esc>"));
    }));
    typeKeys(QStringLiteral("<Ctrl+E>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(shown.size() >= 2, "the demo's patients with dialysis requests");
}

namespace {

// The window that `act` opens, as "class title" (a report range with the
// report it is for), closed again after: a dialog the program waits on, or a
// window of its own that comes up in front of the main window.
QString windowOpenedBy(frmMain* main, const std::function<void()>& act)
{
    const auto describe = [](QWidget* w) {
        QString d = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->windowTitle();
        if (auto* range = qobject_cast<frmReportRange*>(w))
            d += QStringLiteral(" #%1").arg(range->ReportType);
        return d;
    };
    QString opened;
    ModalScript modal;
    modal.then(typedInto([&](QDialog* d) { opened = describe(d); }, true));
    act();
    if (opened.isEmpty()) {
        if (!waitUntil([main] { return QApplication::activeWindow() && QApplication::activeWindow() != main; }))
            return QString();
        QWidget* w = QApplication::activeWindow();
        opened = describe(w);
        w->close();
        waitUntil([main] { return main->isActiveWindow(); });
    }
    return opened;
}

} // namespace

void TestMainWindowKeys::menuEntriesOpenByTheirLetters_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("window");
    QTest::newRow("Result Inquiry") << "mnuResultInquiry" << "<Alt+R>i" << "frmHemoResultEntry";
    QTest::newRow("Audit Report") << "mnuReportAudit" << "<Alt+P>a" << "frmReportRange";
    QTest::newRow("Monthly Report") << "mnuReportMonthly" << "<Alt+P>m" << "frmReportRange";
    QTest::newRow("Daily Transaction Report") << "mnuReportDailyTrans" << "<Alt+P>d" << "frmReportRange";
    QTest::newRow("Daily Adjustment/Cancellation Report") << "mnuReportAdjustment" << "<Alt+P>c" << "frmReportRange";
    QTest::newRow("Inpatient Census") << "mnuCensus" << "<Alt+P>i" << "frmCensus";
    QTest::newRow("Assessment Status") << "mnuReportStatus" << "<Alt+P>s" << "frmAssessStatus";
    QTest::newRow("Patient's Ledger") << "mnuMLedger" << "<Alt+G>" << "frmLedger";
}

// Each entry reached by its letters, from the patient list's last-name box,
// opens what its click opens.
void TestMainWindowKeys::menuEntriesOpenByTheirLetters()
{
    QFETCH(QString, entry);
    QFETCH(QString, keys);
    QFETCH(QString, window);
    frmMain* main = m_run->main;
    MessageScript messages;
    if (entry == QLatin1String("mnuMLedger")) {
        // the ledger once a patient is chosen in the list
        const QString admission = m_run->scalar("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                                "ORDER BY IdNum LIMIT 1")
                                      .toString();
        QVERIFY(choosePatient(admission));
    }
    auto* action = main->findChild<QAction*>(entry);
    QVERIFY(action && action->isEnabled());
    const QString byClick = windowOpenedBy(main, [action] { action->trigger(); });
    QVERIFY2(byClick.startsWith(window + QLatin1Char(' ')), qPrintable(byClick));
    if (entry != QLatin1String("mnuMLedger")) {
        QVERIFY(tabTo(patientList()->txtSearch[0]));
    }
    const QString byKeys = windowOpenedBy(main, [&keys] { typeKeys(keys); });
    QCOMPARE(byKeys, byClick);
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
}

// "&Maintenance" opens its menu by its letter, from the patient list.
void TestMainWindowKeys::maintenanceOpensByItsLetter()
{
    frmMain* main = m_run->main;
    QVERIFY(tabTo(patientList()->txtSearch[0]));
    typeKeys(QStringLiteral("<Alt+M>"));
    QCOMPARE(main->menuBar()->activeAction(), main->mnuMaintenance->menuAction());
    QVERIFY(waitUntil([main] { return main->mnuMaintenance->isVisible(); }));
    typeKeys(QStringLiteral("<Esc><Esc>"));
}

TARQUEL_ROAD_TEST_MAIN(TestMainWindowKeys)
#include "tst_mainWindowKeys.moc"
