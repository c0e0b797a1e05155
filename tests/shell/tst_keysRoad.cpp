// tarquel-test: on-screen
// Keys that never lose work, on the real program by keys alone: what is typed
// on an entry grid after Escape goes into the cell's editor; a request entry
// holding rows asks before Escape ends it; Alt letters type nothing and menu
// shortcuts work from text boxes; an empty pick list says so and gives the
// keys back, Return and Down in a pick list's search box reach its rows; the
// focus goes on after a look-up and after a package; windows stay in front
// after a warning and close by their own button.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "assessment/frmAssessment.h"
#include "assessment/frmCashCom.h"
#include "assessment/frmCashList.h"
#include "assessment/frmCashWalkIn.h"
#include "assessment/frmCashWalkInPatient.h"
#include "charges/frmCharge.h"
#include "platform/components/PickListDialog.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TabControl.h"
#include "receivables/frmARPatients.h"
#include "receivables/frmDischargeMenu.h"
#include "receivables/frmHBPS.h"
#include "receivables/frmReceivable.h"
#include "requests/frmCSREntry.h"
#include "requests/frmRequest.h"
#include "shell/frmMain.h"
#include "shell/frmReportRange.h"
#include "treatment/sheet/frmHemoResultEntry.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include "workstation/frmSearchPatient.h"
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace testsupport;

class TestKeysRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void assessmentGridTakesWhatIsTypedAfterEscape();
    void receivableGridTakesWhatIsTypedAfterEscape();
    void altLetterTypesNothingInTheNameBox();
    void requestEntryWithRowsAsksBeforeEscapeEndsIt();
    void menuShortcutFromTextBoxes();
    void emptyPickListSaysSoAndGivesTheKeysBack();
    void townPickMovesTheFocusOn();
    void chargeEntryGoesOnAfterAPackage();
    void reportRangeStaysInFrontAfterItsWarning();
    void dischargeOrderWithoutDateClosesByItsButton();
    void dischargeWindowTabsByTheirKeys();
};

namespace {

// An in-patient on cash basis: admission number and last name.
QStringList cashInPatient(DemoRun& run)
{
    return run
        .rows("SELECT p.IdNum, m.LastName FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbpatient2 t "
              "ON t.Idnum = p.IdNum JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
              "WHERE p.DcrDate IS NULL AND t.OkeyDI = 1 ORDER BY p.IdNum")
        .value(0)
        .split(QLatin1Char('|'));
}

// Picks the admission in the assessment's patient search by keys.
ModalScript::Step pickPatient(const QString& admission)
{
    return typedInto<frmCashWalkIn>([admission](frmCashWalkIn* s) {
        QVERIFY(tabTo(s->MSHFlexCash));
        for (int i = 0; i < s->MSHFlexCash->Rows() && s->MSHFlexCash->TextMatrix(s->MSHFlexCash->Row(), 2) != admission;
             ++i)
            typeKeys(QStringLiteral("<Down>"));
        QCOMPARE(s->MSHFlexCash->TextMatrix(s->MSHFlexCash->Row(), 2), admission);
        typeKeys(QStringLiteral("<Enter>"));
    });
}

// A current in-patient whose account takes requests, shown on the workstation.
QString workstationPatient(DemoRun& run)
{
    const QString admission =
        run.scalar("SELECT TOP 1 p.IdNum FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbpatient2 q "
                   "ON q.Idnum = p.IdNum WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL AND p.RoomID IS NOT NULL "
                   "AND p.Okeylab = 1 AND q.OkeyCS = 1 AND NOT EXISTS (SELECT 1 FROM Velmora..tbKidneyDischargeNotice n "
                   "WHERE n.IdNum = p.IdNum) ORDER BY p.IdNum")
            .toString();
    frmFinal* f = run.main && !admission.isEmpty() ? openPatient(admission) : nullptr;
    return f && f->PatientFound() ? admission : QString();
}

// In-patients who take late charges: admission number and last name each.
QList<QStringList> lateChargeInPatients(DemoRun& run)
{
    QList<QStringList> out;
    for (const QString& row :
         run.rows("SELECT p.IdNum, m.LastName FROM PATIENT_DATA..tbPatient p "
                  "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
                  "WHERE p.Latecharges = 1 AND p.DcrDate IS NULL AND p.RoomID IS NOT NULL ORDER BY p.IdNum"))
        out << row.split(QLatin1Char('|'));
    return out;
}

// Chooses the admission in the receivable patient search by keys.
ModalScript::Step pickAdmission(const QString& admission)
{
    return typedInto<frmARPatients>([admission](frmARPatients* s) {
        QVERIFY(tabTo(s->grdTable));
        for (int i = 0; i < s->grdTable->Rows() && s->grdTable->TextMatrix(s->grdTable->Row(), 2) != admission; ++i)
            typeKeys(QStringLiteral("<Down>"));
        QCOMPARE(s->grdTable->TextMatrix(s->grdTable->Row(), 2), admission);
        typeKeys(QStringLiteral("<Alt+S>"));
    });
}

} // namespace

