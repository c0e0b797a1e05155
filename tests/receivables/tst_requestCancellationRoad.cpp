// tarquel-test: on-screen
// The request cancellation and the charge window touch the same money: a
// request cancelled is no longer a standing charge in the charge window, a line
// cancelled in the charge window is not cancelled again with its request, the
// bill nets to zero for what was taken back and its stock comes back once; a
// request paid by official receipt is offered and taken back through billing's
// cash update; looking up the request's in-patient leaves the workstation's
// patient where it was. The program is started on the demo and worked by keys: the
// request found in the cancellation list (opened by the main window's
// procedure, which no control of the program calls), the charge window opened
// from the workstation, the statement printed with F11.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "charges/ChargeSaving.h"
#include "charges/frmCharge.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/DrugMaster.h"
#include "platform/db/SpCall.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextBox.h"
#include "receivables/frmCancelList.h"
#include "receivables/frmCancellation.h"
#include "platform/components/PatientSearch.h"
#include "shell/Global.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>

using namespace testsupport;

class TestRequestCancellationRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cancelledRequestNoLongerStandsInTheChargeWindow();
    void lineCancelledInTheChargeWindowIsNotCancelledAgain();
    void cashRequestIsTakenBackThroughBilling();
    void workstationKeepsItsPatient();
    void searchFindingNothingEmptiesTheListAndSaysSo();
    void strayReturnAfterThePickReversesNothing();
    void downWalksTheListAndReturnOpensThatRow();
    void amountIsWhatTheSlipBillsLessItsDiscount();
};

