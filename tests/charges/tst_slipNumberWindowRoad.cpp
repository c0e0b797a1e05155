// tarquel-test: on-screen
// The charge slip number window names the number that the nurse's next
// Print/Save prints. On the demo, whose older slips survive only as the
// unit's charge lines and the nursing stations' charge lines (the rest
// archived), well over a thousand numbers ahead of the nurse's own counter
// are in use: the window, opened as the program opens it, offers the first
// free number after them, and the slip printed next carries that number; a
// number typed there among the used ones is moved on to the first free one,
// which the next printed slip carries again.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "charges/frmCharge.h"
#include "charges/frmChargeSlipVerification.h"
#include "platform/db/Connection.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include <QTest>

using namespace testsupport;

class TestSlipNumberWindowRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowNamesTheNumberPrintSavePrints();
};

namespace {

// What the window shows when it opens; then `typed`, when given, is typed over
// its number and saved by Return (its message answered), and Escape closes it.
QString slipNumberWindow(const QString& typed = QString(), const QString& expectedMessage = QString())
{
    QString shown;
    ModalScript modal;
    MessageScript messages;
    modal.then(typedInto<frmChargeSlipVerification>([&](frmChargeSlipVerification* w) {
        QCOMPARE(keyTarget(), w->txtChargeSlip);
        shown = w->txtChargeSlip->text();
        if (!typed.isEmpty()) {
            messages.expect(expectedMessage);
            typeKeys(QStringLiteral("<End>"));
            for (int i = 0; i < 10; ++i)
                typeKeys(QStringLiteral("<Back>"));
            typeKeys(typed + QStringLiteral("<Enter>"));
        }
        typeKeys(QStringLiteral("<Esc>"));
    }));
    // No menu or button of the program leads to the window: it is opened the
    // one way the program has.
    frmChargeSlipVerification::Open();
    if (!modal.allConsumed())
        QTest::qFail("the window did not open", __FILE__, __LINE__);
    if (!messages.allConsumed() || messages.seen().size() != (typed.isEmpty() ? 0 : 1))
        QTest::qFail(qPrintable(messages.texts().join(QLatin1Char('\n'))), __FILE__, __LINE__);
    return shown;
}

// A service line typed into the charge window and Print/Save: what the
// printed slip shows.
QString printSaveByKeys()
{
    QString printed;
    ModalScript modal;
    MessageScript messages;
    modal.then(viewedReport(&printed));
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>1<Enter><Enter><Alt+P>"));
    if (!modal.allConsumed())
        QTest::qFail("no slip was printed", __FILE__, __LINE__);
    if (!messages.seen().isEmpty())
        QTest::qFail(qPrintable(messages.texts().join(QLatin1Char('\n'))), __FILE__, __LINE__);
    return printed;
}

} // namespace

void TestSlipNumberWindowRoad::windowNamesTheNumberPrintSavePrints()
{
    constexpr qint64 crowd = 1500;
    qint64 own = 0;
    DemoRun run([&](db::Connection& c) {
        own = exec(c, "SELECT ChargeSlip FROM Velmora..tbHemoChargeSlip WHERE EmployeeID = '1001'").Value(0).toLongLong();
        // The first half held by the unit's charge lines alone, the second by
        // the nursing stations' charge lines alone.
        exec(c, "WITH RECURSIVE n(v) AS (SELECT ? UNION ALL SELECT v + 1 FROM n WHERE v < ?) "
                "INSERT INTO Velmora..tbKidneyCharges (HospNum, IdNum, ItemID, Amount, Quantity, TransDate, RevenueID, "
                "RefNum) SELECT '000001', '240001', 'TQ01', 500, 1, '2019-03-04 08:00:00', 'TQ', 'C' || v || 'K' FROM n",
             { own, own + crowd / 2 - 1 });
        exec(c, "WITH RECURSIVE n(v) AS (SELECT ? UNION ALL SELECT v + 1 FROM n WHERE v < ?) "
                "INSERT INTO STATION..tbNursePatientCharges (PatientType, IdNum, HospNum, RefNum, RevenueID, ItemID, "
                "Quantity, Amount, TransDate) SELECT 'I', '240001', '000001', 'C' || v || 'K', 'TQ', 'TQ01', 1, 500, "
                "'2019-03-04 08:00:00' FROM n",
             { own + crowd / 2, own + crowd - 1 });
    });
    QVERIFY(run.main);
    QVERIFY(own > 0);
    const QString first = QStringLiteral("C%1K").arg(own + crowd);
    const QString second = QStringLiteral("C%1K").arg(own + crowd + 1);
    for (const QString& n : { first, second })
        QCOMPARE(run.scalar("SELECT count(*) FROM Velmora..tq_SlipNumber WHERE RefNum = ?", { n }).toInt(), 0);

    // The number offered is the one the next Print/Save prints.
    QCOMPARE(slipNumberWindow(), QString::number(own + crowd));
    frmFinal* f = openPatient(firstOpenAdmission(run));
    QVERIFY(f && f->PatientFound());
    QVERIFY(pressByKeys(f->cmdNextPatient[WorkstationActions::PostCharges]));
    QVERIFY(ui::Forms::isLoaded<frmCharge>());
    QString printed = printSaveByKeys();
    QCOMPARE(Global::CurrentSlipNumber, first);
    QVERIFY2(printed.contains(QStringLiteral("Velmora Slip No.: ") + first), qPrintable(printed));

    // A used number typed there: the first free one after it is set, and printed.
    QCOMPARE(slipNumberWindow(QString::number(own + 10),
                              QStringLiteral("Available Charge Slip Number : %1").arg(own + crowd + 1)),
             QString::number(own + crowd + 1));
    QCOMPARE(run.scalar("SELECT ChargeSlip FROM Velmora..tbHemoChargeSlip WHERE EmployeeID = '1001'").toLongLong(),
             own + crowd + 1);
    ui::activateChild(ui::Forms::get<frmCharge>());
    settle();
    ui::Forms::get<frmCharge>()->txtEntry->setFocus();
    printed = printSaveByKeys();
    QCOMPARE(Global::CurrentSlipNumber, second);
    QVERIFY2(printed.contains(QStringLiteral("Velmora Slip No.: ") + second), qPrintable(printed));
}

TARQUEL_ROAD_TEST_MAIN(TestSlipNumberWindowRoad)
#include "tst_slipNumberWindowRoad.moc"
