// The census window and the older report window it shows its reports in.
#include "Session.h"
#include "TestSupport.h"
#include "platform/components/CurrentUser.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include "shell/frmCensus.h"
#include "platform/ui/ListView.h"
#include "workstation/frmSearchPatient.h"
#include "shell/frmMain.h"
#include "shell/frmReport.h"
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMdiArea>
#include "workstation/frmFinal.h"
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace testsupport;

namespace {

// Only visible top-level report windows are counted. Where the report opens inside the main window
// it is an MDI child, so the tests there use findChildren on the main window instead.
QList<frmReport*> reportWindows()
{
    QList<frmReport*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<frmReport*>(w); r && r->isVisible())
            out << r;
    return out;
}

} // namespace

// cleanup() runs after every test: it deletes the report windows, unloads every form and clears
// Module1::CurrentReport, so each test starts with no report window and its own size checks count
// only the windows it opened.
class TestFrmCensus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void alphabeticalCensusByDefault();
    void censusByStationOffersTheGroupTree();
    void tablesAreReadFromThePatientDatabase();
    void everyViewOpensAnotherWindow();
    void missingFileIsExplained();
    void insideTheMainWindow();
    void otherWindowsStayAsTheyWere_data();
    void otherWindowsStayAsTheyWere();

private:
    frmCensus* open();
    QStringList currentPatients();
    // The database whose connection is Global::DbConnection for the whole run. The tests that sign
    // in with their own TestDb point Global::DbConnection back at this one before they end.
    std::unique_ptr<TestDb> m_db;
};

void TestFrmCensus::initTestCase()
{
    // Reports are looked up under this folder. The tests that point it at a temporary folder
    // restore the saved value right after View.
    QVERIFY2(!qEnvironmentVariableIsEmpty("TARQUEL_REPORTS_DIR"), "run through CTest, which names the Reports folder");
    m_db = std::make_unique<TestDb>(true);
    Global::DbConnection = &m_db->conn();
}

void TestFrmCensus::cleanupTestCase()
{
    // The global pointer is cleared before the database it points into is destroyed.
    Global::DbConnection = nullptr;
    m_db.reset();
}

void TestFrmCensus::cleanup()
{
    // Report windows are deleted before the forms are unloaded. CurrentReport is cleared as well,
    // because insideTheMainWindow opens a report through Module1::OpenReport and that one would
    // otherwise outlive the test.
    for (frmReport* r : reportWindows())
        delete r;
    ui::Forms::unloadAll();
    Module1::CurrentReport.reset();
}

frmCensus* TestFrmCensus::open()
{
    // Forms::get returns the loaded census window or loads a new one. After View has closed and
    // deleted it, the next call starts from a fresh window (checked in
    // everyViewOpensAnotherWindow).
    auto* w = ui::Forms::get<frmCensus>();
    w->show();
    return w;
}

QStringList TestFrmCensus::currentPatients()
{
    QStringList names;
    // The names use the "Last, First" form searched for in the report text, and they come in the
    // order the alphabetical census is expected to follow. DcrDate IS NULL limits them to patients
    // not yet discharged.
    db::Recordset rs = testsupport::exec(m_db->conn(), QStringLiteral(
        "SELECT m.LastName || ', ' || m.FirstName AS Name FROM PATIENT_DATA..tbPatient p "
        "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum WHERE p.DcrDate IS NULL ORDER BY m.LastName, m.FirstName"));
    for (; !rs.EOF_(); rs.MoveNext())
        names << rs.Text("Name");
    return names;
}

