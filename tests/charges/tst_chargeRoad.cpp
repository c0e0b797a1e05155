// tarquel-test: on-screen
// Charging medicines and supplies on the demo as a nurse does, by keys alone:
// the program started and signed in, the patient found in the patient list and
// opened on the workstation, "Post Charges" reached by Tab, the lines typed into
// the entry grid (a medicine by its letter code, a supply and a medicine by the
// start of their names, each through the pick list) and saved; the charge and stock-card rows
// are read back from the databases.
#include "Keyboard.h"
#include "platform/ui/CloseQuestion.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "charges/frmCharge.h"
#include "platform/components/PickListDialog.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SpCall.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "shell/frmMain.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include "shell/frmReportviewer.h"
#include "platform/reports/ReportViewer.h"
#include "platform/ui/Forms.h"
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QRegularExpression>
#include <QTest>

using namespace testsupport;

class TestChargeRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void savesPassACrowdOfNumbersInUse();
    void stockItemsByCodeAndByName();
    void servicesByCodeAndByNameWithADiscount();
    void theWindowKeepsItsPatient();
    void editorOverItsCellTakesTypingOverTheProposal();
    void ignoreStartsTheNextEntryInTheDepartment();
    void cancelReprintAndSaveAfterTheWorkstationMovedOn();
    void codeTypedOverAFoundOneIsLookedUpAgain();
    void editorFollowsItsCellInANarrowedWindow();
    void doctorsFeeFoundByNameIsPostedUnderHisCode();
    void doctorsNameTypedOverTheAttendingOne();
    void changedDoctorIsAskedAboutOnTheWayOut();
    void discountDropsWhatWasTypedAsItsCode();
    void theWindowNamesWhoseChargesItPosts();
    void listClickedBeforeItWasFilled();
    void itemOfTwoStockDepartmentsCancelledApart_data();
    void itemOfTwoStockDepartmentsCancelledApart();
    void slipStandsOnThePatientsStatement();
    void totalIsTheLinesAfterIgnoreAndF3();
    void doctorsFeeIsChargedOnce_data();
    void doctorsFeeIsChargedOnce();
    void listReadAfterACancelChoosesNoLine();
};

namespace {

// Two current in-patients whose accounts are open.
QStringList openAdmissions(DemoRun& run)
{
    return run.rows("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL AND BillingDate IS NULL "
                    "ORDER BY IdNum")
               .mid(0, 2);
}

// The last name of an in-patient's admission.
QString lastNameOf(DemoRun& run, const QString& admission)
{
    return run
        .scalar("SELECT m.LastName FROM PATIENT_DATA..tbMaster m JOIN PATIENT_DATA..tbPatient p "
                "ON p.HospNum = m.HospNum WHERE p.IdNum = ?",
                { admission })
        .toString();
}

// The list row of the posted line of `item` on `slip` (0 when not listed).
int listRowOf(frmCharge* w, const QString& item, const QString& slip)
{
    for (int r = 1; r < w->mshflexList->Rows(); ++r)
        if (w->mshflexList->TextMatrix(r, 2) == item && w->mshflexList->TextMatrix(r, 6) == slip)
            return r;
    return 0;
}

// Moves the list's current row to `row` by its arrow keys.
bool listRowByKeys(frmCharge* w, int row)
{
    if (row < 1 || !tabTo(w->mshflexList))
        return false;
    typeKeys(QStringLiteral("<Ctrl+Home>"));
    for (int r = w->mshflexList->Row(); r < row; ++r)
        typeKeys(QStringLiteral("<Down>"));
    for (int r = w->mshflexList->Row(); r > row; --r)
        typeKeys(QStringLiteral("<Up>"));
    return w->mshflexList->Row() == row;
}

// The charge window opened by keys from the workstation of `admission`.
frmCharge* chargeWindowFor(const QString& admission)
{
    frmFinal* f = openPatient(admission);
    if (!f || !f->PatientFound() || !pressByKeys(f->cmdNextPatient[WorkstationActions::PostCharges])
        || !ui::Forms::isLoaded<frmCharge>())
        return nullptr;
    return ui::Forms::get<frmCharge>();
}

// The program started on the demo, with the charge window opened by keys for
// the first open admission.
struct ChargeRun {
    DemoRun run;
    QString admission = run.main ? openAdmissions(run).value(0) : QString();
    frmCharge* w = admission.isEmpty() ? nullptr : chargeWindowFor(admission);
    // `columns` of the lines of the slip last saved, for the admission; `more`
    // adds conditions.
    QStringList savedLines(const QString& columns, const QString& more = QString())
    {
        return run.rows(QStringLiteral("SELECT %1 FROM Velmora..tbKidneyCharges WHERE RefNum = ? AND IdNum = ?%2")
                            .arg(columns, more),
                        { Global::CurrentSlipNumber, admission });
    }
};

// What a report viewer opened by `act` shows (its window caption first).
QString printedBy(ModalScript& modal, const std::function<void()>& act)
{
    QString shown;
    modal.then([&](QDialog* d) {
        if (auto* v = qobject_cast<frmReportviewer*>(d))
            shown = v->windowTitle() + QLatin1Char('\n') + v->CRViewer1->text();
        return int(QDialog::Rejected);
    });
    act();
    return shown;
}

} // namespace

