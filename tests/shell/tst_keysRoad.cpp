// tarquel-test: on-screen
// Keys of the main window's windows, on the real program: a menu shortcut
// works from a text box and from a grid editor, a menu's letter wins over the
// toolbar's; a window of its own keeps its
// warning in front of it and stays in front of the main window.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "charges/frmCharge.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "requests/frmRequest.h"
#include "results/ResultsPages.h"
#include "shell/frmMain.h"
#include "shell/frmReportRange.h"
#include "treatment/sheet/frmHemoResultEntry.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include "workstation/frmSearchPatient.h"
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

using namespace testsupport;

class TestKeysRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void menuShortcutFromTextBoxes();
    void reportRangeStaysInFrontAfterItsWarning();
    void postChargesByItsLetter();
    void workstationButtonsByTheirLetters();
    void chargeWindowButtonsByTheirLetters();
};

void TestKeysRoad::menuShortcutFromTextBoxes()
{
    DemoRun run;
    QVERIFY(run.main);
    ModalScript modal;
    const auto resultEntry = [&] {
        modal.then(typedInto<frmHemoResultEntry>([](frmHemoResultEntry*) { typeKeys(QStringLiteral("<Esc>")); }));
        typeKeys(QStringLiteral("<Ctrl+E>"));
        return modal.allConsumed();
    };
    // From the patient list's search box
    frmSearchPatient* list = patientList();
    QVERIFY(list);
    QVERIFY(tabTo(list->txtSearch[0]));
    QVERIFY(resultEntry());
    // From the charge window's grid editor
    const QString admission = run.scalar("SELECT TOP 1 IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                         "AND BillingDate IS NULL ORDER BY IdNum")
                                  .toString();
    frmFinal* f = openPatient(admission);
    QVERIFY(f);
    QVERIFY(pressByKeys(f->cmdNextPatient[WorkstationActions::PostCharges]));
    frmCharge* w = ui::Forms::get<frmCharge>();
    typeKeys(QStringLiteral("HM"));
    QCOMPARE(keyTarget(), w->txtEntry);
    QVERIFY(resultEntry());
    QCOMPARE(w->txtEntry->text(), QStringLiteral("HM"));
    // A menu's letter wins over the toolbar's: Alt+R opens "&Results" here too.
    typeKeys(QStringLiteral("<Alt+R>"));
    QCOMPARE(run.main->menuBar()->activeAction(), run.main->mnuResults->menuAction());
    typeKeys(QStringLiteral("<Esc><Esc>"));
    QCOMPARE(w->txtEntry->text(), QStringLiteral("HM"));
}

void TestKeysRoad::reportRangeStaysInFrontAfterItsWarning()
{
    DemoRun run;
    QVERIFY(run.main);
    QVERIFY(chooseMenu(QStringLiteral("Reports"), QStringLiteral("Audit Report")));
    frmReportRange* range = activeWindow<frmReportRange>();
    QVERIFY(range);
    const QDate start = QDate::currentDate().addDays(1);
    range->dtpStartDate->setValue(start);
    MessageScript messages;
    bool boxOverRange = false;
    messages.expectOnScreen(QStringLiteral("End date must be greater than start date."), ui::vbOK,
                            [&](QMessageBox* box) { boxOverRange = stackedAbove(box, range); });
    QVERIFY(pressByKeys(range->cmdView));
    QVERIFY(messages.allConsumed());
    QVERIFY(boxOverRange);
    // The window is still there, in front of the main window, with its dates.
    QVERIFY(waitUntil([&] { return range->isActiveWindow(); }));
    QVERIFY(stackedAbove(range, run.main));
    QCOMPARE(range->dtpStartDate->Value().date(), start);
    typeKeys(QStringLiteral("<Esc>"));
}

// The workstation's "P&ost Charges" has a letter of its own, as every other
// action button there: Alt+O opens the charge window for the patient, the
// focus in its entry box, wherever the focus stood on the workstation.
void TestKeysRoad::postChargesByItsLetter()
{
    DemoRun run;
    QVERIFY(run.main);
    const QString admission = run.scalar("SELECT TOP 1 IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                         "AND BillingDate IS NULL ORDER BY IdNum")
                                  .toString();
    frmFinal* f = openPatient(admission);
    QVERIFY(f && f->PatientFound());
    QCOMPARE(f->tabSSTab1->currentIndex(), int(frmFinal::TabRequests));
    QVERIFY(tabTo(f->mshflexOrders));
    QVERIFY(!ui::Forms::isLoaded<frmCharge>());
    typeKeys(QStringLiteral("<Alt+O>"));
    QVERIFY(ui::Forms::isLoaded<frmCharge>());
    frmCharge* w = ui::Forms::get<frmCharge>();
    QVERIFY(waitUntil([w] { return w->isVisible() && keyTarget() == w->txtEntry; }));
    QCOMPARE(w->windowTitle(), QStringLiteral("POST CHARGES"));
}

// Every button of the workstation's pages is pressed by its letter: the
// searches of the other departments' exams, and each page's Refresh.
void TestKeysRoad::workstationButtonsByTheirLetters()
{
    DemoRun run;
    QVERIFY(run.main);
    const QString admission = run.scalar("SELECT TOP 1 IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                         "AND BillingDate IS NULL ORDER BY IdNum")
                                  .toString();
    frmFinal* f = openPatient(admission);
    QVERIFY(f && f->PatientFound());
    QCOMPARE(f->tabSSTab1->currentIndex(), int(frmFinal::TabRequests));
    QVERIFY(tabTo(f->mshflexOrders));
    const struct { const char* key; const char* caption; } searches[] = {
        { "<Alt+B>", "Laboratory Request Entry" },
        { "<Alt+Y>", "Xray Request Entry" },
        { "<Alt+U>", "Ultrasound Request Entry" },
    };
    for (const auto& s : searches) {
        ModalScript modal;
        QString seen;
        modal.then(typedInto<frmRequest>([&](frmRequest* w) {
            seen = w->windowTitle();
            // the first Escape closes the grid's editor, the second the window
            typeKeys(QStringLiteral("<Esc><Esc>"));
        }));
        typeKeys(QString::fromLatin1(s.key));
        QVERIFY2(modal.allConsumed(), s.key);
        QCOMPARE(seen, QString::fromLatin1(s.caption));
    }
    // The nurses' activity: its tab reached by the arrow keys on the tab bar.
    QVERIFY(tabTo(f->tabSSTab1->tabBar()));
    typeKeys(QStringLiteral("<Right>"));
    QCOMPARE(f->tabSSTab1->currentIndex(), int(frmFinal::TabActivity));
    QSignalSpy refreshed(f->cmdView[0], &QPushButton::clicked);
    typeKeys(QStringLiteral("<Alt+F>"));
    QCOMPARE(refreshed.count(), 1);
    // The X-ray results: the first page of the results tab.
    typeKeys(QStringLiteral("<Alt+V>"));
    QCOMPARE(f->tabSSTab1->currentIndex(), int(frmFinal::TabResults));
    QSignalSpy xray(f->Results->cmdResultX[0], &QPushButton::clicked);
    typeKeys(QStringLiteral("<Alt+F>"));
    QCOMPARE(xray.count(), 1);
}

// The charge window's doctor search, package picker, re-print and cancel are
// pressed by their letters, from the entry grid's editor: each letter presses
// its own button, which does what its click does.
void TestKeysRoad::chargeWindowButtonsByTheirLetters()
{
    DemoRun run;
    QVERIFY(run.main);
    const QString admission = run.scalar("SELECT TOP 1 IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                         "AND BillingDate IS NULL ORDER BY IdNum")
                                  .toString();
    frmFinal* f = openPatient(admission);
    QVERIFY(f && f->PatientFound());
    QVERIFY(pressByKeys(f->cmdNextPatient[WorkstationActions::PostCharges]));
    frmCharge* w = ui::Forms::get<frmCharge>();
    QVERIFY(waitUntil([w] { return w->isVisible() && keyTarget() == w->txtEntry; }));
    {
        // a slip posted, and the list of charges read, for the re-print and the cancel
        MessageScript messages;
        messages.acceptAll(ui::vbOK);
        typeKeys(QStringLiteral("HM<Enter>HD01<Enter>1<Enter><Alt+S>"));
        typeKeys(QStringLiteral("<Alt+L>"));
        QVERIFY(w->mshflexList->Rows() > 1);
    }
    const struct {
        const char* typed;   // into the doctor's code box first
        const char* key;
        QPushButton* button;
        const char* dialog;
        const char* message;
    } cases[] = {
        // a doctor without a code, searched by the name typed
        { "<End><Shift+Home>0<Enter><End><Shift+Home>Villa", "<Alt+F>", w->cmdDoctor, "components::PickListDialog",
          "" },
        { "", "<Alt+H>", w->btnHemoPckge, "frmListPackage", "" },
        { "", "<Alt+N>", w->cmdOption[0], "frmReportviewer", "" },
        // the cancel asks (for a line, or whether to cancel it), answered No
        { "", "<Alt+C>", w->cmdOption[1], "", "cancel" },
    };
    for (const auto& c : cases) {
        QVERIFY(tabTo(w->txtDoctorID));
        typeKeys(QString::fromLatin1(c.typed));
        QSignalSpy clicked(c.button, &QPushButton::clicked);
        ModalScript modal;
        MessageScript messages;
        QString dialog;
        if (*c.dialog)
            modal.then(typedInto([&](QDialog* d) {
                dialog = QString::fromLatin1(d->metaObject()->className());
                typeKeys(QStringLiteral("<Esc>"));
            }));
        messages.acceptAll(ui::vbNo);
        typeKeys(QString::fromLatin1(c.key));
        QVERIFY2(waitUntil([&] { return clicked.count() == 1; }), c.key);
        QVERIFY2(modal.allConsumed(), c.key);
        QCOMPARE(messages.seen().size(), *c.message ? 1 : 0);
        if (*c.message)
            QVERIFY2(messages.texts().first().contains(QLatin1String(c.message), Qt::CaseInsensitive),
                     qPrintable(messages.texts().first()));
        QCOMPARE(dialog, QString::fromLatin1(c.dialog));
    }
}

TARQUEL_ROAD_TEST_MAIN(TestKeysRoad)
#include "tst_keysRoad.moc"
