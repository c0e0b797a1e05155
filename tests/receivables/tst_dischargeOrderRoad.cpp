// tarquel-test: on-screen
// The discharge windows of the workstation by keys on the demo: F9 opens the
// discharge order also on an account billing has closed (the processing-sheet
// button still refuses it); Escape in an empty order asks only whether to close
// it; a malformed time or Bill Up To is shown on closing, kept on No and dropped
// on Yes; an order billing has taken over closes itself with a message; F8's
// discharge refuses a typed date before the admission instead of taking today's,
// and a result, disposition, date or new room chosen there is dropped by Escape
// or a Cancel only on the nurse's word.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TabControl.h"
#include "receivables/DischargeOrder.h"
#include "receivables/Discharging.h"
#include "receivables/frmDischargeMenu.h"
#include "receivables/frmHBPS.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace testsupport;

class TestDischargeOrderRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void f9OpensOnAClosedAccount();
    void escapeInAnEmptyOrderOnlyAsksToClose();
    void malformedEntryAskedThenDropped_data();
    void malformedEntryAskedThenDropped();
    void orderTakenOverByBillingClosesItself();
    void dischargeDateBeforeTheAdmissionIsRefused();
    void orderSavedMadeFinalThenTransferredAndDischarged();
    void orderWithoutDateClosesByItsButton();
    void emptyOperationDatePassedWithoutAWord();
    void dischargeWindowTabsByTheirKeys();
    void dischargeEntriesKeptUntilTheNurseAgrees_data();
    void dischargeEntriesKeptUntilTheNurseAgrees();
};

namespace {

const QString kCloseQuestion = QStringLiteral("Are you sure to close this program?");

// A current in-patient with an open account and no discharge order yet.
QString openInPatient(DemoRun& run)
{
    return run
        .rows("SELECT p.IdNum FROM PATIENT_DATA..tbPatient p WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL "
              "AND p.RoomID IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Velmora..tbKidneyDischargeNotice n "
              "WHERE n.IdNum = p.IdNum) ORDER BY p.IdNum")
        .value(0);
}

// openInPatient, shown on the workstation; empty when it did not open.
QString workstationOnOpenInPatient(DemoRun& run)
{
    const QString admission = openInPatient(run);
    return openPatient(admission) ? admission : QString();
}

int notices(DemoRun& run, const QString& admission)
{
    return run.scalar("SELECT COUNT(*) FROM Velmora..tbKidneyDischargeNotice WHERE IdNum = ?", { admission }).toInt();
}

} // namespace

void TestDischargeOrderRoad::f9OpensOnAClosedAccount()
{
    DemoRun run;
    QVERIFY(run.main);
    const QString admission = openInPatient(run);
    QVERIFY(!admission.isEmpty());
    exec(run.conn(), "UPDATE PATIENT_DATA..tbPatient SET BillingDate = GETDATE() WHERE IdNum = ?", { admission });
    frmFinal* f = openPatient(admission);
    QVERIFY(f);

    MessageScript messages;
    messages.expect("account has already been closed");
    ModalScript modal;
    // the button keeps its account check
    QVERIFY(pressByKeys(f->cmdNextPatient[WorkstationActions::ProcessingSheet]));
    QVERIFY(messages.allConsumed());

    bool shown = false;
    modal.then(typedInto<frmHBPS>([&](frmHBPS* w) {
        shown = true;
        QVERIFY(w->Command1[0]->isEnabled());
        messages.expect(kCloseQuestion, ui::vbOK);
        typeKeys("<Esc>");
    }));
    typeKeys("<F9>");
    QVERIFY(modal.allConsumed());
    QVERIFY(shown);
    QVERIFY(messages.allConsumed());
}

