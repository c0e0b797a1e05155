// The package and slip windows on a copy of the demo data: the package builder
// (a package added, written back under the code it was loaded with, deleted),
// the admission package picker, the breakdown of a posted package, the slip
// re-print and the slip number window.
#include "Session.h"
#include "TableRows.h"
#include "TestSupport.h"
#include "assessment/ItemEntryGrid.h"
#include "charges/PackageLineGrid.h"
#include "charges/frmBuild_Package.h"
#include "charges/frmChargeSlipVerification.h"
#include "charges/frmListPackage.h"
#include "charges/frmListPackageCharges.h"
#include "charges/frmReprint.h"
#include "platform/components/CurrentUser.h"
#include "platform/reports/Report.h"
#include "platform/reports/ReportPainter.h"
#include "platform/reports/ReportRenderer.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include "treatment/record/HemoMain.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

using namespace testsupport;

// Each test slot below gets a fresh demo copy and session from init, because QtTest calls init
// before every test function and cleanup after it, so data changed by one test never reaches the
// next.
class TestPackageWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every test starts from the untouched demo data, and the package department is set to "PK".
    // The breakdown tests that put "PK" in a list's department column depend on that value.
    void init();
    void cleanup();
    void builderAddsAPackageTypedLineByLine();
    void builderRefusesATakenCodeOnSave();
    void builderAmountIsTheSumOfTheLines();
    void builderRefusesARepeatedMedicineInItsOwnWords();
    void editWritesBackUnderTheLoadedCode();
    void editRefusedWhenTheBoxHoldsAnotherCode();
    void editNeedsAType();
    void deleteAsksAndSaysWhenNothingWasDeleted();
    void editUnknownCodeLoadsNothing();
    void editPackageFoundBySearchKeepsTheLinesFrame_data();
    void editPackageFoundBySearchKeepsTheLinesFrame();
    void builderAsksBeforeClosing_data();
    void builderAsksBeforeClosing();
    void pickerCopiesTheTickedItems();
    void pickerWithoutPackagesOrItems();
    void pickerClosedWithoutAcceptCopiesNothing_data();
    void pickerClosedWithoutAcceptCopiesNothing();
    void breakdownListsWhatWasChargedUnderThePackage();
    void breakdownOpensOnlyOnTheRightButtonOverAPackageLine_data();
    void breakdownOpensOnlyOnTheRightButtonOverAPackageLine();
    void reprintPrintsForTheAdmissionLoaded();
    void reprintUnknownInPatientDisablesPrint();
    void reprintFindsAnOutPatient();
    void slipNumberWindow();

private:
    QStringList stored(const QString& code);
    std::unique_ptr<DemoCopy> m_db;
    std::unique_ptr<Session> m_session;
};

namespace {

// Each text put into the editor and entered with Return; a null entry takes
// what the editor shows.
void enterAll(ui::TextBox* editor, std::initializer_list<const char*> texts)
{
    for (const char* typed : texts) {
        if (typed)
            editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
    }
}

} // namespace

void TestPackageWindows::init()
{
    m_db = std::make_unique<DemoCopy>();
    m_session = std::make_unique<Session>(*m_db);
    Global::HemoPackageId = QStringLiteral("PK");
}

// Teardown runs in the reverse of init's order: windows and the current report go first, then the
// session, then the copy the session was built on.
void TestPackageWindows::cleanup()
{
    ui::Forms::unloadAll();
    Module1::CurrentReport.reset();
    m_session.reset();
    m_db.reset();
}

// Returns each stored line of a package as one pipe-joined string in rowid order. Package-level
// fields repeat on every line. A code with no rows gives an empty list, which the delete test
// checks.
QStringList TestPackageWindows::stored(const QString& code)
{
    return tableRows(m_db->conn(),
                     "SELECT PackageName, PackageType, PackageAmount, RevenueID, ItemID, Quantity, Amount "
                     "FROM Velmora..tbHemoPackage WHERE PackageCode = ? ORDER BY rowid",
                     { code });
}

