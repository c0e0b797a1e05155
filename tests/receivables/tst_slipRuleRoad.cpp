// tarquel-test: on-screen
// A receivable slip with a discount, cancelled from the list of charges by
// keys: the charge is refused while the discount stands (the slip would net
// below zero on the bill), the discount itself is offered and reversed, then
// the charge goes; the bill never shows the slip below zero.
#include "Keyboard.h"
#include "assessment/frmAssessment.h"
#include "ReceivableRoad.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "platform/components/DrugMaster.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextBox.h"
#include "receivables/ReceivableSaving.h"
#include "receivables/frmCancelList.h"
#include "receivables/frmCancellation.h"
#include "receivables/frmListReceivable.h"
#include "receivables/frmReceivable.h"
#include "shell/Global.h"
#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace testsupport;

class TestSlipRuleRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void discountCancelledFirstByKeys();
    void packageUnderPKIsWholeByKeys();
    void requestCancelledAfterItsDiscountByKeys();
    void packageUnderPKInTheAssessmentByKeys_data();
    void packageUnderPKInTheAssessmentByKeys();
};

namespace {

// The admission's receivable account, as the receivable entry takes it.
Receivables::Account accountOf(DemoRun& run, const QString& admission)
{
    const QStringList where =
        run.rows("SELECT HospNum, RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", { admission }).value(0).split('|');
    return { where.value(0), admission, QStringLiteral("I"), where.value(1), QStringLiteral("1001") };
}

// A receivable slip of a service and a discount, saved as the receivable entry
// saves it; "" when it was not.
QString serviceWithDiscount(const Receivables::Account& account, const char* amount, const char* discount)
{
    QString slip, error;
    if (!Receivables::SaveReceivable(*Global::DbConnection, *Global::DrugMaster,
                                     { { "HM", "HD01", "HEMODIALYSIS", "1", amount, "" },
                                       { "SM", "", "PATIENT DISCOUNT", "1", discount, "" } },
                                     account, Global::SlipSuffix, {}, false, &slip, &error))
        qWarning("%s", qPrintable(error));
    return slip;
}

double billed(DemoRun& run, const QString& admission, const QString& slip)
{
    return run.scalar("SELECT ifnull(sum(Amount), 0) FROM BILLING..tbBillDailyBill WHERE IdNum = ? AND Refnum = ?",
                      { admission, slip })
        .toDouble();
}

} // namespace

void TestSlipRuleRoad::discountCancelledFirstByKeys()
{
    DemoRun run;
    QString admission, lastName;
    onLateChargePatient(run, admission, lastName);
    if (QTest::currentTestFailed())
        return;
    // The slip: a service of 300.00 and a discount of 60.00.
    const QString slip = serviceWithDiscount(accountOf(run, admission), "300", "60");
    QVERIFY(!slip.isEmpty());
    const auto billed = [&] { return ::billed(run, admission, slip); };
    QCOMPARE(billed(), 240.0);

    ModalScript modal;
    MessageScript messages;
    messages.expect(QStringLiteral("cancel the slip's discount first"));
    messages.expect(QStringLiteral("Are you sure you want to Cancel this item?"), ui::vbYes);
    messages.expect(QStringLiteral("item Already Cancelled."));
    messages.expect(QStringLiteral("Are you sure you want to Cancel this item?"), ui::vbYes);
    messages.expect(QStringLiteral("item Already Cancelled."));
    double afterRefusal = -1, afterDiscount = -1;
    toListOfCharges(modal, lastName, admission);
    modal.then(typedInto<frmListReceivable>([&](frmListReceivable* l) {
        ui::FlexGrid* g = l->grdCharges;
        // Down the list to the slip's line of the department.
        const auto choose = [&](const QString& dept) {
            typeKeys(QStringLiteral("<Tab>"));
            if (!tabTo(g))
                return false;
            typeKeys(QStringLiteral("<Ctrl+Home>"));
            for (int i = 0; i < g->Rows() && !(g->TextMatrix(g->Row(), 2) == slip && g->TextMatrix(g->Row(), 3) == dept);
                 ++i)
                typeKeys(QStringLiteral("<Down>"));
            return g->TextMatrix(g->Row(), 2) == slip && g->TextMatrix(g->Row(), 3) == dept;
        };
        QVERIFY(choose(QStringLiteral("HM")));
        QVERIFY(pressByKeys(l->cmdCancel));
        afterRefusal = billed();
        QVERIFY(choose(QStringLiteral("SM")));
        QVERIFY(pressByKeys(l->cmdCancel));
        afterDiscount = billed();
        QVERIFY(choose(QStringLiteral("HM")));
        QVERIFY(pressByKeys(l->cmdCancel));
        typeKeys(QStringLiteral("<Esc>"));
    }));
    typeKeys(QStringLiteral("<Ctrl+R>"));
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    QCOMPARE(afterRefusal, 240.0);
    QCOMPARE(afterDiscount, 300.0);
    QCOMPARE(billed(), 0.0);
    // no procedure's words reached the clerk
    for (const auto& m : messages.seen())
        QVERIFY2(!m.text.contains(QStringLiteral("Procedure")), qPrintable(m.text));
}