void TestDischargeOrderRoad::escapeInAnEmptyOrderOnlyAsksToClose()
{
    DemoRun run;
    QVERIFY(run.main);
    const QString admission = workstationOnOpenInPatient(run);
    QVERIFY(!admission.isEmpty());
    MessageScript messages;
    ModalScript modal;
    modal.then(typedInto<frmHBPS>([&](frmHBPS* w) {
        QCOMPARE(keyTarget(), w->dtpOrder);
        QCOMPARE(w->dtpOrder->Text(), DischargeOrder::EmptyDate);
        // Cancel keeps the window, with nothing said about the empty date
        messages.expect(kCloseQuestion, ui::vbCancel);
        typeKeys("<Esc>");
        QVERIFY(w->isVisible());
        messages.expect(kCloseQuestion, ui::vbOK);
        typeKeys("<Esc>");
    }));
    typeKeys("<F9>");
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    QCOMPARE(messages.seen().size(), 2);
    QCOMPARE(notices(run, admission), 0);
}

void TestDischargeOrderRoad::malformedEntryAskedThenDropped_data()
{
    QTest::addColumn<bool>("timeBox");
    QTest::addColumn<QString>("typed");
    QTest::newRow("ordered time") << true << "99:99";
    QTest::newRow("bill up to") << false << "13452026";
}

void TestDischargeOrderRoad::malformedEntryAskedThenDropped()
{
    QFETCH(bool, timeBox);
    QFETCH(QString, typed);
    DemoRun run;
    QVERIFY(run.main);
    const QString admission = workstationOnOpenInPatient(run);
    QVERIFY(!admission.isEmpty());
    MessageScript messages;
    ModalScript modal;
    modal.then(typedInto<frmHBPS>([&](frmHBPS* w) {
        typeKeys("12012026");
        QCOMPARE(w->dtpOrder->Text(), QStringLiteral("12/01/2026"));
        ui::MaskEdBox* box = timeBox ? w->dtpOrderTime : w->dtpBill;
        QVERIFY(tabTo(box));
        typeKeys("<Ctrl+A>" + typed);
        QVERIFY(w->dtpOrder->Text() != box->Text());
        // No: the window stays, the box at fault has the focus
        messages.expect(DischargeOrder::DiscardQuestion, ui::vbNo);
        typeKeys("<Esc>");
        QVERIFY(w->isVisible());
        QCOMPARE(keyTarget(), box);
        // Yes: closed, nothing written
        messages.expect(DischargeOrder::DiscardQuestion, ui::vbYes);
        typeKeys("<Esc>");
    }));
    typeKeys("<F9>");
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    QCOMPARE(notices(run, admission), 0);
}

void TestDischargeOrderRoad::orderTakenOverByBillingClosesItself()
{
    DemoRun run;
    QVERIFY(run.main);
    const QString admission = openInPatient(run);
    const QString hospital =
        run.scalar("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", { admission }).toString();
    exec(run.conn(),
         "INSERT INTO Velmora..tbKidneyDischargeNotice (IdNum, HospNum, NoticeDate, RecordStatus) "
         "VALUES (?, ?, GETDATE(), 'Y')",
         { admission, hospital });
    frmFinal* f = openPatient(admission);
    QVERIFY(f);
    MessageScript messages;
    messages.expect(DischargeOrder::ForwardedMessage);
    ModalScript modal;
    modal.then(typedInto<frmHBPS>([&](frmHBPS* w) {
        QVERIFY(!w->Command1[0]->isEnabled());
        QVERIFY(waitUntil([w] { return !w->isVisible(); }, 4000));
    }));
    typeKeys("<F9>");
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
}

