// The code search's laboratory and X-ray exam listings (kinds 18 and 29): an
// exact code found at once, other texts through the pick list.
#include "TestSupport.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/PickListDialog.h"
#include "platform/ui/FlexGrid.h"
#include <QPushButton>
#include <QTest>

using namespace testsupport;
using components::CodeSearch;

// Drives CodeSearch::SearchListing through one data-driven test of the laboratory and X-ray exam
// listings. initTestCase seeds the exam table once and attaches the single CodeSearch member, so
// every row of search reuses the same search object and first clears its two result records. Each
// row scripts the pick-list dialog through ModalScript and the message boxes through
// MessageScript. It then checks the returned flag, the codes the list offered, any message shown
// and the record filled for the chosen kind.
class TestCodeSearchExams : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void search_data();
    void search();

private:
    std::unique_ptr<TestDb> m_db;
    CodeSearch m_search;
};

void TestCodeSearchExams::initTestCase()
{
    m_db = std::make_unique<TestDb>();
    // The rows are chosen for the cases below. Code 21 exists under both LB and XR, so the listing
    // must be kept per department. Code 9 has the lower-case status 'a' and is not found. HB's
    // section is stored with blanks around it, yet the expected section is "SER".
    testsupport::exec(m_db->conn(),
        "INSERT INTO STATION..tbNurseExam (RevenueID, Code, Description, SectionCode, Status, Common) VALUES "
        "('LB','21','CREATININE','CHE','A','Y'), ('LB','22','BLOOD UREA NITROGEN','CHE','A','N'), "
        "('LB','1','COMPLETE BLOOD COUNT','HEM','A','Y'), ('LB','9','CREATINE KINASE','CHE','a','N'), "
        "('LB','HB','HBSAG',' SER ','A','N'), ('XR','21','SKULL APL',NULL,'A','N'), ('XR','1','CHEST PA',NULL,'A','Y')");
    // Attached once for all rows; m_search is declared after m_db, so it is destroyed first and
    // never outlives the connection it holds.
    m_search.attach(&m_db->conn());
}

void TestCodeSearchExams::search_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    // row picked in the pick list; 0: Cancel; -1: it must not open; -2: it finds
    // nothing, so it does not open and says so
    QTest::addColumn<int>("pickRow");
    QTest::addColumn<QStringList>("offered");  // codes the pick list offered
    QTest::addColumn<QString>("code");         // "" when nothing was found
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("section");
    const int lab = CodeSearch::ListingLabExams;
    const int xray = CodeSearch::ListingXRayExams;
    QTest::newRow("laboratory code") << lab << "21" << -1 << QStringList{} << "21" << "CREATININE" << "CHE";
    QTest::newRow("code with blanks, lower case") << lab << " hb " << -1 << QStringList{} << "HB" << "HBSAG" << "SER";
    QTest::newRow("same code in x-ray") << xray << "21" << -1 << QStringList{} << "21" << "SKULL APL" << "";
    // "CR" leaves only CREATININE among the active LB exams, because CREATINE KINASE is inactive;
    // the list still opens for that single entry, and pick 1 takes it.
    QTest::newRow("name letters: the pick") << lab << "CR" << 1 << QStringList{ "21" } << "21" << "CREATININE"
                                            << "CHE";
    // "C" offers codes 1 and 21 in that order, so grid row 2 is 21.
    QTest::newRow("several: the second") << lab << "C" << 2 << QStringList{ "1", "21" } << "21" << "CREATININE"
                                         << "CHE";
    QTest::newRow("cancelled") << lab << "C" << 0 << QStringList{ "1", "21" } << "" << "" << "";
    QTest::newRow("inactive exam by code") << lab << "9" << -2 << QStringList{} << "" << "" << "";
    // No X-ray exam starts with CREA, so nothing is found and a message is shown instead of an
    // empty list.
    QTest::newRow("other department's exam") << xray << "CREA" << -2 << QStringList{} << "" << "" << "";
}

void TestCodeSearchExams::search()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(int, pickRow);
    QFETCH(QStringList, offered);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, section);
    // Both records are reset so that a row that finds nothing is compared against empty fields,
    // not against what the previous row left behind.
    m_search.LABExamRecord = {};
    m_search.XRayExamRecord = {};
    ModalScript modal;
    MessageScript messages;
    messages.acceptAll();
    QStringList shown;
    // A dialog handler is queued only for rows with a pick of 0 or more; for the negative rows
    // shown stays empty, matching their empty offered list.
    if (pickRow >= 0)
        modal.then([&](QDialog* d) -> int {
            auto* dlg = qobject_cast<components::PickListDialog*>(d);
            if (!dlg)
                return QDialog::Rejected;
            // Data rows are read from grid row 1, and column 1 holds the exam code.
            for (int r = 1; r < dlg->grdList->Rows(); ++r)
                shown << dlg->grdList->TextMatrix(r, 1);
            if (pickRow == 0) {
                dlg->cmdCancel->click();
                return int(QDialog::Rejected);
            }
            // The data rows of the grid start at 1, so pickRow is used directly as the grid row.
            dlg->grdList->setRow(pickRow);
            dlg->cmdSelect->click();
            return int(QDialog::Accepted);
        });
    const bool found = m_search.SearchListing(text, kind);
    QVERIFY(modal.allConsumed());
    // Only the -2 rows expect a message, and its text quotes the search text exactly as typed,
    // blanks and case included.
    QCOMPARE(messages.texts(), pickRow == -2 ? QStringList{ QStringLiteral("Nothing was found for \"%1\".").arg(text) }
                                             : QStringList{});
    QCOMPARE(shown, offered);
    // found must be true exactly when the row names a code, so a cancelled pick counts as not
    // found.
    QCOMPARE(found, !code.isEmpty());
    // Only the laboratory record carries a section; for the X-ray kind, only the code and name are
    // compared and the section column goes unused.
    if (kind == CodeSearch::ListingLabExams) {
        QCOMPARE(m_search.LABExamRecord.ResultCode, code);
        QCOMPARE(m_search.LABExamRecord.LabExam, name);
        QCOMPARE(m_search.LABExamRecord.LabSectionID, section);
    } else {
        QCOMPARE(m_search.XRayExamRecord.ResultCode, code);
        QCOMPARE(m_search.XRayExamRecord.XrayExam, name);
    }
}

QTEST_MAIN(TestCodeSearchExams)
#include "tst_codesearchexams.moc"