void TestFrmCensus::alphabeticalCensusByDefault()
{
    frmCensus* w = open();
    // The QPointer turns null once the census window is deleted, which proves that View closes and
    // destroys it rather than only hiding it.
    QPointer<frmCensus> alive(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Inpatient Census"));
    QCOMPARE(w->lblBanner->text(), QStringLiteral("Inpatient Census     "));
    QVERIFY(w->optCensus[0]->isChecked());
    w->cmdView->click();

    const QList<frmReport*> shown = reportWindows();
    QCOMPARE(shown.size(), 1);
    frmReport* r = shown.first();
    QCOMPARE(r->windowTitle(), QStringLiteral("Census Report"));
    QCOMPARE(QFileInfo(r->crvReport->reportSource()->fileName()).fileName(), QStringLiteral("CensusAll.rpt"));
    QVERIFY(!r->crvReport->enableGroupTree());
    QVERIFY(!r->crvReport->displayGroupTree());
    // The report lives on in its window only.
    QVERIFY(!Module1::CurrentReport);
    // The text is read only after finishRendering, so the name search runs over the complete
    // report.
    r->crvReport->finishRendering();
    const QString text = r->crvReport->text();
    const QStringList names = currentPatients();
    QVERIFY(names.size() > 10);
    // Each name must appear after the previous one. A missing name gives indexOf -1, which can
    // never exceed last, so it fails too. Two patients with the same full name also fail: the
    // second indexOf finds the first one's position again (for example 340 after 340), and at >
    // last is false.
    int last = -1;
    for (const QString& n : names) { // every patient, in alphabetical order
        const int at = text.indexOf(n);
        QVERIFY2(at > last, qPrintable(n));
        last = at;
    }
    QVERIFY2(text.contains(QStringLiteral("Total patients in the hospital: %1").arg(names.size())), qPrintable(text));
    // The census window closes after View and starts afresh next time.
    QVERIFY(!w->isVisible());
    // The window is deleted through a posted deferred delete. Flushing those events here is what
    // lets the QPointer turn null within this test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!alive);
}

void TestFrmCensus::censusByStationOffersTheGroupTree()
{
    frmCensus* w = open();
    // optCensus[1] selects the census by station. It loads CensusStation.rpt, with the group tree
    // turned on, instead of CensusAll.rpt.
    w->optCensus[1]->setChecked(true);
    w->cmdView->click();
    const QList<frmReport*> shown = reportWindows();
    QCOMPARE(shown.size(), 1);
    reports::ReportViewer* v = shown.first()->crvReport;
    QCOMPARE(QFileInfo(v->reportSource()->fileName()).fileName(), QStringLiteral("CensusStation.rpt"));
    QVERIFY(v->enableGroupTree());
    QVERIFY(v->displayGroupTree());
    QVERIFY(v->enablePopupMenu());
    v->finishRendering();
    // The group tree is found by object name inside the viewer. Each top-level item is a station
    // label followed by its patient count in parentheses.
    auto* tree = v->findChild<QTreeWidget*>(QStringLiteral("tvwGroupTree"));
    QStringList stations;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        stations << tree->topLevelItem(i)->text(0);
    QVERIFY2(stations.contains(QStringLiteral("Second Floor North (7)")), qPrintable(stations.join('|')));
    QVERIFY2(stations.contains(QStringLiteral("Intensive Care Unit (1)")), qPrintable(stations.join('|')));
    QVERIFY2(v->text().contains(QStringLiteral("Patients in Third Floor South: ")), qPrintable(v->text()));
    QVERIFY(!Module1::CurrentReport);
}

void TestFrmCensus::tablesAreReadFromThePatientDatabase()
{
    // A census whose table names another database is read from PATIENT_DATA all the same.
    QTemporaryDir dir;
    // A minimal report definition is saved as CensusAll.rpt in a temporary folder. Its one table
    // names database A, and the test expects both the location and the log-on database to be
    // rewritten to PATIENT_DATA, with the query still finding hospital number 104501.
    QFile f(dir.filePath(QStringLiteral("CensusAll.rpt")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(R"({ "tables": [ { "name": "Master", "location": "A.dbo.tbMaster" } ],
                 "query": "SELECT LastName FROM {Master} WHERE HospNum = '104501'",
                 "detail": { "height": 5, "items": [ { "text": "found {LastName}" } ] } })");
    f.close();
    // The environment variable is restored straight after the click and before any check, so a
    // failing QCOMPARE cannot leave later tests reading reports from the deleted temporary folder.
    const QByteArray saved = qgetenv("TARQUEL_REPORTS_DIR");
    qputenv("TARQUEL_REPORTS_DIR", dir.path().toUtf8());
    open()->cmdView->click();
    qputenv("TARQUEL_REPORTS_DIR", saved);
    const QList<frmReport*> shown = reportWindows();
    QCOMPARE(shown.size(), 1);
    reports::ReportViewer* v = shown.first()->crvReport;
    QCOMPARE(v->reportSource()->tables()[0]->location(), QStringLiteral("PATIENT_DATA.dbo.tbMaster"));
    QCOMPARE(v->reportSource()->tables()[0]->logOnInfo().database, QStringLiteral("PATIENT_DATA"));
    QVERIFY2(v->text().contains(QStringLiteral("found Dela Cruz")), qPrintable(v->text()));
}

void TestFrmCensus::everyViewOpensAnotherWindow()
{
    open()->cmdView->click();
    // Without flushing the deferred delete, open() could return the census window already
    // scheduled for deletion instead of a fresh one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmCensus* again = open();
    QVERIFY(again->optCensus[0]->isChecked()); // a fresh window: alphabetical again
    again->optCensus[1]->setChecked(true);
    again->cmdView->click();
    const QList<frmReport*> shown = reportWindows();
    QCOMPARE(shown.size(), 2);
    // Each View builds its own report source, so the first report window is not reused or
    // overwritten by the second.
    QVERIFY(shown[0]->crvReport->reportSource() != shown[1]->crvReport->reportSource());
}

void TestFrmCensus::missingFileIsExplained()
{
    // The empty temporary folder has no CensusAll.rpt. Then no report window opens and the census
    // window stays up, unlike the successful View, which closes it.
    QTemporaryDir empty;
    const QByteArray saved = qgetenv("TARQUEL_REPORTS_DIR");
    qputenv("TARQUEL_REPORTS_DIR", empty.path().toUtf8());
    frmCensus* w = open();
    MessageScript msgs;
    msgs.expect(QStringLiteral("\"CensusAll.rpt\" was not found"));
    w->cmdView->click();
    // Restored before the checks for the same reason as in tablesAreReadFromThePatientDatabase.
    qputenv("TARQUEL_REPORTS_DIR", saved);
    QVERIFY(msgs.allConsumed());
    QVERIFY(reportWindows().isEmpty());
    QVERIFY(w->isVisible());
}

void TestFrmCensus::insideTheMainWindow()
{
    // The program as it runs: the main window started with a log-in, its menu
    // item opening the census, the report window a child of the main window.
    TestDb db(true);
    // startSignedIn reads this test's own database through Global::DataFolder. The local TestDb
    // lives until the end of the function, after Global::DbConnection has been pointed back at
    // m_db.
    Global::DataFolder = db.dir();
    frmMain* main = startSignedIn();
    QVERIFY(main);
    frmMain::links().ledger = [] {}; // the ledger window exists
    // The ledger is disabled here and again before the close, so its enabled state at the end can
    // only come from closing the report window.
    main->setLedgerEnabled(false);
    main->mnuCensus->trigger();
    QVERIFY(ui::Forms::isLoaded<frmCensus>());
    ui::Forms::get<frmCensus>()->cmdView->click();
    const QList<frmReport*> shown = main->findChildren<frmReport*>();
    QCOMPARE(shown.size(), 1);
    // A QMdiSubWindow parent shows that the report opened inside the main window's MDI area, not
    // as a top-level window.
    auto* sub = qobject_cast<QMdiSubWindow*>(shown.first()->parentWidget());
    QVERIFY(sub);
    // Read through the signed-in session, with its own log-on.
    const reports::LogOnInfo& logOn = shown.first()->crvReport->reportSource()->tables()[0]->logOnInfo();
    QCOMPARE(logOn.connection, Global::DbConnection);
    QCOMPARE(logOn.user, Global::CurrentUser->UserId());
    QCOMPARE(logOn.database, QStringLiteral("PATIENT_DATA"));
    QVERIFY(shown.first()->crvReport->text().contains(QStringLiteral("INPATIENT CENSUS")));

    // CurrentReport is captured after OpenReport, so the test can show that closing the census
    // report's sub-window leaves it as it was.
    Module1::OpenReport(Module1::ReportPath(QStringLiteral("CensusAll.rpt")), {});
    const auto current = Module1::CurrentReport;
    QPointer<QMdiSubWindow> alive(sub);
    // A patient is selected in the patient list: closing the report makes the
    // ledger available, and leaves CurrentReport alone.
    frmSearchPatient* list = ui::Forms::get<frmSearchPatient>();
    QVERIFY(list->ListView1->ListItemCount() > 0);
    // A patient must be selected in the patient list for the close to make the ledger available.
    list->ListView1->setCurrentItem(list->ListView1->topLevelItem(0));
    main->setLedgerEnabled(false);
    QVERIFY(sub->close());
    QVERIFY(main->mnuMLedger->isEnabled());
    // The toolbar button at index 3 must be enabled along with the ledger menu item.
    QVERIFY(main->ToolbarButton(3)->isEnabled());
    QCOMPARE(Module1::CurrentReport, current);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!alive);

    // The signed-in test's forms and session are released, and Global::DbConnection points at m_db
    // again, so later tests read the shared database.
    ui::Forms::unloadAll();
    Global::ReleaseSession();
    Global::DbConnection = &m_db->conn();
}

void TestFrmCensus::otherWindowsStayAsTheyWere_data()
{
    // Three combinations are run: the patient list alone with the census by station, and list plus
    // workstation with each census.
    QTest::addColumn<bool>("workstation");   // the workstation is open over the list
    QTest::addColumn<bool>("byStation");
    QTest::newRow("patient list, census grouped by station") << false << true;
    QTest::newRow("list and workstation, census grouped by station") << true << true;
    QTest::newRow("list and workstation, alphabetical census") << true << false;
}

void TestFrmCensus::otherWindowsStayAsTheyWere()
{
    QFETCH(bool, workstation);
    QFETCH(bool, byStation);
    TestDb db(true);
    Global::DataFolder = db.dir();
    frmMain* main = startSignedIn();
    QVERIFY(main);
    // A fixed size and a wait for exposure give the sub-windows real geometries before they are
    // recorded.
    main->resize(1280, 900);
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    frmSearchPatient* list = ui::Forms::get<frmSearchPatient>();
    if (workstation) {
        // The first patient is selected and its double-click handler opens the workstation.
        // acceptAll answers any message the opening shows, and processEvents lets the
        // workstation's sub-window finish appearing.
        list->ListView1->setCurrentItem(list->ListView1->topLevelItem(0));
        MessageScript msgs;
        msgs.acceptAll();
        list->ListView1_DblClick();
        QVERIFY(ui::Forms::isLoaded<frmFinal>());
        QCoreApplication::processEvents();
    }
    QMdiArea* mdi = ui::Forms::mdiArea();
    // Only visible sub-windows are recorded. The QPointer detects a sub-window that opening or
    // closing the report deleted, and the maximized flag and geometry are compared afterwards.
    struct Was { QPointer<QMdiSubWindow> sub; bool maximized; QRect geometry; };
    QList<Was> before;
    for (QMdiSubWindow* sub : mdi->subWindowList())
        if (sub->isVisible())
            before << Was{ sub, sub->isMaximized(), sub->geometry() };
    QVERIFY(!before.isEmpty());
    QMdiSubWindow* activeBefore = mdi->activeSubWindow();

    main->mnuCensus->trigger();
    ui::Forms::get<frmCensus>()->optCensus[byStation ? 1 : 0]->setChecked(true);
    ui::Forms::get<frmCensus>()->cmdView->click();
    const QList<frmReport*> shown = main->findChildren<frmReport*>();
    QCOMPARE(shown.size(), 1);
    auto* reportSub = qobject_cast<QMdiSubWindow*>(shown.first()->parentWidget());
    QVERIFY(reportSub);
    QVERIFY(reportSub->close());
    // Deleting the closed report and waiting briefly lets any relayout of the MDI area happen
    // before the sub-windows are compared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(50);

    for (const Was& w : before) {
        QVERIFY(w.sub);
        QVERIFY(w.sub->isVisible());
        QCOMPARE(w.sub->isMaximized(), w.maximized);
        QCOMPARE(w.sub->geometry(), w.geometry);
    }
    // The sub-window that was active before the census must be active again.
    QCOMPARE(mdi->activeSubWindow(), activeBefore);

    ui::Forms::unloadAll();
    Global::ReleaseSession();
    Global::DbConnection = &m_db->conn();
}

QTEST_MAIN(TestFrmCensus)
#include "tst_frmCensus.moc"