// Well over a thousand numbers in use ahead of both counters the window draws
// from (the unit's for Save, the nurse's own for Print/Save), as when another
// road's series has run into them: each save takes the first free number after
// them, with no message, stores its line under it and leaves its counter past
// it; the printed slip carries that number.
void TestChargeRoad::savesPassACrowdOfNumbersInUse()
{
    constexpr qint64 crowd = 1500;
    qint64 unit = 0, own = 0;
    DemoRun run([&](db::Connection& c) {
        unit = exec(c, "SELECT ChargeSlip FROM Velmora..tbKidneyChargeSlip").Value(0).toLongLong();
        own = exec(c, "SELECT ChargeSlip FROM Velmora..tbHemoChargeSlip WHERE EmployeeID = '1001'").Value(0).toLongLong();
        for (qint64 from : { unit, own })
            exec(c, "WITH RECURSIVE n(v) AS (SELECT ? UNION ALL SELECT v + 1 FROM n WHERE v < ?) "
                    "INSERT OR IGNORE INTO Velmora..tq_SlipNumber (RefNum, Road) "
                    "SELECT 'C' || v || 'K', 'paid request' FROM n",
                 { from, from + crowd - 1 });
    });
    QVERIFY(run.main);
    QVERIFY(unit > 0 && own > 0);
    const QString saved = QStringLiteral("C%1K").arg(unit + crowd), printedSlip = QStringLiteral("C%1K").arg(own + crowd);
    for (const QString& n : { saved, printedSlip })
        QCOMPARE(run.scalar("SELECT count(*) FROM Velmora..tq_SlipNumber WHERE RefNum = ?", { n }).toInt(), 0);
    const QString admission = openAdmissions(run).value(0);
    QVERIFY(chargeWindowFor(admission));
    ModalScript modal;
    MessageScript messages;

    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>1<Enter><Enter><Alt+S>"));
    QCOMPARE(Global::CurrentSlipNumber, saved);
    QCOMPARE(run.scalar("SELECT ChargeSlip FROM Velmora..tbKidneyChargeSlip").toLongLong(), unit + crowd + 1);
    QCOMPARE(run.rows("SELECT ItemID FROM Velmora..tbKidneyCharges WHERE RefNum = ? AND IdNum = ?",
                      { saved, admission }),
             QStringList{ "HD01" });

    typeKeys(QStringLiteral("HM<Enter>HD05<Enter>1<Enter><Enter>"));
    const QString slipText = printedBy(modal, [] { typeKeys(QStringLiteral("<Alt+P>")); });
    QCOMPARE(Global::CurrentSlipNumber, printedSlip);
    QCOMPARE(run.scalar("SELECT ChargeSlip FROM Velmora..tbHemoChargeSlip WHERE EmployeeID = '1001'").toLongLong(),
             own + crowd + 1);
    QCOMPARE(run.rows("SELECT ItemID FROM Velmora..tbKidneyCharges WHERE RefNum = ? AND IdNum = ?",
                      { printedSlip, admission }),
             QStringList{ "HD05" });
    QVERIFY2(slipText.contains(printedSlip) && slipText.contains(QStringLiteral("DOUBLE-LUMEN CATHETER CARE")),
             qPrintable(slipText));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
}

void TestChargeRoad::stockItemsByCodeAndByName()
{
    DemoRun run;
    QVERIFY(run.main);
    // A current in-patient whose account is open.
    const QString admission = run.scalar("SELECT TOP 1 IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                         "AND BillingDate IS NULL ORDER BY IdNum")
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
        // Return in the search box takes the top row.
        typeKeys(QStringLiteral("<Enter>"));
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

void TestChargeRoad::servicesByCodeAndByNameWithADiscount()
{
    DemoRun run;
    QVERIFY(run.main);
    const QString admission = openAdmissions(run).value(0);
    frmCharge* w = chargeWindowFor(admission);
    QVERIFY(w);
    ModalScript modal;
    MessageScript messages;
    ui::FlexGrid* g = w->mshflexEntry;
    // A service by its exact code, the quantity, Return over the proposed price.
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>1<Enter><Enter>"));
    QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("HD01"));
    const double dialysis = g->TextMatrix(1, 6).toDouble();
    QVERIFY(dialysis > 0);
    // A service by the start of its name, chosen in the pick list: the found
    // code stays in the cell, not the letters typed.
    QStringList offered;
    modal.then(pickByKeys(&offered, QStringLiteral("DOUBLE-LUMEN CATHETER CARE")));
    typeKeys(QStringLiteral("HM<Enter>DOUB<Enter>"));
    QVERIFY(modal.allConsumed());
    QCOMPARE(g->TextMatrix(2, 2), QStringLiteral("HD05"));
    typeKeys(QStringLiteral("1<Enter><Enter>"));
    QCOMPARE(g->TextMatrix(2, 2), QStringLiteral("HD05"));
    const double care = g->TextMatrix(2, 6).toDouble();
    QVERIFY(care > 0);
    // A patient discount lowers the total.
    typeKeys(QStringLiteral("SM<Enter>500<Enter>"));
    QCOMPARE(g->TextMatrix(3, 1), QStringLiteral("SM"));
    QCOMPARE(g->TextMatrix(3, 6), QStringLiteral("500"));
    QCOMPARE(w->txtTotal->text(), QString::number(dialysis + care - 500, 'f', 2));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));

    // Print/Save: the slip shows the patient, the doctor, the room, the poster
    // and the total after the discount.
    const QString slipText = printedBy(modal, [] { typeKeys(QStringLiteral("<Alt+P>")); });
    const QString slip = Global::CurrentSlipNumber;
    QVERIFY(!slip.isEmpty());
    // The discount stays stored as a positive amount of its own department.
    QCOMPARE(run.rows("SELECT RevenueID, ItemID, Amount FROM Velmora..tbKidneyCharges "
                      "WHERE RefNum = ? AND IdNum = ? ORDER BY RevenueID, ItemID",
                      { slip, admission }),
             (QStringList{ QStringLiteral("HM|HD01|%1").arg(dialysis), QStringLiteral("HM|HD05|%1").arg(care),
                           QStringLiteral("SM||500") }));
    const QString name = lastNameOf(run, admission);
    QVERIFY2(slipText.startsWith(QStringLiteral("Print ChargeSlip")), qPrintable(slipText));
    QVERIFY2(slipText.contains(name), qPrintable(slipText));
    QVERIFY2(slipText.contains(QStringLiteral("Requesting doctor:")), qPrintable(slipText));
    QVERIFY2(slipText.contains(QStringLiteral("Posted by:")), qPrintable(slipText));
    QVERIFY2(slipText.contains(QLocale(QLocale::English).toString(dialysis + care - 500, 'f', 2)),
             qPrintable(slipText));
    // The hospital's name heads the slip, above the column headings.
    const QString hospital = run.scalar("SELECT company FROM PATIENT_DATA..tbhospitalInfo").toString();
    QVERIFY(!hospital.isEmpty());
    const int lines = slipText.indexOf(QStringLiteral("DOUBLE-LUMEN"));
    QVERIFY(slipText.indexOf(hospital) >= 0 && slipText.indexOf(hospital) < lines);
}

