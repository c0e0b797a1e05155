// The workstation's exam catalogues and its orders grid.
#include "Session.h"
#include "TestSupport.h"
#include "common/CurrentPatient.h"
#include "common/ExamCatalogueLine.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FlexGrid.h"
#include "shell/Global.h"
#include "workstation/frmFinal.h"
#include <QTest>
#include <QTimer>

using namespace testsupport;

// Returns n blanks. The expected catalogue lines below are built from it: sp(30) pads the
// 20-character "Complete blood count" out to 50.
static QString sp(int n) { return QString(n, QLatin1Char(' ')); }

// Collects the text of every line in index order, ticked or not, so a comparison also catches a
// line that is listed twice or missing.
static QStringList lines(const ui::CheckList* l)
{
    QStringList out;
    for (int i = 0; i < l->ListCount(); ++i)
        out << l->List(i);
    return out;
}

// Collects only the ticked lines, in index order. A list with nothing ticked gives an empty
// QStringList.
static QStringList tickedLines(const ui::CheckList* l)
{
    QStringList out;
    for (int i = 0; i < l->ListCount(); ++i)
        if (l->Selected(i))
            out << l->List(i);
    return out;
}

// Ticks a line as a writer of order lines leaves it, without a tick handler.
static void tickQuietly(ui::CheckList* l, int index)
{
    l->item(index)->setCheckState(Qt::Checked);
}

// The database and session are made once for the whole run. init and cleanup load and unload a
// fresh frmFinal around each test, so lists, ticks and the orders grid never carry over from one
// test to the next.
class TestFrmFinalOrders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void catalogues_data();
    void catalogues();
    void otherDepartmentsListEveryRow();
    void initialisingTwiceKeepsOneCopy();
    void emptyGridLayout();
    void addingFollowsTheRowRule();
    void isInOrdersFindsAnyRow_data();
    void isInOrdersFindsAnyRow();
    void removeFromOrdersTakesTheFirstOnly();
    void removingTheOnlyLineBlanksIt();
    void doubleClickUnticksItsSource();
    void deleteOnTypedLineTouchesNoList();
    void typedLineTakesTheTickThatStoodForIt();
    void doubleClickUnticksAHiddenPickerList();
    void emptyGridDoubleClickIsHarmless();

private:
    // Ticks line index of a catalogue list, then builds an order line from that line's text, so
    // the list and the grid stand as they would after a nurse's tick.
    OrderLine lineFrom(ui::CheckList* list, const QString& name, int index, const QString& amount = " 150");
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
    // Valid only between init and cleanup.
    frmFinal* f = nullptr;
};

void TestFrmFinalOrders::initTestCase()
{
    // These tests only read the exam and department rows, so one database serves every test.
    m_db = std::make_unique<TestDb>();
    auto& c = m_db->conn();
    testsupport::exec(c, "INSERT INTO PASSWORD..tbPasswordMaster (EMPLOYEEID, LastName) VALUES ('1001','Reyes')");
    m_session = std::make_unique<Session>(*m_db);
    const char* const exams[] = {
        // dept, code, description, section, status, common
        "LB|1|COMPLETE BLOOD COUNT|H|A|Y",
        "LB|22|creatinine|CHE|A|Y",
        "LB|23|SODIUM|CHE|A|N",            // not common: not on the workstation
        "LB|24|POTASSIUM|CHE|a|Y",         // lower-case status: never listed
        "LB|25|CALCIUM|CHE|A |Y",          // trailing blank: not "A"
        "XR|1|CHEST PA||A|Y",
        "XR|2|SKULL||I|Y",
        "US|7|WHOLE ABDOMEN||A|Y",
        "PT|3|GAIT TRAINING||A|N",         // pickers do not look at Common
        "PT|4|MASSAGE||I|N",
        "CT|31|CT BRAIN PLAIN||A|N",
        "PA|5|NEBULIZATION||A|N",
        "AU|6|PURE TONE AUDIOMETRY||A|N",
        "HS|1234|" "TWELVE LEAD ELECTROCARDIOGRAM WITH RHYTHM STRIP AND INTERPRETATION" "||A|N",
        "NU|8|BONE SCAN||A|N",
    };
    // Each entry splits into exactly six fields, in the order given above. An empty section, as in
    // "XR|1|CHEST PA||A|Y", is stored as NULL rather than as an empty string.
    for (const char* e : exams) {
        const QStringList p = QString::fromLatin1(e).split('|');
        testsupport::exec(c, "INSERT INTO STATION..tbNurseExam (RevenueID, Code, Description, SectionCode, Status, Common) "
                  "VALUES (?,?,?,?,?,?)",
                  { p[0], p[1], p[2], p[3].isEmpty() ? QVariant() : QVariant(p[3]), p[4], p[5] });
    }
    // ' Rehabilitation ' has blanks on both sides and 'LB' has IsOther 0.
    // otherDepartmentsListEveryRow expects the name trimmed and lists only the three rows with
    // IsOther 1.
    testsupport::exec(c, "INSERT INTO STATION..tbNurseDepartment (RevenueID, ItemName, IsOther) VALUES "
              "('PT',' Rehabilitation ',1), ('HS','Heart Station',1), ('DN','Dental',1), ('LB','Laboratory',0)");
}