namespace {

// A request slip of the unit for a current in-patient whose account is open,
// with a medicine or supply issued from stock: request number, slip, admission.
QStringList requestWithStock(DemoRun& run)
{
    return run
        .rows("SELECT k.RequestNum, k.RefNum, k.IdNum FROM Velmora..tbKidneyCharges k "
              "JOIN PATIENT_DATA..tbPatient p ON p.IdNum = k.IdNum WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL "
              "AND k.TransType = 'D' AND k.LocationID IS NOT NULL AND k.CancelDate IS NULL "
              "AND ifnull(k.RequestNum, '') <> '' ORDER BY k.ChargeID DESC LIMIT 1")
        .value(0)
        .split('|');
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

// The medicines and supplies the charge window lists for `slip`
// ("item|department|quantity"), in item order.
QStringList stockListedOf(frmCharge* w, const QString& slip)
{
    QStringList out;
    for (int r = 1; r < w->mshflexList->Rows(); ++r)
        if (w->mshflexList->TextMatrix(r, 6) == slip && !w->mshflexList->TextMatrix(r, 9).trimmed().isEmpty())
            out << QStringLiteral("%1|%2|%3")
                       .arg(w->mshflexList->TextMatrix(r, 2), w->mshflexList->TextMatrix(r, 1))
                       .arg(w->mshflexList->TextMatrix(r, 4).toDouble());
    out.sort();
    return out;
}

// The stock returned under `slip` by cancelling movements ("item|department|quantity").
QStringList returnedOf(DemoRun& run, const QString& slip)
{
    QStringList out;
    for (const QString& row : run.rows("SELECT ItemID, RevenueID, Quantity FROM INVENTORY..tq_StockCardMovement "
                                       "WHERE Refnum = ? AND PackageID IS NULL AND TransType = 'C'",
                                       { slip })) {
        const QStringList f = row.split('|');
        out << QStringLiteral("%1|%2|%3").arg(f.value(0), f.value(1)).arg(f.value(2).toDouble());
    }
    out.sort();
    return out;
}

// The lines the charge window lists for `slip` ("department|item|amount").
QStringList listedOf(frmCharge* w, const QString& slip)
{
    QStringList out;
    for (int r = 1; r < w->mshflexList->Rows(); ++r)
        if (w->mshflexList->TextMatrix(r, 6) == slip)
            out << w->mshflexList->TextMatrix(r, 1) + '|' + w->mshflexList->TextMatrix(r, 2) + '|'
                    + w->mshflexList->TextMatrix(r, 5);
    return out;
}

// The request cancellation as the main window's procedure opens it, its list
// worked by keys: the search kind "Charge Slip #" (one key back from the search
// box, Down), `slip` typed and searched, Down into the list and Return on its
// first line. Answers the cancellation window, null when it did not open; the
// list's lines ("slip|patient|exams") go to `offered`.
frmCancellation* cancellationOf(const QString& slip, QStringList* offered)
{
    ModalScript modal;
    modal.then(typedInto<frmCancelList>([slip, offered](frmCancelList* list) {
        typeKeys(QStringLiteral("<Shift+Tab><Down><Tab>"));
        QCOMPARE(list->cmbSearch->currentText(), QStringLiteral("Charge Slip #"));
        typeKeys(slip.toLower() + QStringLiteral("<Enter>"));
        for (int r = 1; r < list->grdTable->Rows(); ++r)
            if (!list->grdTable->TextMatrix(r, 1).isEmpty())
                *offered << list->grdTable->TextMatrix(r, 2) + '|' + list->grdTable->TextMatrix(r, 3) + '|'
                        + list->grdTable->TextMatrix(r, 4);
        typeKeys(QStringLiteral("<Down><Enter>"));
    }));
    frmCancellation::OpenRequestCancellation();
    if (!modal.allConsumed() || !ui::Forms::isLoaded<frmCancellation>())
        return nullptr;
    return ui::Forms::get<frmCancellation>();
}

// What the workstation's F11 prints: the patient's statement, every page.
QString statementPrinted()
{
    QString shown;
    ModalScript modal;
    modal.then(viewedToItsLastPage(&shown));
    ui::activateChild(ui::Forms::get<frmFinal>());
    settle();
    typeKeys(QStringLiteral("<F11>"));
    return modal.allConsumed() ? shown : QString();
}

QString money(double amount) { return QLocale(QLocale::English).toString(amount, 'f', 2); }

// What the patient's bill holds for the admission, or for one slip of it.
double billed(DemoRun& run, const QString& admission, const QString& slip = QString())
{
    if (slip.isEmpty())
        return run.scalar(QStringLiteral("SELECT ifnull(sum(Amount), 0) FROM BILLING..tbBillDailyBill WHERE IdNum = ?"),
                          { admission }).toDouble();
    return run.scalar(QStringLiteral("SELECT ifnull(sum(Amount), 0) FROM BILLING..tbBillDailyBill "
                                     "WHERE IdNum = ? AND Refnum = ?"), { admission, slip }).toDouble();
}

// The amount due the statement prints.
bool printsAmountDue(const QString& page, double due)
{
    return page.contains(
        QRegularExpression(QStringLiteral("TOTAL AMOUNT DUE\\s+") + QRegularExpression::escape(money(due))));
}

} // namespace

// A request cancelled in the cancellation window: its lines leave the charge
// window's list (so the window cannot cancel them a second time), its slip nets
// to zero on the bill and on the printed statement, and each medicine or supply
// it issued comes back to stock once.
void TestRequestCancellationRoad::cancelledRequestNoLongerStandsInTheChargeWindow()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList request = requestWithStock(run);
    QCOMPARE(request.size(), 3);
    const QString slip = request[1];
    const QString admission = request[2];
    const double onBill = billed(run, admission, slip);
    QVERIFY(onBill > 0);
    const double due = billed(run, admission);
    frmCharge* w = chargeWindowFor(admission);
    QVERIFY(w);
    typeKeys(QStringLiteral("<Alt+L>"));
    const QStringList listed = listedOf(w, slip);
    const QStringList issued = stockListedOf(w, slip);
    QVERIFY(!issued.isEmpty());
    QCOMPARE(returnedOf(run, slip), QStringList());

