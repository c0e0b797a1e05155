// tarquel-test: on-screen
// Each window prices for the patient it serves. On the demo, by keys from the
// real start-up: Fernandez (in the class-C ICU bed) opened on the workstation
// and charged the dialysis chair fee; then another window of the program, the
// assessment (Ctrl+A) or the receivable entry (Ctrl+R), picks a patient of
// class A and closes. Back on Fernandez's workstation the charge window still
// prices her fee at her class: on the screen, in the stored charge line, on
// the bill and on the printed slip; and an X-ray ticked in her catalogue takes
// her class's price into the orders and the stored request.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "assessment/frmAssessment.h"
#include "charges/frmCharge.h"
#include "common/ExamCatalogueLine.h"
#include "common/OrderLine.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextBox.h"
#include "receivables/frmReceivable.h"
#include "requests/frmRemarks.h"
#include "shell/Global.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include <QRadioButton>
#include <QTest>

using namespace testsupport;

class TestWindowPatientRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pricesFollowTheWorkstationsPatient_data();
    void pricesFollowTheWorkstationsPatient();
};

namespace {

// The current admission of the patient of that last name whose account is open,
// with his room's price class: "admission|class".
QString admissionOf(DemoRun& run, const QString& lastName)
{
    return run
        .rows("SELECT p.IdNum, r.RoomClassID FROM PATIENT_DATA..tbPatient p "
              "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
              "JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID "
              "WHERE m.LastName = ? AND p.DcrDate IS NULL AND p.BillingDate IS NULL",
              { lastName })
        .value(0);
}

// The dialysis chair fee at a price class.
double chairFee(DemoRun& run, const QString& rateClass)
{
    return run
        .scalar(QStringLiteral("SELECT Rate%1 FROM BUILD_FILE..tbCoOtherRevenue WHERE RevenueID = 'TQ' AND ItemID = 'TQ01'")
                    .arg(rateClass))
        .toDouble();
}

// The X-ray's price at a price class.
double xrayPrice(DemoRun& run, const QString& code, const QString& rateClass)
{
    return run
        .scalar("SELECT Amount FROM STATION..tbNurseExamRate WHERE RevenueID = 'XR' AND Code = ? AND RateClass = ?",
                { code, rateClass })
        .toDouble();
}

// The charge window opened by keys from the workstation.
frmCharge* postCharges(frmFinal* f)
{
    if (!pressByKeys(f->cmdNextPatient[WorkstationActions::PostCharges]) || !ui::Forms::isLoaded<frmCharge>())
        return nullptr;
    return ui::Forms::get<frmCharge>();
}

// E&xit of the charge window, its question answered OK.
bool exitChargeWindow()
{
    MessageScript messages;
    messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
    typeKeys(QStringLiteral("<Alt+X>"));
    return messages.allConsumed() && QTest::qWaitFor([] { return !ui::Forms::isLoaded<frmCharge>(); }, 3000);
}

// Another window picks a patient of its own, by keys, and is closed again:
// the assessment an out-patient (price class "A"), found by his last name in
// its patient search; the receivable entry an in-patient (`lastName`, whose
// admission is `admission`).
void anotherWindowPicks(const QString& window, const QStringList& patient)
{
    ModalScript modal;
    MessageScript messages;
    if (window == QLatin1String("assessment")) {
        modal.then(typedInto<frmAssessment>([&](frmAssessment* w) {
            QVERIFY(tabTo(w->optType[0]));
            typeKeys(QStringLiteral("<Right>"));
            QVERIFY(w->optType[1]->isChecked());
            QVERIFY(tabTo(w->txtSname));
            typeKeys(patient[1] + QStringLiteral("<Enter>"));
            QCOMPARE(w->txtIdnum->text(), patient[0]);
            messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
            typeKeys(QStringLiteral("<Alt+O>"));
        }));
        modal.then(pickAssessmentPatient(patient[0]));
        typeKeys(QStringLiteral("<Ctrl+A>"));
    } else {
        modal.then(typedInto<frmReceivable>([&](frmReceivable* w) {
            typeKeys(QStringLiteral("<Alt+I><Alt+L>") + patient[1] + QStringLiteral("<Enter>"));
            QCOMPARE(w->txtIDNum->text(), patient[0]);
            QCOMPARE(w->txtRoomClassID->text(), QStringLiteral("A"));
            typeKeys(QStringLiteral("<Alt+C>"));
        }));
        modal.then(pickReceivablePatient(patient[0]));
        typeKeys(QStringLiteral("<Ctrl+R>"));
    }
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    QVERIFY2(messages.seen().size() == (window == QLatin1String("assessment") ? 1 : 0),
             qPrintable(messages.texts().join(QLatin1Char('\n'))));
}

} // namespace

void TestWindowPatientRoad::pricesFollowTheWorkstationsPatient_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("assessment") << "assessment";
    QTest::newRow("receivable entry") << "receivable";
}