void TestFrmFinalOrders::init()
{
    // Set before the form is fetched, so the form finds a selected patient when it loads.
    CurrentPatient::SelectedAdmissionNumber = QStringLiteral("999001");
    CurrentPatient::SelectedHospitalNumber = QStringLiteral("100001");
    f = ui::Forms::get<frmFinal>();
    // Stopped so that the timer cannot fire between the steps a test drives by hand.
    f->Timer1->stop();
}

void TestFrmFinalOrders::cleanup()
{
    // Unloading makes the next init's get build a new form with freshly read lists and an empty
    // grid.
    ui::Forms::unload<frmFinal>();
    f = nullptr;
}

// Each expected line is the description in sentence case, padded or cut to 50 characters, then the
// department and its code right-aligned in four. Laboratory lines put the section, padded to
// three, after the department ("LBH  "); the other lists show the department and one blank ("XR
// "). Example: "creatinine" becomes "Creatinine" + 40 blanks + "LBCHE" + "  22".
void TestFrmFinalOrders::catalogues_data()
{
    QTest::addColumn<QString>("listName");
    QTest::addColumn<QStringList>("expected");
    // Only two of the five LB rows qualify; the three left out are marked in initTestCase.
    QTest::newRow("laboratory: active common lines with their sections")
        << "lstListLaboratory"
        << QStringList{ "Complete blood count" + sp(30) + "LBH  " + "   1", "Creatinine" + sp(40) + "LBCHE" + "  22" };
    QTest::newRow("x-ray") << "lstListXray" << QStringList{ "Chest pa" + sp(42) + "XR " + "   1" };
    QTest::newRow("ultrasound") << "lstListUltra" << QStringList{ "Whole abdomen" + sp(37) + "US " + "   7" };
    QTest::newRow("rehabilitation ignores Common") << "lstListPT" << QStringList{ "Gait training" + sp(37) + "PT " + "   3" };
    QTest::newRow("ct") << "lstListCT" << QStringList{ "Ct brain plain" + sp(36) + "CT " + "  31" };
    QTest::newRow("pulmonary is PA") << "lstListRTS" << QStringList{ "Nebulization" + sp(38) + "PA " + "   5" };
    QTest::newRow("audiometry") << "lstListAudio" << QStringList{ "Pure tone audiometry" + sp(30) + "AU " + "   6" };
    // The long description is cut to its first 45 characters and then padded with 5 blanks, so the
    // description field stays 50 wide before "HS " and "1234".
    QTest::newRow("heart station, long name cut")
        << "lstListHS"
        << QStringList{ "Twelve lead electrocardiogram with rhythm str" + sp(5) + "HS " + "1234" };
    QTest::newRow("nuclear") << "lstListNuclear" << QStringList{ "Bone scan" + sp(41) + "NU " + "   8" };
}

void TestFrmFinalOrders::catalogues()
{
    QFETCH(QString, listName);
    QFETCH(QStringList, expected);
    // CatalogueList finds a list by its object name. QVERIFY stops the row before a null list is
    // read.
    ui::CheckList* l = f->CatalogueList(listName);
    QVERIFY(l);
    QCOMPARE(lines(l), expected);
    // A freshly loaded list has no line ticked.
    QCOMPARE(tickedLines(l), QStringList());
}