    QStringList offered;
    frmCancellation* c = cancellationOf(slip, &offered);
    QVERIFY(c);
    QCOMPARE(offered.size(), 1);
    QVERIFY2(offered[0].startsWith(slip + '|'), qPrintable(offered[0]));
    QCOMPARE(c->txtRefNum->text(), slip);
    QCOMPARE(c->txtAmount->text(), QString::number(onBill, 'f', 2));
    MessageScript messages;
    QVERIFY(pressByKeys(c->cmdSave));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join('\n')));
    QVERIFY(!ui::Forms::isLoaded<frmCancellation>() || c->isHidden());

    // stored: the request's lines cancelled, the slip off the bill, the stock back once
    QCOMPARE(run.scalar("SELECT count(*) FROM Velmora..tbKidneyCharges WHERE RequestNum = ? AND CancelDate IS NULL",
                        { request[0] }).toInt(), 0);
    QCOMPARE(billed(run, admission, slip), 0.0);
    QCOMPARE(returnedOf(run, slip), issued);

    // the charge window: nothing of the slip stands, so nothing of it can be cancelled again
    ui::activateChild(w);
    settle();
    typeKeys(QStringLiteral("<Alt+L>"));
    QCOMPARE(listedOf(w, slip), QStringList());
    for (const QString& line : listed) {
        const QStringList l = line.split('|');
        db::Recordset rs = run.conn().Execute(db::SpCall(QStringLiteral("Velmora..spKidney_VerifyCharges"),
                                                         { admission, l[1], slip, l[0] }));
        QVERIFY(!rs.EOF_());
        QCOMPARE(rs.Num(QStringLiteral("Amount")), 0.0);
    }
    // nor offered again for cancelling
    offered.clear();
    ModalScript modal;
    modal.then(typedInto<frmCancelList>([&](frmCancelList* list) {
        typeKeys(QStringLiteral("<Shift+Tab><Down><Tab>") + slip + QStringLiteral("<Enter>"));
        QVERIFY(!list->cmdSelect->isEnabled());
        typeKeys(QStringLiteral("<Esc>"));
    }));
    frmCancellation::OpenRequestCancellation();
    QVERIFY(modal.allConsumed());

    // the printed statement: the whole bill, the slip netting to nothing
    const QString page = statementPrinted();
    QVERIFY2(printsAmountDue(page, due - onBill), qPrintable(money(due - onBill) + " not due in:\n" + page));
}

// A medicine of a request slip cancelled in the charge window first: its stock
// came back there, so the request's cancellation offers and reverses only what
// still stands, and gives back no stock a second time.
void TestRequestCancellationRoad::lineCancelledInTheChargeWindowIsNotCancelledAgain()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList request = requestWithStock(run);
    QCOMPARE(request.size(), 3);
    const QString slip = request[1];
    const QString admission = request[2];
    const double onBill = billed(run, admission, slip);
    const double due = billed(run, admission);

    frmCharge* w = chargeWindowFor(admission);
    QVERIFY(w);
    typeKeys(QStringLiteral("<Alt+L>"));
    const QStringList issued = stockListedOf(w, slip);
    int row = 0;
    for (int r = 1; r < w->mshflexList->Rows() && !row; ++r)
        if (w->mshflexList->TextMatrix(r, 6) == slip && !w->mshflexList->TextMatrix(r, 9).trimmed().isEmpty())
            row = r;
    QVERIFY(row);
    const QString medicineName = w->mshflexList->TextMatrix(row, 3);
    const double medicine = w->mshflexList->TextMatrix(row, 5).toDouble();
    QVERIFY(tabTo(w->mshflexList));
    typeKeys(QStringLiteral("<Ctrl+Home>"));
    while (w->mshflexList->Row() < row)
        typeKeys(QStringLiteral("<Down>"));
    MessageScript messages;
    messages.expect(QStringLiteral("Are you sure you want to Cancel this Charge?"), ui::vbYes);
    QVERIFY(pressByKeys(w->cmdOption[1]));
    QVERIFY(messages.allConsumed());
    QCOMPARE(billed(run, admission, slip), onBill - medicine);

    QStringList offered;
    frmCancellation* c = cancellationOf(slip, &offered);
    QVERIFY(c);
    // what stands of the request: the medicine is no longer in it
    QCOMPARE(c->txtAmount->text(), QString::number(onBill - medicine, 'f', 2));
    QVERIFY2(!c->txtExam->text().contains(medicineName), qPrintable(c->txtExam->text()));
    QVERIFY(pressByKeys(c->cmdSave));
    QVERIFY2(messages.seen().size() == 1, qPrintable(messages.texts().join('\n')));

    // the bill nets to zero for the slip; the medicine's stock came back once
    QCOMPARE(billed(run, admission, slip), 0.0);
    QCOMPARE(returnedOf(run, slip), issued);
    const QString page = statementPrinted();
    QVERIFY2(printsAmountDue(page, due - onBill), qPrintable(money(due - onBill) + " not due in:\n" + page));
}

