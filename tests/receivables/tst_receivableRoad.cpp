// tarquel-test: on-screen
// The receivable road on the demo by keys alone: the main window's "&Receivable
// Entry" opened by Ctrl+R, the in-patient chosen and found by his last name, a
// service and a medicine looked up by the start of its name (the pick list of
// start-up's drug list) charged and saved; the rows read back; then the list of
// charges, a line chosen by the arrow keys and cancelled, its question answered
// on the real screen while the list stays in sight above the main window.
#include "Keyboard.h"
#include "ReceivableRoad.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "platform/components/PickListDialog.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TextBox.h"
#include "receivables/frmListReceivable.h"
#include "receivables/frmReceivable.h"
#include "shell/frmMain.h"
#include "platform/ui/Forms.h"
#include "workstation/frmFinal.h"
#include <QRegularExpression>
#include <QMessageBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace testsupport;

class TestReceivableRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chargedThenCancelledByKeys();
    void itemGridByKeys();
    void editorLiesOverItsCellWhenScrolled();
    void doubleClickBesideTheLinesCancelsNothing();
    void outPatientsStockSavedAndPrintedByKeys();
    void gridTakesWhatIsTypedAfterEscape();
    void statementByF11TotalsTheLinesItPrints();
    void doctorsFeeStandsUnderItsDoctorByKeys();
};