// The names are expected in alphabetical order, so "Dental" comes first. The 'LB' row, with
// IsOther 0, is not among the three.
void TestFrmFinalOrders::otherDepartmentsListEveryRow()
{
    // every row of the catalogue, sorted, name trimmed, 30 blanks, code
    QCOMPARE(lines(f->lstListOthers),
             (QStringList{ "Dental" + sp(30) + "DN", "Heart Station" + sp(30) + "HS", "Rehabilitation" + sp(30) + "PT" }));
}

void TestFrmFinalOrders::initialisingTwiceKeepsOneCopy()
{
    // This order is added before re-initialising, so the test also shows that initialisation
    // clears the grid.
    f->AddOrderLine(lineFrom(f->lstListXray, "lstListXray", 0));
    f->Form_Initialize();
    f->Form_Initialize();
    // Each count equals what a single load gives (2 laboratory lines, 1 heart-station line, 3
    // other departments), so a second Form_Initialize replaces the lines rather than appending a
    // copy.
    QCOMPARE(f->lstListLaboratory->ListCount(), 2);
    QCOMPARE(f->CatalogueList("lstListHS")->ListCount(), 1);
    QCOMPARE(f->lstListOthers->ListCount(), 3);
    // The cleared grid is header row 0 plus one blank row 1.
    QCOMPARE(f->mshflexOrders->Rows(), 2);
    QVERIFY(f->mshflexOrders->IsEmpty());
    // Initialisation also sets the two parts of the pending-request message.
    QCOMPARE(CurrentPatient::PendingMessageHead, QStringLiteral("The same exam had been requested at..."));
    QCOMPARE(CurrentPatient::PendingMessageTail, QStringLiteral("   and it is Pending..."));
}

void TestFrmFinalOrders::emptyGridLayout()
{
    // An empty grid has a header row, one blank row and 12 columns. Column 11 has no header, and
    // columns 9 to 11 have width 0, so they hold data that does not show.
    ui::FlexGrid* g = f->mshflexOrders;
    QCOMPARE(g->Rows(), 2);
    QCOMPARE(g->Cols(), 12);
    QCOMPARE(g->TextMatrix(0, 1), QStringLiteral("DEPT"));
    QCOMPARE(g->TextMatrix(0, 10), QStringLiteral("STRING"));
    QCOMPARE(g->TextMatrix(0, 11), QString());
    // Description is 4000 wider than column 0, and Remarks is 2500 wider than Dept.
    QCOMPARE(g->ColWidth(OrderLine::Description), g->ColWidth(0) + 4000);
    for (int c : { 9, 10, 11 })
        QCOMPARE(g->ColWidth(c), 0);
    QCOMPARE(g->ColWidth(OrderLine::Remarks) - g->ColWidth(OrderLine::Dept), 2500);
}

OrderLine TestFrmFinalOrders::lineFrom(ui::CheckList* list, const QString& name, int index, const QString& amount)
{
    tickQuietly(list, index);
    // The list name and index go into the order line, which lets a later double-click find and
    // untick the line it came from.
    return OrderLine::fromCatalogue(list->List(index), name, index, amount, "N", "");
}

void TestFrmFinalOrders::addingFollowsTheRowRule()
{
    // AddOrderLine returns the row it wrote. The first line fills blank row 1 and leaves Rows at
    // 2. Each later line appends, so the second line lands in row 2 and Rows becomes 3.
    ui::FlexGrid* g = f->mshflexOrders;
    QCOMPARE(f->AddOrderLine(lineFrom(f->lstListXray, "lstListXray", 0)), 1);
    QCOMPARE(g->Rows(), 2);
    QCOMPARE(f->AddOrderLine(lineFrom(f->lstListLaboratory, "lstListLaboratory", 1)), 2);
    QCOMPARE(g->Rows(), 3);
    // Section and code are taken from the catalogue text, and the code keeps its leading blanks ("
    // 22").
    QCOMPARE(f->OrderLineAt(2).section, QStringLiteral("CHE"));
    QCOMPARE(f->OrderLineAt(2).code, QStringLiteral("  22"));
    QCOMPARE(f->OrderLineCount(), 2);
}

