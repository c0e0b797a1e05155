// tarquel-test: on-screen
// "Post New Diet" over the workstation's patient on the demo, worked by keys: a
// new diet or remarks typed are dropped by Cancel, as by Escape, only on the
// nurse's word (Cancel the default), and nothing is written; the program's end
// names the window meanwhile; with nothing typed Cancel closes at once.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "platform/components/PickListDialog.h"
#include "platform/ui/TextBox.h"
#include "receivables/frmPostDiet.h"
#include "shell/frmMain.h"
#include "workstation/frmFinal.h"
#include <QPlainTextEdit>

using namespace testsupport;

class TestPostDietRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typedDietKeptUntilTheNurseAgrees_data();
    void typedDietKeptUntilTheNurseAgrees();
};

void TestPostDietRoad::typedDietKeptUntilTheNurseAgrees_data()
{
    QTest::addColumn<QString>("typed");   // the keys typed from the new-diet box
    QTest::addColumn<QString>("way");     // how the window is left
    QTest::newRow("nothing, Cancel") << "" << "<Alt+C>";
    QTest::newRow("a diet, Cancel") << "soft" << "<Alt+C>";
    QTest::newRow("remarks, Cancel") << "<Tab>no salt" << "<Alt+C>";
    QTest::newRow("a diet, Escape") << "soft" << "<Esc>";
}

void TestPostDietRoad::typedDietKeptUntilTheNurseAgrees()
{
    QFETCH(QString, typed);
    QFETCH(QString, way);
    DemoRun run;
    QVERIFY(run.main);
    const QString admission = firstOpenAdmission(run);
    QVERIFY(!admission.isEmpty());
    frmFinal* f = openPatient(admission);
    QVERIFY(f);
    const QString diet = f->txtAdiet->text();
    const int orders = run.scalar("SELECT COUNT(*) FROM STATION..tbNurseDiet").toInt();
    MessageScript messages;
    ModalScript modal;
    modal.then(typedInto<frmPostDiet>([&](frmPostDiet* w) {
        QCOMPARE(keyTarget(), w->txtNewDiet);
        typeKeys(typed);
        const QString newDiet = w->txtNewDiet->text();
        const QString remarks = w->txtRemarks->toPlainText();
        if (!typed.isEmpty()) {
            QVERIFY(!(newDiet + remarks).isEmpty());
            QVERIFY(closeAskedAndKept(messages, w, [&] { typeKeys(way); }));
            QCOMPARE(w->txtNewDiet->text(), newDiet);
            QCOMPARE(w->txtRemarks->toPlainText(), remarks);
            messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
        }
        typeKeys(way);
        QVERIFY(messages.allConsumed());
    }));
    // leaving the empty new-diet box offers the diets; Escape there picks none
    if (typed.startsWith(QLatin1String("<Tab>")))
        modal.then(typedInto<components::PickListDialog>([](components::PickListDialog*) { typeKeys("<Esc>"); }));
    frmPostDiet::Open(run.main);
    QVERIFY(modal.allConsumed());
    QCOMPARE(messages.seen().size(), typed.isEmpty() ? 0 : 3);
    QCOMPARE(run.scalar("SELECT COUNT(*) FROM STATION..tbNurseDiet").toInt(), orders);
    QCOMPARE(f->txtAdiet->text(), diet);
}

TARQUEL_ROAD_TEST_MAIN(TestPostDietRoad)
#include "tst_postDietRoad.moc"
