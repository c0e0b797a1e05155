// tarquel-test: on-screen
// The windows of the cash-patient road and of the assessment fit the screen of
// 1366 by 768 and show their texts whole, on the demo data: the cash
// communication list, the patient pick, the walk-in registration and search,
// the cash charges with the doctors' pick list, and the assessment opened from
// the main window with its patient search. Every window is opened the way a
// clerk opens it.
#include "Keyboard.h"
#include "Session.h"
#include "TestSupport.h"
#include "WindowFit.h"
#include "assessment/frmAssessment.h"
#include "assessment/frmCash.h"
#include "assessment/frmCashCom.h"
#include "assessment/frmCashList.h"
#include "assessment/frmCashWalkIn.h"
#include "assessment/frmCashWalkInPatient.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "shell/frmMain.h"
#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace testsupport;

class TestWindowsFitCash : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cashPatientCharged();
    void walkInRegisteredOnTheRoad();
    void assessmentFromTheMainWindow_data();
    void assessmentFromTheMainWindow();
};

namespace {

// Scans the grid's data rows from row 1, since row 0 holds the headers, and compares each cell's
// trimmed text in column `col` with `text`. The first match gets focus and becomes the current
// row, so a following double-click acts on it. With no match it returns false, and the caller's
// QVERIFY stops the step.
bool selectLine(ui::FlexGrid* g, int col, const QString& text)
{
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, col).trimmed() == text) {
            g->setFocus();
            g->setRow(r);
            return true;
        }
    return false;
}

} // namespace

void TestWindowsFitCash::cashPatientCharged()
{
    // The window-fit walk is set up on the demo data. The test can only go on if the main window
    // came up.
    DemoFitWalk fit;
    QVERIFY(fit.run.main);
    auto& [run, walk, messages] = fit;
    // The steps are queued in the order the windows open. They are queued before the menu is
    // triggered, because that trigger opens the first window.
    ModalScript modal;
    modal.then(walk.lookInto<frmCashCom>([](frmCashCom* w) {
        QVERIFY(selectLine(w->MSHFlexCashcom, 1, QStringLiteral("OR-240001")));
        w->MSHFlexCashcom_DblClick();
    }));
    modal.then(walk.lookInto<frmCashList>([&walk](frmCashList* w) {
        // The search runs only after the option is set, so the grid is refilled before `walk.look`
        // measures it and the line is sought.
        w->optType[2]->click();
        w->cmdSearch->click();
        walk.look(w);
        QVERIFY(selectLine(w->MSHFlexCash, 1, QStringLiteral("C000001")));
        w->MSHFlexCash_DblClick();
    }));
    modal.then(walk.lookInto<frmCash>([&walk](frmCash* w) {
        // This script belongs only to this step and is queued before `cmdDoctor` is clicked. The
        // doctors' pick list is measured and dismissed, and then the charge window itself is
        // rejected.
        ModalScript doctors;
        doctors.then(walk.lookInto([](QDialog* d) { d->reject(); }));
        w->cmdDoctor->click();
        w->reject();
    }));
    run.main->mnuCash->trigger();
    // The window names passed here are the ones the report checks, in the order they were opened.
    QVERIFY(walk.report({ QStringLiteral("frmCashCom"), QStringLiteral("frmCashList"), QStringLiteral("frmCash") }));
}

void TestWindowsFitCash::walkInRegisteredOnTheRoad()
{
    DemoFitWalk fit;
    QVERIFY(fit.run.main);
    auto& [run, walk, messages] = fit;
    ModalScript modal;
    modal.then(walk.lookInto<frmCashCom>([](frmCashCom* w) {
        QVERIFY(selectLine(w->MSHFlexCashcom, 1, QStringLiteral("OR-240004")));
        w->MSHFlexCashcom_DblClick();
    }));
    modal.then(walk.lookInto<frmCashList>([](frmCashList* w) { w->cmdRegister->click(); }));
    modal.then(walk.lookInto<frmCashWalkInPatient>([](frmCashWalkInPatient* w) {
        w->txtInfo[0]->setFocus();
        // `typeKeys` goes to whatever widget has focus, so focus is set on the first box
        // beforehand. The second box is filled directly.
        typeKeys(QStringLiteral("SANTOS<Enter>"));
        w->txtInfo[1]->setText(QStringLiteral("MARIA"));
        w->cmdOption[0]->click();
    }));
    modal.then(walk.lookInto<frmCashWalkIn>([](frmCashWalkIn* w) { w->Command1->click(); }));
    run.main->mnuCash->trigger();
    QVERIFY(walk.report({ QStringLiteral("frmCashWalkInPatient"), QStringLiteral("frmCashWalkIn") }));
}

void TestWindowsFitCash::assessmentFromTheMainWindow_data()
{
    // `type` indexes `optType`, so each row picks one of the three patient-type options.
    QTest::addColumn<int>("type");
    QTest::newRow("in-patient") << 0;
    QTest::newRow("out-patient") << 1;
    QTest::newRow("walk-in") << 2;
}

void TestWindowsFitCash::assessmentFromTheMainWindow()
{
    QFETCH(int, type);
    DemoFitWalk fit;
    QVERIFY(fit.run.main);
    auto& [run, walk, messages] = fit;
    ModalScript modal;
    modal.then(walk.lookInto<frmAssessment>([&walk, type](frmAssessment* w) {
        w->optType[type]->click();
        w->txtSname->setFocus();
        ModalScript search;
        // Only a `frmCashWalkIn` list runs its search and is measured. Every dialog, that one
        // included, is then rejected so the assessment gets control back.
        search.then(walk.lookInto([&walk](QDialog* d) {
            if (auto* list = qobject_cast<frmCashWalkIn*>(d)) {
                list->cmdSearch->click();
                walk.look(list);
            }
            d->reject();
        }));
        typeKeys(QStringLiteral("D<Enter>"));
        // Typing "D" and Return into the surname box must bring up exactly one dialog.
        QCOMPARE(search.shown(), 1);
        walk.look(w);
        w->cmdClose->click();
    }));
    // The main window is activated first so the Ctrl+A shortcut reaches it.
    run.main->activateWindow();
    typeKeys(QStringLiteral("<Ctrl+A>"));
    QCOMPARE(modal.shown(), 1);
    QVERIFY(walk.report({ QStringLiteral("frmAssessment") }));
}

QTEST_MAIN(TestWindowsFitCash)
#include "tst_windowsFitCash.moc"
