// tarquel-test: on-screen
// The package builder's line grids by keys from the program's own start-up,
// on the demo: a cell left unchanged changes nothing (a typed price, a typed
// fee, the package amount stay), a loaded line takes a new medicine from
// stock, and an erased department is said by its line, not sent to a picker.
#include "BuilderRoad.h"
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "charges/frmBuild_Package.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "shell/frmMain.h"
#include <QAction>
#include <QTabWidget>
#include <QTest>

using namespace testsupport;

class TestBuilderGridKeysRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void returnOverAnUnchangedCodeKeepsTypedFigures();
    void returnOnAnUnchangedDepartmentKeepsThePackageAmount();
    void medicineTypedOverALoadedStockLineIsLookedUp();
    void erasedDepartmentIsNamedAtTheSave();
    void erasedDepartmentOfALoadedLine();
    void anotherControlTakesTheTypedPrice_data();
    void anotherControlTakesTheTypedPrice();
    void emptiedAmountIsRefusedWhereTyped();
    void anotherTabOverARefusedCodeComesBack();

private:
    void inBuilder(const std::function<void(frmBuild_Package*)>& act);
    QStringList stored(const QString& code);
    void copyHmoPackage(const QString& code);
    std::unique_ptr<DemoRun> m_run;
};

void TestBuilderGridKeysRoad::initTestCase()
{
    m_run = std::make_unique<DemoRun>();
    QVERIFY(m_run->main);
}

void TestBuilderGridKeysRoad::cleanupTestCase() { m_run.reset(); }

void TestBuilderGridKeysRoad::inBuilder(const std::function<void(frmBuild_Package*)>& act)
{
    openBuilderByMenu(*m_run, act);
}

QStringList TestBuilderGridKeysRoad::stored(const QString& code) { return storedPackage(*m_run, code); }

void TestBuilderGridKeysRoad::copyHmoPackage(const QString& code) { copyHmoPackageAs(*m_run, code); }

// Return over a code left as it was keeps the line: the price typed under the
// list stays, and so does a doctor's fee; the save takes both.
void TestBuilderGridKeysRoad::returnOverAnUnchangedCodeKeepsTypedFigures()
{
    inBuilder([&](frmBuild_Package* w) {
        MessageScript msgs;
        ui::FlexGrid* g = w->grdTable;
        typeKeys(QStringLiteral("U4<Enter>SAME<Enter>HM<Enter>HD01<Enter>3000<Enter><Enter>"));
        QCOMPARE(builderCells(g, 1), (QStringList{ "HD01", "HEMODIALYSIS TREATMENT, 4 HOURS", "3000.00", "1", "3000.00" }));
        QCOMPARE(g->Row(), 2);
        // Back over the line's department and code by Return: the price stays.
        typeKeys(QStringLiteral("<Up><Enter><Enter>"));
        QVERIFY2(msgs.seen().isEmpty(), qPrintable(msgs.texts().join('\n')));
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), 4);
        QCOMPARE(w->txtEntry->text(), QStringLiteral("3000.00"));
        QCOMPARE(builderCells(g, 1), (QStringList{ "HD01", "HEMODIALYSIS TREATMENT, 4 HOURS", "3000.00", "1", "3000.00" }));
        typeKeys(QStringLiteral("<Enter><Enter>MD<Enter>2106<Enter>800<Enter>"));
        QCOMPARE(g->TextMatrix(2, 6), QStringLiteral("800.00"));
        QCOMPARE(w->txtPackageAmount->text(), QStringLiteral("3800.00"));
        // The same over the doctor's code: the fee stays.
        typeKeys(QStringLiteral("<Up><Enter><Enter>"));
        QVERIFY2(msgs.seen().isEmpty(), qPrintable(msgs.texts().join('\n')));
        QCOMPARE(g->Row(), 2);
        QCOMPARE(g->Col(), 6);
        QCOMPARE(g->TextMatrix(2, 6), QStringLiteral("800.00"));
        QCOMPARE(w->txtPackageAmount->text(), QStringLiteral("3800.00"));
        msgs.expect(QStringLiteral("Package Successfully Saved"));
        typeKeys(QStringLiteral("<Alt+S>"));
        QVERIFY2(msgs.allConsumed(), qPrintable(msgs.texts().join('\n')));
        closeBuilder(msgs);
    });
    const QStringList lines = stored(QStringLiteral("U4"));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.value(0), QStringLiteral("SAME|1|3800.00|HM|HD01|1|3000.00"));
    QVERIFY2(lines.value(1).startsWith(QStringLiteral("SAME|1|3800.00|MD|2106|")) && lines.value(1).endsWith("|800.00"),
             qPrintable(lines.value(1)));
}

