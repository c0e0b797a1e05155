// The ultrasound exam search: filtering on the search text, the keys, picking
// and cancelling, and the hand-over values.
#include "Session.h"
#include "TestSupport.h"
#include "platform/db/ServerText.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "requests/UltraExamSearch.h"
#include "requests/frmSearcher.h"
#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace testsupport;

// Qt Test case for the exam search window; the window takes its search text from the static
// SearcherQuery and returns a pick through the static SearcherResultCode and SearcherResultName,
// so each slot sets or clears those fields itself.
class TestFrmSearcher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void beginsWithPattern_data();
    void beginsWithPattern();
    void byCodeIsExact();
    void listFollowsEveryChangeOfTheText_data();
    void listFollowsEveryChangeOfTheText();
    void keys_data();
    void keys();
    void doubleClickOnARowPicks();
    void resultsAreClearedWhenTheWindowOpens();
    void selectOnAnEmptyListClosesWithNoPick();

private:
    QStringList listedCodes(frmSearcher& s) const;
    void openActive(frmSearcher& s);
    // A fresh database for every test slot; it is reset last in cleanup because the session is
    // built on it.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
};

// Seeds seven exams whose names cover a shared prefix (KID), a percent sign, an underscore and
// leading digits, so that the escaped and unescaped patterns each have rows to hit or miss.
void TestFrmSearcher::init()
{
    m_db = std::make_unique<TestDb>();
    testsupport::exec(m_db->conn(), "INSERT INTO PASSWORD..tbPasswordMaster (EMPLOYEEID, FirstName, LastName, Initial) VALUES "
                         "('1001','Maria','Reyes','MSR')");
    testsupport::exec(m_db->conn(), "INSERT INTO BUILD_FILE..tbcoultraexam (ultraexamid, ultraexam) VALUES "
                         "('1','WHOLE ABDOMEN'), ('2','KIDNEYS, URINARY BLADDER (KUB)'), ('3','KIDNEY DOPPLER'), "
                         "('4','ABDOMINAL WALL'), ('5','A_B MODE GUIDED'), ('6','100% BREAST SURVEY'), "
                         "('7','1000 SERIES')");
    m_session = std::make_unique<Session>(*m_db);
    // SearcherQuery is static and outlives each slot, so it is emptied here to keep one row's
    // search text out of the next.
    frmSearcher::SearcherQuery.clear();
}

void TestFrmSearcher::cleanup()
{
    // The session is released before the database it was constructed on.
    m_session.reset();
    m_db.reset();
}

// Grid row 0 is the header, so reading starts at row 1, and column 2 holds the exam code; an empty
// result gives an empty list.
QStringList TestFrmSearcher::listedCodes(frmSearcher& s) const
{
    QStringList codes;
    for (int r = 1; r < s.grdDispWindow->Rows(); ++r)
        codes << s.grdDispWindow->TextMatrix(r, 2);
    return codes;
}

// Key clicks and focus checks need an active window, so this waits for activation and then checks
// that the search box took the focus on opening.
void TestFrmSearcher::openActive(frmSearcher& s)
{
    s.show();
    s.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s));
    QCOMPARE(QApplication::focusWidget(), s.txtSearchStr);
}

// Each row pairs typed text with the LIKE pattern likePrefix must build: %, _, backslash and an
// opening bracket each get a backslash in front, then one % is appended. For example, 100% becomes
// 100\%% (the backslashes are doubled in the C++ literals).
void TestFrmSearcher::beginsWithPattern_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("plain") << "KID" << "KID%";
    QTest::newRow("empty matches all") << "" << "%";
    QTest::newRow("percent") << "100%" << "100\\%%";
    QTest::newRow("underscore") << "A_B" << "A\\_B%";
    QTest::newRow("backslash") << "A\\" << "A\\\\%";
    QTest::newRow("bracket: a set of characters on the server") << "[A]1" << "\\[A]1%";
}

void TestFrmSearcher::beginsWithPattern()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QCOMPARE(db::likePrefix(text), pattern);
}

// ByCode matches the whole code only: a trailing space, a name prefix or text full of quotes all
// give an empty result.
void TestFrmSearcher::byCodeIsExact()
{
    const auto found = UltraExamSearch::ByCode(m_db->conn(), "3");
    QVERIFY(found);
    QCOMPARE(found->name, QStringLiteral("KIDNEY DOPPLER"));
    QVERIFY(!UltraExamSearch::ByCode(m_db->conn(), "3 "));
    QVERIFY(!UltraExamSearch::ByCode(m_db->conn(), "KID"));
    QVERIFY(!UltraExamSearch::ByCode(m_db->conn(), "' or '1'='1"));
}

// codes are listed in grid order. KIDNEY DOPPLER (3) comes before KIDNEYS (2), and KID followed by
// NEY and a space keeps only 3, because the space rules out the S of KIDNEYS.
void TestFrmSearcher::listFollowsEveryChangeOfTheText_data()
{
    QTest::addColumn<QString>("given");   // the search text handed over
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("handed-over text") << "KID" << "" << QStringList{ "3", "2" };
    QTest::newRow("each key narrows") << "KID" << "NEY " << QStringList{ "3" };
    QTest::newRow("lower case typed") << "" << "whole" << QStringList{ "1" };
    QTest::newRow("nothing typed lists all") << "" << "" << QStringList{ "6", "7", "5", "4", "3", "2", "1" };
    QTest::newRow("percent is a plain character") << "" << "100%" << QStringList{ "6" };
    QTest::newRow("a lone percent matches nothing") << "" << "%" << QStringList{};
    QTest::newRow("underscore is a plain character") << "" << "A_" << QStringList{ "5" };
    QTest::newRow("quote") << "" << "O'" << QStringList{};
}