void TestKeysRoad::assessmentGridTakesWhatIsTypedAfterEscape()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList patient = cashInPatient(run);
    QCOMPARE(patient.size(), 2);
    ModalScript modal;
    MessageScript messages;
    modal.then(typedInto<frmAssessment>(
        [&](frmAssessment* w) {
            ui::FlexGrid* g = w->grdTable;
            typeKeys(patient[1] + QStringLiteral("<Enter>"));
            QCOMPARE(keyTarget(), w->txtEntry);
            // The doctor's department, then Escape on its code: the editor is gone.
            typeKeys(QStringLiteral("MD<Enter><Esc>"));
            QVERIFY(w->txtEntry->isHidden());
            QCOMPARE(g->Col(), 2);
            // What is typed now lands in the code cell, and the line goes on.
            typeKeys(QStringLiteral("2101<Enter>500<Enter>"));
            QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("2101"));
            QVERIFY(g->TextMatrix(1, 3).contains(QStringLiteral("DR.")));
            QCOMPARE(g->TextMatrix(1, 6), QStringLiteral("500.00"));
            QCOMPARE(w->txtGross->text(), QStringLiteral("500.00"));
            QCOMPARE(keyTarget(), w->txtEntry);
            messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
            QVERIFY(pressByKeys(w->cmdClose));
        },
        true));
    modal.then(pickPatient(patient[0]));
    typeKeys(QStringLiteral("<Ctrl+A>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.allConsumed() && messages.seen().size() == 1, qPrintable(messages.texts().join('\n')));
}

// The receivable grid the same way; No to changing the patient shows the kept
// patient's header again over the name typed for the search; Escape on the
// grid holding a line asks first.
void TestKeysRoad::receivableGridTakesWhatIsTypedAfterEscape()
{
    DemoRun run;
    QVERIFY(run.main);
    const QList<QStringList> patients = lateChargeInPatients(run);
    QVERIFY(patients.size() >= 2);
    const QStringList kept = patients[0], other = patients[1];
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

        modal.then(pickAdmission(other[0]));
        messages.expect(QStringLiteral("Change the patient?"), ui::vbNo);
        typeKeys(QStringLiteral("<Alt+L>") + other[1] + QStringLiteral("<Enter>"));
        QVERIFY(messages.allConsumed());
        QCOMPARE(w->txtIDNum->text(), kept[0]);
        QCOMPARE(w->txtSname->text(), kept[1]);
        QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("HD01"));
        // Escape closes the editor; the next one asks before the line is dropped.
        typeKeys(QStringLiteral("<Esc>"));
        QVERIFY(w->txtEntry->isHidden());
        messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbCancel);
        typeKeys(QStringLiteral("<Esc>"));
        QVERIFY(messages.allConsumed());
        QVERIFY(w->isVisible());
        typeKeys(QStringLiteral("<Alt+C>"));
    }));
    modal.then(pickAdmission(kept[0]));
    messages.acceptAll();
    typeKeys(QStringLiteral("<Alt+R>"));
    QVERIFY(modal.allConsumed());
}

