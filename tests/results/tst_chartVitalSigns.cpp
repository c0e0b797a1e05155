// The vital signs of the workstation's chart: the entry read from its boxes, one
// reading saved in its own transaction, refused or rolled back, and the
// admission's readings listed.
#include "ChartFixture.h"
#include "Session.h"
#include "TestSupport.h"
#include "platform/components/RequestInquiry.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "results/VitalSigns.h"
#include "shell/Global.h"
#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace testsupport;
using Kind = PatientTypes::Kind;

namespace {

// A stand-in that writes its row and then fails: a rollback must take the row back.
db::ProcFn writesThenFails()
{
    // The procedure inserts a row for the admission in args[0] with the blood pressure in args[2],
    // the order VitalSigns::call lays them out, and then throws; only a rollback by Save can leave
    // readings() at zero afterwards.
    return [](db::Connection& c, const QStringList& args) -> db::Recordset {
        testsupport::exec(c, "INSERT INTO STATION..tbNurseVitalSigns (IdNum, VitalDate, BloodPressure) VALUES (?, '2026-01-01', ?)",
                  { args.value(0), args.value(2) });
        // This message is what Save hands back through its error argument and what the window
        // appends to its own prefix, as the failed-save tests compare.
        throw db::DbError("Arithmetic overflow error converting varchar to data type numeric.");
    };
}

} // namespace

// Qt Test runs each slot that has a _data twin once per row added there; initTestCase runs once,
// cleanup after every test function, so all tests share one seeded database.
class TestChartVitalSigns : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void bloodPressure_data();
    void bloodPressure();
    void temperature_data();
    void temperature();
    void savedInOneTransactionAndListed();
    void failedSaveIsRolledBack();
    void windowSavesTheTypedReading();
    void windowRefusesAnIncompleteReading_data();
    void windowRefusesAnIncompleteReading();
    void windowReportsAFailedSave();
    void outPatientSaveStartsDisabled();

private:
    // Counts saved readings for one admission; a refused or failed save must leave it at zero.
    int readings(const QString& admission) const
    {
        return m_db->scalar("SELECT count(*) FROM STATION..tbNurseVitalSigns WHERE IdNum = ?", { admission }).toInt();
    }
    frmFinal* openOnTab(const QString& admission, const QString& hospital, Kind kind);
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
};

// The chart data is seeded once, before the Session is built on the same database.
void TestChartVitalSigns::initTestCase()
{
    m_db = std::make_unique<TestDb>();
    fixture::seedChart(m_db->conn());
    m_session = std::make_unique<Session>(*m_db);
}

// Every test ends by closing the workstation window and deleting all vital-sign rows, so the
// counts of 0 and 1 that later tests expect start from an empty table.
void TestChartVitalSigns::cleanup()
{
    ui::Forms::unload<frmFinal>();
    testsupport::exec(m_db->conn(), "DELETE FROM STATION..tbNurseVitalSigns");
}

void TestChartVitalSigns::bloodPressure_data()
{
    QTest::addColumn<QString>("shown");
    // BloodPressure returns an optional, and value_or turns a refusal into "-" so that both
    // outcomes fit in one string column.
    QTest::addColumn<QString>("value");   // "-" refused
    QTest::newRow("both numbers") << "120/80 " << "120/80";
    // Blanks inside or after the numbers are dropped: " 90/ 60" gives "90/60" and "120/80 " gives
    // "120/80".
    QTest::newRow("blanks inside the numbers") << " 90/ 60" << "90/60";
    // If either half of the ###/### mask is blank, the whole reading is refused rather than
    // half-saved.
    QTest::newRow("systolic only") << "120/   " << "-";
    QTest::newRow("diastolic only") << "   / 80" << "-";
    QTest::newRow("empty box") << "   /   " << "-";
}

void TestChartVitalSigns::bloodPressure()
{
    QFETCH(QString, shown);
    QFETCH(QString, value);
    const auto bp = VitalSigns::BloodPressure(shown);
    QCOMPARE(bp.value_or(QStringLiteral("-")), value);
}

void TestChartVitalSigns::temperature_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("value");
    QTest::newRow("full") << "36.50" << "36.50";
    QTest::newRow("one decimal") << "36.5 " << "36.5";
    // The dot and the blank decimals are dropped, so "37.  " gives "37"; a box holding only the
    // mask's dot is refused.
    QTest::newRow("no decimals") << "37.  " << "37";
    QTest::newRow("empty box") << "  .  " << "-";
}

void TestChartVitalSigns::temperature()
{
    QFETCH(QString, shown);
    QFETCH(QString, value);
    QCOMPARE(VitalSigns::Temperature(shown).value_or(QStringLiteral("-")), value);
}

