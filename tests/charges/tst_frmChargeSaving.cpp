// The charge window's Enter steps that price a line, and its Save: the slip
// written, the fresh grid after it, and a failed save that keeps every line.
#include "../workstation/WorkstationFixture.h"
#include "Session.h"
#include "TestSupport.h"
#include "charges/frmCharge.h"
#include "common/CurrentPatient.h"
#include "common/GridEntry.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "workstation/frmFinal.h"
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace testsupport;
using Kind = PatientTypes::Kind;

class TestFrmChargeSaving : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void quantityStep_data();
    void quantityStep();
    void unitPriceCanBeRaisedNotLowered();
    void saveWritesTheSlipAndStartsAfresh();
    void failedSaveKeepsTheLines();
    void incompleteLineIsNamed();

private:
    frmCharge* openCharges();
    void setLine(frmCharge* w, int row, const QStringList& cells);
    void enterAt(frmCharge* w, int row, int col, const QString& text);
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
};

void TestFrmChargeSaving::initTestCase()
{
    m_db = std::make_unique<TestDb>();
    db::Connection& c = m_db->conn();
    fixture::seedWorkstation(c);
    c.Execute("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, WithItems, SearchInventory, LocationID, "
              "KidneyActive) VALUES ('HM','HEMODIALYSIS  ','N',0,NULL,'Y'), ('HY','HEMODIALYSIS MEDICINES','Y',1,'199','Y'), "
              "('MD','PROFESSIONAL FEE','N',0,NULL,'Y'), ('SM','PATIENT DISCOUNT','N',0,NULL,'Y')");
    c.Execute("UPDATE PATIENT_DATA..tbpatient2 SET OkeyHM = 1");
    m_session = std::make_unique<Session>(*m_db);
}

void TestFrmChargeSaving::cleanupTestCase()
{
    m_session.reset();
    m_db.reset();
}

void TestFrmChargeSaving::cleanup()
{
    ui::Forms::unload<frmCharge>();
    ui::Forms::unload<frmFinal>();
}

frmCharge* TestFrmChargeSaving::openCharges()
{
    CurrentPatient::SelectedAdmissionNumber = "5001";
    CurrentPatient::SelectedHospitalNumber = "H1";
    CurrentPatient::SelectedKind = Kind::InPatient;
    frmFinal* f = ui::Forms::get<frmFinal>();
    f->Timer1->stop();
    f->Timer1_Timer();
    f->cmdNextPatient[5]->click();
    return ui::Forms::isLoaded<frmCharge>() ? ui::Forms::get<frmCharge>() : nullptr;
}

void TestFrmChargeSaving::setLine(frmCharge* w, int row, const QStringList& cells)
{
    ui::FlexGrid* g = w->mshflexEntry;
    while (g->Rows() <= row)
        g->setRows(g->Rows() + 1);
    for (int c = 0; c < cells.size(); ++c)
        g->setTextMatrix(row, c + 1, cells[c]);
}

// Types `text` into the cell's editor and presses Enter.
void TestFrmChargeSaving::enterAt(frmCharge* w, int row, int col, const QString& text)
{
    w->mshflexEntry->setRow(row);
    w->mshflexEntry->setCol(col);
    w->PutTextBox(col, row);
    w->txtEntry->setText(text);
    QTest::keyClick(w->txtEntry, Qt::Key_Return);
}

void TestFrmChargeSaving::quantityStep_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("amount");
    QTest::newRow("2 at 12.5") << "2" << "12.5" << true << "25";
    QTest::newRow("no unit price") << "3" << "" << true << "0";
    QTest::newRow("zero") << "0" << "12.5" << false << "";
    QTest::newRow("negative") << "-1" << "12.5" << false << "";
    QTest::newRow("letters") << "ab" << "12.5" << false << "";
}

void TestFrmChargeSaving::quantityStep()
{
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(bool, accepted);
    QFETCH(QString, amount);
    frmCharge* w = openCharges();
    QVERIFY(w);
    setLine(w, 1, { "HM", "HD01", "HEMODIALYSIS", "", price, "" });
    MessageScript msgs;
    if (!accepted)
        msgs.expect("Quantity should be greater than Zero!");
    enterAt(w, 1, 4, quantity);
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 6), amount);
    QCOMPARE(w->Command1[0]->isEnabled(), accepted);
    QCOMPARE(w->Command1[5]->isEnabled(), accepted);
}

void TestFrmChargeSaving::unitPriceCanBeRaisedNotLowered()
{
    frmCharge* w = openCharges();
    QVERIFY(w);
    setLine(w, 1, { "MD", "D01", "DR. ANA CRUZ", "2", "100", "200" });
    {
        MessageScript msgs;
        msgs.expect("Quantity should be greater than original value!");
        enterAt(w, 1, 5, "90");
        QCOMPARE(w->txtEntry->text(), QString("100"));
        QCOMPARE(w->mshflexEntry->TextMatrix(1, 6), QString("200"));
    }
    enterAt(w, 1, 5, "150");
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 6), QString("300"));
}

void TestFrmChargeSaving::saveWritesTheSlipAndStartsAfresh()
{
    frmCharge* w = openCharges();
    QVERIFY(w);
    setLine(w, 1, { "HM", "HD01", "HEMODIALYSIS", "1", "3500", "3500" });
    setLine(w, 2, { "", "", "", "", "", "" });
    w->Command1[0]->click();
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyCharges WHERE IdNum='5001' AND ItemID='HD01' "
                          "AND RefNum = ? AND UserID='1001'", { Global::CurrentSlipNumber }).toInt(), 1);
    QCOMPARE(w->mshflexEntry->Rows(), 2);
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 2), QString());
    QVERIFY(!Global::RetrySlipNumber);
}

void TestFrmChargeSaving::failedSaveKeepsTheLines()
{
    m_db->conn().Execute("CREATE TEMP TRIGGER refuse_line BEFORE INSERT ON main.tbKidneyCharges "
                         "BEGIN SELECT RAISE(ABORT, 'charge line refused'); END");
    frmCharge* w = openCharges();
    QVERIFY(w);
    setLine(w, 1, { "HM", "HD02", "HEMODIALYSIS", "1", "3500", "3500" });
    setLine(w, 2, { "", "", "", "", "", "" });
    {
        MessageScript msgs;
        msgs.expect("charge line refused");
        w->Command1[0]->click();
    }
    m_db->conn().Execute("DROP TRIGGER refuse_line");
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 2), QString("HD02"));
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyCharges WHERE ItemID='HD02'").toInt(), 0);
}

void TestFrmChargeSaving::incompleteLineIsNamed()
{
    frmCharge* w = openCharges();
    QVERIFY(w);
    setLine(w, 1, { "HM", "HD03", "HEMODIALYSIS", "1", "3500", "3500" });
    setLine(w, 2, { "", "HD04", "HEMODIALYSIS", "1", "3500", "3500" });
    MessageScript msgs;
    msgs.expect("Line 2");
    w->Command1[0]->click();
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyCharges WHERE ItemID IN ('HD03','HD04')").toInt(), 0);
    QCOMPARE(w->mshflexEntry->TextMatrix(2, 2), QString("HD04"));
}

QTEST_MAIN(TestFrmChargeSaving)
#include "tst_frmChargeSaving.moc"