void TestKeysRoad::altLetterTypesNothingInTheNameBox()
{
    DemoRun run;
    QVERIFY(run.main);
    ModalScript modal;
    MessageScript messages;
    modal.then(typedInto<frmAssessment>(
        [&](frmAssessment* w) {
            QCOMPARE(keyTarget(), w->txtSname);
            // No letter from an Alt key, and no search run with it.
            typeKeys(QStringLiteral("<Alt+W><Alt+Shift+H>"));
            QCOMPARE(w->txtSname->text(), QString());
            QCOMPARE(keyTarget(), w->txtSname);
            typeKeys(QStringLiteral("dela"));
            QCOMPARE(w->txtSname->text(), QStringLiteral("DELA"));
            messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
            QVERIFY(pressByKeys(w->cmdClose));
        },
        true));
    typeKeys(QStringLiteral("<Ctrl+A>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.allConsumed() && messages.seen().size() == 1, qPrintable(messages.texts().join('\n')));
}

void TestKeysRoad::requestEntryWithRowsAsksBeforeEscapeEndsIt()
{
    DemoRun run;
    const QString admission = workstationPatient(run);
    QVERIFY(!admission.isEmpty());
    frmFinal* f = ui::Forms::get<frmFinal>();
    ModalScript modal;
    MessageScript messages;
    modal.then(typedInto<frmRequest>([&](frmRequest* w) {
        ui::FlexGrid* g = w->mshflexEntry;
        typeKeys(QStringLiteral("21<Enter>y<Enter>"));
        QCOMPARE(g->TextMatrix(1, frmRequest::ColDescription), QStringLiteral("CREATININE"));
        // Escape closes the editor; the next asks, and Cancel keeps the row.
        typeKeys(QStringLiteral("<Esc>"));
        QVERIFY(w->txtEntry->isHidden());
        messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbCancel);
        typeKeys(QStringLiteral("<Esc>"));
        QVERIFY(messages.allConsumed());
        QVERIFY(w->isVisible());
        QCOMPARE(g->TextMatrix(1, frmRequest::ColCode), QStringLiteral("21"));
        // OK lets it go, nothing handed to the workstation.
        messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
        typeKeys(QStringLiteral("<Esc>"));
    }));
    QVERIFY(pressByKeys(f->cmdLabMore));
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    QVERIFY(f->mshflexOrders->IsEmpty());

    // An entry with nothing typed ends on Escape without a question.
    modal.then(typedInto<frmRequest>([&](frmRequest*) { typeKeys(QStringLiteral("<Esc><Esc>")); }));
    QVERIFY(pressByKeys(f->cmdLabMore));
    QVERIFY(modal.allConsumed());
    QCOMPARE(messages.seen().size(), 2);
}

void TestKeysRoad::menuShortcutFromTextBoxes()
{
    DemoRun run;
    QVERIFY(run.main);
    ModalScript modal;
    const auto resultEntry = [&] {
        modal.then(typedInto<frmHemoResultEntry>([](frmHemoResultEntry*) { typeKeys(QStringLiteral("<Esc>")); }));
        typeKeys(QStringLiteral("<Ctrl+E>"));
        return modal.allConsumed();
    };
    // From the patient list's search box
    frmSearchPatient* list = patientList();
    QVERIFY(list);
    QVERIFY(tabTo(list->txtSearch[0]));
    QVERIFY(resultEntry());
    // From the charge window's grid editor
    const QString admission = run.scalar("SELECT TOP 1 IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                         "AND BillingDate IS NULL ORDER BY IdNum")
                                  .toString();
    frmFinal* f = openPatient(admission);
    QVERIFY(f);
    QVERIFY(pressByKeys(f->cmdNextPatient[WorkstationActions::PostCharges]));
    frmCharge* w = ui::Forms::get<frmCharge>();
    typeKeys(QStringLiteral("HM"));
    QCOMPARE(keyTarget(), w->txtEntry);
    QVERIFY(resultEntry());
    QCOMPARE(w->txtEntry->text(), QStringLiteral("HM"));
}

void TestKeysRoad::emptyPickListSaysSoAndGivesTheKeysBack()
{
    DemoRun run;
    const QString admission = workstationPatient(run);
    QVERIFY(!admission.isEmpty());
    ModalScript modal;
    MessageScript messages;
    modal.then(typedInto<frmCSREntry>([&](frmCSREntry* w) {
        ui::FlexGrid* g = w->mshflexEntry;
        // Letters no supply has: no list stands open, the editor has the keys.
        messages.expect(QStringLiteral("Nothing was found for \"DIALY\"."));
        typeKeys(QStringLiteral("dialy<Enter>"));
        QVERIFY(messages.allConsumed());
        QCOMPARE(keyTarget(), w->txtEntry);
        // Letters some have: Return in the list's search box takes its top row.
        QString top;
        modal.then(typedInto<components::PickListDialog>([&](components::PickListDialog* d) {
            QVERIFY(d->grdList->Rows() > 1);
            top = d->grdList->TextMatrix(1, 1);
            typeKeys(QStringLiteral("<Enter>"));
        }));
        typeKeys(QStringLiteral("<Ctrl+A>syr<Enter>"));
        QCOMPARE(top, QStringLiteral("300101"));
        QCOMPARE(g->TextMatrix(1, 1), top);
        // Down from the search box reaches the list, Return there takes its row.
        typeKeys(QStringLiteral("1<Enter><Enter>"));
        QCOMPARE(g->Row(), 2);
        modal.then(typedInto<components::PickListDialog>([&](components::PickListDialog* d) {
            QCOMPARE(d->grdList->TextMatrix(1, 1), QStringLiteral("300102"));
            typeKeys(QStringLiteral("<Down>"));
            QCOMPARE(keyTarget(), d->grdList);
            typeKeys(QStringLiteral("<Enter>"));
        }));
        typeKeys(QStringLiteral("iv<Enter>"));
        QCOMPARE(g->TextMatrix(2, 1), QStringLiteral("300102"));
        messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
        typeKeys(QStringLiteral("<Esc><Esc>"));
    }));
    typeKeys(QStringLiteral("<F7>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join('\n')));
}

void TestKeysRoad::townPickMovesTheFocusOn()
{
    DemoRun run;
    QVERIFY(run.main);
    const QString town = run.scalar("SELECT TOP 1 Town FROM BUILD_FILE..tbCoAddress ORDER BY Town").toString().trimmed();
    QVERIFY(town.size() >= 3);
    ModalScript modal;
    MessageScript messages;
    modal.then(typedInto<frmCashCom>(
        [&](frmCashCom* c) {
            QVERIFY(tabTo(c->MSHFlexCashcom));
            typeKeys(QStringLiteral("<Enter>"));
        },
        true));
    modal.then(typedInto<frmCashList>(
        [&](frmCashList* l) {
            QVERIFY(pressByKeys(l->cmdRegister));
            typeKeys(QStringLiteral("<Esc>"));
        },
        true));
    modal.then(typedInto<frmCashWalkInPatient>(
        [&](frmCashWalkInPatient* r) {
            QVERIFY(tabTo(r->txtInfo[6]));
            modal.then(typedInto<components::PickListDialog>([](components::PickListDialog*) {
                typeKeys(QStringLiteral("<Enter>"));
            }));
            typeKeys(town.left(3) + QStringLiteral("<Enter>"));
            QVERIFY(r->txtInfo[6]->text().startsWith(town.toUpper()) || r->txtInfo[6]->text().contains(QStringLiteral(", ")));
            // On to the civil status, not back to the town's button.
            QCOMPARE(keyTarget(), r->txtInfo[7]);
            messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
            QVERIFY(pressByKeys(r->cmdOption[1]));
        },
        true));
    QVERIFY(chooseMenu(QStringLiteral("Request"), QStringLiteral("Cash Patient")));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join('\n')));
}

void TestKeysRoad::chargeEntryGoesOnAfterAPackage()
{
    DemoRun run;
    QVERIFY(run.main);
    const QString admission = run.scalar("SELECT TOP 1 IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                         "AND BillingDate IS NULL ORDER BY IdNum")
                                  .toString();
    frmFinal* f = openPatient(admission);
    QVERIFY(f);
    QVERIFY(pressByKeys(f->cmdNextPatient[WorkstationActions::PostCharges]));
    frmCharge* w = ui::Forms::get<frmCharge>();
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    messages.expect(QStringLiteral("You have selected HEMODIALYSIS PACKAGE A"));
    typeKeys(QStringLiteral("PKG-A<Enter>"));
    QVERIFY(messages.allConsumed());
    QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("HD01"));
    // The editor waits on the line after the package, and the line is typed there.
    QCOMPARE(keyTarget(), w->txtEntry);
    const int next = g->Rows() - 1;
    QCOMPARE(g->Row(), next);
    QCOMPARE(g->Col(), 1);
    typeKeys(QStringLiteral("HM<Enter>"));
    QCOMPARE(g->TextMatrix(next, 1), QStringLiteral("HM"));
    QCOMPARE(g->Col(), 2);
}

void TestKeysRoad::reportRangeStaysInFrontAfterItsWarning()
{
    DemoRun run;
    QVERIFY(run.main);
    QVERIFY(chooseMenu(QStringLiteral("Reports"), QStringLiteral("Audit Report")));
    frmReportRange* range = nullptr;
    QVERIFY(waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* r = qobject_cast<frmReportRange*>(w); r && r->isVisible() && r->isActiveWindow())
                range = r;
        return range != nullptr;
    }));
    const QDate start = QDate::currentDate().addDays(1);
    range->dtpStartDate->setValue(start);
    MessageScript messages;
    bool boxOverRange = false;
    messages.expectOnScreen(QStringLiteral("End date must be greater than start date."), ui::vbOK,
                            [&](QMessageBox* box) { boxOverRange = stackedAbove(box, range); });
    QVERIFY(pressByKeys(range->cmdView));
    QVERIFY(messages.allConsumed());
    QVERIFY(boxOverRange);
    // The window is still there, in front of the main window, with its dates.
    QVERIFY(waitUntil([&] { return range->isActiveWindow(); }));
    QVERIFY(stackedAbove(range, run.main));
    QCOMPARE(range->dtpStartDate->Value().date(), start);
    typeKeys(QStringLiteral("<Esc>"));
}