// The demo's cash request, processed under its official receipt, is offered by
// the cancellation list and taken back through billing's cash update: no
// charge is written to the patient's account, and the receipt's items are open
// to be processed again.
void TestRequestCancellationRoad::cashRequestIsTakenBackThroughBilling()
{
    DemoRun run;
    QVERIFY(run.main);
    const QString receipt = QStringLiteral("OR0250103");
    const QString visit = run.scalar("SELECT IdNum FROM Velmora..tbKidneyReceivableRequest WHERE RefNum = ?",
                                     { receipt }).toString();
    QVERIFY(!visit.isEmpty());
    const QString onBill = QStringLiteral("SELECT count(*) FROM BILLING..tbBillOPDailyOut WHERE IdNum = ?");
    const int billLines = run.scalar(onBill, { visit }).toInt();
    auto processable = [&] {
        QStringList out;
        db::Recordset rs = run.conn().Execute(db::SpCall(QStringLiteral("Velmora..spKidney_CashExams"),
                                                         { receipt, QStringLiteral("TQ") }));
        for (; !rs.EOF_(); rs.MoveNext())
            out << rs.Text(QStringLiteral("Code"));
        return out;
    };
    QCOMPARE(processable(), QStringList());

    QStringList offered;
    frmCancellation* c = cancellationOf(QStringLiteral("OR"), &offered);
    QVERIFY(c);
    QVERIFY2(offered.size() == 1 && offered[0].startsWith(receipt + '|'), qPrintable(offered.join('\n')));
    QCOMPARE(c->txtRefNum->text(), receipt);
    QCOMPARE(c->txtAdmNo->text(), visit);
    QCOMPARE(c->txtRoomNo->text(), QStringLiteral("OPD"));
    QCOMPARE(c->txtAmount->text(), QStringLiteral("4000.00"));
    QVERIFY(!c->txtSname->text().isEmpty());
    MessageScript messages;
    QVERIFY(pressByKeys(c->cmdSave));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join('\n')));

    // the cash branch: a cash update per item, the request cancelled, nothing charged
    QCOMPARE(run.rows("SELECT RevenueID, ItemID, Flag FROM BILLING..tbBillCashUpdate WHERE RefNum = ? "
                      "ORDER BY rowid",
                      { receipt }),
             (QStringList{ "HM|HD01|Y", "TQ|TQ01|Y", "HM|HD01|", "TQ|TQ01|" }));
    QCOMPARE(run.scalar("SELECT count(*) FROM Velmora..tbKidneyReceivableRequest WHERE RefNum = ? "
                        "AND CancelDate IS NULL",
                        { receipt }).toInt(),
             0);
    QCOMPARE(run.scalar("SELECT count(*) FROM STATION..tbNursePatientCharges WHERE RefNum = ?", { receipt }).toInt(), 0);
    QCOMPARE(run.scalar(onBill, { visit }).toInt(), billLines);
    QCOMPARE(processable(), (QStringList{ "HD01", "TQ01" }));

    // not offered again
    offered.clear();
    ModalScript modal;
    modal.then(typedInto<frmCancelList>([&](frmCancelList* list) {
        typeKeys(QStringLiteral("<Shift+Tab><Down><Tab>") + receipt + QStringLiteral("<Enter>"));
        QVERIFY(!list->cmdSelect->isEnabled());
        typeKeys(QStringLiteral("<Esc>"));
    }));
    frmCancellation::OpenRequestCancellation();
    QVERIFY(modal.allConsumed());

    // the patient's printed statement: his bill as it was, the receipt not on it
    QVERIFY(openPatient(visit, PatientTypes::Kind::OutPatient));
    const double due = run.scalar("SELECT ifnull(sum(Amount), 0) FROM BILLING..tbBillOPDailyOut WHERE IdNum = ?",
                                  { visit }).toDouble();
    const QString page = statementPrinted();
    QVERIFY2(printsAmountDue(page, due), qPrintable(money(due) + " not due in:\n" + page));
    QVERIFY2(!page.contains(receipt), qPrintable(page));
}