void TestReceivableRoad::chargedThenCancelledByKeys()
{
    DemoRun run;
    QString admission, lastName;
    onLateChargePatient(run, admission, lastName);
    if (QTest::currentTestFailed())
        return;

    ModalScript modal;
    MessageScript messages;
    QString slip;
    modal.then(typedInto<frmReceivable>([&](frmReceivable* w) {
        QVERIFY(foundByLastName(w, lastName, admission));
        // a service by its code (Return takes the quantity 1 proposed), then a
        // medicine by the start of its name, two of them
        typeKeys(QStringLiteral("HM<Enter>HD01<Enter><Enter>"));
        QCOMPARE(w->grdTable->TextMatrix(1, 2), QStringLiteral("HD01"));
        typeKeys(QStringLiteral("HY<Enter>hepa<Enter>"));
        QCOMPARE(w->grdTable->TextMatrix(2, 2), QStringLiteral("MD210"));
        typeKeys(QStringLiteral("<Back>2<Enter>"));
        typeKeys(QStringLiteral("<Alt+S>"));
        slip = frmReceivable::LastChargeSlip;
    }));
    modal.then(pickReceivablePatient(admission));
    modal.then(typedInto<components::PickListDialog>([](components::PickListDialog* d) {
        QCOMPARE(d->grdList->TextMatrix(1, 1), QStringLiteral("MD210"));
        typeKeys(QStringLiteral("<Enter>"));
    }));
    messages.expect(QStringLiteral("Record Saved!"));
    typeKeys(QStringLiteral("<Ctrl+R>"));
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    QVERIFY(slip.startsWith(QLatin1Char('C')));
    // the service as the patient's charge, the medicine on the stock card
    QCOMPARE(run.rows("SELECT RevenueID, ItemID, Quantity FROM STATION..tbNursePatientCharges WHERE RefNum = ? "
                      "AND IdNum = ?",
                      { slip, admission }),
             QStringList{ "HM|HD01|1" });
    // the medicine's movement carries its line's department
    QCOMPARE(run.rows("SELECT ItemID, Quantity, LocationID, RevenueID FROM INVENTORY..tq_StockCardMovement "
                      "WHERE Refnum = ?",
                      { slip }),
             QStringList{ "MD210|2|199|HY" });

    // The list of charges: the medicine's line cancelled; its question stays
    // above the list, and the list above the main window.
    bool listInSight = false;
    messages.expectOnScreen(QStringLiteral("Are you sure you want to Cancel this item?"), ui::vbYes,
                            [&](QMessageBox* box) {
                                auto* list = qobject_cast<frmListReceivable*>(box->parentWidget());
                                QWidget* shown = list ? static_cast<QWidget*>(list) : nullptr;
                                for (QWidget* w : QApplication::topLevelWidgets())
                                    if (qobject_cast<frmListReceivable*>(w) && w->isVisible())
                                        shown = w;
                                listInSight = shown && stackedAbove(shown, run.main) && stackedAbove(box, shown);
                            });
    messages.expect(QStringLiteral("item Already Cancelled."));
    messages.expect(QStringLiteral("Choose the charge to cancel in the list first"));
    // the second question, a hurried Return on the real box: its default answers
    messages.returnOnScreen();
    toListOfCharges(modal, lastName, admission);
    modal.then(typedInto<frmListReceivable>([&](frmListReceivable* l) {
        ui::FlexGrid* g = l->grdCharges;
        // Down the list to the slip's line of `item`.
        const auto downTo = [&](const QString& item) {
            typeKeys(QStringLiteral("<Ctrl+Home>"));
            for (int i = 0; i < g->Rows() && !(g->TextMatrix(g->Row(), 2) == slip && g->TextMatrix(g->Row(), 4) == item);
                 ++i)
                typeKeys(QStringLiteral("<Down>"));
            return g->TextMatrix(g->Row(), 2) == slip && g->TextMatrix(g->Row(), 4) == item;
        };
        // The list opens with the focus on it and no line chosen: reached by
        // Tab, the line under the cursor is chosen, and the arrows choose another.
        QCOMPARE(keyTarget(), l->grdCharges);
        typeKeys(QStringLiteral("<Tab>"));
        QVERIFY(tabTo(l->grdCharges));
        QVERIFY(downTo(QStringLiteral("MD210")));
        QVERIFY(pressByKeys(l->cmdCancel));
        // The list read again chooses no line: Return on Select asks for one.
        QCOMPARE(keyTarget(), l->cmdCancel);
        typeKeys(QStringLiteral("<Enter>"));
        QCOMPARE(keyTarget(), l->grdCharges);
        // The service chosen (the list reached by Tab, then the arrows): its
        // question answers No to Return.
        typeKeys(QStringLiteral("<Tab>"));
        QVERIFY(tabTo(l->grdCharges));
        QVERIFY(downTo(QStringLiteral("HD01")));
        QVERIFY(pressByKeys(l->cmdCancel));
        typeKeys(QStringLiteral("<Esc>"));
    }));
    typeKeys(QStringLiteral("<Ctrl+R>"));
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    QVERIFY(listInSight);
    QCOMPARE(messages.seen().last().text, QStringLiteral("Are you sure you want to Cancel this item?"));
    QCOMPARE(run.rows("SELECT ItemID, Quantity, TransType, RevenueID FROM INVENTORY..tq_StockCardMovement "
                      "WHERE Refnum = ? ORDER BY TransType",
                      { slip }),
             (QStringList{ "MD210|-2|C|HY", "MD210|2|D|HY" }));
    // the service stands: no cancellation of it
    QCOMPARE(run.rows("SELECT RevenueID, ItemID, Quantity FROM STATION..tbNursePatientCharges WHERE RefNum = ? "
                      "AND IdNum = ?",
                      { slip, admission }),
             QStringList{ "HM|HD01|1" });
}