void TestChartVitalSigns::savedInOneTransactionAndListed()
{
    // This reading leaves pulse and respiratory rate empty; the one below fills them.
    const VitalSigns::Reading r{ "5001", QDateTime(QDate(2026, 1, 11), QTime(14, 5, 9)), "130/85", "36.7", "", "", "1001" };
    // pulse rate before respiratory rate in the statement
    const VitalSigns::Reading order{ "5001", r.takenAt, "130/85", "36.7", "72", "18", "1001" };
    // call only builds the procedure's arguments; the time is written month/day/year on a 12-hour
    // clock with AM/PM.
    QCOMPARE(VitalSigns::call(order).values,
             QStringList({ "5001", "01/11/2026 02:05:09 PM", "130/85", "36.7", "72", "18", "1001" }));
    QString error;
    QVERIFY(VitalSigns::Save(m_db->conn(), r, &error));
    // Save opens and ends its own transaction, so none is left open on success.
    QVERIFY(!m_db->conn().InTransaction());
    QVERIFY(VitalSigns::Save(m_db->conn(), order, &error));

    ui::FlexGrid grid;
    VitalSigns::ShowHistory(grid, Global::RequestInquiry->GetRequests(m_db->conn().ConnectionString(), "5001",
                                                                      components::RequestInquiry::VitalSigns));
    // Three rows: the header, then the two saved readings with the first save in row 1.
    QCOMPARE(grid.Rows(), 3);
    QCOMPARE(grid.FormatString(), VitalSigns::HistoryFormat);
    // A width of 1 keeps the fixed first column all but hidden.
    QCOMPARE(grid.ColWidth(0), 1);
    QCOMPARE(grid.ColWidth(1), 1901);
    QCOMPARE(grid.ColWidth(6), 751);
    // respiratory rate in column 4, pulse rate in column 5; empty values saved empty
    const QStringList second = { grid.TextMatrix(2, 1), grid.TextMatrix(2, 2), grid.TextMatrix(2, 3),
                                 grid.TextMatrix(2, 4), grid.TextMatrix(2, 5), grid.TextMatrix(2, 6) };
    // The last column shows the encoder's name, not the code "1001" that was saved.
    QCOMPARE(second, QStringList({ "01/11/2026 02:05:09 PM", "130/85", "36.7", "18", "72", "Maria Reyes" }));
    QCOMPARE(grid.TextMatrix(1, 4), QString());
    QCOMPARE(grid.TextMatrix(1, 5), QString());

    // an admission without readings: the header and one empty row
    VitalSigns::ShowHistory(grid, Global::RequestInquiry->GetRequests(m_db->conn().ConnectionString(), "5003",
                                                                      components::RequestInquiry::VitalSigns));
    // With no readings the grid still keeps the header and one blank row, which IsEmpty reports.
    QCOMPARE(grid.Rows(), 2);
    QVERIFY(grid.IsEmpty());
}

void TestChartVitalSigns::failedSaveIsRolledBack()
{
    // From here Save runs writesThenFails in place of the named procedure.
    fixture::ProcOverride failing("STATION..Nurse_UpdateVitalSigns", writesThenFails());
    QString error;
    QVERIFY(!VitalSigns::Save(m_db->conn(), { "5001", QDateTime::currentDateTime(), "120/80", "36.5", "", "", "1001" },
                              &error));
    QCOMPARE(error, QStringLiteral("Arithmetic overflow error converting varchar to data type numeric."));
    QVERIFY(!m_db->conn().InTransaction());
    QCOMPARE(readings("5001"), 0);
}

// The window is shown and made active before the tab is switched, because
// QApplication::focusWidget only reports focus inside the active window.
frmFinal* TestChartVitalSigns::openOnTab(const QString& admission, const QString& hospital, Kind kind)
{
    frmFinal* f = fixture::openWorkstation(admission, hospital, kind);
    f->show();
    QApplication::setActiveWindow(f);
    f->tabSSTab1->setTab(frmFinal::TabVitalSigns);
    return f;
}