void TestPackageWindows::builderAddsAPackageTypedLineByLine()
{
    frmBuild_Package w;
    w.show();
    QVERIFY(w.optPackageType[0]->isChecked());
    QVERIFY(!w.fraExams->isEnabled());
    // The code is typed in lower case and read back in upper case. The name is checked the same
    // way below.
    QTest::keyClicks(w.txtPackageCode, "pkg-b");
    QCOMPARE(w.txtPackageCode->text(), QStringLiteral("PKG-B"));
    QTest::keyClick(w.txtPackageCode, Qt::Key_Return);
    QTest::keyClicks(w.txtPackagename, "hemo b");
    QCOMPARE(w.txtPackagename->text(), QStringLiteral("HEMO B"));
    // The lines frame opens only after the code has been entered and the name typed. Before that
    // it stays disabled, as asserted at the top.
    QVERIFY(w.fraExams->isEnabled());
    QTest::keyClick(w.txtPackagename, Qt::Key_Return);
    // department, item (priced at rate A), quantity; the amount follows
    QVERIFY(!w.txtEntry->isHidden());
    QTest::keyClicks(w.txtEntry, "hm");
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
    // Return on a department moves the editor to the item column, 2. An item then fills the price
    // in column 4 and leaves the editor there.
    QCOMPARE(w.grdTable->Col(), 2);
    QTest::keyClicks(w.txtEntry, "hd01");
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
    QCOMPARE(w.grdTable->TextMatrix(1, 4), QStringLiteral("3500.00"));
    // the price found may be typed: taken as it stands
    QCOMPARE(w.grdTable->Col(), 4);
    QCOMPARE(w.txtEntry->text(), QStringLiteral("3500.00"));
    // Return on the price offered takes it unchanged and moves on to the quantity, column 5.
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
    QCOMPARE(w.grdTable->Col(), 5);
    w.txtEntry->setText("2");
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
    // Column 6 holds price times quantity, 3500.00 × 2 = 7000.00. The editor then wraps to the
    // department of the next row.
    QCOMPARE(w.grdTable->TextMatrix(1, 6), QStringLiteral("7000.00"));
    QCOMPARE(w.grdTable->Row(), 2);
    QCOMPARE(w.grdTable->Col(), 1);
    QTest::keyClicks(w.txtEntry, "tq");
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
    QTest::keyClicks(w.txtEntry, "tq01");
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
    // The two bare Returns accept TQ01's price and the quantity the editor already shows, 1. That
    // adds 500.00 and makes the total 7500.00.
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
    QCOMPARE(w.txtPackageAmount->text(), QStringLiteral("7500.00"));

    MessageScript msgs;
    msgs.expect("Package Successfully Saved");
    w.cmdPackage[0]->click();
    QVERIFY(msgs.allConsumed());
    // Both lines carry the package name, type 1 (option 0 was left checked) and the total. Each
    // line keeps its own quantity and amount.
    QCOMPARE(stored("PKG-B"), (QStringList{ "HEMO B|1|7500.00|HM|HD01|2|7000.00", "HEMO B|1|7500.00|TQ|TQ01|1|500.00" }));
    QVERIFY(!w.fraExams->isEnabled());
    QVERIFY(w.grdTable->TextMatrix(1, 1).isEmpty());
    // A successful save clears the lines and returns the grid to its 9-row blank layout. It also
    // closes the frame again.
    QCOMPARE(w.grdTable->Rows(), 9);
}

void TestPackageWindows::builderRefusesATakenCodeOnSave()
{
    const QStringList before = stored("PKG-A");
    frmBuild_Package w;
    w.show();
    MessageScript msgs;
    // The taken code is reported twice: once when its Return is pressed and again on Save. Both
    // expectations must be used up before allConsumed passes.
    msgs.expect("Package Code Already Exist!");
    QTest::keyClicks(w.txtPackageCode, "pkg-a");
    QTest::keyClick(w.txtPackageCode, Qt::Key_Return);
    w.txtPackagename->setText("ANOTHER A");
    QTest::keyClick(w.txtPackagename, Qt::Key_Return);
    // The two null entries accept the price and the quantity as shown, so HD01 goes in once at
    // 3500.00.
    enterAll(w.txtEntry, { "hm", "hd01", nullptr, nullptr });
    QCOMPARE(w.txtPackageAmount->text(), QStringLiteral("3500.00"));
    msgs.expect("Package Code Already Exist!");
    w.cmdPackage[0]->click();
    QVERIFY(msgs.allConsumed());
    // A refused save writes nothing and leaves the typed lines on screen, so the user can change
    // the code and try again.
    QCOMPARE(stored("PKG-A"), before);
    QVERIFY(w.fraExams->isEnabled());
    QCOMPARE(w.grdTable->TextMatrix(1, 1), QStringLiteral("HM"));
}

// A discount line adds to the package amount like any other line.
void TestPackageWindows::builderAmountIsTheSumOfTheLines()
{
    frmBuild_Package w;
    w.show();
    QTest::keyClicks(w.txtPackageCode, "pkg-c");
    QTest::keyClick(w.txtPackageCode, Qt::Key_Return);
    QTest::keyClicks(w.txtPackagename, "hemo c");
    QTest::keyClick(w.txtPackagename, Qt::Key_Return);
    // the price and the quantity's editors open on the price found and "1",
    // taken as they stand
    enterAll(w.txtEntry, { "tq", "tq01", nullptr, nullptr });
    QCOMPARE(w.txtPackageAmount->text(), QStringLiteral("500.00"));
    QCOMPARE(w.grdTable->Row(), 2);
    // For the SM department the second entry lands directly as the line's amount, 100.00. The
    // package amount becomes 500.00 + 100.00 = 600.00.
    enterAll(w.txtEntry, { "sm", "100" });
    QCOMPARE(w.grdTable->TextMatrix(2, 1), QStringLiteral("SM"));
    QCOMPARE(w.grdTable->TextMatrix(2, 6), QStringLiteral("100.00"));
    QCOMPARE(w.txtPackageAmount->text(), QStringLiteral("600.00"));
}