void TestChargeRoad::theWindowKeepsItsPatient()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList admissions = openAdmissions(run);
    QCOMPARE(admissions.size(), 2);
    frmCharge* w = chargeWindowFor(admissions[0]);
    QVERIFY(w);
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>1<Enter><Enter>"));
    // Another patient opened on the workstation meanwhile...
    QVERIFY(openPatient(admissions[1]));
    // ...and back in the charge window, its lines are saved for its own patient.
    ui::activateChild(w);
    settle();
    w->txtEntry->setFocus();
    ModalScript modal;
    MessageScript messages;
    typeKeys(QStringLiteral("<Alt+S>"));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    const QString slip = Global::CurrentSlipNumber;
    QVERIFY(!slip.isEmpty());
    QCOMPARE(run.rows("SELECT IdNum, ItemID FROM Velmora..tbKidneyCharges WHERE RefNum = ?", { slip }),
             QStringList{ admissions[0] + QStringLiteral("|HD01") });
    // The next save goes to him too, and the list and its re-print are his.
    typeKeys(QStringLiteral("HM<Enter>HD05<Enter>1<Enter><Enter><Alt+S>"));
    QCOMPARE(run.rows("SELECT IdNum FROM Velmora..tbKidneyCharges WHERE RefNum = ?", { Global::CurrentSlipNumber }),
             QStringList{ admissions[0] });
    typeKeys(QStringLiteral("<Alt+L>"));
    QVERIFY(w->mshflexList->Rows() > 1);
    const QString name = lastNameOf(run, admissions[0]);
    QVERIFY(listRowByKeys(w, 1));
    const QString reprint = printedBy(modal, [w] { w->cmdOption[0]->click(); });
    QVERIFY2(reprint.contains(name), qPrintable(reprint));
}

void TestChargeRoad::editorOverItsCellTakesTypingOverTheProposal()
{
    DemoRun run;
    QVERIFY(run.main);
    frmCharge* w = chargeWindowFor(openAdmissions(run).value(0));
    QVERIFY(w);
    ui::FlexGrid* g = w->mshflexEntry;
    auto editorOverCell = [&] {
        const QRect cell = g->CellRect(g->Row(), g->Col());
        return w->txtEntry->geometry()
            == QRect(g->mapTo(w->txtEntry->parentWidget(), cell.topLeft()), cell.size());
    };
    QVERIFY(editorOverCell());
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>"));
    QCOMPARE(g->Col(), 4);
    QVERIFY(editorOverCell());
    typeKeys(QStringLiteral("2<Enter>"));
    QCOMPARE(g->Col(), 5);
    QVERIFY(editorOverCell());
    // The proposed price is typed over, not added to.
    QCOMPARE(w->txtEntry->selectedText(), g->TextMatrix(1, 5));
    typeKeys(QStringLiteral("4000<Enter>"));
    QCOMPARE(g->TextMatrix(1, 5), QStringLiteral("4000"));
    QCOMPARE(g->TextMatrix(1, 6), QStringLiteral("8000"));
    // Escape closes only the editor; the entry goes on by Return.
    QCOMPARE(keyTarget(), w->txtEntry);
    typeKeys(QStringLiteral("<Esc>"));
    QVERIFY(ui::Forms::isLoaded<frmCharge>());
    QVERIFY(w->txtEntry->isHidden());
    typeKeys(QStringLiteral("<Enter>"));
    QCOMPARE(keyTarget(), w->txtEntry);
    QVERIFY(editorOverCell());
}

void TestChargeRoad::ignoreStartsTheNextEntryInTheDepartment()
{
    DemoRun run;
    QVERIFY(run.main);
    frmCharge* w = chargeWindowFor(openAdmissions(run).value(0));
    QVERIFY(w);
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>1<Enter><Enter>HM<Enter>"));
    QCOMPARE(g->Row(), 2);
    QCOMPARE(g->Col(), 2);
    // Ignore drops the line being typed; what is typed next is a department.
    QVERIFY(pressByKeys(w->Command1[1]));
    QCOMPARE(keyTarget(), w->txtEntry);
    QCOMPARE(g->Col(), 1);
    typeKeys(QStringLiteral("HM<Enter>HD05<Enter>1<Enter><Enter>"));
    QCOMPARE(g->TextMatrix(2, 1), QStringLiteral("HM"));
    QCOMPARE(g->TextMatrix(2, 2), QStringLiteral("HD05"));
    // F3 the same, from the editor.
    typeKeys(QStringLiteral("HY<F3>"));
    QCOMPARE(g->Col(), 1);
    typeKeys(QStringLiteral("HM<Enter>"));
    QCOMPARE(g->TextMatrix(g->Row(), 1), QStringLiteral("HM"));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
}