void TestReceivableRoad::itemGridByKeys()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList patient = lateChargeInPatient(run);
    QCOMPARE(patient.size(), 2);
    const QString admission = patient[0];

    ModalScript modal;
    MessageScript messages;
    bool stayedOpen = false;
    modal.then(typedInto<frmReceivable>(
        [&](frmReceivable* w) {
            // eight empty lines to start with
            QCOMPARE(w->grdTable->Rows(), 9);
            typeKeys(QStringLiteral("<Alt+I><Alt+L>") + patient[1] + QStringLiteral("<Enter>"));
            QCOMPARE(w->txtIDNum->text(), admission);
            QCOMPARE(keyTarget(), w->txtEntry);
            typeKeys(QStringLiteral("HM<Enter>HD01<Enter>"));
            QCOMPARE(w->grdTable->Col(), 5);
            const double price = w->grdTable->TextMatrix(1, 4).toDouble();
            QVERIFY(price > 0);
            // the proposed quantity is selected whole: typing replaces it
            QCOMPARE(w->txtEntry->selectedText(), QStringLiteral("1"));
            // an emptied quantity is refused
            messages.expect(QStringLiteral("Input quantity."));
            typeKeys(QStringLiteral("<Back><Enter>"));
            QVERIFY(messages.allConsumed());
            QCOMPARE(w->grdTable->Col(), 5);
            QCOMPARE(keyTarget(), w->txtEntry);
            // "/" and letters are no part of a quantity
            typeKeys(QStringLiteral("2/x"));
            QCOMPARE(w->txtEntry->text(), QStringLiteral("2"));
            // End does not open the amount of a line with items
            typeKeys(QStringLiteral("<End>"));
            QCOMPARE(w->grdTable->Col(), 5);
            typeKeys(QStringLiteral("<Enter>"));
            QCOMPARE(w->grdTable->TextMatrix(1, 6), QString::number(2 * price, 'f', 2));
            QCOMPARE(w->txtGross->text(), QString::number(2 * price, 'f', 2));
            // the amount of a line with items is passed over: on to the next line
            QCOMPARE(w->grdTable->Row(), 2);
            QCOMPARE(w->grdTable->Col(), 1);
            // Escape closes the editor only; the lines stay
            typeKeys(QStringLiteral("<Esc>"));
            stayedOpen = w->isVisible();
            QVERIFY(!w->txtEntry->isVisible());
            QCOMPARE(w->grdTable->TextMatrix(1, 2), QStringLiteral("HD01"));
            messages.expect(QStringLiteral("Record Saved!"));
            QVERIFY(tabTo(w->cmdSave));
            typeKeys(QStringLiteral("<Enter>"));
        },
        true));
    modal.then(pickReceivablePatient(admission));
    typeKeys(QStringLiteral("<Ctrl+R>"));
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    QVERIFY(stayedOpen);
    const QString slip = frmReceivable::LastChargeSlip;
    QCOMPARE(run.rows("SELECT RevenueID, ItemID, Quantity FROM STATION..tbNursePatientCharges WHERE RefNum = ? "
                      "AND IdNum = ?",
                      { slip, admission }),
             QStringList{ "HM|HD01|2" });
}

namespace {

// Whether the grid's editor lies exactly over the grid's current cell and shows
// only the part of it in sight (nothing when the cell is scrolled out of sight).
bool editorOverItsCell(frmReceivable* w, QString* where)
{
    ui::FlexGrid* g = w->grdTable;
    ui::TextBox* e = w->txtEntry;
    const QRect cell = g->CellRect(g->Row(), g->Col());
    const QRect inSight = cell & QRect(g->viewport()->mapTo(g, QPoint(0, 0)), g->viewport()->size());
    const QRect expected(e->parentWidget()->mapFromGlobal(g->mapToGlobal(cell.topLeft())), cell.size());
    const QRegion shown = e->mask().isEmpty() ? QRegion(e->rect()) : e->mask() & QRegion(e->rect());
    const QRegion sight = inSight.isEmpty() ? QRegion() : QRegion(inSight.translated(-cell.topLeft()));
    *where = QStringLiteral("cell %1,%2: editor %3,%4 %5x%6 showing %7 px, cell %8,%9 %10x%11 with %12 px in sight")
                 .arg(g->Row()).arg(g->Col())
                 .arg(e->x()).arg(e->y()).arg(e->width()).arg(e->height())
                 .arg(shown.boundingRect().width())
                 .arg(expected.x()).arg(expected.y()).arg(expected.width()).arg(expected.height())
                 .arg(inSight.width());
    return e->isVisible() && e->geometry() == expected && shown == sight;
}

} // namespace

