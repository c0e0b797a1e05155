#pragma once
// The charge window as the road tests reach it: opened by keys from the
// workstation of the program's own start-up, and read back from its grid, the
// stored charge lines and the patient's bill.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "charges/frmCharge.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "shell/Global.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include <QPushButton>
#include <QTest>
#include <memory>

namespace testsupport {

// The program started on a fresh demo, the workstation loaded for its first
// open admission, which `admission` is set to.
inline void startOnFirstOpenPatient(std::unique_ptr<DemoRun>& run, QString& admission)
{
    run = std::make_unique<DemoRun>();
    QVERIFY(run->main);
    admission = firstOpenAdmission(*run);
    QVERIFY(!admission.isEmpty());
    frmFinal* f = openPatient(admission);
    QVERIFY(f && f->PatientFound());
}

// Closes the charge window if it is open; `messages` answers what it asks on
// the way, and what it said shows when it will not close.
inline void closeChargeWindow(const MessageScript& messages)
{
    if (ui::Forms::isLoaded<frmCharge>()) {
        ui::Forms::get<frmCharge>()->close();
        settle();
        QTRY_VERIFY2(!ui::Forms::isLoaded<frmCharge>(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    }
}

// Presses the workstation's "Post Charges" by keys.
inline bool postChargesByKeys()
{
    frmFinal* f = ui::Forms::get<frmFinal>();
    ui::activateChild(f);
    settle();
    return pressByKeys(f->cmdNextPatient[WorkstationActions::PostCharges]);
}

// A fresh charge window opened by keys (an earlier one closed, its lines
// discarded), the keys on its entry grid; `w` is set to it.
inline void openFreshChargeByKeys(frmCharge*& w)
{
    MessageScript messages;
    messages.agreeToAll();
    closeChargeWindow(messages);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(postChargesByKeys());
    QVERIFY(ui::Forms::isLoaded<frmCharge>());
    w = ui::Forms::get<frmCharge>();
    QCOMPARE(keyTarget(), w->txtEntry);
}

// The price of a service for the patient's class, as the look-up prices it.
inline double chargeRateOf(DemoRun& run, frmCharge* w, const QString& dept, const QString& code)
{
    const QString rate = QStringLiteral("Rate") + w->Patient().RateClass.trimmed();
    return run
        .scalar(QStringLiteral("SELECT %1 FROM BUILD_FILE..tbCoOtherRevenue WHERE RevenueID = ? AND ItemID = ?")
                    .arg(rate),
                { dept, code })
        .toDouble();
}

// The lines the slip last saved: department|item|quantity|amount.
inline QStringList storedChargeLines(DemoRun& run, const QString& admission)
{
    return run.rows("SELECT RevenueID, ItemID, CAST(Quantity AS FLOAT), CAST(Amount AS FLOAT) FROM "
                    "Velmora..tbKidneyCharges WHERE RefNum = ? AND IdNum = ? ORDER BY RevenueID, ItemID",
                    { Global::CurrentSlipNumber, admission });
}

// The bill's lines of the slip last saved: item|amount.
inline QStringList billedChargeLines(DemoRun& run, const QString& admission)
{
    return run.rows("SELECT ItemID, CAST(Amount AS FLOAT) FROM BILLING..tbBillDailyBill WHERE Refnum = ? AND "
                    "IdNum = ? ORDER BY ItemID",
                    { Global::CurrentSlipNumber, admission });
}

// What the grid shows of its lines (a package's contents left out):
// department|item|quantity|amount, sorted.
inline QStringList shownChargeLines(frmCharge* w)
{
    QStringList out;
    ui::FlexGrid* g = w->mshflexEntry;
    for (int r = 1; r < g->Rows(); ++r)
        if (!g->TextMatrix(r, 1).isEmpty() && !w->PackageContentRow(r))
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(g->TextMatrix(r, 1), g->TextMatrix(r, 2))
                       .arg(g->TextMatrix(r, 4).toDouble())
                       .arg(g->TextMatrix(r, 6).toDouble());
    out.sort();
    return out;
}

} // namespace testsupport