void TestChargeRoad::cancelReprintAndSaveAfterTheWorkstationMovedOn()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList admissions = openAdmissions(run);
    QCOMPARE(admissions.size(), 2);
    const QString name = lastNameOf(run, admissions[0]);
    const QString other = lastNameOf(run, admissions[1]);
    QVERIFY(name != other);
    frmCharge* w = chargeWindowFor(admissions[0]);
    QVERIFY(w);
    ModalScript modal;
    MessageScript messages;
    // A service and a medicine posted on one slip.
    typeKeys(QStringLiteral("HM<Enter>HD05<Enter>1<Enter><Enter>"));
    const QString care = w->mshflexEntry->TextMatrix(1, 6);
    modal.then(typedInto<components::PickListDialog>(
        [](components::PickListDialog*) { typeKeys(QStringLiteral("<Enter>")); }));
    typeKeys(QStringLiteral("HY<Enter>md210<Enter>2<Enter><Enter><Alt+S>"));
    QVERIFY(modal.allConsumed());
    const QString slip = Global::CurrentSlipNumber;
    QVERIFY(!slip.isEmpty());

    // Another patient opened on the workstation, and the workstation closed.
    frmFinal* f = openPatient(admissions[1]);
    QVERIFY(f && f->PatientFound());
    messages.expect(QStringLiteral("Do you want to Exit?"), ui::vbYes);
    QVERIFY(pressByKeys(f->cmdExit));
    QVERIFY(waitUntil([] { return !ui::Forms::isLoaded<frmFinal>(); }));

    const QString hosp =
        run.scalar("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", { admissions[0] }).toString();
    // Back in the charge window, a dialysis saved: it is his.
    ui::activateChild(w);
    settle();
    w->txtEntry->setFocus();
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>1<Enter><Enter><Alt+S>"));
    QVERIFY(Global::CurrentSlipNumber != slip);
    QCOMPARE(run.rows("SELECT HospNum, IdNum, ItemID FROM Velmora..tbKidneyCharges WHERE RefNum = ?",
                      { Global::CurrentSlipNumber }),
             QStringList{ hosp + QLatin1Char('|') + admissions[0] + QStringLiteral("|HD01") });

    // His list, and his medicine cancelled.
    typeKeys(QStringLiteral("<Alt+L>"));
    QVERIFY(listRowByKeys(w, listRowOf(w, QStringLiteral("MD210"), slip)));
    messages.expect(QStringLiteral("Are you sure you want to Cancel this Charge?"), ui::vbYes);
    QVERIFY(pressByKeys(w->cmdOption[1]));
    QVERIFY(messages.allConsumed());
    // A medicine's cancellation is its return to stock, booked on him.
    QCOMPARE(run.rows("SELECT IdNum, ItemID, Quantity FROM INVENTORY..tq_StockCardMovement WHERE TransType = 'C' "
                      "AND Refnum = ?",
                      { slip }),
             QStringList{ admissions[0] + QStringLiteral("|MD210|2") });

    // The re-print is his, and shows what stands after the cancellation.
    QVERIFY(listRowByKeys(w, listRowOf(w, QStringLiteral("HD05"), slip)));
    const QString reprint = printedBy(modal, [w] { QVERIFY(pressByKeys(w->cmdOption[0])); });
    QVERIFY2(reprint.contains(name) && !reprint.contains(other), qPrintable(reprint));
    QVERIFY2(reprint.contains(QStringLiteral("DOUBLE-LUMEN")), qPrintable(reprint));
    QVERIFY2(!reprint.contains(QStringLiteral("HEPARIN")), qPrintable(reprint));
    QVERIFY2(reprint.contains(QLocale(QLocale::English).toString(care.toDouble(), 'f', 2)), qPrintable(reprint));
    // The hospital heads it, above the column headings.
    const QString hospital = run.scalar("SELECT company FROM PATIENT_DATA..tbhospitalInfo").toString();
    QVERIFY(!hospital.isEmpty());
    const int headings = reprint.indexOf(QStringLiteral("Description"));
    QVERIFY2(reprint.indexOf(hospital) >= 0 && reprint.indexOf(hospital) < headings, qPrintable(reprint));

    // Print/Save still saves and prints for him.
    const QString earlier = Global::CurrentSlipNumber;
    w->txtEntry->setFocus();
    typeKeys(QStringLiteral("HM<Enter>HD05<Enter>1<Enter><Enter>"));
    const QString printed = printedBy(modal, [] { typeKeys(QStringLiteral("<Alt+P>")); });
    QVERIFY(Global::CurrentSlipNumber != earlier);
    QCOMPARE(run.rows("SELECT HospNum, IdNum, ItemID FROM Velmora..tbKidneyCharges WHERE RefNum = ?",
                      { Global::CurrentSlipNumber }),
             QStringList{ hosp + QLatin1Char('|') + admissions[0] + QStringLiteral("|HD05") });
    QVERIFY2(printed.contains(name) && !printed.contains(other), qPrintable(printed));
    // It carries his room, the day, the requesting doctor and who posted it.
    const QString room =
        run.scalar("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", { admissions[0] }).toString();
    QVERIFY(!room.isEmpty());
    QVERIFY2(printed.contains(QStringLiteral("Room: ") + room), qPrintable(printed));
    QVERIFY2(printed.contains(QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"))), qPrintable(printed));
    QVERIFY2(printed.contains(QRegularExpression(QStringLiteral("Requesting doctor: \\S"))), qPrintable(printed));
    QVERIFY2(printed.contains(QRegularExpression(QStringLiteral("Posted by: \\S"))), qPrintable(printed));
    QVERIFY(messages.allConsumed());
    QVERIFY2(messages.seen().size() == 2, qPrintable(messages.texts().join(QLatin1Char('\n'))));
}

void TestChargeRoad::codeTypedOverAFoundOneIsLookedUpAgain()
{
    ChargeRun charging;
    frmCharge* w = charging.w;
    QVERIFY(w);
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>"));
    QCOMPARE(g->Col(), 4);
    const QString dialysis = g->TextMatrix(1, 3);
    QVERIFY(!dialysis.isEmpty());
    // Back on the code, another one typed and Up pressed without Return (the
    // first line has none above it): Up looks the code up as Return does, and
    // the line is the catheter care, priced as such.
    typeKeys(QStringLiteral("<Home>"));
    QCOMPARE(g->Col(), 2);
    typeKeys(QStringLiteral("HD05<Up>"));
    QCOMPARE(QPoint(g->Row(), g->Col()), QPoint(1, 2));
    QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("HD05"));
    QCOMPARE(g->TextMatrix(1, 3), QStringLiteral("DOUBLE-LUMEN CATHETER CARE"));
    QVERIFY(g->TextMatrix(1, 6) != QString());
    QCOMPARE(g->TextMatrix(1, 6), g->TextMatrix(1, 5));
    QCOMPARE(w->txtEntry->text(), QStringLiteral("HD05"));
    // Return on the same code keeps the line.
    typeKeys(QStringLiteral("<Enter>1<Enter><Enter>"));
    QCOMPARE(g->TextMatrix(1, 3), QStringLiteral("DOUBLE-LUMEN CATHETER CARE"));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    typeKeys(QStringLiteral("<Alt+S>"));
    QCOMPARE(charging.savedLines("ItemID, Description"),
             QStringList{ QStringLiteral("HD05|DOUBLE-LUMEN CATHETER CARE") });
}

void TestChargeRoad::editorFollowsItsCellInANarrowedWindow()
{
    ChargeRun charging;
    frmCharge* w = charging.w;
    QVERIFY(w);
    ui::FlexGrid* g = w->mshflexEntry;
    // The nurse makes the window narrower than its grid's columns.
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    QVERIFY(sub);
    sub->showNormal();
    sub->resize(380, sub->height());
    settle();
    w->txtEntry->setFocus();
    auto editorOverCell = [&] {
        const QRect cell = g->CellRect(g->Row(), g->Col());
        const QRect want(g->mapTo(w->txtEntry->parentWidget(), cell.topLeft()), cell.size());
        if (w->txtEntry->geometry() != want)
            qWarning() << "editor" << w->txtEntry->geometry() << "cell" << want << "column" << g->Col()
                       << "scrolled" << g->horizontalScrollBar()->value();
        return w->txtEntry->geometry() == want;
    };
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>"));
    QVERIFY(editorOverCell());
    typeKeys(QStringLiteral("2<Enter>"));
    QCOMPARE(g->Col(), 5);
    QVERIFY(editorOverCell());
    const int scrolled = g->horizontalScrollBar()->value();
    typeKeys(QStringLiteral("<Enter>"));
    QCOMPARE(QPoint(g->Row(), g->Col()), QPoint(2, 1));
    QVERIFY(editorOverCell());
    // The price's column was reached by scrolling the grid sideways.
    QVERIFY(scrolled > 0);
}

