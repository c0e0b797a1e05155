// The code search's laboratory and X-ray exam listing: by code, by the first
// letters of the name, and the pick among several.
#include "TestSupport.h"
#include "platform/components/ExamListing.h"
#include <QTest>

using namespace testsupport;
using components::ExamListing::Exam;

// Tests components::ExamListing::Find on its own, without a dialog. The caller passes a chooser
// that receives the matching exams and returns the picked index, and each row scripts that answer
// through the choice column. The exams are seeded once for all rows. Each row records whether the
// chooser ran and which codes it saw, then checks the found flag and the code, section and name
// filled into the Exam.
class TestExamListing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void find_data();
    void find();

private:
    std::unique_ptr<TestDb> m_db;
};

void TestExamListing::initTestCase()
{
    m_db = std::make_unique<TestDb>();
    // C_REACTIVE PROTEIN lets an underscore in the search text be tested as a plain character
    // rather than a wildcard; the X-ray exams have empty sections.
    m_db->conn().Execute(
        "INSERT INTO STATION..tbNurseExam (RevenueID, Code, Description, SectionCode, Status, Common) VALUES "
        "('LB','21','CREATININE','CHE','A','Y'), ('LB','22','BLOOD UREA NITROGEN','CHE','A','N'), "
        "('LB','1','COMPLETE BLOOD COUNT','HEM','A','Y'), ('LB','9','CREATINE KINASE','CHE','a','N'), "
        "('LB','HB','HBSAG','SER','A','N'), ('LB','5','C_REACTIVE PROTEIN','SER','A','N'), "
        "('XR','21','SKULL APL','','A','N'), ('XR','1','CHEST PA','','A','Y')");
}

void TestExamListing::find_data()
{
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("choice");          // answer of the pick list; -2: it must not open
    QTest::addColumn<QStringList>("offered");  // codes the pick list offered
    QTest::addColumn<QString>("code");         // "" when nothing was found
    QTest::addColumn<QString>("section");
    QTest::newRow("exact code") << "LB" << "21" << -2 << QStringList{} << "21" << "CHE";
    QTest::newRow("code with blanks, lower case") << "LB" << " hb " << -2 << QStringList{} << "HB" << "SER";
    QTest::newRow("same code, other department") << "XR" << "21" << -2 << QStringList{} << "21" << "";
    // A single name match is taken without calling the chooser.
    QTest::newRow("one name match") << "LB" << "CREA" << -2 << QStringList{} << "21" << "CHE";
    // The choice indexes the offered list from 0, so 1 takes code 21, the second entry.
    QTest::newRow("several, by name: the pick") << "LB" << "C" << 1 << QStringList{ "1", "21", "5" } << "21" << "CHE";
    // A choice of -1 cancels, and nothing is found even though there were matches.
    QTest::newRow("several: cancelled") << "LB" << "C" << -1 << QStringList{ "1", "21", "5" } << "" << "";
    QTest::newRow("inactive exam") << "LB" << "9" << -2 << QStringList{} << "" << "";
    // "C_" matches only the description that holds a real underscore, so the chooser does not run.
    QTest::newRow("underscore is plain") << "LB" << "C_" << -2 << QStringList{} << "5" << "SER";
    QTest::newRow("nothing") << "XR" << "ZZ" << -2 << QStringList{} << "" << "";
    QTest::newRow("blank") << "LB" << "  " << -2 << QStringList{} << "" << "";
}

void TestExamListing::find()
{
    QFETCH(QString, dept);
    QFETCH(QString, text);
    QFETCH(int, choice);
    QFETCH(QStringList, offered);
    QFETCH(QString, code);
    QFETCH(QString, section);
    QStringList shown;
    bool opened = false;
    Exam e;
    const bool found = components::ExamListing::Find(
        m_db->conn(), dept, text,
        [&](const QList<Exam>& list) {
            opened = true;
            for (const Exam& x : list)
                shown << x.code;
            // Whatever the chooser returns is Find's pick: an index into the list, or -1 to
            // cancel.
            return choice;
        },
        &e);
    // The chooser must run for every row whose choice is not -2, and for no other row.
    QCOMPARE(opened, choice != -2);
    if (!offered.isEmpty())
        QCOMPARE(shown, offered);
    QCOMPARE(found, !code.isEmpty());
    if (found) {
        QCOMPARE(e.code, code);
        QCOMPARE(e.section, section);
        // For the name, the check is only that it is filled.
        QVERIFY(!e.name.isEmpty());
    }
}

QTEST_MAIN(TestExamListing)
#include "tst_examlisting.moc"