// The request of another in-patient than the one open on the workstation: the
// cancellation window shows him with his room, and the patient component keeps
// the admission the workstation loaded, which its other windows go on reading.
void TestRequestCancellationRoad::workstationKeepsItsPatient()
{
    DemoRun run;
    QVERIFY(run.main);
    const QString own = firstOpenAdmission(run);
    QVERIFY(!own.isEmpty());
    const QStringList other =
        run.rows("SELECT k.RefNum, k.IdNum, p.RoomID FROM Velmora..tbKidneyCharges k "
                 "JOIN PATIENT_DATA..tbPatient p ON p.IdNum = k.IdNum WHERE p.DcrDate IS NULL AND k.IdNum <> ? "
                 "AND k.CancelDate IS NULL AND ifnull(k.RequestNum, '') <> '' AND k.RefNum NOT LIKE 'OR%' "
                 "ORDER BY k.ChargeID DESC LIMIT 1",
                 { own })
            .value(0)
            .split('|');
    QCOMPARE(other.size(), 3);
    frmFinal* f = openPatient(own);
    QVERIFY(f);
    QCOMPARE(Global::PatientSearch->Admission.IDNumber.trimmed(), own);
    const QString roomClass = Global::PatientSearch->Admission.Room.RoomClassID;

    QStringList offered;
    frmCancellation* c = cancellationOf(other[0], &offered);
    QVERIFY(c);
    QCOMPARE(c->txtRefNum->text(), other[0]);
    QCOMPARE(c->txtAdmNo->text().trimmed(), other[1]);
    QCOMPARE(c->txtRoomNo->text().trimmed(), other[2].trimmed());
    QVERIFY(!c->txtSname->text().isEmpty());
    QCOMPARE(Global::PatientSearch->Admission.IDNumber.trimmed(), own);
    QCOMPARE(Global::PatientSearch->Admission.Room.RoomClassID, roomClass);
    QCOMPARE(f->txtId->text().trimmed(), own);
}

// A search that finds nothing after one that found a request: the list is
// emptied and says so under it, and neither Select, Return nor Down then
// Return on it chooses anybody; the list closes by Escape with no request.
void TestRequestCancellationRoad::searchFindingNothingEmptiesTheListAndSaysSo()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList request = requestWithStock(run);
    QCOMPARE(request.size(), 3);
    ModalScript modal;
    bool chosen = true;
    modal.then(typedInto<frmCancelList>([&](frmCancelList* list) {
        typeKeys(QStringLiteral("<Shift+Tab><Down><Tab>"));
        typeKeys(request[1].toLower() + QStringLiteral("<Enter>"));
        QCOMPARE(list->grdTable->TextMatrix(1, 2), request[1]);
        QVERIFY(list->lblFound->isHidden());
        typeKeys(QStringLiteral("<Ctrl+A>zzz<Enter>"));
        QCOMPARE(list->grdTable->Rows(), 2);
        QCOMPARE(list->grdTable->TextMatrix(1, 1), QString());
        QCOMPARE(list->grdTable->TextMatrix(1, 2), QString());
        QVERIFY(list->lblFound->isVisibleTo(list));
        QCOMPARE(list->lblFound->text(), QStringLiteral("No request was found for \"ZZZ\"."));
        QVERIFY(!list->cmdSelect->isEnabled());
        typeKeys(QStringLiteral("<Down><Enter>"));
        typeKeys(QStringLiteral("<Alt+S>"));
        chosen = list->Valid();
        typeKeys(QStringLiteral("<Esc>"));
    }));
    frmCancellation::OpenRequestCancellation();
    QVERIFY(modal.allConsumed());
    QVERIFY(!chosen);
    QVERIFY(!ui::Forms::isLoaded<frmCancellation>() || !ui::Forms::get<frmCancellation>()->isVisible());
}

// The cancellation window opens with the focus on the request's slip, where the
// clerk checks what he picked, never on the button that reverses it: one more
// Return after the pick reverses nothing and asks nothing. The button, reached
// by keys, still cancels the request.
void TestRequestCancellationRoad::strayReturnAfterThePickReversesNothing()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList request = requestWithStock(run);
    QCOMPARE(request.size(), 3);
    const QString slip = request[1];
    const QString admission = request[2];
    const double onBill = billed(run, admission, slip);
    QVERIFY(onBill > 0);
    const QString standing = QStringLiteral("SELECT count(*) FROM Velmora..tbKidneyCharges WHERE RequestNum = ? "
                                            "AND CancelDate IS NULL");
    const int lines = run.scalar(standing, { request[0] }).toInt();
    QVERIFY(lines > 0);

    QStringList offered;
    frmCancellation* c = cancellationOf(slip, &offered);
    QVERIFY(c);
    settle();
    QCOMPARE(keyTarget(), c->txtRefNum);
    MessageScript messages;
    typeKeys(QStringLiteral("<Enter>"));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join('\n')));
    QVERIFY(ui::Forms::isLoaded<frmCancellation>() && c->isVisible());
    QCOMPARE(run.scalar(standing, { request[0] }).toInt(), lines);
    QCOMPARE(billed(run, admission, slip), onBill);

    QVERIFY(pressByKeys(c->cmdSave));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join('\n')));
    QCOMPARE(run.scalar(standing, { request[0] }).toInt(), 0);
    QCOMPARE(billed(run, admission, slip), 0.0);
}