// A grid wider than its window (its description column widened here, as a
// hospital's longer names would): the editor follows its cell wherever the
// grid is scrolled, by the keys' moves or by its scroll bar.
void TestReceivableRoad::editorLiesOverItsCellWhenScrolled()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList patient = lateChargeInPatient(run);
    QCOMPARE(patient.size(), 2);

    ModalScript modal;
    MessageScript messages;
    modal.then(typedInto<frmReceivable>(
        [&](frmReceivable* w) {
            ui::FlexGrid* g = w->grdTable;
            QScrollBar* bar = g->horizontalScrollBar();
            g->setColWidth(3, g->ColWidth(3) + ui::pxToTwips(g->viewport()->width()));
            settle();
            typeKeys(QStringLiteral("<Alt+I><Alt+L>") + patient[1] + QStringLiteral("<Enter>"));
            QCOMPARE(w->txtIDNum->text(), patient[0]);
            QString where;
            QVERIFY2(editorOverItsCell(w, &where), qPrintable(where));
            QCOMPARE(bar->value(), bar->minimum());
            // the quantity lies beyond the grid's right edge: the grid scrolls to it
            typeKeys(QStringLiteral("HM<Enter>HD01<Enter>"));
            QCOMPARE(g->Col(), 5);
            QVERIFY(bar->value() > bar->minimum());
            QVERIFY2(editorOverItsCell(w, &where), qPrintable(where));
            // the user scrolls the grid back to its left edge: the quantity's
            // cell moves right, and its editor with it
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 4, bar->height() / 2));
            settle();
            QCOMPARE(bar->value(), bar->minimum());
            QCOMPARE(keyTarget(), w->txtEntry);
            QVERIFY2(editorOverItsCell(w, &where), qPrintable(where));
            // typing goes on in the same cell
            typeKeys(QStringLiteral("3<Enter>"));
            QCOMPARE(g->TextMatrix(1, 5), QStringLiteral("3"));
            // the next line's department: back at the left edge
            QCOMPARE(g->Row(), 2);
            QCOMPARE(g->Col(), 1);
            QVERIFY2(editorOverItsCell(w, &where), qPrintable(where));
            // scrolled to the right end while the editor is on the department
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() * 3 / 4, bar->height() / 2));
            settle();
            QVERIFY(bar->value() > bar->minimum());
            QCOMPARE(keyTarget(), w->txtEntry);
            QVERIFY2(editorOverItsCell(w, &where), qPrintable(where));
            // and back by the keys: the department typed is where it belongs
            typeKeys(QStringLiteral("TQ<Enter>"));
            QCOMPARE(g->TextMatrix(2, 1), QStringLiteral("TQ"));
            QVERIFY2(editorOverItsCell(w, &where), qPrintable(where));
            // the typed lines are dropped on the user's word
            messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
            QVERIFY(pressByKeys(w->cmdClose));
        },
        true));
    modal.then(pickReceivablePatient(patient[0]));
    typeKeys(QStringLiteral("<Ctrl+R>"));
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
}

