// tarquel-test: on-screen
// Windows stay where the user left them, on the real screen: the child windows
// of the main window keep their maximised state when another one closes or the
// user switches between them, and Ctrl+Tab typed in a dialog leaves the child
// window behind it alone.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "charges/frmCharge.h"
#include "charges/frmListPackage.h"
#include "platform/ui/FlexGrid.h"
#include "shell/frmMain.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include "workstation/frmSearchPatient.h"
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace testsupport;

class TestWindowStates : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void closingChildrenKeepsTheOthersMaximised_data();
    void closingChildrenKeepsTheOthersMaximised();
    void ctrlTabInADialogLeavesTheChildWindows();

private:
    // The workstation opened on an in-patient, then "Post Charges".
    frmCharge* openChargeWindow();
    std::unique_ptr<DemoRun> m_run;
};

namespace {

QMdiSubWindow* frameOf(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }

// The child window is the active one, maximised over the whole area.
void verifyActiveAndMaximised(QMdiArea* area, QWidget* w, const char* what)
{
    QMdiSubWindow* sub = frameOf(w);
    QVERIFY2(sub, what);
    QVERIFY(waitUntil([&] { return area->activeSubWindow() == sub && sub->isMaximized(); }, 2000));
    QCOMPARE(sub->pos(), QPoint(0, 0));
    QVERIFY2(sub->width() >= area->viewport()->width(), what);
}

} // namespace

void TestWindowStates::init()
{
    m_run = std::make_unique<DemoRun>();
    QVERIFY(m_run->main);
}

void TestWindowStates::cleanup() { m_run.reset(); }

frmCharge* TestWindowStates::openChargeWindow()
{
    const QString admission = m_run->scalar("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                            "AND BillingDate IS NULL ORDER BY IdNum LIMIT 1")
                                  .toString();
    frmFinal* f = openPatient(admission);
    if (!f || !pressByKeys(f->cmdNextPatient[WorkstationActions::PostCharges]))
        return nullptr;
    return ui::Forms::isLoaded<frmCharge>() ? ui::Forms::get<frmCharge>() : nullptr;
}

void TestWindowStates::closingChildrenKeepsTheOthersMaximised_data()
{
    QTest::addColumn<bool>("byFrame");
    QTest::newRow("by the windows' own Exit") << false;
    QTest::newRow("by the frames' close box") << true;
}

void TestWindowStates::closingChildrenKeepsTheOthersMaximised()
{
    QFETCH(bool, byFrame);
    QMdiArea* area = m_run->main->MDIArea;
    QPointer<frmCharge> charges = openChargeWindow();
    QVERIFY(charges);
    verifyActiveAndMaximised(area, charges, "the charge window");
    frmFinal* workstation = ui::Forms::get<frmFinal>();
    frmSearchPatient* list = patientList();

    // The charge window closed: the workstation it came from is back, maximised.
    MessageScript messages;
    if (byFrame) {
        frameOf(charges)->close();
    } else {
        messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
        typeKeys(QStringLiteral("<Alt+X>"));
    }
    settle(100);
    verifyActiveAndMaximised(area, workstation, "the workstation");
    QVERIFY(!charges || !frameOf(charges)->isVisible());

    // Switching to the patient list and back keeps both maximised.
    typeKeys(QStringLiteral("<Ctrl+Tab>"));
    verifyActiveAndMaximised(area, list, "the patient list");
    typeKeys(QStringLiteral("<Ctrl+Tab>"));
    verifyActiveAndMaximised(area, workstation, "the workstation");

    // The workstation closed: the patient list, maximised.
    if (byFrame) {
        frameOf(workstation)->close();
    } else {
        messages.expect(QStringLiteral("Do you want to Exit?"), ui::vbYes);
        QVERIFY(pressByKeys(workstation->cmdExit));
    }
    settle(100);
    verifyActiveAndMaximised(area, list, "the patient list");
    QVERIFY(messages.allConsumed());
}

void TestWindowStates::ctrlTabInADialogLeavesTheChildWindows()
{
    QMdiArea* area = m_run->main->MDIArea;
    frmCharge* charges = openChargeWindow();
    QVERIFY(charges);
    QMdiSubWindow* active = area->activeSubWindow();
    QCOMPARE(active, frameOf(charges));

    // The package picker belongs to the charge window.
    ModalScript modal;
    modal.then(typedInto<frmListPackage>([&](frmListPackage* picker) {
        typeKeys(QStringLiteral("<Ctrl+Tab>"));
        settle(300);   // the area would switch once Ctrl is let go
        QCOMPARE(area->activeSubWindow(), active);
        QCOMPARE(QApplication::activeWindow(), picker);
        typeKeys(QStringLiteral("<Esc>"));
    }));
    QVERIFY(pressByKeys(charges->btnHemoPckge));
    QVERIFY(modal.allConsumed());
    QCOMPARE(area->activeSubWindow(), active);
    verifyActiveAndMaximised(area, charges, "the charge window");
}

TARQUEL_ROAD_TEST_MAIN(TestWindowStates)
#include "tst_windowStates.moc"