void TestKeysRoad::dischargeOrderWithoutDateClosesByItsButton()
{
    DemoRun run;
    const QString admission = workstationPatient(run);
    QVERIFY(!admission.isEmpty());
    MessageScript messages;
    ModalScript modal;
    bool closed = false;
    modal.then(typedInto<frmHBPS>(
        [&](frmHBPS* w) {
            QCOMPARE(keyTarget(), w->dtpOrder);
            // The close button's click is the close question, not the date's warning.
            messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
            QTest::mouseClick(w->Command1[2], Qt::LeftButton);
            settle();
            closed = !w->isVisible();
        },
        true));
    typeKeys(QStringLiteral("<F9>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.allConsumed() && messages.seen().size() == 1, qPrintable(messages.texts().join('\n')));
    QVERIFY(closed);
}

void TestKeysRoad::dischargeWindowTabsByTheirKeys()
{
    DemoRun run;
    const QString admission = workstationPatient(run);
    QVERIFY(!admission.isEmpty());
    MessageScript messages;
    messages.acceptAll();
    ModalScript modal;
    QList<int> tabs;
    const auto walk = [&](frmDischargeMenu* w) {
        tabs << w->SSTab1->Tab();
        typeKeys(QStringLiteral("<Alt+O>"));
        tabs << w->SSTab1->Tab();
        typeKeys(QStringLiteral("<Alt+D>"));
        tabs << w->SSTab1->Tab();
        typeKeys(QStringLiteral("<Alt+O>"));
        tabs << w->SSTab1->Tab();
        // from the room box, where Alt+H and Alt+D type nothing
        QVERIFY(tabTo(w->txtNewRoom));
        typeKeys(QStringLiteral("<Alt+H><Alt+D>"));
        tabs << w->SSTab1->Tab();
        QVERIFY(w->txtNewRoom->text().isEmpty());
        typeKeys(QStringLiteral("<Esc>"));
    };
    modal.then(typedInto<frmDischargeMenu>(walk, true));
    typeKeys(QStringLiteral("<F8>"));
    // Opened again, it starts on its first tab.
    modal.then(typedInto<frmDischargeMenu>(walk, true));
    typeKeys(QStringLiteral("<F8>"));
    QVERIFY(modal.allConsumed());
    QCOMPARE(tabs, (QList<int>{ 0, 1, 0, 1, 0, 0, 1, 0, 1, 0 }));
}

TARQUEL_ROAD_TEST_MAIN(TestKeysRoad)
#include "tst_keysRoad.moc"