void TestPackageWindows::builderRefusesARepeatedMedicineInItsOwnWords()
{
    frmBuild_Package w;
    w.show();
    QTest::keyClicks(w.txtPackageCode, "pkg-c");
    QTest::keyClick(w.txtPackageCode, Qt::Key_Return);
    QTest::keyClicks(w.txtPackagename, "hemo c");
    // heparin stands on the first line; the second line looks it up by name
    w.grdTable->setTextMatrix(1, 1, "HY");
    w.grdTable->setTextMatrix(1, 2, "MD210");
    w.grdTable->setRow(2);
    w.grdTable->setCol(1);
    QTest::keyClick(w.txtPackagename, Qt::Key_Return);
    w.txtEntry->setText("HY");
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
    QCOMPARE(w.grdTable->Col(), 2);
    ModalScript modal;
    modal.then(pickFirstOffered);
    MessageScript msgs;
    msgs.expect("Line 2: Can't charge the same Medicine/Supply !");
    w.txtEntry->setText("HEPARIN");
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
    QCOMPARE(modal.shown(), 1);
    QVERIFY(msgs.allConsumed());
    // one refusal, one box: no "Invalid Code" after the look-up's own words
    QCOMPARE(msgs.texts(), QStringList{ QStringLiteral("Line 2: Can't charge the same Medicine/Supply !") });
    // the builder's own box: no icon, not the assessment's title
    QCOMPARE(msgs.seen().first().icon(), 0);
    QVERIFY(msgs.seen().first().title != QStringLiteral("Assessment"));
    QVERIFY(w.grdTable->TextMatrix(2, 2).isEmpty());
}

void TestPackageWindows::editWritesBackUnderTheLoadedCode()
{
    frmBuild_Package w;
    w.show();
    // The tab's click handler is also called directly after the index is set. The second test here
    // relies on that handler to empty the grid.
    w.SSTab1->setCurrentIndex(1);
    w.SSTab1_Click();
    QTest::keyClicks(w.txtEditPack, "pkg-h");
    QTest::keyClick(w.txtEditPack, Qt::Key_Return);
    QCOMPARE(w.LoadedCode(), QStringLiteral("PKG-H"));
    QVERIFY(w.Frame1->isEnabled());
    QVERIFY(w.optEditPackType[0]->isChecked());
    QCOMPARE(w.txtEditPackName->text(), QStringLiteral("HMO DIALYSIS PACKAGE"));
    // PKG-H loads three lines plus a header and a blank row: HD01 3500, SP110 1800 and MD220 1200.
    // That totals 6500.
    QCOMPARE(w.mshFgEditPackage->Rows(), 5);
    QCOMPARE(w.mshFgEditPackage->TextMatrix(3, 2), QStringLiteral("MD220"));
    QCOMPARE(w.mshFgEditPackage->TextMatrix(3, 4), QStringLiteral("1200"));
    // the last line out (its department erased), a quantity changed
    w.EditGrid().OpenEditor();
    QTest::keyClick(w.txtEdit, Qt::Key_Down);
    QTest::keyClick(w.txtEdit, Qt::Key_Down);
    QCOMPARE(w.txtEdit->text(), QStringLiteral("KM"));
    QTest::keyClick(w.txtEdit, Qt::Key_Backspace);
    QTest::keyClick(w.txtEdit, Qt::Key_Up);
    QVERIFY(w.mshFgEditPackage->TextMatrix(3, 1).isEmpty());
    QVERIFY(w.mshFgEditPackage->TextMatrix(3, 2).isEmpty());
    QCOMPARE(w.txtEditPackAmount->text(), QStringLiteral("5300.00"));
    ui::FlexGrid* g = w.mshFgEditPackage;
    // The click goes to the centre of cell (2,5), mapped from grid to viewport coordinates, so the
    // grid itself picks the quantity column.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->viewport()->mapFrom(g, g->CellRect(2, 5, true).center()));
    QCOMPARE(g->Col(), 5);
    QTest::keyClicks(w.txtEdit, "2");
    QTest::keyClick(w.txtEdit, Qt::Key_Return);
    // SP110 at 1800 × 2 = 3600.00, which adds 1800 to the amount: 5300 + 1800 = 7100.00.
    QCOMPARE(g->TextMatrix(2, 6), QStringLiteral("3600.00"));
    QCOMPARE(w.txtEditPackAmount->text(), QStringLiteral("7100.00"));
    w.txtEditPackName->setText("HMO PACKAGE");

    MessageScript msgs;
    msgs.expect("Package Successfully Added");
    w.cmdEditPack[1]->click();
    QVERIFY(msgs.allConsumed());
    // Only the two remaining lines are written. Both carry the new name and the recomputed amount,
    // under the code that was loaded.
    QCOMPARE(stored("PKG-H"), (QStringList{ "HMO PACKAGE|1|7100.00|HM|HD01|1|3500.00",
                                            "HMO PACKAGE|1|7100.00|KU|SP110|2|3600.00" }));
    QVERIFY(!w.Frame1->isEnabled());
    QVERIFY(w.LoadedCode().isEmpty());
    // nothing loaded any more: a second press writes nothing
    msgs.expect("Load the package first");
    // Once saved, nothing counts as loaded, so this button is refused and the stored rows stay at
    // two.
    w.cmdEditPack[2]->click();
    QVERIFY(msgs.allConsumed());
    QCOMPARE(stored("PKG-H").size(), 2);
}