// The HMO package is stored at 5,000.00 though its lines add up to 6,500.00:
// Return on a line's department, nothing changed, leaves the amount, and the
// update stores it.
void TestBuilderGridKeysRoad::returnOnAnUnchangedDepartmentKeepsThePackageAmount()
{
    copyHmoPackage(QStringLiteral("U5"));
    inBuilder([&](frmBuild_Package* w) {
        MessageScript msgs;
        loadOnEditTab(w, QStringLiteral("U5"));
        QCOMPARE(w->txtEditPackAmount->text(), QStringLiteral("5000.00"));
        typeKeys(QStringLiteral("<Enter>"));
        QCOMPARE(w->mshFgEditPackage->Col(), 2);
        QCOMPARE(w->txtEditPackAmount->text(), QStringLiteral("5000.00"));
        msgs.expect(QStringLiteral("Package Successfully Added"));
        typeKeys(QStringLiteral("<Alt+U>"));
        QVERIFY2(msgs.allConsumed(), qPrintable(msgs.texts().join('\n')));
        closeBuilder(msgs);
    });
    const QStringList lines = stored(QStringLiteral("U5"));
    QCOMPARE(lines.size(), 3);
    for (const QString& l : lines)
        QVERIFY2(l.startsWith(QStringLiteral("HMO DIALYSIS PACKAGE|1|5000.00|")), qPrintable(l));
}

// A medicine typed over a loaded medicine line is looked up in the stock of
// its department, priced, and stored by the update.
void TestBuilderGridKeysRoad::medicineTypedOverALoadedStockLineIsLookedUp()
{
    copyHmoPackage(QStringLiteral("U7"));
    inBuilder([&](frmBuild_Package* w) {
        MessageScript msgs;
        ui::FlexGrid* g = w->mshFgEditPackage;
        loadOnEditTab(w, QStringLiteral("U7"));
        typeKeys(QStringLiteral("<Enter><Down><Down>"));
        QCOMPARE(g->Row(), 3);
        QCOMPARE(g->Col(), 2);
        QCOMPARE(w->txtEdit->text(), QStringLiteral("MD220"));
        // By its name, through the stock's pick list: Return takes its top row.
        ModalScript pick;
        QStringList offered;
        pick.then(pickByKeys(&offered, QStringLiteral("IRON SUCROSE 100 MG/5 ML AMPULE")));
        typeKeys(QStringLiteral("IRON<Enter>"));
        QVERIFY(pick.allConsumed());
        QVERIFY2(msgs.seen().isEmpty(), qPrintable(msgs.texts().join('\n')));
        QCOMPARE(builderCells(g, 3), (QStringList{ "MD230", "IRON SUCROSE 100 MG/5 ML AMPULE", "900.00", "1", "900.00" }));
        QCOMPARE(w->txtEditPackAmount->text(), QStringLiteral("6200.00"));
        msgs.expect(QStringLiteral("Package Successfully Added"));
        typeKeys(QStringLiteral("<Alt+U>"));
        QVERIFY2(msgs.allConsumed(), qPrintable(msgs.texts().join('\n')));
        closeBuilder(msgs);
    });
    QCOMPARE(stored(QStringLiteral("U7")).value(2), QStringLiteral("HMO DIALYSIS PACKAGE|1|6200.00|KM|MD230|1|900.00"));
}

// A line's department erased and the package saved at once: no picker of
// departments comes; the line is taken out or named, and the save goes on or
// stops with words.
void TestBuilderGridKeysRoad::erasedDepartmentIsNamedAtTheSave()
{
    inBuilder([&](frmBuild_Package* w) {
        MessageScript msgs;
        ui::FlexGrid* g = w->grdTable;
        typeKeys(QStringLiteral("U6<Enter>ERASED<Enter>HM<Enter>HD01<Enter><Enter><Enter>"
                                "TQ<Enter>TQ01<Enter><Enter><Enter>"));
        QCOMPARE(g->Row(), 3);
        typeKeys(QStringLiteral("<Up><Up>"));
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), 1);
        typeKeys(QStringLiteral("<Back><Back><Back>"));
        QVERIFY(w->txtEntry->text().isEmpty());
        msgs.expect(QStringLiteral("Package Successfully Saved"));
        typeKeys(QStringLiteral("<Alt+S>"));
        QVERIFY2(msgs.allConsumed(), qPrintable(msgs.texts().join('\n')));
        closeBuilder(msgs);
    });
    QCOMPARE(stored(QStringLiteral("U6")), QStringList{ "ERASED|1|500.00|TQ|TQ01|1|500.00" });
}

// The same on the edit tab, over a loaded line: the update writes the package
// without it.
void TestBuilderGridKeysRoad::erasedDepartmentOfALoadedLine()
{
    copyHmoPackage(QStringLiteral("U8"));
    inBuilder([&](frmBuild_Package* w) {
        MessageScript msgs;
        loadOnEditTab(w, QStringLiteral("U8"));
        typeKeys(QStringLiteral("<Back><Back><Back>"));
        QVERIFY(w->txtEdit->text().isEmpty());
        msgs.expect(QStringLiteral("Package Successfully Added"));
        typeKeys(QStringLiteral("<Alt+U>"));
        QVERIFY2(msgs.allConsumed(), qPrintable(msgs.texts().join('\n')));
        closeBuilder(msgs);
    });
    const QStringList lines = stored(QStringLiteral("U8"));
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.value(0).contains(QStringLiteral("|KU|SP110|")), qPrintable(lines.join(' ')));
}