// "PK" and "PKG-A" typed on the receivable entry: three of it refused where it
// is typed, one saved as the package, once, at its amount, its contents posted
// with it and drawn from stock.
void TestSlipRuleRoad::packageUnderPKIsWholeByKeys()
{
    DemoRun run;
    QString admission, lastName;
    onLateChargePatient(run, admission, lastName);
    if (QTest::currentTestFailed())
        return;

    ModalScript modal;
    MessageScript messages;
    QString slip;
    frmReceivable::LastChargeSlip.clear();
    modal.then(typedInto<frmReceivable>([&](frmReceivable* w) {
        QVERIFY(foundByLastName(w, lastName, admission));
        // three of it: refused where it is typed, the editor kept on the
        // quantity with the figure offered for typing over
        typeKeys(QStringLiteral("PK<Enter>PKG-A<Enter><Back>3<Enter>"));
        QCOMPARE(w->grdTable->TextMatrix(1, 2), QStringLiteral("PKG-A"));
        QCOMPARE(w->grdTable->Row(), 1);
        QCOMPARE(w->grdTable->Col(), 5);
        QCOMPARE(keyTarget(), w->txtEntry);
        // one of it
        typeKeys(QStringLiteral("<Back>1<Enter>"));
        typeKeys(QStringLiteral("<Alt+S>"));
        slip = frmReceivable::LastChargeSlip;
    }));
    modal.then(pickReceivablePatient(admission));
    messages.expect(QStringLiteral("a package is charged once, with its contents: its quantity is 1"));
    messages.expect(QStringLiteral("Record Saved!"));
    typeKeys(QStringLiteral("<Ctrl+R>"));
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    QVERIFY(slip.startsWith(QLatin1Char('C')));
    // the package once, at its amount
    QCOMPARE(run.rows("SELECT RevenueID, ItemID, Quantity, Amount FROM STATION..tbNursePatientCharges "
                      "WHERE RefNum = ? AND IdNum = ?",
                      { slip, admission }),
             QStringList{ "PK|PKG-A|1|6500" });
    QCOMPARE(billed(run, admission, slip), 6500.0);
    // its stocked contents drawn, marked as the package's
    QCOMPARE(run.rows("SELECT ItemID, Quantity, PackageID FROM INVENTORY..tq_StockCardMovement WHERE Refnum = ? "
                      "ORDER BY ItemID",
                      { slip }),
             (QStringList{ "MD210|1|PKG-A", "SP110|1|PKG-A", "SP120|1|PKG-A", "SP130|2|PKG-A" }));
}

