// The results tab on the demo data, through the real start-up: sign in, find a
// demo in-patient in the patient list and open him on "&View  Results"; every
// result page loads, a row click shows its result. With
// TARQUEL_WORKSTATION_SCREENSHOTS set to a folder (run under xvfb-run), each
// page is saved there as results-<page>.png.
#include "Session.h"
#include "TestSupport.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "results/ResultsPages.h"
#include "shell/Global.h"
#include "shell/frmMain.h"
#include "workstation/frmFinal.h"
#include "workstation/frmSearchPatient.h"
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidgetItem>

using namespace testsupport;

// One slot drives the program as a user would, from sign-in through the patient search to the
// results tab, then walks all eight result pages of one demo in-patient.
class TestResultsScreenshot : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyResultPageOfADemoPatient();

private:
    // A failing QVERIFY here returns only from this helper, so a picture that cannot be saved
    // marks the test failed while the page loop goes on.
    void shoot(QWidget* w, const QString& name);
};

void TestResultsScreenshot::shoot(QWidget* w, const QString& name)
{
    QVERIFY(saveScreenShot(w, "TARQUEL_WORKSTATION_SCREENSHOTS", name));
}

void TestResultsScreenshot::everyResultPageOfADemoPatient()
{
    // Test mode points the standard locations at test folders, so the run does not write into the
    // user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    // The destructor runs however the slot ends, including an early return from a failed check, so
    // forms are unloaded and the session is released for whatever runs next.
    struct EndOfRun {
        ~EndOfRun()
        {
            ui::Forms::unloadAll();
            Global::ReleaseSession();
        }
    } endOfRun;
    TestDb db(true);
    // Set before startSignedIn below, so the program starts on this test database's files.
    Global::DataFolder = db.dir();
    // The first open in-patient: not discharged, not billed, and given a room. His last name is
    // typed into the search, and his admission number picks him out of the list.
    db::Recordset first = testsupport::exec(db.conn(),
        "SELECT p.IdNum, m.LastName FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
        "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL AND p.RoomID IS NOT NULL ORDER BY p.IdNum LIMIT 1");
    QVERIFY(!first.EOF_());
    const QString idnum = first.Text("IdNum");

    frmMain* main = startSignedIn();
    QVERIFY(main);
    main->resize(1280, 800);
    main->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(main));

    frmSearchPatient* list = ui::Forms::get<frmSearchPatient>();
    list->txtSearch[0]->setText(first.Text("LastName"));
    // Return typed in the first search box runs the search.
    int enter = 13;
    list->txtSearch_KeyPress(0, enter);
    // A last name can list several patients, so rows are matched on the admission number in column
    // 1. The list is 1-based, and the last match wins.
    QTreeWidgetItem* row = nullptr;
    for (int i = 1; i <= list->ListView1->ListItemCount(); ++i)
        if (list->ListView1->ListItem(i)->text(1) == idnum)
            row = list->ListView1->ListItem(i);
    QVERIFY2(row, "the demo in-patient is listed");
    list->ListView1->setCurrentItem(row);
    list->ListView1_Click();
    list->Label7_Click(1);   // "View Results"

    QVERIFY(ui::Forms::isLoaded<frmFinal>());
    frmFinal* f = ui::Forms::get<frmFinal>();
    // The checks below need the load that Timer1 drives, so this waits, within QTRY's timeout, for
    // the timer to stop.
    QTRY_VERIFY(!f->Timer1->isActive());
    QCOMPARE(f->txtId->text(), idnum);
    QCOMPARE(f->tabSSTab1->Tab(), int(frmFinal::TabResults));
    ResultsPages* r = f->Results;

    // Each entry pairs a page index with its grid and the name its picture is saved under.
    const struct { ResultsPages::Page page; ui::FlexGrid* grid; const char* name; } pages[] = {
        { ResultsPages::PageXray, r->mshflexXray, "xray" },     { ResultsPages::PageUltra, r->mshflexUltra, "ultrasound" },
        { ResultsPages::PageCT, r->mshflexCT, "ct" },           { ResultsPages::PageLab, r->mshflexLab, "laboratory" },
        { ResultsPages::PageHeart, r->mshflexHeart, "heart" },  { ResultsPages::PagePT, r->mshflexPT, "rehabilitation" },
        { ResultsPages::PageNuclear, r->mshflexNuclear, "nuclear" }, { ResultsPages::PagePulmo, r->mshflexPulmo, "pulmonary" },
    };
    for (const auto& p : pages) {
        f->tabSSTab2->setTab(p.page);
        QVERIFY2(r->RecordCount(p.page) > 0, p.name);
        // Row 0 is the header, so Rows() - 1 is the last result.
        const int last = p.grid->Rows() - 1;
        p.grid->setRow(last);
        emit p.grid->Click();
        QCOMPARE(r->SelectedRow(p.page), last);
        shoot(main, QStringLiteral("results-%1.png").arg(QString::fromLatin1(p.name)));
    }
    // These hold only because the loop clicked a row on every page, which filled the X-ray
    // interpretation, enabled print and view, and filled the heart doctor label.
    QVERIFY(r->txtXrayInterp->toPlainText().contains("Impression:"));
    QVERIFY(r->cmdResultX[2]->isEnabled() && r->cmdLabView->isEnabled());
    QVERIFY(!r->lblHEart[11]->text().isEmpty());
}

QTEST_MAIN(TestResultsScreenshot)
#include "tst_resultsScreenshot.moc"