void TestChargeRoad::doctorsFeeFoundByNameIsPostedUnderHisCode()
{
    ChargeRun charging;
    frmCharge* w = charging.w;
    QVERIFY(w);
    ui::FlexGrid* g = w->mshflexEntry;
    ModalScript modal;
    MessageScript messages;
    QStringList offered;
    // The doctor by the start of his last name, picked from the list: his
    // code stays in the cell, not the letters typed.
    modal.then(pickByKeys(&offered, QStringLiteral("Santiago")));
    typeKeys(QStringLiteral("MD<Enter>SA<Enter>"));
    QVERIFY(modal.allConsumed());
    QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("2102"));
    QCOMPARE(g->TextMatrix(1, 3), QStringLiteral("DR. Carmela Santiago"));
    // Its quantity of one kept, its fee typed as the unit price.
    QCOMPARE(g->Col(), 4);
    typeKeys(QStringLiteral("<Enter>"));
    QCOMPARE(g->Col(), 5);
    typeKeys(QStringLiteral("1500<Enter>"));
    QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("2102"));
    QCOMPARE(g->TextMatrix(1, 4), QStringLiteral("1"));
    QCOMPARE(g->TextMatrix(1, 6), QStringLiteral("1500"));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    typeKeys(QStringLiteral("<Alt+S>"));
    QCOMPARE(charging.savedLines("RevenueID, ItemID, Amount"),
             QStringList{ QStringLiteral("MD|2102|1500") });
}

void TestChargeRoad::doctorsNameTypedOverTheAttendingOne()
{
    ChargeRun charging;
    frmCharge* w = charging.w;
    QVERIFY(w);
    const QString attending = w->txtDoctor->text();
    QVERIFY(!attending.isEmpty());
    MessageScript messages;
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>1<Enter><Enter>"));
    // The code "0" opens the name box ready to be typed over.
    typeKeys(QStringLiteral("<Alt+Q>0<Enter>"));
    QCOMPARE(keyTarget(), w->txtDoctor);
    QCOMPARE(w->txtDoctor->selectedText(), attending);
    typeKeys(QStringLiteral("DR. O'NEIL<Alt+S>"));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(charging.savedLines("DoctorID, DoctorName"),
             QStringList{ QStringLiteral("0|DR. O'NEIL") });
}

// A requesting doctor changed in the charge window is typed work, as in the
// cash charges: Ctrl+X asks, naming the window, and its Cancel keeps the
// program and the doctor; the window's E&xit asks too. Once the slip is saved
// the window holds nothing unsaved and E&xit asks nothing.
void TestChargeRoad::changedDoctorIsAskedAboutOnTheWayOut()
{
    ChargeRun charging;
    frmCharge* w = charging.w;
    QVERIFY(w);
    const QString attending = w->txtDoctor->text();
    MessageScript messages;
    typeKeys(QStringLiteral("<Alt+Q>0<Enter>DR. O'NEIL"));
    QCOMPARE(w->txtDoctor->text(), QStringLiteral("DR. O'NEIL"));
    messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbCancel);
    typeKeys(QStringLiteral("<Ctrl+X>"));
    QVERIFY(messages.allConsumed());
    QVERIFY(messages.seen().last().text.contains(w->windowTitle()));
    QVERIFY(charging.run.main->isVisible());
    messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbCancel);
    typeKeys(QStringLiteral("<Alt+X>"));
    QVERIFY(messages.allConsumed());
    // Cancel is its default: a hurried Return keeps the doctor
    QCOMPARE(messages.seen().last().style & ui::keepsWork(true), ui::keepsWork(true));
    QVERIFY(w->isVisible());
    QCOMPARE(w->txtDoctorID->text(), QStringLiteral("0"));
    QCOMPARE(w->txtDoctor->text(), QStringLiteral("DR. O'NEIL"));

    // saved with the slip, the doctor is no unsaved entry any more
    QVERIFY(tabTo(w->txtEntry->isVisible() ? static_cast<QWidget*>(w->txtEntry) : w->mshflexEntry));
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>1<Enter><Enter><Alt+S>"));
    QCOMPARE(charging.savedLines("DoctorID, DoctorName"), QStringList{ QStringLiteral("0|DR. O'NEIL") });
    QCOMPARE(w->txtDoctor->text(), attending);
    QVERIFY(ui::windowsWithUnsavedEntries().isEmpty());
    messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
    typeKeys(QStringLiteral("<Alt+X>"));
    QVERIFY(messages.allConsumed());
    QCOMPARE(messages.seen().last().style & ui::keepsWork(true), 0);
    QVERIFY(QTest::qWaitFor([] { return !ui::Forms::isLoaded<frmCharge>(); }, 3000));
}

void TestChargeRoad::discountDropsWhatWasTypedAsItsCode()
{
    ChargeRun charging;
    frmCharge* w = charging.w;
    QVERIFY(w);
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    // "SM" goes straight on to the discount's amount: it has no code to type.
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>1<Enter><Enter>SM<Enter>"));
    QVERIFY(g->Col() != 2);
    QCOMPARE(g->TextMatrix(2, 2), QString());
    QCOMPARE(g->TextMatrix(2, 3), QStringLiteral("PATIENT DISCOUNT "));
    typeKeys(QStringLiteral("200<Enter>"));
    QCOMPARE(g->TextMatrix(2, 2), QString());
    QCOMPARE(g->TextMatrix(2, 6), QStringLiteral("200"));
    typeKeys(QStringLiteral("<Alt+S>"));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(charging.savedLines("ItemID, Amount", " AND RevenueID = 'SM'"),
             QStringList{ QStringLiteral("|200") });
}