void TestReceivableRoad::doubleClickBesideTheLinesCancelsNothing()
{
    DemoRun run;
    QVERIFY(run.main);
    // a patient with receivable charges on file
    const QStringList patient = lateChargeInPatient(run);
    QCOMPARE(patient.size(), 2);
    ModalScript modal;
    MessageScript messages;
    int lines = 0;
    // a line saved first
    modal.then(typedInto<frmReceivable>([&](frmReceivable* w) {
        typeKeys(QStringLiteral("<Alt+I><Alt+L>") + patient[1] + QStringLiteral("<Enter>"));
        QCOMPARE(w->txtIDNum->text(), patient[0]);
        typeKeys(QStringLiteral("HM<Enter>HD01<Enter><Enter><Alt+S>"));
    }));
    modal.then(pickReceivablePatient(patient[0]));
    messages.expect(QStringLiteral("Record Saved!"));
    typeKeys(QStringLiteral("<Ctrl+R>"));
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());

    toListOfCharges(modal, patient[1], patient[0], true);
    modal.then(typedInto<frmListReceivable>([&](frmListReceivable* l) {
        ui::FlexGrid* g = l->grdCharges;
        lines = g->Rows() - 1;
        QVERIFY(!g->TextMatrix(1, 2).isEmpty());
        // below the last line, where no line is
        const int bottom = g->rowViewportPosition(g->model()->rowCount() - 1) + g->rowHeight(g->model()->rowCount() - 1);
        QVERIFY(bottom + 10 < g->viewport()->height());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, QPoint(20, bottom + 8));
        settle();
        QVERIFY(l->isVisible());
        typeKeys(QStringLiteral("<Esc>"));
    }));
    typeKeys(QStringLiteral("<Ctrl+R>"));
    QVERIFY(modal.allConsumed());
    QCOMPARE(messages.seen().size(), 1);
    QVERIFY(lines > 0);
}

// An out-patient's supply by keys: priced at the in-patient selling price as
// every receivable stock line is, saved and printed by Save/Print.
void TestReceivableRoad::outPatientsStockSavedAndPrintedByKeys()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList patient = run
                                    .rows("SELECT o.IdNum, m.LastName FROM PATIENT_DATA..tbOutPatient o "
                                          "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum "
                                          "WHERE o.Latecharges = 1 ORDER BY o.IdNum")
                                    .value(0)
                                    .split(QLatin1Char('|'));
    QCOMPARE(patient.size(), 2);
    const QStringList prices =
        run.rows("SELECT SellingPriceIn, SellingPriceOut FROM INVENTORY..tbInvItemLocation WHERE ItemID = 'SP110' "
                 "AND LocationID = '200'")
            .value(0)
            .split(QLatin1Char('|'));
    QCOMPARE(prices.size(), 2);
    QVERIFY(prices[0] != prices[1]);

    ModalScript modal;
    MessageScript messages;
    QString printed;
    modal.then(typedInto<frmReceivable>([&](frmReceivable* w) {
        typeKeys(QStringLiteral("<Alt+O><Alt+L>") + patient[1] + QStringLiteral("<Enter>"));
        QCOMPARE(w->txtIDNum->text(), patient[0]);
        typeKeys(QStringLiteral("HQ<Enter>SP110<Enter>"));
        QCOMPARE(w->grdTable->TextMatrix(1, 2), QStringLiteral("SP110"));
        QCOMPARE(w->grdTable->TextMatrix(1, 4), QString::number(prices[0].toDouble(), 'f', 2));
        typeKeys(QStringLiteral("<Enter><Alt+P>"));
    }));
    modal.then(pickReceivablePatient(patient[0]));
    // a code that is not a number goes through the supplies' pick list
    QStringList offered;
    modal.then(pickByKeys(&offered, QStringLiteral("DIALYZER, HIGH FLUX 1.6 SQ.M.")));
    modal.then(viewedReport(&printed));
    typeKeys(QStringLiteral("<Ctrl+R>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    const QString slip = frmReceivable::LastChargeSlip;
    QVERIFY(slip.startsWith(QLatin1Char('C')));
    QCOMPARE(run.rows("SELECT ItemID, Quantity, Amount FROM INVENTORY..tq_StockCardMovement WHERE Refnum = ?", { slip }),
             QStringList{ "SP110|1|" + prices[0] });
    QVERIFY2(printed.contains(slip), qPrintable(printed));
    QVERIFY2(printed.contains(QLocale(QLocale::English).toString(prices[0].toDouble(), 'f', 2)), qPrintable(printed));
    // a receivable has no requesting doctor: the slip names the patient's attending doctor as such
    const QString doctor = run.scalar("SELECT 'DR. ' || ifnull(d.FirstName || ' ', '') || d.LastName FROM "
                                      "PATIENT_DATA..tbOutPatient o JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = "
                                      "o.DoctorID1 WHERE o.IdNum = ?",
                                      { patient[0] })
                               .toString();
    QVERIFY(!doctor.isEmpty());
    QVERIFY2(printed.contains(QStringLiteral("Attending doctor: ") + doctor), qPrintable(printed));
}

// The receivable grid the same way; No to changing the patient shows the kept
// patient's header again over the name typed for the search; Escape on the
// grid holding a line asks first.
void TestReceivableRoad::gridTakesWhatIsTypedAfterEscape()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList kept = lateChargeInPatient(run), other = lateChargeInPatient(run, 1);
    QCOMPARE(kept.size(), 2);
    QCOMPARE(other.size(), 2);
    ModalScript modal;
    MessageScript messages;
    modal.then(typedInto<frmReceivable>([&](frmReceivable* w) {
        ui::FlexGrid* g = w->grdTable;
        typeKeys(QStringLiteral("<Alt+I><Alt+L>") + kept[1] + QStringLiteral("<Enter>"));
        QCOMPARE(w->txtIDNum->text(), kept[0]);
        typeKeys(QStringLiteral("HM<Enter><Esc>"));
        QVERIFY(w->txtEntry->isHidden());
        typeKeys(QStringLiteral("HD01<Enter><Enter>"));
        QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("HD01"));
        QCOMPARE(g->TextMatrix(1, 5), QStringLiteral("1"));
        QCOMPARE(QPoint(g->Row(), g->Col()), QPoint(2, 1));

        modal.then(pickReceivablePatient(other[0]));
        messages.expect(QStringLiteral("Change the patient?"), ui::vbNo);
        typeKeys(QStringLiteral("<Alt+L>") + other[1] + QStringLiteral("<Enter>"));
        QVERIFY(messages.allConsumed());
        QCOMPARE(w->txtIDNum->text(), kept[0]);
        QCOMPARE(w->txtSname->text(), kept[1]);
        QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("HD01"));
        // Escape closes the editor; the next one asks before the line is dropped.
        QVERIFY(escapeAskedAndCancelled(messages, w, w->txtEntry));
        typeKeys(QStringLiteral("<Alt+C>"));
    }));
    modal.then(pickReceivablePatient(kept[0]));
    messages.acceptAll();
    typeKeys(QStringLiteral("<Ctrl+R>"));
    QVERIFY(modal.allConsumed());
}