void TestDischargeOrderRoad::dischargeDateBeforeTheAdmissionIsRefused()
{
    DemoRun run;
    QVERIFY(run.main);
    // the demo patient whose processing sheet billing has printed
    const QString admission =
        run.scalar("SELECT IdNum FROM Velmora..tbKidneyDischargeNotice WHERE RecordStatus = 'P'").toString();
    QVERIFY(!admission.isEmpty());
    frmFinal* f = openPatient(admission);
    QVERIFY(f);
    MessageScript messages;
    ModalScript modal;
    modal.then(typedInto<frmDischargeMenu>(
        [&](frmDischargeMenu* w) {
            typeKeys("<Alt+C><Alt+H>");
            QCOMPARE(w->ResultCode() + w->DispositionCode(), QStringLiteral("11"));
            QVERIFY(tabTo(w->dischargeDate()));
            typeKeys("01092020");
            QCOMPARE(w->dischargeDate()->Value().date(), QDate(2020, 1, 9));
            messages.expect(Discharging::InvalidDateMessage);
            QVERIFY(pressByKeys(w->cmdOptions[0]));
            QVERIFY(w->isVisible());
            QCOMPARE(w->dischargeDate()->Value().date(), QDate(2020, 1, 9));
        },
        true));
    typeKeys("<F8>");
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    QVERIFY(run.scalar("SELECT DcrDate FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", { admission }).isNull());
}

