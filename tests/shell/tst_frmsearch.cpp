// The generic picker: narrowing by typing, picking, cancelling, bound search text.
#include "TestSupport.h"
#include "shell/Global.h"
#include "shell/frmSearch.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextBox.h"
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace testsupport;

namespace {

// ## marks where the picker puts the search text; placeholderIsBound checks that no statement the
// picker runs still holds it.
const char* const kListQuery = "Velmora..spKidney_SearchRevenue '0','##'";

// Six revenue codes whose names share prefixes: "L" finds two names, "P" finds two, and one name
// holds an apostrophe.
void addCentres(db::Connection& c)
{
    struct R { const char* id; const char* name; };
    const R rows[] = { { "LB", "LABORATORY" }, { "LD", "LABOR ROOM" },  { "XR", "X-RAY" },
                       { "PH", "PHARMACY" },   { "PA", "PULMONARY" },   { "DF", "DOCTOR'S FEE" } };
    for (const R& r : rows)
        testsupport::exec(c, QStringLiteral("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName) VALUES (?,?)"),
                  { QString::fromLatin1(r.id), QString::fromLatin1(r.name) });
}

// Grid row 0 is the header, so reading starts at row 1; a grid with only its header gives an empty
// list.
QStringList column(const ui::FlexGrid* g, int col)
{
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r)
        out << g->TextMatrix(r, col);
    return out;
}

// The searches the picker ran, as their search texts.
QStringList searches(db::Connection& c)
{
    QStringList out;
    // The log is filled only after setRecording(true). The text after the first comma loses its
    // outer quotes and has doubled apostrophes undone, e.g. "'DOCTOR''S'" becomes "DOCTOR'S".
    for (const QString& s : c.statementLog())
        if (s.startsWith(QLatin1String("Velmora..spKidney_SearchRevenue '0',")))
            out << s.section(',', 1).chopped(1).mid(1).replace(QStringLiteral("''"), QStringLiteral("'"));
    return out;
}

} // namespace

// Each test gets its own database through init, and cleanup unloads the picker before the database
// goes.
class TestFrmSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void placeholderIsBound_data();
    void placeholderIsBound();
    void loadingShowsTheFirstSearch();
    void typingNarrowsTheList();
    void enterPicksTheTopVisibleRow();
    void downMovesIntoTheGridWithoutSearching();
    void downTakesTheTopRowInSight();
    void aKeyThatChangesNothingLeavesTheTriggerArmed();
    void emptyResultPicksNothing();
    void cancelAndCloseBoxAnswerNotValid();
    void doubleClickPicksTheCurrentRow();

private:
    std::unique_ptr<TestDb> m_db;
    frmSearch* open(const QString& criteria);
};

void TestFrmSearch::init()
{
    // A new database per test keeps rows added by one test, such as the sixty extra codes, out of
    // the others.
    m_db = std::make_unique<TestDb>();
    addCentres(m_db->conn());
    Global::DbConnection = &m_db->conn();
    Global::HospitalName = QStringLiteral("Velmora General Hospital");
}

void TestFrmSearch::cleanup()
{
    ui::Forms::unloadAll();
    Global::DbConnection = nullptr;
    m_db.reset();
}

// Prepares the picker without showing it; callers call Show(), which runs it modally while the
// ModalScript steps act on it.
frmSearch* TestFrmSearch::open(const QString& criteria)
{
    frmSearch* f = ui::Forms::get<frmSearch>();
    f->setSearchCaption(QStringLiteral("Revenue Codes"));
    f->setCriteria(criteria);
    f->setQuery(QString::fromLatin1(kListQuery));
    return f;
}

