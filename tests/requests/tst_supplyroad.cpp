// The supply and medicine request road on the demo data: the workstation's
// buttons 1 and 2 and F6/F7 open the pharmacy and central-supply entries behind
// their right and account gates; a nurse types a request, saves it, and the line
// stands in the log book and in the workstation's pending list, for in- and
// out-patients. With TARQUEL_REQUESTS_SCREENSHOTS set to a folder, each entry is
// saved there as an image.
#include "Session.h"
#include "TestSupport.h"
#include "../workstation/WorkstationOpening.h"
#include "common/CurrentPatient.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/TextBox.h"
#include "requests/frmCSREntry.h"
#include "requests/frmPHEntry.h"
#include "workstation/frmFinal.h"
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace testsupport;

namespace {

// Opens the workstation on the first demo in-patient whose pharmacy and central
// supply accounts are open, or the first open out-patient visit; answers his
// admission number.
QString openPatient(DemoCopy& demo, bool inPatient)
{
    // Only the in-patient query checks the OkeyPH and OkeyCS flags of tbpatient2; the out-patient
    // needs just an open visit of type 'O'. Both take the lowest IdNum.
    const QString sql = inPatient
        ? "SELECT p.IdNum, p.HospNum FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbpatient2 q ON q.Idnum = p.IdNum "
          "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL AND p.RoomID IS NOT NULL AND q.OkeyPH = 1 AND q.OkeyCS = 1 "
          "ORDER BY p.IdNum"
        : "SELECT IdNum, HospNum FROM PATIENT_DATA..tbOutPatient WHERE DcrDate IS NULL AND BillingDate IS NULL "
          "AND PatientType = 'O' ORDER BY IdNum";
    db::Recordset p = testsupport::exec(demo.conn(), sql);
    if (p.EOF_())
        return QString();
    const auto kind = inPatient ? PatientTypes::Kind::InPatient : PatientTypes::Kind::OutPatient;
    // fixture::openWorkstation opens the form on this patient; the admission number comes back
    // only when the form found him.
    frmFinal* f = fixture::openWorkstation(p.Text("IdNum"), p.Text("HospNum"), kind);
    f->resize(1280, 800);
    f->show();
    return f->PatientFound() ? p.Text("IdNum") : QString();
}

// "button N" clicks cmdNextPatient[N], mid(7) skipping the seven characters of "button "; any
// other text is a key sent straight to Form_KeyDown with no shift, F6 when it is exactly "F6" and
// F7 otherwise.
void trigger(frmFinal* f, const QString& how)
{
    if (how.startsWith("button "))
        f->cmdNextPatient[how.mid(7).toInt()]->click();
    else {
        int key = how == "F6" ? ui::vbKeyF6 : ui::vbKeyF7;
        f->Form_KeyDown(key, 0);
    }
}

} // namespace

// cleanup runs after each test function and each of its data rows, so every row starts without a
// workstation form.
class TestSupplyRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void entriesOpenBehindTheirGates_data();
    void entriesOpenBehindTheirGates();
    void requestIsSaved_data();
    void requestIsSaved();
};

void TestSupplyRoad::cleanup() { ui::Forms::unload<frmFinal>(); }

// The rows expect employee 1001 to pass both rights checks and 1003 to meet the refusal messages.
// clearance names the tbpatient2 column set to 0 before the trigger; opened is the expected
// objectName of the dialog, "" when none may open; message is the expected box text, "" when none
// may show.
void TestSupplyRoad::entriesOpenBehindTheirGates_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QString>("clearance");   // the account flag turned off, "" none
    QTest::addColumn<QString>("opened");      // the window shown, "" none
    QTest::addColumn<QString>("message");
    QTest::newRow("button 1: pharmacy") << "button 1" << "1001" << "" << "frmPHEntry" << "";
    QTest::newRow("F6: pharmacy") << "F6" << "1001" << "" << "frmPHEntry" << "";
    QTest::newRow("button 2: central supply") << "button 2" << "1001" << "" << "frmCSREntry" << "";
    QTest::newRow("F7: central supply") << "F7" << "1001" << "" << "frmCSREntry" << "";
    QTest::newRow("F6 without the right") << "F6" << "1003" << "" << ""
                                          << "Sorry you don't have access right to Request Medicines!";
    QTest::newRow("button 2 without the right") << "button 2" << "1003" << "" << ""
                                                << "Sorry you don't have access right to Request Central Supplies!";
    QTest::newRow("F6 on a cash-basis pharmacy account") << "F6" << "1001" << "OkeyPH" << ""
                                                         << "placed under cash basis";
    QTest::newRow("button 2 on a cash-basis supply account") << "button 2" << "1001" << "OkeyCS" << ""
                                                             << "placed under cash basis";
}

void TestSupplyRoad::entriesOpenBehindTheirGates()
{
    QFETCH(QString, how);
    QFETCH(QString, employee);
    QFETCH(QString, clearance);
    QFETCH(QString, opened);
    QFETCH(QString, message);
    DemoCopy demo;
    Session session(demo, employee);
    const QString admission = openPatient(demo, true);
    QVERIFY(!admission.isEmpty());
    // The column name is put into the statement text, since a placeholder can only carry values;
    // the admission number goes as a parameter.
    if (!clearance.isEmpty())
        testsupport::exec(demo.conn(), QStringLiteral("UPDATE PATIENT_DATA..tbpatient2 SET %1 = 0 WHERE Idnum = ?").arg(clearance),
                            { admission });
    MessageScript msgs;
    if (!message.isEmpty())
        msgs.expect(message);
    ModalScript modal;
    QString shown;
    // Any dialog that opens is recorded by objectName and rejected at once; when a gate refuses,
    // no dialog opens and shown stays "".
    modal.then([&](QDialog* d) {
        shown = d->objectName();
        return int(QDialog::Rejected);
    });
    trigger(ui::Forms::get<frmFinal>(), how);
    // The expected box must have shown, and no other one.
    QVERIFY(msgs.allConsumed());
    QCOMPARE(msgs.seen().size(), message.isEmpty() ? 0 : 1);
    QCOMPARE(shown, opened);
}