// A receivable of 750.00 with a discount of 150.00 cancelled whole by its
// request (found by its charge slip, by keys): refused while the discount
// stands, the request and the bill left as they were; taken back once the
// discount is cancelled from the list.
void TestSlipRuleRoad::requestCancelledAfterItsDiscountByKeys()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList patient = lateChargeInPatient(run);
    QCOMPARE(patient.size(), 2);
    const QString admission = patient[0];
    const Receivables::Account account = accountOf(run, admission);
    const QString slip = serviceWithDiscount(account, "750", "150");
    QVERIFY(!slip.isEmpty());
    const auto billed = [&] { return ::billed(run, admission, slip); };
    const auto cancellation = [&]() -> frmCancellation* {
        ModalScript modal;
        modal.then(typedInto<frmCancelList>([&](frmCancelList* list) {
            typeKeys(QStringLiteral("<Shift+Tab><Down><Tab>"));
            QCOMPARE(list->cmbSearch->currentText(), QStringLiteral("Charge Slip #"));
            typeKeys(slip + QStringLiteral("<Enter><Down><Enter>"));
        }));
        frmCancellation::OpenRequestCancellation();
        if (!modal.allConsumed() || !ui::Forms::isLoaded<frmCancellation>())
            return nullptr;
        return ui::Forms::get<frmCancellation>();
    };
    {
        frmCancellation* c = cancellation();
        QVERIFY(c);
        MessageScript messages;
        messages.expect(QStringLiteral("cancel the slip's discount first"));
        QVERIFY(pressByKeys(c->cmdSave));
        QVERIFY(messages.allConsumed());
        QCOMPARE(billed(), 600.0);
        QCOMPARE(run.scalar("SELECT count(*) FROM Velmora..tbKidneyReceivableRequest WHERE RefNum = ? "
                            "AND CancelDate IS NOT NULL",
                            { slip })
                     .toInt(),
                 0);
        messages.expect(QStringLiteral("Abandon current entry?"), ui::vbYes);
        QVERIFY(pressByKeys(c->cmdClose));
        QVERIFY(messages.allConsumed());
    }
    // the discount cancelled from the receivable list (as its road test walks it)
    const QStringList discount = run.rows("SELECT TransDate, RefNum, RevenueID, ItemID, Quantity, Amount FROM "
                                          "STATION..tbNursePatientCharges WHERE RefNum = ? AND RevenueID = 'SM'",
                                          { slip })
                                     .value(0)
                                     .split('|');
    QCOMPARE(discount.size(), 6);
    QString error;
    QVERIFY2(Receivables::CancelCharge(*Global::DbConnection, *Global::DrugMaster,
                                       { discount[0], slip, discount[3], discount[4], discount[5], QString(), "SM" },
                                       account, QStringLiteral("I"), &error),
             qPrintable(error));
    QCOMPARE(billed(), 750.0);
    frmCancellation* c = cancellation();
    QVERIFY(c);
    QVERIFY(pressByKeys(c->cmdSave));
    QVERIFY(!ui::Forms::isLoaded<frmCancellation>() || !c->isVisible());
    QCOMPARE(billed(), 0.0);
}

void TestSlipRuleRoad::packageUnderPKInTheAssessmentByKeys_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QStringList>("stored");   // department|item|quantity|amount, by item
    const QStringList once{ "HM|HD01|1|3500", "KM|MD210|1|350", "KU|SP110|1|1800", "KU|SP120|1|650",
                            "KU|SP130|2|180" };
    QTest::newRow("three of it") << "3" << once;
    QTest::newRow("one of it") << "1" << once;
}

// "PK" and "PKG-A" typed in the assessment: the package's own lines, once (as
// the package typed by its code puts them in), never a plain line of 3: three
// of it is refused where it is typed, and again as Shift+Tab leaves it; Escape
// gives the package back at one, which is saved.
void TestSlipRuleRoad::packageUnderPKInTheAssessmentByKeys()
{
    QFETCH(QString, quantity);
    QFETCH(QStringList, stored);
    DemoRun run;
    QVERIFY(run.main);
    const QStringList patient = cashInPatient(run);
    QCOMPARE(patient.size(), 2);
    MessageScript messages;
    const QString refusal = QStringLiteral("Line 1: a package is charged once, with its contents: its quantity is 1.");
    if (quantity != QLatin1String("1"))
        messages.expect(refusal).expect(refusal);
    const QString number = assessByKeys(patient, messages, [&](frmAssessment* w) {
        QCOMPARE(keyTarget(), w->txtEntry);
        typeKeys(QStringLiteral("PK<Enter>PKG-A<Enter><Back>") + quantity + QStringLiteral("<Enter>"));
        QCOMPARE(w->grdTable->TextMatrix(1, 2), QStringLiteral("PKG-A"));
        // Shift+Tab leaves the grid for the requesting doctor, then Save.
        typeKeys(QStringLiteral("<Shift+Tab>"));
        if (keyTarget() == w->txtEntry)
            typeKeys(QStringLiteral("<Esc><Shift+Tab>"));
        QCOMPARE(keyTarget(), w->cmdDoctor);
        typeKeys(QStringLiteral("<Shift+Tab>2101<Enter><Alt+S>"));
    });
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QVERIFY(!number.isEmpty());
    QCOMPARE(run.scalar("SELECT count(*) FROM Velmora..tbKidneyAssessment WHERE ItemID = 'PKG-A'").toInt(), 0);
    QCOMPARE(run.rows("SELECT RevenueID, ItemID, Quantity, Amount FROM Velmora..tbKidneyAssessment "
                      "WHERE AssessmentNum = ? ORDER BY ItemID",
                      { number }),
             stored);
}

TARQUEL_ROAD_TEST_MAIN(TestSlipRuleRoad)
#include "tst_slipRuleRoad.moc"