void TestChartVitalSigns::windowSavesTheTypedReading()
{
    frmFinal* f = openOnTab("5001", "H1", Kind::InPatient);
    // QTRY_COMPARE waits, since focus reaches the blood-pressure box through the event loop after
    // the tab changes.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->mskBloodP));
    // Five digits fill the ###/### mask as 120/80; the slash is never typed.
    QTest::keyClicks(f->mskBloodP, "12080");
    QTest::keyClick(f->mskBloodP, Qt::Key_Return);   // Enter moves on like Tab
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->mskTemp));
    QTest::keyClicks(f->mskTemp, "365");
    QTest::keyClick(f->mskTemp, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->txtRespiratoryrate));
    QTest::keyClicks(f->txtRespiratoryrate, "1x8");   // letters are dropped
    // The letter is dropped but the blank is kept, so the Backspace removes the blank and leaves
    // "72".
    QTest::keyClicks(f->txtPulserate, "7a2 ");
    QTest::keyClick(f->txtPulserate, Qt::Key_Backspace);
    QCOMPARE(f->txtRespiratoryrate->text(), QStringLiteral("18"));
    QCOMPARE(f->txtPulserate->text(), QStringLiteral("72"));

    // With nothing expected, any message box the save raises shows up in seen().
    MessageScript msgs;
    f->cmdSaveVitalSign->click();
    QVERIFY(msgs.seen().isEmpty());
    QCOMPARE(m_db->scalar("SELECT BloodPressure || '|' || Temperature || '|' || PulseRate || '|' || RespiratoryRate "
                          "|| '|' || EncodedBy FROM STATION..tbNurseVitalSigns WHERE IdNum = '5001'").toString(),
             QStringLiteral("120/80|36.5|72|18|1001"));
    // the entry is emptied for the next reading, which starts at the blood pressure
    QCOMPARE(f->mskBloodP->ClipText(), QString());
    QCOMPARE(f->mskTemp->ClipText(), QString());
    QCOMPARE(f->mskBloodP->Mask(), QStringLiteral("###/###"));
    QVERIFY(f->txtPulserate->text().isEmpty() && f->txtRespiratoryrate->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->mskBloodP));
    // and the history shows it
    QCOMPARE(f->mshflexProcessed[3]->TextMatrix(1, 2), QStringLiteral("120/80"));
}

void TestChartVitalSigns::windowRefusesAnIncompleteReading_data()
{
    QTest::addColumn<QString>("bloodPressure");
    QTest::addColumn<QString>("temperature");
    // Each row lacks a full blood pressure or a temperature; every one must bring up the same
    // message.
    QTest::newRow("no temperature") << "12080" << "";
    QTest::newRow("one blood-pressure number") << "120" << "365";
    QTest::newRow("nothing") << "" << "";
}

void TestChartVitalSigns::windowRefusesAnIncompleteReading()
{
    QFETCH(QString, bloodPressure);
    QFETCH(QString, temperature);
    frmFinal* f = openOnTab("5001", "H1", Kind::InPatient);
    QTest::keyClicks(f->mskBloodP, bloodPressure);
    QTest::keyClicks(f->mskTemp, temperature);
    QTest::keyClicks(f->txtPulserate, "70");
    MessageScript msgs;
    // The expected message is queued before the click that raises it.
    msgs.expect(VitalSigns::IncompleteMessage);
    f->cmdSaveVitalSign->click();
    QVERIFY(msgs.allConsumed());
    QCOMPARE(readings("5001"), 0);
    // ClipText returns only the typed characters, so an untouched entry reads back exactly as
    // typed.
    QCOMPARE(f->mskBloodP->ClipText(), bloodPressure);   // the entry stays
    QCOMPARE(f->txtPulserate->text(), QStringLiteral("70"));
}

void TestChartVitalSigns::windowReportsAFailedSave()
{
    frmFinal* f = openOnTab("5001", "H1", Kind::InPatient);
    QTest::keyClicks(f->mskBloodP, "12080");
    QTest::keyClicks(f->mskTemp, "365");
    fixture::ProcOverride failing("STATION..Nurse_UpdateVitalSigns", writesThenFails());
    MessageScript msgs;
    // Only the start of the text is expected here; the full comparison below shows the prefix, two
    // blanks and then the DbError message.
    msgs.expect("Error While Saving Vital Signs  Arithmetic overflow error");
    f->cmdSaveVitalSign->click();
    QVERIFY(msgs.allConsumed());
    QCOMPARE(msgs.seen().first().text,
             QStringLiteral("Error While Saving Vital Signs  Arithmetic overflow error converting varchar to data type "
                            "numeric."));
    QVERIFY(!m_db->conn().InTransaction());
    QCOMPARE(readings("5001"), 0);
    QCOMPARE(f->mskBloodP->ClipText(), QStringLiteral("12080"));   // kept for another try
}

void TestChartVitalSigns::outPatientSaveStartsDisabled()
{
    // For an out-patient the Save button starts disabled and is enabled once the entry is filled
    // and Return is pressed in the pulse-rate box.
    frmFinal* f = openOnTab("7001B", "H3", Kind::OutPatient);
    QVERIFY(!f->cmdSaveVitalSign->isEnabled());
    QTest::keyClicks(f->mskBloodP, "14090");
    QTest::keyClicks(f->mskTemp, "368");
    QTest::keyClick(f->txtPulserate, Qt::Key_Return);
    QVERIFY(f->cmdSaveVitalSign->isEnabled());
    f->cmdSaveVitalSign->click();
    // The enabled button saves normally: exactly one reading for this admission.
    QCOMPARE(readings("7001B"), 1);
}

QTEST_MAIN(TestChartVitalSigns)
#include "tst_chartVitalSigns.moc"