void TestFrmSearch::placeholderIsBound_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("criteria");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("procedure call") << QString::fromLatin1(kListQuery) << "PH" << QStringList{ "PH" };
    // The placeholder appears twice; "X" matches X-RAY only through the LIKE, so XR comes back
    // once.
    QTest::newRow("twice in SQL") << "SELECT ItemName, RevenueID FROM BUILD_FILE..tbCoRevenueCode "
                                     "WHERE ItemName LIKE '##%' OR RevenueID = '##' ORDER BY ItemName"
                                  << "X" << QStringList{ "XR" };
    QTest::newRow("twice, both matching") << "SELECT ItemName, RevenueID FROM BUILD_FILE..tbCoRevenueCode "
                                             "WHERE ItemName LIKE '##%' OR RevenueID = '##' ORDER BY ItemName"
                                          << "LD" << QStringList{ "LD" };
    // An unquoted placeholder is still bound as a value, so "XR" matches the code.
    QTest::newRow("bare placeholder") << "SELECT ItemName, RevenueID FROM BUILD_FILE..tbCoRevenueCode "
                                         "WHERE RevenueID = ## ORDER BY ItemName"
                                      << "XR" << QStringList{ "XR" };
    QTest::newRow("apostrophe in SQL") << "SELECT ItemName, RevenueID FROM BUILD_FILE..tbCoRevenueCode "
                                          "WHERE ItemName LIKE '##%'"
                                       << "DOCTOR'S" << QStringList{ "DF" };
    QTest::newRow("apostrophe in a call") << QString::fromLatin1(kListQuery) << "DOCTOR'S" << QStringList{ "DF" };
    // Quotes in the search text stay text, so the condition matches no name and nothing comes
    // back.
    QTest::newRow("no injection") << "SELECT ItemName, RevenueID FROM BUILD_FILE..tbCoRevenueCode "
                                     "WHERE ItemName LIKE '##%'"
                                  << "X' OR '1'='1" << QStringList{};
    // The 'LD' literal stays as written: "LAB" matches both LAB names, and LD is then excluded,
    // leaving LB.
    QTest::newRow("other literals kept") << "SELECT ItemName, RevenueID FROM BUILD_FILE..tbCoRevenueCode "
                                            "WHERE ItemName LIKE '##%' AND RevenueID <> 'LD' ORDER BY ItemName"
                                         << "LAB" << QStringList{ "LB" };
}

void TestFrmSearch::placeholderIsBound()
{
    QFETCH(QString, query);
    QFETCH(QString, criteria);
    QFETCH(QStringList, codes);
    m_db->conn().setRecording(true);
    db::Recordset rs = frmSearch::runSearch(m_db->conn(), query, criteria);
    QStringList got;
    // Column 1 is the revenue code.
    for (; !rs.EOF_(); rs.MoveNext())
        got << rs.Text(1);
    QCOMPARE(got, codes);
    // No statement in the log may still contain the placeholder.
    for (const QString& s : m_db->conn().statementLog())
        QVERIFY2(!s.contains(QLatin1String("##")), qPrintable(s));
}