void TestPackageWindows::editRefusedWhenTheBoxHoldsAnotherCode()
{
    const QStringList a = stored("PKG-A");
    const QStringList h = stored("PKG-H");
    frmBuild_Package w;
    w.show();
    w.SSTab1->setCurrentIndex(1);
    QTest::keyClicks(w.txtEditPack, "pkg-h");
    QTest::keyClick(w.txtEditPack, Qt::Key_Return);
    // edited without Enter: the lines on screen are still PKG-H's
    w.txtEditPack->setText("PKG-A");
    MessageScript msgs;
    msgs.expect("The package loaded is PKG-H, but the code box now reads PKG-A");
    w.cmdEditPack[1]->click();
    QVERIFY(msgs.allConsumed());
    QCOMPARE(stored("PKG-A"), a);
    QCOMPARE(stored("PKG-H"), h);
    // a tab click empties the grid, and with it what was loaded
    w.txtEditPack->setText("PKG-H");
    // The tab click clears what was loaded, so a save is refused even though the box reads PKG-H
    // again.
    w.SSTab1_Click();
    msgs.expect("Load the package first");
    w.cmdEditPack[1]->click();
    QVERIFY(msgs.allConsumed());
    QCOMPARE(stored("PKG-H"), h);
}

void TestPackageWindows::editNeedsAType()
{
    // A blank stored type leaves both type options unchecked after loading. That is the case the
    // save must refuse.
    testsupport::exec(m_db->conn(), "UPDATE Velmora..tbHemoPackage SET PackageType = '' WHERE PackageCode = 'PKG-A'");
    Global::HemoMain->PackageType("1");
    const QStringList before = stored("PKG-A");
    frmBuild_Package w;
    w.show();
    w.SSTab1->setCurrentIndex(1);
    QTest::keyClicks(w.txtEditPack, "pkg-a");
    QTest::keyClick(w.txtEditPack, Qt::Key_Return);
    QVERIFY(!w.optEditPackType[0]->isChecked() && !w.optEditPackType[1]->isChecked());
    MessageScript msgs;
    msgs.expect("Choose the Package Type...");
    w.cmdEditPack[1]->click();
    QVERIFY(msgs.allConsumed());
    QCOMPARE(stored("PKG-A"), before);
    // chosen, it is written with the type chosen
    w.optEditPackType[1]->click();
    QVERIFY(w.optEditPackType[1]->isChecked() && !w.optEditPackType[0]->isChecked());
    msgs.expect("Package Successfully Added");
    w.cmdEditPack[1]->click();
    QVERIFY(msgs.allConsumed());
    // Fields 1 and 2 are the type and the amount. Option 1 is stored as type 0, the reverse of
    // option 0 being stored as 1 in the first builder test.
    QCOMPARE(stored("PKG-A").value(0).section('|', 1, 2), QStringLiteral("0|0.00"));
}

void TestPackageWindows::deleteAsksAndSaysWhenNothingWasDeleted()
{
    frmBuild_Package w;
    w.show();
    w.SSTab1->setCurrentIndex(1);
    w.txtEditPack->setText("PKG-H");
    MessageScript msgs;
    // Answering No keeps all three PKG-H lines.
    msgs.expect("Delete package PKG-H with all its lines?", ui::vbNo);
    w.cmdEditPack[3]->click();
    QVERIFY(msgs.allConsumed());
    QCOMPARE(stored("PKG-H").size(), 3);
    msgs.expect("Delete package PKG-H", ui::vbYes).expect("Package Successfully Deleted");
    w.cmdEditPack[3]->click();
    QVERIFY(msgs.allConsumed());
    QVERIFY(stored("PKG-H").isEmpty());
    // Deleting PKG-H removes only its rows. PKG-A keeps all five of its lines.
    QCOMPARE(stored("PKG-A").size(), 5);
    // A second Yes on the same code finds nothing to delete, and the window says so.
    msgs.expect("Delete package PKG-H", ui::vbYes).expect("Package Does not Exists");
    w.cmdEditPack[3]->click();
    QVERIFY(msgs.allConsumed());
    w.txtEditPack->clear();
    // With the code box empty, the window asks for a code instead of asking to confirm.
    msgs.expect("Input Package Code...");
    w.cmdEditPack[3]->click();
    QVERIFY(msgs.allConsumed());
}

void TestPackageWindows::editUnknownCodeLoadsNothing()
{
    frmBuild_Package w;
    w.show();
    w.SSTab1->setCurrentIndex(1);
    MessageScript msgs;
    // the package section's search finds nothing: no empty list, no package,
    // and one message that says so, the window's own
    msgs.expect("Package Does not Exists");
    // A code that matches nothing gives one message only. No chooser opens, no lines load and the
    // frame stays closed.
    QTest::keyClicks(w.txtEditPack, "zz9");
    QTest::keyClick(w.txtEditPack, Qt::Key_Return);
    QVERIFY(msgs.allConsumed());
    QCOMPARE(msgs.texts(), QStringList{ QStringLiteral("Package Does not Exists") });
    QVERIFY(w.LoadedCode().isEmpty());
    QVERIFY(!w.Frame1->isEnabled());
    QVERIFY(w.mshFgEditPackage->TextMatrix(1, 1).isEmpty());
}

