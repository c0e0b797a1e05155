// tarquel-test: on-screen
// Charging medicines and supplies on the demo as a nurse does, by keys alone:
// the program started and signed in, the patient found in the patient list and
// opened on the workstation, "Post Charges" reached by Tab, the lines typed into
// the entry grid (a medicine by its letter code, a supply and a medicine by the
// start of their names, each through the pick list) and saved; the charge and stock-card rows
// are read back from the databases.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "charges/frmCharge.h"
#include "platform/components/PickListDialog.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include <QPushButton>
#include <QTest>

using namespace testsupport;

class TestChargeRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stockItemsByCodeAndByName();
};

void TestChargeRoad::stockItemsByCodeAndByName()
{
    DemoRun run;
    QVERIFY(run.main);
    // A current in-patient whose account is open.
    const QString admission = run.scalar("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                         "AND BillingDate IS NULL ORDER BY IdNum LIMIT 1")
                                  .toString();
    QVERIFY(!admission.isEmpty());
    frmFinal* f = openPatient(admission);
    QVERIFY(f);
    QVERIFY(f->PatientFound());
    QVERIFY(pressByKeys(f->cmdNextPatient[WorkstationActions::PostCharges]));
    QVERIFY(ui::Forms::isLoaded<frmCharge>());
    frmCharge* w = ui::Forms::get<frmCharge>();
    QCOMPARE(keyTarget(), w->txtEntry);

    ModalScript modal;
    MessageScript messages;
    QStringList offered;
    auto pickFirst = [&](components::PickListDialog* d) {
        offered.clear();
        for (int r = 1; r < d->grdList->Rows(); ++r)
            offered << d->grdList->TextMatrix(r, 1) + QLatin1Char(' ') + d->grdList->TextMatrix(r, 2);
        // Return goes from the search box down to the list, and takes its row there.
        typeKeys(QStringLiteral("<Enter><Enter>"));
    };
    // A medicine by its letter code: the pick list opens on it, Return takes it.
    modal.then(typedInto<components::PickListDialog>(pickFirst));
    typeKeys(QStringLiteral("HY<Enter>md210<Enter>"));
    QCOMPARE(offered, QStringList{ QStringLiteral("MD210 HEPARIN SODIUM 5,000 IU/ML, 5 ML VIAL") });
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 2), QStringLiteral("MD210"));
    // the quantity, then Return over the proposed unit price
    typeKeys(QStringLiteral("2<Enter><Enter>"));
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 6), QStringLiteral("700"));

    // A supply by the start of its name.
    modal.then(typedInto<components::PickListDialog>(pickFirst));
    typeKeys(QStringLiteral("HQ<Enter>gauze<Enter>"));
    QCOMPARE(offered, QStringList{ QStringLiteral("SP150 GAUZE PAD 4X4, STERILE") });
    typeKeys(QStringLiteral("4<Enter>"));
    QCOMPARE(w->mshflexEntry->TextMatrix(2, 2), QStringLiteral("SP150"));
    QCOMPARE(w->mshflexEntry->TextMatrix(2, 6), QStringLiteral("50"));

    // A medicine by the start of its name.
    modal.then(typedInto<components::PickListDialog>(pickFirst));
    typeKeys(QStringLiteral("<Enter>HY<Enter>epo<Enter>1<Enter>"));
    QCOMPARE(offered, QStringList{ QStringLiteral("MD220 EPOETIN ALFA 4,000 IU PREFILLED SYRINGE") });
    QCOMPARE(w->mshflexEntry->TextMatrix(3, 2), QStringLiteral("MD220"));
    QCOMPARE(w->txtTotal->text(), QStringLiteral("1950.00"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));

    // Saved by its button's letter.
    typeKeys(QStringLiteral("<Alt+S>"));
    const QString slip = Global::CurrentSlipNumber;
    QVERIFY(slip.startsWith(QLatin1Char('C')));
    QCOMPARE(run.rows("SELECT RevenueID, ItemID, Quantity, Amount, LocationID FROM Velmora..tbKidneyCharges "
                      "WHERE RefNum = ? AND IdNum = ? ORDER BY ItemID",
                      { slip, admission }),
             (QStringList{ "HY|MD210|2|700|199", "HY|MD220|1|1200|199", "HQ|SP150|4|50|200" }));
    QCOMPARE(run.rows("SELECT ItemID, Quantity, LocationID FROM INVENTORY..tq_StockCardMovement WHERE Refnum = ? "
                      "ORDER BY ItemID",
                      { slip }),
             (QStringList{ "MD210|2|199", "MD220|1|199", "SP150|4|200" }));
}

TARQUEL_ROAD_TEST_MAIN(TestChargeRoad)
#include "tst_chargeRoad.moc"