void TestFrmSearch::loadingShowsTheFirstSearch()
{
    ModalScript modal;
    modal.then([](QDialog* d) {
        auto* f = qobject_cast<frmSearch*>(d);
        if (!f)
            return int(QDialog::Rejected);
        // QCOMPARE returns from the function it is in when it fails; wrapping the checks in an
        // immediately called lambda means a failure leaves only the lambda, so the step still
        // returns a result and the modal picker ends.
        [&] {
        QCOMPARE(f->windowTitle(), QStringLiteral("Revenue Codes"));
        QCOMPARE(f->lblTitle->text(), QStringLiteral("Revenue Codes"));
        QCOMPARE(f->lblHospital->text(), QStringLiteral("Velmora General Hospital"));
        QCOMPARE(column(f->grdDispWindow, 1), (QStringList{ "LABOR ROOM", "LABORATORY" }));
        QCOMPARE(column(f->grdDispWindow, 2), (QStringList{ "LD", "LB" }));
        QVERIFY(f->grdDispWindow->model()->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        QCOMPARE(f->grdDispWindow->ColWidth(1), 4150);
        // The first data row is current after loading.
        QCOMPARE(f->grdDispWindow->Row(), 1);
        QVERIFY(f->cmdSelect->isEnabled());
        QCOMPARE(f->txtSearchStr->text(), QStringLiteral("L"));
        }();
        return int(QDialog::Rejected);
    });
    open(QStringLiteral("L"))->Show();
    QCOMPARE(modal.shown(), 1);
}

void TestFrmSearch::typingNarrowsTheList()
{
    m_db->conn().setRecording(true);
    ModalScript modal;
    modal.then([this](QDialog* d) {
        auto* f = static_cast<frmSearch*>(d);
        f->show();
        [&] {
        // Seven rows are the header plus all six codes.
        QCOMPARE(f->grdDispWindow->Rows(), 7); // everything for an empty search text
        // Selecting everything first makes the typed P replace the box's text.
        f->txtSearchStr->selectAll();
        QTest::keyClick(f->txtSearchStr, Qt::Key_P);
        QCOMPARE(f->txtSearchStr->text(), QStringLiteral("P"));
        QCOMPARE(column(f->grdDispWindow, 1), (QStringList{ "PHARMACY", "PULMONARY" }));
        QTest::keyClick(f->txtSearchStr, Qt::Key_H);
        QCOMPARE(f->txtSearchStr->text(), QStringLiteral("PH"));
        QCOMPARE(column(f->grdDispWindow, 2), (QStringList{ "PH" }));
        // Backspace goes back to "P" and searches again, bringing back both P names.
        QTest::keyClick(f->txtSearchStr, Qt::Key_Backspace);
        QCOMPARE(column(f->grdDispWindow, 2), (QStringList{ "PH", "PA" }));
        // The two lowercase keys show up as uppercase in the search log below.
        QTest::keyClicks(f->txtSearchStr, QStringLiteral("zz"));
        QCOMPARE(f->grdDispWindow->Rows(), 1);
        QVERIFY(!f->cmdSelect->isEnabled());
        // One search when loading, then one for each key that changed the text.
        QCOMPARE(searches(m_db->conn()), (QStringList{ "", "P", "PH", "P", "PZ", "PZZ" }));
        }();
        return int(QDialog::Rejected);
    });
    open(QString())->Show();
    QCOMPARE(modal.shown(), 1);
}

void TestFrmSearch::enterPicksTheTopVisibleRow()
{
    ModalScript modal;
    modal.then([](QDialog* d) {
        auto* f = static_cast<frmSearch*>(d);
        f->grdDispWindow->setRow(2); // a row other than the top one is current
        // Return in the box takes the top row even though row 2 is current; for "LA" that is LABOR
        // ROOM, code LD.
        QTest::keyClick(f->txtSearchStr, Qt::Key_Return);
        return f->result();
    });
    frmSearch* f = open(QStringLiteral("LA"));
    QCOMPARE(f->Show(), int(QDialog::Accepted));
    QVERIFY(f->Valid());
    QCOMPARE(f->ResultCode(), QStringLiteral("LD"));
}

void TestFrmSearch::downMovesIntoTheGridWithoutSearching()
{
    m_db->conn().setRecording(true);
    ModalScript modal;
    modal.then([this](QDialog* d) {
        auto* f = static_cast<frmSearch*>(d);
        f->show();
        f->activateWindow();
        [&] {
        QTest::keyClick(f->txtSearchStr, Qt::Key_L); // searches once for "L"
        QCOMPARE(f->grdDispWindow->Row(), 1);
        // Down goes into the list on its top row, the one current already.
        QTest::keyClick(f->txtSearchStr, Qt::Key_Down);
        QCOMPARE(f->focusWidget(), f->grdDispWindow);
        QCOMPARE(f->grdDispWindow->Row(), 1);
        QCOMPARE(f->txtSearchStr->text(), QStringLiteral("L"));
        QTest::keyClick(f->grdDispWindow, Qt::Key_Down);
        // Moving in the grid copies the current row's name into the box without searching; the log
        // below holds only the two searches by then.
        QCOMPARE(f->txtSearchStr->text(), QStringLiteral("LABORATORY"));
        QTest::keyClick(f->grdDispWindow, Qt::Key_Up);
        QCOMPARE(f->txtSearchStr->text(), QStringLiteral("LABOR ROOM"));
        QCOMPARE(searches(m_db->conn()), (QStringList{ "X", "L" }));
        }();
        QTest::keyClick(f->grdDispWindow, Qt::Key_Return); // Enter in the grid picks the current row
        return f->result();
    });
    frmSearch* f = open(QStringLiteral("X"));
    QCOMPARE(f->Show(), int(QDialog::Accepted));
    QCOMPARE(f->ResultCode(), QStringLiteral("LD"));
}

void TestFrmSearch::downTakesTheTopRowInSight()
{
    // More names than the list shows at once, the list scrolled down and a
    // row below its top one current: Down, Return take the top row in sight.
    for (int i = 0; i < 60; ++i)
        testsupport::exec(m_db->conn(),
                          QStringLiteral("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName) VALUES (?,?)"),
                          { QStringLiteral("Q%1").arg(i, 2, 10, QLatin1Char('0')),
                            QStringLiteral("QUOTA %1").arg(i, 2, 10, QLatin1Char('0')) });
    QString top;
    ModalScript modal;
    modal.then([&top](QDialog* d) {
        auto* f = static_cast<frmSearch*>(d);
        f->show();
        f->activateWindow();
        ui::FlexGrid* g = f->grdDispWindow;
        [&] {
            // Sixty QUOTA names plus the header; none of the six starting codes begins with Q.
            QCOMPARE(g->Rows(), 61);
            g->setTopRow(20);
            // Lets the scroll take effect before TopRow is read.
            QTest::qWait(0);
            QVERIFY(g->TopRow() > 1);
            top = g->TextMatrix(g->TopRow(), 2);
            // The current row is set two below the top row in sight, so the pick shows that Down
            // ignores the current row.
            g->setRow(g->TopRow() + 2);
            QTest::keyClick(f->txtSearchStr, Qt::Key_Down);
            QCOMPARE(f->focusWidget(), g);
        }();
        QTest::keyClick(g, Qt::Key_Return);
        return f->result();
    });
    frmSearch* f = open(QStringLiteral("Q"));
    QCOMPARE(f->Show(), int(QDialog::Accepted));
    QVERIFY(!top.isEmpty());
    QCOMPARE(f->ResultCode(), top);
}

void TestFrmSearch::aKeyThatChangesNothingLeavesTheTriggerArmed()
{
    m_db->conn().setRecording(true);
    ModalScript modal;
    modal.then([this](QDialog* d) {
        auto* f = static_cast<frmSearch*>(d);
        [&] {
        QTest::keyClick(f->txtSearchStr, Qt::Key_Left); // arms the trigger, changes nothing
        // Row 2 puts LABORATORY in the box; because the Left key armed the trigger, that runs a
        // search, leaving only LB.
        f->grdDispWindow->setRow(2);                    // the box's text changes: search again
        QCOMPARE(searches(m_db->conn()), (QStringList{ "L", "LABORATORY" }));
        QCOMPARE(column(f->grdDispWindow, 2), (QStringList{ "LB" }));
        }();
        return int(QDialog::Rejected);
    });
    open(QStringLiteral("L"))->Show();
}

void TestFrmSearch::emptyResultPicksNothing()
{
    ModalScript modal;
    modal.then([](QDialog* d) {
        auto* f = static_cast<frmSearch*>(d);
        [&] {
            QCOMPARE(f->grdDispWindow->Rows(), 1);
            QVERIFY(!f->cmdSelect->isEnabled());
        }();
        // Return in the box, Return in the grid and a double click are all tried on an empty list.
        QTest::keyClick(f->txtSearchStr, Qt::Key_Return);
        QTest::keyClick(f->grdDispWindow, Qt::Key_Return);
        Q_EMIT f->grdDispWindow->DblClick();
        // If any of them accepted, returning Accepted makes the test's QCOMPARE fail.
        if (f->Valid() || f->result() == QDialog::Accepted)
            return int(QDialog::Accepted);
        // With nothing picked, Cancel ends the picker.
        f->cmdCancel->click();
        return f->result();
    });
    frmSearch* f = open(QStringLiteral("QQ"));
    QCOMPARE(f->Show(), int(QDialog::Rejected));
    QVERIFY(!f->Valid());
    QCOMPARE(f->ResultCode(), QString());
}

void TestFrmSearch::cancelAndCloseBoxAnswerNotValid()
{
    ModalScript modal;
    modal.then([](QDialog* d) {
        QTest::keyClick(static_cast<frmSearch*>(d)->txtSearchStr, Qt::Key_Return);
        return d->result();
    });
    // The three steps are used in order by the three Show calls below.
    modal.then([](QDialog* d) {
        d->show();
        d->close(); // the close box
        return d->result();
    });
    modal.then([](QDialog* d) {
        d->show();
        QTest::keyClick(static_cast<frmSearch*>(d)->txtSearchStr, Qt::Key_Escape);
        return d->result();
    });
    frmSearch* f = open(QStringLiteral("PH"));
    f->Show();
    // Return in the box picks PH.
    QVERIFY(f->Valid());
    QCOMPARE(f->ResultCode(), QStringLiteral("PH"));
    f->Show();
    // Closing with the close box marks the result not valid and clears the earlier code, so an old
    // pick is not reused.
    QVERIFY(!f->Valid());
    QCOMPARE(f->ResultCode(), QString());
    f->Show();
    QVERIFY(!f->Valid());
    QCOMPARE(modal.shown(), 3);
}

void TestFrmSearch::doubleClickPicksTheCurrentRow()
{
    ModalScript modal;
    modal.then([](QDialog* d) {
        auto* f = static_cast<frmSearch*>(d);
        f->show();
        ui::FlexGrid* g = f->grdDispWindow;
        // Model row 1 holds the second name listed for "P", so this pick differs from the top row
        // that Return would take.
        const QRect cell = g->visualRect(g->model()->index(1, 0));
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        return f->result();
    });
    frmSearch* f = open(QStringLiteral("P"));
    QCOMPARE(f->Show(), int(QDialog::Accepted));
    QCOMPARE(f->ResultCode(), QStringLiteral("PA"));
}

QTEST_MAIN(TestFrmSearch)
#include "tst_frmsearch.moc"