void TestPackageWindows::editPackageFoundBySearchKeepsTheLinesFrame_data()
{
    QTest::addColumn<bool>("loadedBefore");   // a stored package was loaded by its code first
    QTest::newRow("fresh tab: the lines stay closed") << false;
    QTest::newRow("after a stored code: the lines stay open") << true;
}

// A stored code opens the lines frame; a package found through the package
// search is loaded with the frame as it was.
void TestPackageWindows::editPackageFoundBySearchKeepsTheLinesFrame()
{
    // In both rows the search loads PKG-H through the chooser. Only whether the lines frame is
    // enabled differs, and it follows the earlier load by code.
    QFETCH(bool, loadedBefore);
    frmBuild_Package w;
    w.show();
    w.SSTab1->setCurrentIndex(1);
    if (loadedBefore) {
        QTest::keyClicks(w.txtEditPack, "pkg-a");
        QTest::keyClick(w.txtEditPack, Qt::Key_Return);
        QVERIFY(w.Frame1->isEnabled());
    }
    w.txtEditPack->clear();
    ModalScript modal;
    modal.then(pickFirstOffered);
    QTest::keyClicks(w.txtEditPack, "hmo");
    QTest::keyClick(w.txtEditPack, Qt::Key_Return);
    QCOMPARE(w.txtEditPack->text(), QStringLiteral("PKG-H"));
    QCOMPARE(w.LoadedCode(), QStringLiteral("PKG-H"));
    QCOMPARE(w.mshFgEditPackage->TextMatrix(3, 2), QStringLiteral("MD220"));
    QCOMPARE(w.Frame1->isEnabled(), loadedBefore);
}

void TestPackageWindows::builderAsksBeforeClosing_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("OK") << int(ui::vbOK) << true;
    QTest::newRow("Cancel") << int(ui::vbCancel) << false;
}

void TestPackageWindows::builderAsksBeforeClosing()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    // Three ways of closing are tried, each on a new window: the add tab's exit button, the edit
    // tab's exit button, and close(). All three must ask the same question and respect its answer.
    for (int way = 0; way < 3; ++way) {
        frmBuild_Package w;
        w.show();
        // finished is emitted only when the dialog really closes, so its count tells OK apart from
        // Cancel.
        QSignalSpy closed(&w, &QDialog::finished);
        MessageScript msgs;
        msgs.expect("Are you sure to close this program?", answer);
        if (way == 0)
            w.cmdPackage[1]->click();
        else if (way == 1)
            w.cmdEditPack[0]->click();
        else
            w.close();
        QVERIFY(msgs.allConsumed());
        // OK closes the window and hides it. Cancel leaves it open and visible.
        QCOMPARE(closed.count(), closes ? 1 : 0);
        QCOMPARE(w.isVisible(), !closes);
    }
}

void TestPackageWindows::pickerCopiesTheTickedItems()
{
    // A bare 11-column, 2-row grid stands in for the charge window's entry grid. The picker copies
    // the accepted items into it.
    ui::FlexGrid entry;
    entry.setCols(11);
    entry.setRows(2);
    frmListPackage p;
    p.SourceGrid(&entry);
    // Accept stays disabled until a package row is clicked.
    QVERIFY(!p.cmdOption[1]->isEnabled());
    QCOMPARE(p.mshflexPackage->TextMatrix(2, 1), QStringLiteral("A02"));
    QCOMPARE(p.mshflexPackage->TextMatrix(2, 2), QStringLiteral("CATHETER INSERTION SET"));
    p.mshflexPackage->setRow(2);
    p.mshflexPackage_Click();
    QCOMPARE(p.lblInfo[1]->text(), QStringLiteral("CATHETER INSERTION SET"));
    // Clicking package A02 shows its name and gross amount. It also underlines that row's name
    // cell alone, which marks the package chosen.
    QCOMPARE(p.lblInfo[2]->text(), QStringLiteral("Gross: 1015.00"));
    QVERIFY(p.mshflexPackage->CellFontUnderline(2, 2));
    QVERIFY(!p.mshflexPackage->CellFontUnderline(1, 2));
    QVERIFY(p.cmdOption[1]->isEnabled());
    QCOMPARE(p.mshflexPackageItems->Rows(), 5);
    // every item crossed out: nothing to copy
    for (int r = 1; r <= 3; ++r) {
        p.mshflexPackageItems->setRow(r);
        p.mshflexPackageItems_Click();
    }
    QCOMPARE(p.mshflexPackageItems->TextMatrix(4, 8), QStringLiteral("2"));
    QVERIFY(p.AllItemsUnused());
    MessageScript msgs;
    msgs.expect("Please select Package Items!");
    p.cmdOption[1]->click();
    QVERIFY(msgs.allConsumed());
    QVERIFY(entry.TextMatrix(1, 1).isEmpty());
    // tick the gauze (10 at 125.00) and the epoetin
    p.mshflexPackageItems->setRow(2);
    p.mshflexPackageItems_Click();
    p.mshflexPackageItems->setRow(4);
    p.mshflexPackageItems_Click();
    p.cmdOption[1]->click();
    QCOMPARE(p.result(), int(QDialog::Accepted));
    QCOMPARE(entry.Rows(), 3);
    QCOMPARE(entry.TextMatrix(1, 2), QStringLiteral("SP150"));
    QCOMPARE(entry.TextMatrix(1, 4), QStringLiteral("10"));
    QCOMPARE(entry.TextMatrix(1, 5), QStringLiteral("12.5"));
    // The gauze line is quantity 10 at 12.5 each, so 10 × 12.5 = 125.00 in the amount column.
    QCOMPARE(entry.TextMatrix(1, 6), QStringLiteral("125.00"));
    QCOMPARE(entry.TextMatrix(1, 7), QStringLiteral("200"));
    QCOMPARE(entry.TextMatrix(2, 2), QStringLiteral("MD220"));
    QCOMPARE(entry.TextMatrix(2, 1), QStringLiteral("HY"));
}