void TestChargeRoad::theWindowNamesWhoseChargesItPosts()
{
    DemoRun run;
    QVERIFY(run.main);
    // Two in-patients whose charges the unit may post (not on cash basis).
    const QStringList admissions =
        run.rows("SELECT p.IdNum FROM PATIENT_DATA..tbPatient p LEFT JOIN PATIENT_DATA..tbpatient2 t "
                 "ON t.Idnum = p.IdNum WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL "
                 "AND (t.Idnum IS NULL OR t.OkeyHM = 1) ORDER BY p.IdNum")
            .mid(0, 2);
    QCOMPARE(admissions.size(), 2);
    frmCharge* w = chargeWindowFor(admissions[0]);
    QVERIFY(w);
    const QString first = ui::Forms::get<frmFinal>()->txtPatient->text().trimmed();
    QVERIFY(!first.isEmpty());
    auto names = [w](const QString& name, const QString& admission) {
        return w->lblPatient->isVisible() && w->lblPatient->text().contains(name)
            && w->lblPatient->text().contains(admission);
    };
    QVERIFY2(names(first, admissions[0]), qPrintable(w->lblPatient->text()));
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>1<Enter><Enter>"));

    // The second patient's workstation, Post Charges, and No to the discard:
    // the window still says it is the first patient's.
    frmFinal* f = openPatient(admissions[1]);
    QVERIFY(f && f->PatientFound());
    const QString second = f->txtPatient->text().trimmed();
    QVERIFY(second != first);
    MessageScript messages;
    messages.expect(QStringLiteral("have not been saved"), ui::vbNo);
    QVERIFY(pressByKeys(f->cmdNextPatient[WorkstationActions::PostCharges]));
    QVERIFY(messages.allConsumed());
    QVERIFY2(names(first, admissions[0]), qPrintable(w->lblPatient->text()));
    QVERIFY(!w->lblPatient->text().contains(second));

    // Yes: the window is the second patient's, and says so.
    f = openPatient(admissions[1]);
    QVERIFY(f && f->PatientFound());
    messages.expect(QStringLiteral("have not been saved"), ui::vbYes);
    QVERIFY(pressByKeys(f->cmdNextPatient[WorkstationActions::PostCharges]));
    QVERIFY(messages.allConsumed());
    QVERIFY2(names(second, admissions[1]), qPrintable(w->lblPatient->text()));
}

void TestChargeRoad::listClickedBeforeItWasFilled()
{
    ChargeRun charging;
    frmCharge* w = charging.w;
    QVERIFY(w);
    MessageScript messages;
    QWidget* list = w->mshflexList->viewport();
    const QPoint inside(list->width() / 2, list->height() / 3);
    QTest::mouseClick(list, Qt::LeftButton, {}, inside);
    QTest::mouseClick(list, Qt::RightButton, {}, inside);
    QTest::mouseDClick(list, Qt::LeftButton, {}, inside);
    settle();
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(w->mshflexList->Rows(), 1);
}

void TestChargeRoad::itemOfTwoStockDepartmentsCancelledApart_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("then");
    QTest::newRow("typed line first") << "HY" << "PK";
    QTest::newRow("package first") << "PK" << "HY";
}