namespace {

// The amount printed after `label` in a report viewer's text (empty when none).
QString amountAfter(const QString& text, const QString& label)
{
    const QRegularExpression figure(QRegularExpression::escape(label) + QStringLiteral("\\s+(-?[0-9,]*[0-9]\\.[0-9]{2})"));
    return figure.match(text).captured(1);
}

} // namespace

// With the workstation open on the patient, a receivable saved from the main
// window's Ctrl+R, then F11 on the workstation: the statement lists the new
// line, and its amount due is what the lines it prints come to (the hospital
// bill and the doctors' fees), not the bill read when the workstation opened.
void TestReceivableRoad::statementByF11TotalsTheLinesItPrints()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList patient = lateChargeInPatient(run);
    QCOMPARE(patient.size(), 2);
    const QString admission = patient[0];
    frmFinal* f = openPatient(admission);
    QVERIFY(f && f->PatientFound());

    ModalScript modal;
    MessageScript messages;
    QString slip;
    modal.then(typedInto<frmReceivable>([&](frmReceivable* w) {
        typeKeys(QStringLiteral("<Alt+I><Alt+L>") + patient[1] + QStringLiteral("<Enter>"));
        QCOMPARE(w->txtIDNum->text(), admission);
        typeKeys(QStringLiteral("HM<Enter>HD01<Enter><Enter><Alt+S>"));
        slip = frmReceivable::LastChargeSlip;
    }));
    modal.then(pickReceivablePatient(admission));
    messages.expect(QStringLiteral("Record Saved!"));
    typeKeys(QStringLiteral("<Ctrl+R>"));
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    QVERIFY(slip.startsWith(QLatin1Char('C')));

    QString shown;
    modal.then(viewedToItsLastPage(&shown));
    ui::activateChild(f);
    settle();
    typeKeys(QStringLiteral("<F11>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(shown.contains(slip), qPrintable(shown));
    const auto billed = [&](const QString& which) {
        return QLocale(QLocale::English)
            .toString(run.scalar(QStringLiteral("SELECT ifnull(sum(Amount), 0) FROM (SELECT Amount, RevenueID FROM "
                                                "BILLING..tbBillDailyBill WHERE IdNum = ? UNION ALL SELECT Amount, "
                                                "RevenueID FROM BILLING..tbBillOPDailyOut WHERE IdNum = ?) WHERE %1")
                                     .arg(which),
                                 { admission, admission })
                          .toDouble(),
                      'f', 2);
    };
    QVERIFY2(amountAfter(shown, QStringLiteral("TOTAL HOSPITAL BILL")) == billed(QStringLiteral("ifnull(RevenueID, '') <> 'MD'")),
             qPrintable(shown));
    QVERIFY2(amountAfter(shown, QStringLiteral("TOTAL AMOUNT DUE")) == billed(QStringLiteral("1 = 1")), qPrintable(shown));
}

// A doctor's fee posted as a receivable by keys and printed: the grid shows
// the one fee, and the stored charge, the patient's bill and the printed slip
// all carry the fee's doctor and the quantity 1, as the charge window posts it.
void TestReceivableRoad::doctorsFeeStandsUnderItsDoctorByKeys()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList patient = lateChargeInPatient(run);
    QCOMPARE(patient.size(), 2);
    const QString admission = patient[0];

    ModalScript modal;
    MessageScript messages;
    QString printed, shownQuantity;
    modal.then(typedInto<frmReceivable>([&](frmReceivable* w) {
        typeKeys(QStringLiteral("<Alt+I><Alt+L>") + patient[1] + QStringLiteral("<Enter>"));
        QCOMPARE(w->txtIDNum->text(), admission);
        typeKeys(QStringLiteral("MD<Enter>2101<Enter>"));
        QCOMPARE(w->grdTable->TextMatrix(1, 2), QStringLiteral("2101"));
        shownQuantity = w->grdTable->TextMatrix(1, 5);
        typeKeys(QStringLiteral("2500<Enter><Alt+P>"));
    }));
    modal.then(pickReceivablePatient(admission));
    modal.then(viewedReport(&printed));
    typeKeys(QStringLiteral("<Ctrl+R>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(shownQuantity, QStringLiteral("1"));
    const QString slip = frmReceivable::LastChargeSlip;
    QVERIFY(slip.startsWith(QLatin1Char('C')));
    QCOMPARE(run.rows("SELECT RevenueID, ItemID, DoctorID, Quantity, Amount, ChargeType FROM "
                      "STATION..tbNursePatientCharges WHERE RefNum = ? AND IdNum = ?",
                      { slip, admission }),
             QStringList{ "MD|2101|2101|1|2500|P" });
    QCOMPARE(run.rows("SELECT RevenueID, ItemID, DoctorID, Quantity, Amount FROM BILLING..tbBillDailyBill "
                      "WHERE Refnum = ? AND IdNum = ?",
                      { slip, admission }),
             QStringList{ "MD|2101|2101|1|2500" });
    // the slip's line: the one fee, not "0.00"
    const QRegularExpression feeLine(
        QStringLiteral("MD\\s+MD2101\\s+\\(PF\\) DR\\. Villanueva, Ramon\\s+1\\.00\\s+2,500\\.00"));
    QVERIFY2(feeLine.match(printed).hasMatch(), qPrintable(printed));
}

TARQUEL_ROAD_TEST_MAIN(TestReceivableRoad)
#include "tst_receivableRoad.moc"