void TestBuilderGridKeysRoad::anotherControlTakesTheTypedPrice_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("click");   // a click on the name box, else its letter
    QTest::newRow("the name's letter") << "L1" << false;
    QTest::newRow("a click on the name box") << "L2" << true;
}

// A price typed and the name box taken by its letter or a click: the price is
// taken first, so the line and the package amount show it, and the save
// stores what they showed.
void TestBuilderGridKeysRoad::anotherControlTakesTheTypedPrice()
{
    QFETCH(QString, code);
    QFETCH(bool, click);
    inBuilder([&](frmBuild_Package* w) {
        MessageScript msgs;
        ui::FlexGrid* g = w->grdTable;
        // The line at its list price, then its price typed over.
        typeKeys(code + QStringLiteral("<Enter>TYPED<Enter>HM<Enter>HD01<Enter><Enter><Enter>"));
        QCOMPARE(w->txtPackageAmount->text(), QStringLiteral("3500.00"));
        typeKeys(QStringLiteral("<Up><Enter><Enter>"));
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), 4);
        typeKeys(QStringLiteral("3000"));
        if (click)
            clickAt(w->txtPackagename, w->txtPackagename->rect().center());
        else
            typeKeys(QStringLiteral("<Alt+N>"));
        QCOMPARE(keyTarget(), w->txtPackagename);
        QVERIFY2(msgs.seen().isEmpty(), qPrintable(msgs.texts().join('\n')));
        QCOMPARE(builderCells(g, 1), (QStringList{ "HD01", "HEMODIALYSIS TREATMENT, 4 HOURS", "3000.00", "1", "3000.00" }));
        QCOMPARE(w->txtPackageAmount->text(), QStringLiteral("3000.00"));
        msgs.expect(QStringLiteral("Package Successfully Saved"));
        typeKeys(QStringLiteral("<Alt+S>"));
        QVERIFY2(msgs.allConsumed(), qPrintable(msgs.texts().join('\n')));
        closeBuilder(msgs);
    });
    QCOMPARE(stored(code), QStringList{ "TYPED|1|3000.00|HM|HD01|1|3000.00" });
}

// The amount of a department without items emptied is refused where it was
// emptied, as every emptied figure is, never taken as 0.00: the line and the
// package amount keep what was typed.
void TestBuilderGridKeysRoad::emptiedAmountIsRefusedWhereTyped()
{
    inBuilder([&](frmBuild_Package* w) {
        MessageScript msgs;
        ui::FlexGrid* g = w->grdTable;
        typeKeys(QStringLiteral("E7<Enter>EMPTIED<Enter>OX<Enter>"));
        QCOMPARE(g->Col(), 6);
        typeKeys(QStringLiteral("500<Enter>"));
        QCOMPARE(g->Row(), 2);
        typeKeys(QStringLiteral("<Up><Enter>"));
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), 6);
        QCOMPARE(w->txtEntry->text(), QStringLiteral("500.00"));
        typeKeys(QStringLiteral("<Back>"));
        QVERIFY(w->txtEntry->text().isEmpty());
        msgs.expect(QStringLiteral("Line 1: type the amount."));
        typeKeys(QStringLiteral("<Enter>"));
        QVERIFY2(msgs.allConsumed(), qPrintable(msgs.texts().join('\n')));
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), 6);
        QCOMPARE(keyTarget(), w->txtEntry);
        QCOMPARE(g->TextMatrix(1, 6), QStringLiteral("500.00"));
        QCOMPARE(w->txtPackageAmount->text(), QStringLiteral("500.00"));
        typeKeys(QStringLiteral("<Esc>"));
        closeBuilder(msgs);
    });
}

// Ctrl+Tab over a code nothing was found for takes it first: refused, the tab
// of the refused line comes back with the editor on the code, as typed.
void TestBuilderGridKeysRoad::anotherTabOverARefusedCodeComesBack()
{
    inBuilder([&](frmBuild_Package* w) {
        MessageScript msgs;
        ui::FlexGrid* g = w->grdTable;
        const int addTab = w->SSTab1->currentIndex();
        typeKeys(QStringLiteral("T1<Enter>TABS<Enter>HM<Enter>ZZZ"));
        msgs.expect(QStringLiteral("Line 1: Invalid Code"));
        typeKeys(QStringLiteral("<Ctrl+Tab>"));
        QVERIFY2(msgs.allConsumed(), qPrintable(msgs.texts().join('\n')));
        QCOMPARE(w->SSTab1->currentIndex(), addTab);
        QCOMPARE(keyTarget(), w->txtEntry);
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), 2);
        QCOMPARE(w->txtEntry->text(), QStringLiteral("ZZZ"));
        typeKeys(QStringLiteral("<Esc>"));
        closeBuilder(msgs);
    });
}

TARQUEL_ROAD_TEST_MAIN(TestBuilderGridKeysRoad)
#include "tst_builderGridKeysRoad.moc"