// The given text arrives through SearcherQuery before the window is built. End moves the cursor
// past the selected text so the typed keys are appended, and the list is compared only after the
// last key.
void TestFrmSearcher::listFollowsEveryChangeOfTheText()
{
    QFETCH(QString, given);
    QFETCH(QString, typed);
    QFETCH(QStringList, codes);
    frmSearcher::SearcherQuery = given;
    frmSearcher s;
    openActive(s);
    QCOMPARE(s.txtSearchStr->text(), given);
    // The handed-over text is selected: End keeps it, a key typed replaces it.
    QCOMPARE(s.txtSearchStr->selectedText(), given);
    QTest::keyClick(s.txtSearchStr, Qt::Key_End);
    QTest::keyClicks(s.txtSearchStr, typed);
    QCOMPARE(listedCodes(s), codes);
    // The focus stays in the box while the nurse types.
    QCOMPARE(QApplication::focusWidget(), s.txtSearchStr);
    QVERIFY(s.isVisible());
}

// open is whether the window is still visible at the end; code and name are the expected hand-over
// values, and both are empty when nothing was picked.
void TestFrmSearcher::keys_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<bool>("open");        // the window is still open afterwards
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("Enter in the box picks the first row")
        << "KID" << QList<int>{ Qt::Key_Return } << false << "3" << "KIDNEY DOPPLER";
    QTest::newRow("Down goes to the list, Down and Enter pick the next")
        << "KID" << QList<int>{ Qt::Key_Down, Qt::Key_Down, Qt::Key_Return } << false << "2"
        << "KIDNEYS, URINARY BLADDER (KUB)";
    QTest::newRow("Tab goes to the list, a letter there picks nothing")
        << "KID" << QList<int>{ Qt::Key_Tab, Qt::Key_K } << true << "" << "";
    QTest::newRow("Esc cancels") << "KID" << QList<int>{ Qt::Key_Escape } << false << "" << "";
    QTest::newRow("Enter on an empty list closes with no pick") << "ZZZ" << QList<int>{ Qt::Key_Return } << false
                                                                << "" << "";
}

void TestFrmSearcher::keys()
{
    QFETCH(QString, given);
    QFETCH(QList<int>, keys);
    QFETCH(bool, open);
    QFETCH(QString, code);
    QFETCH(QString, name);
    frmSearcher::SearcherQuery = given;
    frmSearcher s;
    openActive(s);
    // Each key is sent to whichever widget has the focus at that moment, because Down and Tab move
    // the focus from the box to the grid; after either key the grid must hold the focus.
    for (int k : keys) {
        QWidget* w = QApplication::focusWidget();
        QVERIFY(w);
        QTest::keyClick(w, Qt::Key(k));
        if (k == Qt::Key_Down || k == Qt::Key_Tab)
            QCOMPARE(QApplication::focusWidget(), s.grdDispWindow);
    }
    QCOMPARE(s.isVisible(), open);
    QCOMPARE(frmSearcher::SearcherResultCode, code);
    QCOMPARE(frmSearcher::SearcherResultName, name);
}

void TestFrmSearcher::doubleClickOnARowPicks()
{
    frmSearcher::SearcherQuery = "KID";
    frmSearcher s;
    openActive(s);
    QWidget* vp = s.grdDispWindow->viewport();
    // Double-clicking a cell picks its row and closes the window; the cell used here is the one
    // whose row gives code 2.
    const QRect cell = s.grdDispWindow->visualRect(s.grdDispWindow->model()->index(1, 1));
    QTest::mouseDClick(vp, Qt::LeftButton, {}, cell.center());
    QVERIFY(!s.isVisible());
    QCOMPARE(frmSearcher::SearcherResultCode, QStringLiteral("2"));
}

// Building the form empties both result fields before it is shown. Select with KID then picks the
// first listed row, code 3. A second window closed with no pick must leave both fields empty
// again.
void TestFrmSearcher::resultsAreClearedWhenTheWindowOpens()
{
    frmSearcher::SearcherResultName = "OLD NAME";
    frmSearcher::SearcherResultCode = "9";
    frmSearcher::SearcherQuery = "KID";
    {
        frmSearcher s;
        QCOMPARE(frmSearcher::SearcherResultCode, QString());
        QCOMPARE(frmSearcher::SearcherResultName, QString());
        s.cmdSelect->click();
        QCOMPARE(frmSearcher::SearcherResultCode, QStringLiteral("3"));
    }
    // A pick of one search is not the answer of the next one left by its close box.
    frmSearcher s;
    openActive(s);
    s.close();
    QVERIFY(!s.isVisible());
    QCOMPARE(frmSearcher::SearcherResultCode, QString());
    QCOMPARE(frmSearcher::SearcherResultName, QString());
}

void TestFrmSearcher::selectOnAnEmptyListClosesWithNoPick()
{
    frmSearcher::SearcherQuery = "NO SUCH EXAM";
    frmSearcher s;
    openActive(s);
    // One row means only the header is left; Select then rejects the dialog and leaves the code
    // empty.
    QCOMPARE(s.grdDispWindow->Rows(), 1);
    s.cmdSelect->click();
    QVERIFY(!s.isVisible());
    QCOMPARE(s.result(), int(QDialog::Rejected));
    QCOMPARE(frmSearcher::SearcherResultCode, QString());
}

// QTEST_MAIN builds the QApplication and runs the slots; the moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestFrmSearcher)
#include "tst_frmsearcher.moc"