void TestFrmFinalOrders::isInOrdersFindsAnyRow_data()
{
    // The X-ray line is placed first, second or third among three rows, so IsInOrders is checked
    // at every position.
    QTest::addColumn<int>("row");
    QTest::newRow("first") << 1;
    QTest::newRow("middle") << 2;
    QTest::newRow("last") << 3;
}

void TestFrmFinalOrders::isInOrdersFindsAnyRow()
{
    QFETCH(int, row);
    // CurrentExamLine is the text that IsInOrders and RemoveFromOrders look for.
    f->CurrentExamLine = f->lstListXray->List(0);
    QVERIFY(!f->IsInOrders());   // the empty grid holds nothing
    const OrderLine lab0 = lineFrom(f->lstListLaboratory, "lstListLaboratory", 0);
    const OrderLine lab1 = lineFrom(f->lstListLaboratory, "lstListLaboratory", 1);
    const OrderLine us = lineFrom(f->lstListUltra, "lstListUltra", 0);
    const OrderLine xr = lineFrom(f->lstListXray, "lstListXray", 0);
    QList<OrderLine> order = { lab0, lab1, us };
    // row - 1 turns a grid row into a list index. The line it replaces is simply not added.
    order[row - 1] = xr;
    for (const OrderLine& l : order)
        f->AddOrderLine(l);
    QVERIFY(f->IsInOrders());
    f->CurrentExamLine = f->lstListXray->List(0).toUpper();   // exact, case-sensitive comparison
    QVERIFY(!f->IsInOrders());
}

// Two rows hold the same X-ray line, and the second differs only in its remarks, so the survivor
// can be told apart. RemoveFromOrders takes out row 1 only: US moves up to row 1 and the second
// X-ray row to row 2.
void TestFrmFinalOrders::removeFromOrdersTakesTheFirstOnly()
{
    const OrderLine xr = lineFrom(f->lstListXray, "lstListXray", 0);
    const OrderLine us = lineFrom(f->lstListUltra, "lstListUltra", 0);
    OrderLine second = xr;
    second.remarks = QStringLiteral("second");
    f->AddOrderLine(xr);
    f->AddOrderLine(us);
    f->AddOrderLine(second);
    f->CurrentExamLine = xr.string;
    f->RemoveFromOrders();
    QCOMPARE(f->OrderLineCount(), 2);
    QCOMPARE(f->OrderLineAt(1).dept, QStringLiteral("US"));
    QCOMPARE(f->OrderLineAt(2).remarks, QStringLiteral("second"));
    // a line no row holds changes nothing
    f->CurrentExamLine = QStringLiteral("nothing");
    f->RemoveFromOrders();
    QCOMPARE(f->OrderLineCount(), 2);
}

// Removing the last line leaves Rows at 2 and clears cells 1 to 11 of row 1 rather than deleting
// the row.
void TestFrmFinalOrders::removingTheOnlyLineBlanksIt()
{
    ui::FlexGrid* g = f->mshflexOrders;
    f->AddOrderLine(lineFrom(f->lstListXray, "lstListXray", 0, " 350"));
    f->CurrentExamLine = f->lstListXray->List(0);
    f->RemoveFromOrders();
    QCOMPARE(g->Rows(), 2);
    for (int c = 1; c <= 11; ++c)
        QCOMPARE(g->TextMatrix(1, c), QString());
    // a typed line with no price fills row 1 with only its own values
    OrderLine typed;
    typed.dept = "LB";
    typed.code = "45";
    typed.description = "UREA";
    typed.qty = "3";
    // The typed line fills blank row 1. Its amount and list stay empty, so nothing of the removed
    // " 350" line is left behind.
    f->AddOrderLine(typed, 8);
    QCOMPARE(g->Rows(), 2);
    QCOMPARE(f->OrderLineAt(1).amount, QString());
    QCOMPARE(f->OrderLineAt(1).list, QString());
}