void TestPackageWindows::pickerWithoutPackagesOrItems()
{
    // a package whose items are all gone
    testsupport::exec(m_db->conn(), "DELETE FROM STATION..tbAdmPackageItem WHERE PackageCode = 'A03'");
    {
        frmListPackage p;
        QVERIFY(p.mshflexPackage->isEnabled());
        p.mshflexPackage->setRow(3);
        p.mshflexPackage_Click();
        QCOMPARE(p.lblInfo[1]->text(), QStringLiteral("MAINTENANCE SESSION SUPPLIES"));
        QVERIFY(!p.cmdOption[1]->isEnabled());
        QVERIFY(!p.mshflexPackageItems->isEnabled());
    }
    // no packages at all
    testsupport::exec(m_db->conn(), "DELETE FROM STATION..tbAdmPackage");
    frmListPackage p;
    // With no packages at all, the package grid and Accept are both disabled from the start.
    QVERIFY(!p.mshflexPackage->isEnabled());
    QVERIFY(!p.cmdOption[1]->isEnabled());
}

void TestPackageWindows::pickerClosedWithoutAcceptCopiesNothing_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("Exit") << "cmdOption(0)";
    QTest::newRow("exit picture") << "imgLegend(1)";
    QTest::newRow("legend picture") << "imgLegend(2)";
}

void TestPackageWindows::pickerClosedWithoutAcceptCopiesNothing()
{
    QFETCH(QString, control);
    ui::FlexGrid entry;
    entry.setCols(11);
    entry.setRows(2);
    frmListPackage p;
    p.SourceGrid(&entry);
    p.mshflexPackage->setRow(1);
    p.mshflexPackage_Click();
    QSignalSpy closed(&p, &QDialog::finished);
    // Each control is found by its object name. Every one must close the picker rejected and leave
    // the entry grid as it was, 2 empty rows.
    p.findChild<QPushButton*>(control)->click();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(p.result(), int(QDialog::Rejected));
    QVERIFY(entry.TextMatrix(1, 1).isEmpty());
    QCOMPARE(entry.Rows(), 2);
}

void TestPackageWindows::breakdownListsWhatWasChargedUnderThePackage()
{
    // The first PK debit line in the demo is used as the posted package to break down.
    db::Recordset line = testsupport::exec(m_db->conn(),
        "SELECT IdNum, RefNum, ItemID, Description FROM Velmora..tbKidneyCharges WHERE RevenueID = 'PK' "
        "AND TransType = 'D' ORDER BY ChargeID LIMIT 1");
    QVERIFY(!line.EOF_());
    ui::FlexGrid list;
    list.setCols(10);
    list.setRows(3);
    // The department is written with a trailing space, so the breakdown must still take "PK " as a
    // package line.
    list.setTextMatrix(2, 1, "PK ");
    list.setTextMatrix(2, 2, line.Text("ItemID"));
    list.setTextMatrix(2, 3, line.Text("Description"));
    list.setTextMatrix(2, 6, line.Text("RefNum"));
    list.setRow(2);
    ModalScript modal;
    QStringList items;
    QString caption, slip;
    // The scripted modal reads the caption, the slip and column 1, 3 and 4 (item, quantity,
    // amount) of every line. It then closes the dialog rejected.
    modal.then([&](QDialog* d) {
        auto* w = qobject_cast<frmListPackageCharges*>(d);
        caption = w->lblExam->text();
        slip = w->txtRefNum->text();
        for (int r = 1; r < w->grdExams->Rows(); ++r)
            items << w->grdExams->TextMatrix(r, 1) + "|" + w->grdExams->TextMatrix(r, 3) + "|"
                    + w->grdExams->TextMatrix(r, 4);
        return int(QDialog::Rejected);
    });
    // Button 2 is the right button, the only one that opens the breakdown, as the data rows below
    // show.
    QVERIFY(frmListPackageCharges::OpenForLine(list, 2, line.Text("IdNum"), nullptr));
    QCOMPARE(modal.shown(), 1);
    QCOMPARE(caption, "PKG-A- " + line.Text("Description"));
    QCOMPARE(slip, line.Text("RefNum"));
    // The package's five contents are listed at their own amounts and quantities, for example
    // SP130 at 2 for 180.00.
    QCOMPARE(items, (QStringList{ "SP110|1|1800.00", "SP120|1|650.00", "SP130|2|180.00", "MD210|1|350.00",
                                  "HD01|1|3500.00" }));

    // another admission's slip under the same number shows nothing of this one
    modal.then([&](QDialog* d) {
        auto* w = qobject_cast<frmListPackageCharges*>(d);
        // An empty grid, or an empty first cell, both become one empty string. Either counts as
        // nothing shown for an admission that owns no such slip.
        items = { w->grdExams->Rows() < 2 ? QString() : w->grdExams->TextMatrix(1, 1) };
        return int(QDialog::Rejected);
    });
    QVERIFY(frmListPackageCharges::OpenForLine(list, 2, "NO-SUCH", nullptr));
    QCOMPARE(items, QStringList{ QString() });
}