// The ward's walk by keys on the workstation: the discharge order typed and
// saved (F9), opened again and made final, the patient moved to another room
// and, once billing has printed his processing sheet, discharged (F8).
void TestDischargeOrderRoad::orderSavedMadeFinalThenTransferredAndDischarged()
{
    DemoRun run;
    QVERIFY(run.main);
    const QString admission = workstationOnOpenInPatient(run);
    QVERIFY(!admission.isEmpty());
    const QString oldRoom =
        run.scalar("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", { admission }).toString().trimmed();
    const QString newRoom =
        run.scalar("SELECT TOP 1 RoomID FROM BUILD_FILE..tbCoRoom WHERE RoomID <> ? ORDER BY RoomID", { oldRoom })
            .toString()
            .trimmed();
    QVERIFY(!newRoom.isEmpty());
    const QString today = QDate::currentDate().toString(QStringLiteral("MMddyyyy"));

    // The order: its date and diagnosis typed, saved.
    MessageScript messages;
    ModalScript modal;
    modal.then(typedInto<frmHBPS>([&](frmHBPS* w) {
        QCOMPARE(keyTarget(), w->dtpOrder);
        typeKeys(today);
        QVERIFY(tabTo(w->txtMedDiagnosis));
        typeKeys(QStringLiteral("<Ctrl+A>esrd on maintenance hemodialysis"));
        messages.expect(kCloseQuestion, ui::vbOK);
        typeKeys(QStringLiteral("<Alt+S>"));
    }));
    typeKeys("<F9>");
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    QCOMPARE(run.rows("SELECT RecordStatus, FinalDiagnosis FROM Velmora..tbKidneyDischargeNotice WHERE IdNum = ?",
                      { admission }),
             QStringList{ "S|ESRD ON MAINTENANCE HEMODIALYSIS" });

    // Opened again with what was saved, and made final: locked at once.
    modal.then(typedInto<frmHBPS>([&](frmHBPS* w) {
        QCOMPARE(w->dtpOrder->Text(), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
        QCOMPARE(w->txtMedDiagnosis->toPlainText(), QStringLiteral("ESRD ON MAINTENANCE HEMODIALYSIS"));
        messages.expect(kCloseQuestion, ui::vbOK);
        typeKeys(QStringLiteral("<Alt+F>"));
    }));
    typeKeys("<F9>");
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    QCOMPARE(run.scalar("SELECT RecordStatus FROM Velmora..tbKidneyDischargeNotice WHERE IdNum = ?", { admission })
                 .toString(),
             QStringLiteral("F"));

    // The room transfer on its own tab.
    modal.then(typedInto<frmDischargeMenu>(
        [&](frmDischargeMenu* w) {
            typeKeys(QStringLiteral("<Alt+O>"));
            QCOMPARE(w->txtOldRoom->text().trimmed(), oldRoom);
            typeKeys(QStringLiteral("<Alt+N>"));
            QCOMPARE(keyTarget(), w->txtNewRoom);
            typeKeys(newRoom + QStringLiteral("<Enter>"));
            QVERIFY(!w->txtNewStation->text().isEmpty());
            messages.expect(QStringLiteral("Are you sure you want to Transfer this patient  to Room ") + newRoom,
                            ui::vbYes);
            messages.expect(QStringLiteral("Patient Successfully Transfered to ") + newRoom);
            typeKeys(QStringLiteral("<Alt+V>"));
        },
        true));
    typeKeys("<F8>");
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    QCOMPARE(run.scalar("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", { admission }).toString().trimmed(),
             newRoom);

    // Billing prints the processing sheet and the departments serve what was
    // requested; then the discharge.
    exec(run.conn(), "UPDATE Velmora..tbKidneyDischargeNotice SET RecordStatus = 'P' WHERE IdNum = ?", { admission });
    exec(run.conn(), "UPDATE STATION..tbNurseLogBook SET RecordStatus = 'P' WHERE IdNum = ?", { admission });
    QVERIFY(waitUntil([] { return keyTarget() != nullptr; }, 4000));
    modal.then(typedInto<frmDischargeMenu>(
        [&](frmDischargeMenu* w) {
            typeKeys(QStringLiteral("<Alt+C><Alt+H>"));
            QCOMPARE(w->ResultCode() + w->DispositionCode(), QStringLiteral("11"));
            messages.expect(QStringLiteral("The Patient is about to be discharged. Do you want to proceed?"), ui::vbYes);
            messages.expect(QStringLiteral("Patient Successfully Discharged !"));
            QVERIFY(pressByKeys(w->cmdOptions[0]));
        },
        true));
    typeKeys("<F8>");
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    QCOMPARE(run.scalar("SELECT DcrDate FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", { admission })
                 .toString()
                 .left(10),
             QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

void TestDischargeOrderRoad::orderWithoutDateClosesByItsButton()
{
    DemoRun run;
    const QString admission = workstationOnOpenInPatient(run);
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

// The operation date is left empty on the way to the diagnosis: nothing is
// said as the focus passes it (a message would take the keys typed on, its OK
// pressed by the next blank), and Save lets the empty date pass.
void TestDischargeOrderRoad::emptyOperationDatePassedWithoutAWord()
{
    DemoRun run;
    QVERIFY(run.main);
    const QString admission = workstationOnOpenInPatient(run);
    QVERIFY(!admission.isEmpty());
    const QDate today = QDate::currentDate();
    MessageScript messages;
    ModalScript modal;
    QString billUpTo;
    modal.then(typedInto<frmHBPS>([&](frmHBPS* w) {
        QCOMPARE(keyTarget(), w->dtpOrder);
        typeKeys(today.toString(QStringLiteral("MMddyyyy")));
        billUpTo = w->dtpBill->Text();
        QVERIFY(tabTo(w->dtpOperation));
        QCOMPARE(w->dtpOperation->Text(), DischargeOrder::EmptyDate);
        QVERIFY(tabTo(w->txtMedDiagnosis));
        typeKeys(QStringLiteral("2 sessions a week, esrd"));
        QCOMPARE(w->txtMedDiagnosis->toPlainText(), QStringLiteral("2 SESSIONS A WEEK, ESRD"));
        QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join('\n')));
        messages.expect(kCloseQuestion, ui::vbOK);
        typeKeys(QStringLiteral("<Alt+S>"));
    }));
    typeKeys("<F9>");
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    QCOMPARE(messages.seen().size(), 1);
    const QStringList stored = run.rows("SELECT RecordStatus, FinalDiagnosis, OperationDate, OrderedDate, BillUpTo "
                                        "FROM Velmora..tbKidneyDischargeNotice WHERE IdNum = ?",
                                        { admission });
    QCOMPARE(stored.size(), 1);
    const QStringList row = stored.first().split(QLatin1Char('|'));
    QCOMPARE(row.mid(0, 3), (QStringList{ "S", "2 SESSIONS A WEEK, ESRD", "" }));
    QVERIFY2(row[3].startsWith(today.toString(QStringLiteral("yyyy-MM-dd"))), qPrintable(row[3]));
    QVERIFY2(row[4].startsWith(QDate::fromString(billUpTo, QStringLiteral("MM/dd/yyyy")).toString("yyyy-MM-dd")),
             qPrintable(row[4] + " / " + billUpTo));
}

void TestDischargeOrderRoad::dischargeWindowTabsByTheirKeys()
{
    DemoRun run;
    const QString admission = workstationOnOpenInPatient(run);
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

// Escape and both "Cancel" buttons of the discharge window ask before they drop
// what was chosen or typed (Cancel the default, the entries kept), and the
// program's end names the window meanwhile; nothing chosen, they close at once.
void TestDischargeOrderRoad::dischargeEntriesKeptUntilTheNurseAgrees_data()
{
    QTest::addColumn<QString>("entry");   // keys that choose or type something
    QTest::addColumn<QString>("way");     // how the window is left
    QTest::newRow("nothing, Escape") << "" << "<Esc>";
    QTest::newRow("nothing, Cancel") << "" << "<Alt+L>";
    QTest::newRow("a result, Escape") << "<Alt+C>" << "<Esc>";
    QTest::newRow("a disposition, Cancel") << "<Alt+H>" << "<Alt+L>";
    QTest::newRow("a discharge date, Cancel") << "date" << "<Alt+L>";
    QTest::newRow("a new room, the transfer's Cancel") << "<Alt+O><Alt+N>x" << "<Alt+E>";
    QTest::newRow("a new room, Escape") << "<Alt+O><Alt+N>x" << "<Esc>";
}

void TestDischargeOrderRoad::dischargeEntriesKeptUntilTheNurseAgrees()
{
    QFETCH(QString, entry);
    QFETCH(QString, way);
    DemoRun run;
    QVERIFY(run.main);
    const QString admission = workstationOnOpenInPatient(run);
    QVERIFY(!admission.isEmpty());
    const QString room =
        run.scalar("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", { admission }).toString();
    MessageScript messages;
    ModalScript modal;
    bool closed = false;
    modal.then(typedInto<frmDischargeMenu>(
        [&](frmDischargeMenu* w) {
            if (entry == QLatin1String("date")) {
                QVERIFY(tabTo(w->dischargeDate()));
                typeKeys(QStringLiteral("01092020"));
            } else {
                typeKeys(entry);
            }
            const QString chosen = w->ResultCode() + '|' + w->DispositionCode() + '|'
                + w->dischargeDate()->Value().date().toString(Qt::ISODate) + '|' + w->txtNewRoom->text();
            if (!entry.isEmpty()) {
                QVERIFY(closeAskedAndKept(messages, w, [&] { typeKeys(way); }));
                QCOMPARE(w->ResultCode() + '|' + w->DispositionCode() + '|'
                             + w->dischargeDate()->Value().date().toString(Qt::ISODate) + '|' + w->txtNewRoom->text(),
                         chosen);
                messages.expect(kCloseQuestion, ui::vbOK);
            }
            typeKeys(way);
            QVERIFY(messages.allConsumed());
            closed = !w->isVisible();
        },
        true));
    typeKeys(QStringLiteral("<F8>"));
    QVERIFY(modal.allConsumed());
    QVERIFY(closed);
    QCOMPARE(messages.seen().size(), entry.isEmpty() ? 0 : 3);
    QCOMPARE(run.rows("SELECT ifnull(DcrDate, 'none'), RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = ?",
                      { admission }),
             QStringList{ QStringLiteral("none|") + room });
}

TARQUEL_ROAD_TEST_MAIN(TestDischargeOrderRoad)
#include "tst_dischargeOrderRoad.moc"