// stored gives the first eight log book columns joined by ':'; remarks typed in lower case are
// stored upper case, a supply line keeps an empty dosage and Stat N, and a medicine gets Stat Y.
// Each kind is opened once by a button and once by a key, across the two kinds of patient.
void TestSupplyRoad::requestIsSaved_data()
{
    QTest::addColumn<bool>("inPatient");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("stored");   // RevenueID:ItemID:Quantity:Amount:Dosage:Stat:IsGeneric:Remarks
    QTest::addColumn<QString>("item");     // its name in the pending list
    const QStringList medicine{ "400101", "<Enter>", "TID", "<Enter>", "<Enter>", "after meals", "<Enter>" };
    const QStringList supply{ "300101", "<Enter>", "3", "<Enter>", "for the fistula", "<Enter>" };
    const QString paracetamol = "PARACETAMOL 500 MG TABLET";
    const QString syringe = "SYRINGE, DISPOSABLE 10 ML";
    QTest::newRow("in-patient medicine") << true << "button 1" << medicine << "PH:400101:3:16.5:TID:Y:0:AFTER MEALS"
                                         << paracetamol;
    QTest::newRow("out-patient medicine") << false << "F6" << medicine << "PH:400101:3:16.5:TID:Y:0:AFTER MEALS"
                                          << paracetamol;
    QTest::newRow("in-patient supply") << true << "F7" << supply << "CS:300101:3:37.5::N:0:FOR THE FISTULA" << syringe;
    QTest::newRow("out-patient supply") << false << "button 2" << supply << "CS:300101:3:37.5::N:0:FOR THE FISTULA"
                                        << syringe;
}

void TestSupplyRoad::requestIsSaved()
{
    QFETCH(bool, inPatient);
    QFETCH(QString, how);
    QFETCH(QStringList, keys);
    QFETCH(QString, stored);
    QFETCH(QString, item);
    DemoCopy demo;
    Session session(demo);
    const QString admission = openPatient(demo, inPatient);
    QVERIFY(!admission.isEmpty());
    frmFinal* f = ui::Forms::get<frmFinal>();
    // pending looks for the item's name, trimmed, in any column of mshflexProcessed[1] from row 1
    // on, skipping row 0; it must be absent before the request and present after.
    auto pending = [f, item] {
        const ui::FlexGrid* g = f->mshflexProcessed[1];
        for (int r = 1; r < g->Rows(); ++r)
            for (int c = 0; c < g->Cols(); ++c)
                if (g->TextMatrix(r, c).trimmed() == item)
                    return true;
        return false;
    };
    QVERIFY(!pending());
    MessageScript msgs;
    ModalScript modal;
    bool typed = false;
    modal.then([&](QDialog* d) -> int {
        // Both entries are reached through SupplyEntryForm, so one handler serves pharmacy and
        // central supply.
        auto* w = qobject_cast<SupplyEntryForm*>(d);
        if (!w)
            return QDialog::Rejected;
        w->show();
        w->activateWindow();
        // Keys go to the focused widget, so the entry must be active with focus in txtEntry;
        // otherwise the dialog is rejected and the checks that follow fail.
        if (!QTest::qWaitForWindowActive(w) || QApplication::focusWidget() != w->txtEntry)
            return QDialog::Rejected;
        playKeys(w->txtEntry, keys);
        // Three grid rows after the keys count as the request typed; the flag is checked only
        // after the dialog has closed.
        typed = w->mshflexEntry->Rows() == 3;
        const QString name = QStringLiteral("%1-%2.png").arg(w->objectName(), inPatient ? "inpatient" : "outpatient");
        // The image name joins the entry's objectName with the patient kind; a failed save rejects
        // the dialog.
        if (!saveScreenShot(w, "TARQUEL_REQUESTS_SCREENSHOTS", name))
            return QDialog::Rejected;
        // cmdMedOption[0] ends the entry and its result is returned for the dialog; the log book
        // check that follows shows the line saved.
        w->cmdMedOption[0]->click();
        return w->result();
    });
    trigger(f, how);
    QVERIFY(modal.allConsumed());
    QVERIFY(typed);
    QVERIFY(msgs.seen().isEmpty());
    db::Recordset rs = testsupport::exec(demo.conn(),
        "SELECT RevenueID, ItemID, Quantity, Amount, Dosage, Stat, IsGeneric, Remarks, PatientType, StationID "
        "FROM STATION..tbNurseLogBook WHERE IdNum = ? AND RevenueID IN ('PH','CS')",
        { admission });
    QVERIFY(!rs.EOF_());
    QStringList v;
    // The first eight columns, in the SELECT's order, make the colon-joined text compared with
    // stored; PatientType and StationID are checked apart.
    for (int i = 0; i < 8; ++i)
        v << rs.Text(i);
    QCOMPARE(v.join(':'), stored);
    QCOMPARE(rs.Text(8), QString(inPatient ? "I" : "O"));
    QCOMPARE(rs.Text(9), QStringLiteral("TQ"));
    // Exactly one PH or CS line may exist for the admission.
    rs.MoveNext();
    QVERIFY(rs.EOF_());
    // The workstation's pending list shows it once the entry has closed.
    QVERIFY(pending());
}

QTEST_MAIN(TestSupplyRoad)
#include "tst_supplyroad.moc"