void TestWindowPatientRoad::pricesFollowTheWorkstationsPatient()
{
    QFETCH(QString, window);
    DemoRun run;
    QVERIFY(run.main);
    const QStringList fernandez = admissionOf(run, QStringLiteral("Fernandez")).split(QLatin1Char('|'));
    QCOMPARE(fernandez.value(1), QStringLiteral("C"));
    const QString admission = fernandez[0];
    // The other window's patient, of price class "A": an out-patient for the
    // assessment, Dela Cruz in his ward for the receivable entry.
    QStringList other;
    if (window == QLatin1String("assessment")) {
        other = run.rows("SELECT o.IdNum, m.LastName FROM PATIENT_DATA..tbOutPatient o JOIN PATIENT_DATA..tbMaster m "
                         "ON m.HospNum = o.HospNum WHERE o.DcrDate IS NULL ORDER BY o.IdNum")
                    .value(0)
                    .split(QLatin1Char('|'));
    } else {
        const QStringList delaCruz = admissionOf(run, QStringLiteral("Dela Cruz")).split(QLatin1Char('|'));
        QCOMPARE(delaCruz.value(1), QStringLiteral("A"));
        other = QStringList{ delaCruz[0], QStringLiteral("Dela Cruz") };
    }
    QCOMPARE(other.size(), 2);
    const double fee = chairFee(run, QStringLiteral("C"));
    const double xray = xrayPrice(run, QStringLiteral("10"), QStringLiteral("C"));
    QVERIFY(fee > 0 && fee != chairFee(run, QStringLiteral("A")));
    QVERIFY(xray > 0 && xray != xrayPrice(run, QStringLiteral("10"), QStringLiteral("A")));

    // Fernandez's chair fee at her class, saved; the window closed.
    frmFinal* f = openPatient(admission);
    QVERIFY(f && f->PatientFound());
    frmCharge* w = postCharges(f);
    QVERIFY(w);
    typeKeys(QStringLiteral("TQ<Enter>TQ01<Enter>"));
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 5).toDouble(), fee);
    {
        MessageScript messages;
        typeKeys(QStringLiteral("1<Enter><Enter><Alt+S>"));
        QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    }
    QCOMPARE(run.rows("SELECT ItemID, Amount FROM Velmora..tbKidneyCharges WHERE RefNum = ? AND IdNum = ?",
                      { Global::CurrentSlipNumber, admission }),
             QStringList{ QStringLiteral("TQ01|%1").arg(fee) });
    QVERIFY(exitChargeWindow());

    // Another window picks a patient of class "A" and is closed.
    anotherWindowPicks(window, other);
    if (QTest::currentTestFailed())
        return;

    // Back on Fernandez's workstation: her fee again, at her class, printed.
    QVERIFY(waitUntil([f] { return f->isActiveWindow(); }));
    w = postCharges(f);
    QVERIFY(w);
    QCOMPARE(w->Patient().AdmissionNumber, admission);
    typeKeys(QStringLiteral("TQ<Enter>TQ01<Enter>"));
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 5).toDouble(), fee);
    QString printed;
    {
        ModalScript modal;
        MessageScript messages;
        modal.then(viewedReport(&printed));
        typeKeys(QStringLiteral("1<Enter><Enter><Alt+P>"));
        QVERIFY(modal.allConsumed());
        QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    }
    const QString slip = Global::CurrentSlipNumber;
    QCOMPARE(run.rows("SELECT ItemID, Amount FROM Velmora..tbKidneyCharges WHERE RefNum = ? AND IdNum = ?",
                      { slip, admission }),
             QStringList{ QStringLiteral("TQ01|%1").arg(fee) });
    QCOMPARE(run.rows("SELECT ItemID, Amount FROM BILLING..tbBillDailyBill WHERE Refnum = ? AND IdNum = ?",
                      { slip, admission }),
             QStringList{ QStringLiteral("TQ01|%1").arg(fee) });
    QVERIFY2(printed.contains(slip) && printed.contains(QString::number(fee, 'f', 2)), qPrintable(printed));
    QVERIFY(exitChargeWindow());

    // An X-ray ticked in her catalogue: her class's price, ordered and saved.
    QVERIFY(waitUntil([f] { return f->isActiveWindow(); }));
    int index = -1;
    for (int i = 0; i < f->lstListXray->ListCount(); ++i)
        if (ExamCatalogueLine::trimmedCode(f->lstListXray->List(i)) == QLatin1String("10"))
            index = i;
    QVERIFY(index >= 0);
    QVERIFY(tabTo(f->lstListXray));
    typeKeys(QStringLiteral("<Home>"));
    for (int i = 0; i < index; ++i)
        typeKeys(QStringLiteral("<Down>"));
    QCOMPARE(f->lstListXray->ListIndex(), index);
    {
        ModalScript modal;
        MessageScript messages;
        modal.then(typedInto<frmRemarks>([](frmRemarks*) { typeKeys(QStringLiteral("<Enter><Enter>")); }));
        typeKeys(QStringLiteral("<Space>"));
        QVERIFY(modal.allConsumed());
        QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    }
    QCOMPARE(f->OrderLineCount(), 1);
    QCOMPARE(f->OrderLineAt(1).amount.toDouble(), xray);
    MessageScript saved;
    saved.acceptAll();
    QVERIFY(pressByKeys(f->cmdSave));
    QCOMPARE(run.rows("SELECT Amount FROM STATION..tbNurseLogBook WHERE IdNum = ? AND RevenueID = 'XR' AND ItemID = '10' "
                      "AND RecordStatus = ' '",
                      { admission }),
             QStringList{ QString::number(xray) });
}

TARQUEL_ROAD_TEST_MAIN(TestWindowPatientRoad)
#include "tst_windowPatientRoad.moc"