// Down from the search box enters the list on its first line and each further
// Down moves one line on: Down five times and Return opens the fifth line's
// request, never the first's.
void TestRequestCancellationRoad::downWalksTheListAndReturnOpensThatRow()
{
    DemoRun run;
    QVERIFY(run.main);
    QString fifthRequest, fifthSlip, chosen;
    int rowAfterDowns = 0;
    ModalScript modal;
    modal.then(typedInto<frmCancelList>([&](frmCancelList* list) {
        QCOMPARE(list->cmbSearch->currentText(), QStringLiteral("Patient"));
        typeKeys(QStringLiteral("<Enter>"));
        QVERIFY2(list->grdTable->Rows() > 6, "the demo lists six requests or more");
        fifthRequest = list->grdTable->TextMatrix(5, 1);
        fifthSlip = list->grdTable->TextMatrix(5, 2);
        QVERIFY(!fifthRequest.isEmpty());
        QVERIFY(fifthRequest != list->grdTable->TextMatrix(1, 1));
        typeKeys(QStringLiteral("<Down><Down><Down><Down><Down>"));
        rowAfterDowns = list->grdTable->Row();
        typeKeys(QStringLiteral("<Enter>"));
        chosen = list->ResultCode();
    }));
    frmCancellation::OpenRequestCancellation();
    QVERIFY(modal.allConsumed());
    QCOMPARE(rowAfterDowns, 5);
    QCOMPARE(chosen, fifthRequest);
    QVERIFY(ui::Forms::isLoaded<frmCancellation>());
    QCOMPARE(ui::Forms::get<frmCancellation>()->txtRefNum->text(), fifthSlip);
}

// A slip with a patient's discount (a service of 6,700.00 less 500.00, billed
// 6,200.00): the cancellation shows the amount the slip bills, the discount
// taken off, and the cancel leaves nothing of it on the bill.
void TestRequestCancellationRoad::amountIsWhatTheSlipBillsLessItsDiscount()
{
    DemoRun run;
    QVERIFY(run.main);
    const QString admission = firstOpenAdmission(run);
    QVERIFY(!admission.isEmpty());
    const QStringList patient = run.rows("SELECT HospNum, RoomID, AttendingDr1 FROM PATIENT_DATA..tbPatient "
                                         "WHERE IdNum = ?",
                                         { admission })
                                    .value(0)
                                    .split('|');
    QCOMPARE(patient.size(), 3);
    ChargeSaving::SlipContext ctx;
    ctx.HospitalNumber = patient[0];
    ctx.AdmissionNumber = admission;
    ctx.Room = patient[1];
    ctx.UnitCode = Global::UnitCode;
    ctx.DoctorID = patient[2];
    ctx.DoctorName = QStringLiteral("DR. TEST");
    ctx.EmployeeCode = Global::CurrentUser->EmployeeCode();
    ctx.PatientType = QStringLiteral("I");
    ctx.PackageDepartment = Global::HemoPackageId;
    ctx.SlipSuffix = QStringLiteral("K");
    ChargeSaving::SlipResult saved;
    QString error;
    QVERIFY2(ChargeSaving::SaveChargeSlip(*Global::DbConnection, *Global::DrugMaster,
                                          { { 1, "HM", "HD01", "HEMODIALYSIS", "1", "6700", "", "", "", "" },
                                            { 2, "SM", "", "PATIENT DISCOUNT", "1", "500", "", "", "", "" } },
                                          ctx, &saved, &error),
             qPrintable(error));
    const QString slip = saved.SlipNumber;
    QCOMPARE(billed(run, admission, slip), 6200.0);

    QStringList offered;
    frmCancellation* c = cancellationOf(slip, &offered);
    QVERIFY(c);
    QCOMPARE(c->txtRefNum->text(), slip);
    QCOMPARE(c->txtAmount->text(), QStringLiteral("6200.00"));
    MessageScript messages;
    QVERIFY(pressByKeys(c->cmdSave));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join('\n')));
    QCOMPARE(billed(run, admission, slip), 0.0);
}

TARQUEL_ROAD_TEST_MAIN(TestRequestCancellationRoad)
#include "tst_requestCancellationRoad.moc"