// Heparin typed under HY, and in the package typed in column 1 (posted as its
// one package line, the heparin leaving the stock under the package): each line
// is cancelled on its own, whichever goes first, and each one's heparin comes
// back to the stock with it.
void TestChargeRoad::itemOfTwoStockDepartmentsCancelledApart()
{
    QFETCH(QString, first);
    QFETCH(QString, then);
    ChargeRun charging;
    frmCharge* w = charging.w;
    QVERIFY(w);
    ModalScript modal;
    MessageScript messages;
    modal.then(typedInto<components::PickListDialog>(
        [](components::PickListDialog*) { typeKeys(QStringLiteral("<Enter>")); }));
    typeKeys(QStringLiteral("HY<Enter>md210<Enter>2<Enter><Enter>"));
    QVERIFY(modal.allConsumed());
    messages.expect(QStringLiteral("You have selected"));
    typeKeys(QStringLiteral("PKG-A<Enter>"));
    QVERIFY(messages.allConsumed());
    typeKeys(QStringLiteral("<Alt+S>"));
    const QString slip = Global::CurrentSlipNumber;
    QVERIFY(!slip.isEmpty());
    QCOMPARE(charging.savedLines("RevenueID, ItemID, Amount", " ORDER BY RevenueID"),
             (QStringList{ "HY|MD210|700", "PK|PKG-A|6500" }));
    const QString heparinMoved = "SELECT ifnull(PackageID, RevenueID), CAST(SUM(Quantity) AS INT) "
                                 "FROM INVENTORY..tq_StockCardMovement WHERE Refnum = ? AND ItemID = 'MD210' "
                                 "GROUP BY ifnull(PackageID, RevenueID) ORDER BY 1";
    QCOMPARE(charging.run.rows(heparinMoved, { slip }), (QStringList{ "HY|2", "PKG-A|1" }));

    const QHash<QString, QString> item{ { "HY", "MD210" }, { "PK", "PKG-A" } };
    const QHash<QString, QString> posted{ { "HY", "700" }, { "PK", "6500" } };
    auto rowOf = [&](const QString& dept) {
        for (int r = 1; r < w->mshflexList->Rows(); ++r)
            if (w->mshflexList->TextMatrix(r, 1) == dept && w->mshflexList->TextMatrix(r, 2) == item[dept]
                && w->mshflexList->TextMatrix(r, 6) == slip)
                return r;
        return 0;
    };
    // What the verification of the cancel answers for the line.
    auto standing = [&](const QString& dept) {
        db::Recordset rs = charging.run.conn().Execute(db::SpCall(
            QStringLiteral("Velmora..spKidney_VerifyCharges"), { charging.admission, item[dept], slip, dept }));
        return rs.EOF_() ? QString() : QString::number(rs.Num(QStringLiteral("Amount")));
    };
    typeKeys(QStringLiteral("<Alt+L>"));
    QVERIFY(rowOf("HY") && rowOf("PK"));

    // The first cancelled: the other stands whole, in the list and by its verification.
    QVERIFY(listRowByKeys(w, rowOf(first)));
    messages.expect(QStringLiteral("Are you sure you want to Cancel this Charge?"), ui::vbYes);
    QVERIFY(pressByKeys(w->cmdOption[1]));
    QVERIFY(messages.allConsumed());
    QCOMPARE(rowOf(first), 0);
    QVERIFY(rowOf(then));
    QCOMPARE(w->mshflexList->TextMatrix(rowOf(then), 5), posted[then]);
    QCOMPARE(standing(first), QStringLiteral("0"));
    QCOMPARE(standing(then), posted[then]);

    // Then the other: accepted, not refused as already zero.
    QVERIFY(listRowByKeys(w, rowOf(then)));
    messages.expect(QStringLiteral("Are you sure you want to Cancel this Charge?"), ui::vbYes);
    QVERIFY(pressByKeys(w->cmdOption[1]));
    QVERIFY(messages.allConsumed());
    QVERIFY2(messages.seen().size() == 3, qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(rowOf(then), 0);
    // The typed line's heparin returned under its department, the package's under the package.
    QCOMPARE(charging.run.rows("SELECT RevenueID, Quantity, Amount FROM INVENTORY..tq_StockCardMovement "
                               "WHERE Refnum = ? AND ItemID = 'MD210' AND TransType = 'C' AND PackageID IS NULL",
                               { slip }),
             QStringList{ "HY|2|-700" });
    QCOMPARE(charging.run.rows("SELECT CAST(SUM(Quantity) AS INT) FROM INVENTORY..tq_StockCardMovement "
                               "WHERE Refnum = ? AND ItemID = 'MD210' AND PackageID = 'PKG-A'",
                               { slip }),
             QStringList{ "0" });
}

// A slip posted in the charge window, its medicine then cancelled, stands on
// the patient's bill at what is left of it: F11 on the workstation lists its
// lines and its amount due is the whole bill it prints.
void TestChargeRoad::slipStandsOnThePatientsStatement()
{
    ChargeRun c;
    QVERIFY(c.w);
    frmCharge* w = c.w;
    ModalScript modal;
    MessageScript messages;
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>1<Enter><Enter>"));
    const double dialysis = w->mshflexEntry->TextMatrix(1, 6).toDouble();
    QVERIFY(dialysis > 0);
    modal.then(typedInto<components::PickListDialog>(
        [](components::PickListDialog*) { typeKeys(QStringLiteral("<Enter>")); }));
    typeKeys(QStringLiteral("HY<Enter>md210<Enter>2<Enter><Enter>"));
    QVERIFY(modal.allConsumed());
    QCOMPARE(w->mshflexEntry->TextMatrix(2, 2), QStringLiteral("MD210"));
    const double medicine = w->mshflexEntry->TextMatrix(2, 6).toDouble();
    QVERIFY(medicine > 0);
    typeKeys(QStringLiteral("SM<Enter>500<Enter><Alt+S>"));
    const QString slip = Global::CurrentSlipNumber;
    QVERIFY(!slip.isEmpty());
    typeKeys(QStringLiteral("<Alt+L>"));
    QVERIFY(listRowByKeys(w, listRowOf(w, QStringLiteral("MD210"), slip)));
    messages.expect(QStringLiteral("Are you sure you want to Cancel this Charge?"), ui::vbYes);
    QVERIFY(pressByKeys(w->cmdOption[1]));
    QVERIFY(messages.allConsumed());

    // the bill: the dialysis less the discount; the medicine charged and taken off
    QCOMPARE(c.run.rows("SELECT ItemID, Amount FROM BILLING..tbBillDailyBill WHERE Refnum = ? AND IdNum = ? "
                        "ORDER BY LineID",
                        { slip, c.admission }),
             (QStringList{ QStringLiteral("HD01|%1").arg(dialysis), QStringLiteral("MD210|%1").arg(medicine),
                           QStringLiteral("|-500"), QStringLiteral("MD210|%1").arg(-medicine) }));

    QString shown;
    modal.then(viewedToItsLastPage(&shown));
    ui::activateChild(ui::Forms::get<frmFinal>());
    settle();
    typeKeys(QStringLiteral("<F11>"));
    QVERIFY(modal.allConsumed());
    for (const QString& listed : { slip, QStringLiteral("HEMODIALYSIS TREATMENT, 4 HOURS"),
                                   QStringLiteral("PATIENT DISCOUNT") })
        QVERIFY2(shown.contains(listed), qPrintable(listed + QStringLiteral(" not in:\n") + shown));
    const QString due = QLocale(QLocale::English)
                            .toString(c.run.scalar("SELECT sum(Amount) FROM BILLING..tbBillDailyBill WHERE IdNum = ?",
                                                   { c.admission })
                                          .toDouble(),
                                      'f', 2);
    QVERIFY2(shown.contains(QRegularExpression(QStringLiteral("TOTAL AMOUNT DUE\\s+") + QRegularExpression::escape(due))),
             qPrintable(due + QStringLiteral(" not the amount due in:\n") + shown));
}

// The Grand Total is the total of the lines on screen: a line removed by
// Ignore or by F3 leaves it; the slip saved is what the total showed, and the
// fresh entry after the save shows 0.00.
void TestChargeRoad::totalIsTheLinesAfterIgnoreAndF3()
{
    ChargeRun c;
    QVERIFY(c.w);
    frmCharge* w = c.w;
    ui::FlexGrid* g = w->mshflexEntry;
    ModalScript modal;
    MessageScript messages;
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>1<Enter><Enter>TQ<Enter>TQ01<Enter>1<Enter><Enter>"));
    const double dialysis = g->TextMatrix(1, 6).toDouble();
    const double chair = g->TextMatrix(2, 6).toDouble();
    QVERIFY(dialysis > 0 && chair > 0);
    QCOMPARE(w->txtTotal->text(), QString::number(dialysis + chair, 'f', 2));
    // Up to the chair fee, Ignore.
    typeKeys(QStringLiteral("<Up>"));
    QCOMPARE(g->Row(), 2);
    typeKeys(QStringLiteral("<Alt+I>"));
    QCOMPARE(g->TextMatrix(2, 2), QString());
    QCOMPARE(w->txtTotal->text(), QString::number(dialysis, 'f', 2));
    // Another line, then F3 on it.
    typeKeys(QStringLiteral("TQ<Enter>TQ02<Enter>1<Enter><Enter>"));
    QCOMPARE(g->TextMatrix(2, 2), QStringLiteral("TQ02"));
    QVERIFY(w->txtTotal->text() != QString::number(dialysis, 'f', 2));
    typeKeys(QStringLiteral("<Up><F3>"));
    QCOMPARE(g->TextMatrix(2, 2), QString());
    QCOMPARE(w->txtTotal->text(), QString::number(dialysis, 'f', 2));

    const QString printed = printedBy(modal, [] { typeKeys(QStringLiteral("<Alt+P>")); });
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(c.savedLines("ItemID, Amount"), QStringList{ QStringLiteral("HD01|%1").arg(dialysis) });
    QCOMPARE(c.run.rows("SELECT ItemID, Amount FROM BILLING..tbBillDailyBill WHERE Refnum = ? AND IdNum = ?",
                        { Global::CurrentSlipNumber, c.admission }),
             QStringList{ QStringLiteral("HD01|%1").arg(dialysis) });
    const QString money = QLocale(QLocale::English).toString(dialysis, 'f', 2);
    QVERIFY2(printed.contains(QRegularExpression(QStringLiteral("TOTAL\\s+") + QRegularExpression::escape(money))),
             qPrintable(printed));
    QVERIFY2(!printed.contains(QStringLiteral("TQ01")) && !printed.contains(QStringLiteral("TQ02")), qPrintable(printed));
    // The fresh entry's total.
    QCOMPARE(w->txtTotal->text(), QStringLiteral("0.00"));
}

void TestChargeRoad::doctorsFeeIsChargedOnce_data()
{
    QTest::addColumn<QString>("typed");   // over the fee's quantity
    QTest::newRow("a quantity of 2") << QStringLiteral("2");
    QTest::newRow("the fee typed as the quantity") << QStringLiteral("1,500");
}

// A doctor's fee is charged once: a figure typed over its quantity is refused
// where it was typed, saying why, and the fee typed as the unit price is the
// line's amount on the screen, the slip, the stored line and the bill.
void TestChargeRoad::doctorsFeeIsChargedOnce()
{
    QFETCH(QString, typed);
    ChargeRun charging;
    frmCharge* w = charging.w;
    QVERIFY(w);
    ui::FlexGrid* g = w->mshflexEntry;
    ModalScript modal;
    MessageScript messages;
    typeKeys(QStringLiteral("MD<Enter>2101<Enter>"));
    QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("2101"));
    QCOMPARE(g->TextMatrix(1, 4), QStringLiteral("1"));
    QCOMPARE(g->Col(), 4);
    QCOMPARE(keyTarget(), w->txtEntry);
    messages.expect(QStringLiteral("Line 1: a doctor's fee is charged once: its quantity stays 1."));
    typeKeys(typed + QStringLiteral("<Enter>"));
    QVERIFY(messages.allConsumed());
    QCOMPARE(g->TextMatrix(1, 4), QStringLiteral("1"));
    QCOMPARE(g->Col(), 4);
    QCOMPARE(keyTarget(), w->txtEntry);
    // Its quantity typed back as it stands goes on to the fee.
    typeKeys(QStringLiteral("1<Enter>"));
    QCOMPARE(g->Col(), 5);
    typeKeys(QStringLiteral("1500<Enter>"));
    QCOMPARE(g->TextMatrix(1, 6), QStringLiteral("1500"));
    QCOMPARE(w->txtTotal->text(), QStringLiteral("1500.00"));
    QString printed;
    modal.then(viewedReport(&printed));
    typeKeys(QStringLiteral("<Alt+P>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().size() == 1, qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(charging.savedLines("RevenueID, ItemID, CAST(Quantity AS INT), Amount"),
             QStringList{ QStringLiteral("MD|2101|1|1500") });
    QCOMPARE(charging.run.rows("SELECT CAST(Quantity AS INT), Amount FROM BILLING..tbBillDailyBill WHERE Refnum = ? "
                               "AND IdNum = ?",
                               { Global::CurrentSlipNumber, charging.admission }),
             QStringList{ QStringLiteral("1|1500") });
    QVERIFY2(printed.contains(QRegularExpression(QStringLiteral("TOTAL\\s+1,500\\.00"))), qPrintable(printed));
    QVERIFY2(!printed.contains(QStringLiteral("3,000.00")) && !printed.contains(QStringLiteral("2,250,000.00")),
             qPrintable(printed));
}

// After a cancel the list is read again and chooses no line: a hurried Return
// on "Cancel Charges" asks for a line and cancels nothing, and the question of
// a chosen line answers No to a Return. The slip's re-print shows the line kept.
void TestChargeRoad::listReadAfterACancelChoosesNoLine()
{
    ChargeRun charging;
    frmCharge* w = charging.w;
    QVERIFY(w);
    ModalScript modal;
    MessageScript messages;
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>1<Enter><Enter>TQ<Enter>TQ01<Enter>1<Enter><Enter><Alt+S>"));
    const QString slip = Global::CurrentSlipNumber;
    QVERIFY(!slip.isEmpty());
    const QString posted = "SELECT TransType, ItemID FROM Velmora..tbKidneyCharges WHERE RefNum = ? "
                           "ORDER BY TransType, ItemID";
    QCOMPARE(charging.run.rows(posted, { slip }), (QStringList{ "D|HD01", "D|TQ01" }));

    // The chair chosen by the arrows and cancelled.
    typeKeys(QStringLiteral("<Alt+L>"));
    QVERIFY(listRowByKeys(w, listRowOf(w, QStringLiteral("TQ01"), slip)));
    messages.expect(QStringLiteral("Are you sure you want to Cancel this Charge?"), ui::vbYes);
    QVERIFY(pressByKeys(w->cmdOption[1]));
    QVERIFY(messages.allConsumed());
    QCOMPARE(charging.run.rows(posted, { slip }), (QStringList{ "C|TQ01", "D|HD01", "D|TQ01" }));

    // The list read again, the focus still on the button: Return asks for a line.
    QCOMPARE(keyTarget(), w->cmdOption[1]);
    messages.expect(QStringLiteral("Choose the charge to cancel in the list first"));
    typeKeys(QStringLiteral("<Enter>"));
    QVERIFY(messages.allConsumed());
    QCOMPARE(keyTarget(), w->mshflexList);

    // The dialysis chosen; its question, shown on the screen, answers No to Return.
    typeKeys(QStringLiteral("<Tab>"));
    QVERIFY(listRowByKeys(w, listRowOf(w, QStringLiteral("HD01"), slip)));
    messages.returnOnScreen();
    QVERIFY(pressByKeys(w->cmdOption[1]));
    QCOMPARE(messages.seen().size(), 3);
    QCOMPARE(messages.seen().last().text, QStringLiteral("Are you sure you want to Cancel this Charge?"));
    QCOMPARE(charging.run.rows(posted, { slip }), (QStringList{ "C|TQ01", "D|HD01", "D|TQ01" }));
    const double dialysis = charging.run
                                .scalar("SELECT Amount FROM Velmora..tbKidneyCharges WHERE RefNum = ? AND "
                                        "ItemID = 'HD01'",
                                        { slip })
                                .toDouble();
    QCOMPARE(charging.run.scalar("SELECT SUM(Amount) FROM BILLING..tbBillDailyBill WHERE Refnum = ? AND IdNum = ?",
                                 { slip, charging.admission })
                 .toDouble(),
             dialysis);
    const QString reprint = printedBy(modal, [w] { QVERIFY(pressByKeys(w->cmdOption[0])); });
    QVERIFY2(reprint.contains(QStringLiteral("HEMODIALYSIS TREATMENT")), qPrintable(reprint));
    QVERIFY2(!reprint.contains(QStringLiteral("DIALYSIS CHAIR FEE")), qPrintable(reprint));
    QVERIFY2(reprint.contains(QLocale(QLocale::English).toString(dialysis, 'f', 2)), qPrintable(reprint));
}

TARQUEL_ROAD_TEST_MAIN(TestChargeRoad)
#include "tst_chargeRoad.moc"