// Double-clicking row 2 takes out the X-ray line. The ultrasound line moves up to row 2, and only
// the X-ray list loses its tick.
void TestFrmFinalOrders::doubleClickUnticksItsSource()
{
    const OrderLine lab = lineFrom(f->lstListLaboratory, "lstListLaboratory", 0);
    const OrderLine xr = lineFrom(f->lstListXray, "lstListXray", 0);
    const OrderLine us = lineFrom(f->lstListUltra, "lstListUltra", 0);
    f->AddOrderLine(lab);
    f->AddOrderLine(xr);
    f->AddOrderLine(us);
    f->mshflexOrders->setRow(2);
    f->mshflexOrders_DblClick();
    QCOMPARE(f->OrderLineCount(), 2);
    QCOMPARE(f->OrderLineAt(1).dept, QStringLiteral("LB"));
    QCOMPARE(f->OrderLineAt(2).dept, QStringLiteral("US"));
    QCOMPARE(tickedLines(f->lstListXray), QStringList());
    QCOMPARE(lines(f->lstListXray), QStringList{ xr.string });   // back in its place, once
    QCOMPARE(tickedLines(f->lstListLaboratory), QStringList{ lab.string });
    QCOMPARE(tickedLines(f->lstListUltra), QStringList{ us.string });
}

// This typed line has the X-ray catalogue line's department and code. Deleting it with cmdDelete
// leaves that catalogue line's tick in place.
void TestFrmFinalOrders::deleteOnTypedLineTouchesNoList()
{
    const OrderLine xr = lineFrom(f->lstListXray, "lstListXray", 0);
    OrderLine typed;
    typed.dept = "XR";
    typed.code = "1";
    typed.description = "Chest pa";
    f->AddOrderLine(xr);
    f->AddOrderLine(typed, 8);
    f->mshflexOrders->setRow(2);
    f->cmdDelete_Click();
    QCOMPARE(f->OrderLineCount(), 1);
    QCOMPARE(tickedLines(f->lstListXray), QStringList{ xr.string });
}

void TestFrmFinalOrders::typedLineTakesTheTickThatStoodForIt()
{
    // The X-ray exam typed in the request entry: ticking its catalogue line adds
    // nothing, and the line's tick stands for the typed order.
    OrderLine typed;
    typed.dept = "XR";
    typed.code = "1";
    typed.description = "Chest pa";
    // The typed line has no list, yet IsInOrders finds it for the X-ray catalogue text in either
    // case.
    f->AddOrderLine(typed, 8);
    f->CurrentExamLine = f->lstListXray->List(0);
    QVERIFY(f->IsInOrders());
    f->CurrentExamLine = f->lstListXray->List(0).toUpper();   // the catalogue text is not asked of a typed line
    QVERIFY(f->IsInOrders());
    tickQuietly(f->lstListXray, 0);
    // passing over the line with the arrow keys takes nothing out
    f->CurrentExamLine = f->lstListXray->List(0);
    // Removal by CurrentExamLine leaves the typed line in the grid.
    f->RemoveFromOrders();
    QCOMPARE(f->OrderLineCount(), 1);
    // taking the typed line out unticks the line that stood for it
    f->mshflexOrders->setRow(1);
    f->mshflexOrders_DblClick();
    QVERIFY(f->mshflexOrders->IsEmpty());
    QCOMPARE(tickedLines(f->lstListXray), QStringList());
    // After the untick, the X-ray list still holds its line exactly once.
    QCOMPARE(lines(f->lstListXray).count(f->lstListXray->List(0)), 1);
}

void TestFrmFinalOrders::doubleClickUnticksAHiddenPickerList()
{
    // The heart-station list is not visible. A double-click on its order still unticks it without
    // adding a second copy.
    ui::CheckList* hs = f->CatalogueList("lstListHS");
    QVERIFY(!hs->isVisible());
    f->AddOrderLine(lineFrom(hs, "lstListHS", 0));
    f->mshflexOrders->setRow(1);
    f->mshflexOrders_DblClick();
    QCOMPARE(tickedLines(hs), QStringList());
    QCOMPARE(hs->ListCount(), 1);
    QVERIFY(f->mshflexOrders->IsEmpty());
}

void TestFrmFinalOrders::emptyGridDoubleClickIsHarmless()
{
    // Row 1 of an empty grid is blank. Double-clicking it leaves the grid with its header row and
    // one blank row.
    f->mshflexOrders->setRow(1);
    f->mshflexOrders_DblClick();
    QCOMPARE(f->mshflexOrders->Rows(), 2);
    QVERIFY(f->mshflexOrders->IsEmpty());
}

QTEST_MAIN(TestFrmFinalOrders)
#include "tst_frmFinalOrders.moc"