void TestPackageWindows::breakdownOpensOnlyOnTheRightButtonOverAPackageLine_data()
{
    QTest::addColumn<QString>("dept");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("opens");
    // Buttons are 1 left, 2 right and 4 middle. The breakdown opens only for the right button on a
    // line whose department is PK.
    QTest::newRow("right on package") << "PK" << 2 << true;
    QTest::newRow("left on package") << "PK" << 1 << false;
    QTest::newRow("middle on package") << "PK" << 4 << false;
    QTest::newRow("right on a service") << "HM" << 2 << false;
    QTest::newRow("right on an empty line") << "" << 2 << false;
}

void TestPackageWindows::breakdownOpensOnlyOnTheRightButtonOverAPackageLine()
{
    QFETCH(QString, dept);
    QFETCH(int, button);
    QFETCH(bool, opens);
    ui::FlexGrid list;
    list.setCols(10);
    list.setRows(2);
    list.setTextMatrix(1, 1, dept);
    list.setTextMatrix(1, 2, "PKG-A");
    list.setTextMatrix(1, 6, "C1K");
    list.setRow(1);
    ModalScript modal;
    if (opens)
        modal.then([](QDialog*) { return int(QDialog::Rejected); });
    // OpenForLine returns whether it opened. When it should not open, no modal is scripted, and
    // the shown count must stay 0.
    QCOMPARE(frmListPackageCharges::OpenForLine(list, button, "A1", nullptr), opens);
    QCOMPARE(modal.shown(), opens ? 1 : 0);
}

void TestPackageWindows::reprintPrintsForTheAdmissionLoaded()
{
    // The query picks the first admission that has posted debit lines and a patient record.
    db::Recordset adm = testsupport::exec(m_db->conn(),
        "SELECT c.IdNum, c.RefNum, count(*) AS n FROM Velmora..tbKidneyCharges c "
        "JOIN PATIENT_DATA..tbPatient p ON p.IdNum = c.IdNum WHERE c.TransType = 'D' "
        "GROUP BY c.IdNum, c.RefNum ORDER BY c.IdNum, c.RefNum LIMIT 1");
    QVERIFY(!adm.EOF_());
    const QString admission = adm.Text("IdNum");
    // The count covers every debit line of the admission across all its slips. The grid lists each
    // line under a header row, so it has lines + 1 rows.
    const int lines = int(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyCharges WHERE IdNum = ? AND "
                                       "TransType = 'D'", { admission }).toLongLong());
    frmReprint* w = ui::Forms::get<frmReprint>();
    QVERIFY(!w->cmdPrint->isEnabled());
    // The admission is typed in lower case and still loads.
    QTest::keyClicks(w->txtIDNum, admission.toLower());
    QTest::keyClick(w->txtIDNum, Qt::Key_Return);
    QCOMPARE(w->LoadedAdmission(), admission);
    QVERIFY(!w->txtLastName->text().isEmpty());
    QCOMPARE(w->grdTable->Rows(), lines + 1);
    QCOMPARE(w->grdTable->TextMatrix(0, 1), QStringLiteral("REF. #"));
    QVERIFY(w->cmdPrint->isEnabled());

    // the box edited afterwards: the slip printed is still the loaded admission's
    w->txtIDNum->setText("SOMEONE ELSE");
    w->grdTable->setRow(1);
    const QString slip = w->grdTable->TextMatrix(1, 1);
    ModalScript modal;
    QVariantList values;
    QString file;
    QString text;
    modal.then([&](QDialog*) {
        for (const auto& p : Module1::CurrentReport->parameterFields())
            values << p->currentValue();
        file = Module1::CurrentReport->fileName();
        text = reports::documentText(*reports::renderReport(Module1::CurrentReport));
        return int(QDialog::Rejected);
    });
    w->cmdPrint->click();
    QCOMPARE(modal.shown(), 1);
    QVERIFY2(file.endsWith("HemoChargeSlip_New.RPT", Qt::CaseInsensitive), qPrintable(file));
    // Six parameters are passed. Index 0 is the slip, 1 the admission, 2 the fixed "KM", and 4 the
    // hospital name.
    QCOMPARE(values.size(), 6);
    QCOMPARE(values[0].toString(), slip);
    QCOMPARE(values[1].toString(), admission);
    QCOMPARE(values[2].toString(), QStringLiteral("KM"));
    QCOMPARE(values[4].toString(), Global::HospitalName);
    // the slip's own lines, for the admission loaded
    QVERIFY2(text.contains("Slip No.: " + slip), qPrintable(text));
    QVERIFY(text.contains("Adm. #: " + admission));
    QVERIFY(text.contains(w->grdTable->TextMatrix(1, 3)));
    QVERIFY(text.contains(Global::HospitalName));
    QVERIFY(text.contains("Re-printed by: " + Global::CurrentUser->EmployeeName()));
}

void TestPackageWindows::reprintUnknownInPatientDisablesPrint()
{
    frmReprint* w = ui::Forms::get<frmReprint>();
    const QString admission = m_db->scalar("SELECT c.IdNum FROM Velmora..tbKidneyCharges c JOIN "
                                           "PATIENT_DATA..tbPatient p ON p.IdNum = c.IdNum ORDER BY c.ChargeID LIMIT 1")
                                  .toString();
    w->txtIDNum->setText(admission);
    QTest::keyClick(w->txtIDNum, Qt::Key_Return);
    const int rows = w->grdTable->Rows();
    QVERIFY(w->cmdPrint->isEnabled());
    // An unknown number disables Print but keeps the previous admission's rows and its loaded
    // code.
    w->txtIDNum->setText("NOSUCH");
    QTest::keyClick(w->txtIDNum, Qt::Key_Return);
    QVERIFY(!w->cmdPrint->isEnabled());
    QCOMPARE(w->grdTable->Rows(), rows);
    QCOMPARE(w->LoadedAdmission(), admission);
    // o in the patient code list chooses out-patients
    QTest::keyClick(w->cmbPatientCode, Qt::Key_O);
    QCOMPARE(w->cmbPatientCode->currentIndex(), 1);
}

void TestPackageWindows::reprintFindsAnOutPatient()
{
    const QString visit = m_db->scalar("SELECT c.IdNum FROM Velmora..tbKidneyCharges c JOIN "
                                       "PATIENT_DATA..tbOutPatient o ON o.IdNum = c.IdNum ORDER BY c.ChargeID LIMIT 1")
                              .toString();
    QVERIFY(!visit.isEmpty());
    frmReprint* w = ui::Forms::get<frmReprint>();
    QTest::keyClick(w->cmbPatientCode, Qt::Key_O);
    QCOMPARE(w->cmbPatientCode->currentIndex(), 1);
    w->txtIDNum->setText(visit);
    ModalScript modal;
    // An out-patient visit loads without any modal dialog. Its first row is its earliest slip by
    // TransDate, then ChargeID.
    QTest::keyClick(w->txtIDNum, Qt::Key_Return);
    QCOMPARE(modal.shown(), 0);
    QCOMPARE(w->LoadedAdmission(), visit);
    QCOMPARE(w->grdTable->TextMatrix(1, 1),
             m_db->scalar("SELECT RefNum FROM Velmora..tbKidneyCharges WHERE IdNum = ? AND TransType = 'D' "
                          "ORDER BY TransDate, ChargeID LIMIT 1", { visit }).toString());
    QVERIFY(w->cmdPrint->isEnabled());
}

void TestPackageWindows::slipNumberWindow()
{
    frmChargeSlipVerification w;
    QSignalSpy closed(&w, &QDialog::finished);
    // Activation fills employee 1001 and the next slip number stored for that employee.
    w.Form_Activate();
    QCOMPARE(w.txtEmployeeID->text(), QStringLiteral("1001"));
    const qint64 next = m_db->scalar("SELECT ChargeSlip FROM Velmora..tbHemoChargeSlip WHERE EmployeeID = '1001'")
                            .toLongLong();
    QCOMPARE(w.txtChargeSlip->text(), QString::number(next));
    MessageScript msgs;
    // a letter in an empty box
    w.txtChargeSlip->clear();
    msgs.expect("Invalid Chargeslip Number!");
    QTest::keyClick(w.txtChargeSlip, Qt::Key_A);
    QVERIFY(msgs.allConsumed());
    QVERIFY(w.txtChargeSlip->text().isEmpty());
    // pasted text that is no number is refused, and the window stays
    w.txtChargeSlip->setText("12.5/1");
    msgs.expect("Invalid Chargeslip Number!");
    w.lblExit[1]->click();
    QVERIFY(msgs.allConsumed());
    QCOMPARE(closed.count(), 0);
    // a letter after a number saves it and types nothing
    testsupport::exec(m_db->conn(), "INSERT INTO INVENTORY..tbInvStockcard (ItemID, Refnum) VALUES ('SP110','C9000K')");
    w.txtChargeSlip->setText("9000");
    msgs.expect("Available Charge Slip Number : 9001");
    QTest::keyClick(w.txtChargeSlip, Qt::Key_A);
    QVERIFY(msgs.allConsumed());
    QCOMPARE(w.txtChargeSlip->text(), QStringLiteral("9001"));
    QCOMPARE(closed.count(), 0);
    QCOMPARE(m_db->scalar("SELECT ChargeSlip FROM Velmora..tbHemoChargeSlip WHERE EmployeeID = '1001'").toLongLong(),
             qint64(9001));
    // another employee's name, and Esc closes without saving
    w.txtEmployeeID->setText("1002");
    QTest::keyClick(w.txtEmployeeID, Qt::Key_Return);
    QCOMPARE(w.lblEmployeeName[1]->text().section(' ', 0, 0), QStringLiteral("Jose"));
    QTest::keyClick(w.txtChargeSlip, Qt::Key_Escape);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(w.result(), int(QDialog::Rejected));
}

QTEST_MAIN(TestPackageWindows)
#include "tst_packageWindows.moc"
