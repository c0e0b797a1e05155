// The receivable window on the demo data: a patient picked in its search, a
// service and a stock line typed into the grid, saved and printed (to PDF),
// listed and cancelled line by line; the patient changed with lines in the
// grid; the deletion password prompt; a screenshot of each window. With
// TARQUEL_RECEIVABLES_SCREENSHOTS set to a folder the screens are saved there.
#include "Session.h"
#include "TestSupport.h"
#include "receivables/frmARPatients.h"
#include "receivables/frmDeletePassword.h"
#include "receivables/frmListReceivable.h"
#include "receivables/frmReceivable.h"
#include "platform/components/PickListDialog.h"
#include "platform/reports/ReportViewer.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "shell/frmReportviewer.h"
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace testsupport;


// init gives each slot its own DemoCopy, a Session over it, and a shown frmReceivable. cleanup
// frees them in reverse order, so writes made by one test never reach another.
class TestFrmReceivable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void saveAndPrintThenCancelLineByLine();
    void stockPricedAtTheInPatientPrice();
    void changingPatientWithLinesAsksAndClears();
    void closedAccountIsRefused();
    void searchClosedWithoutChoiceChangesNothing();
    void deletionPasswordPrompt_data();
    void deletionPasswordPrompt();
    void rightPasswordForTheReceivableOpensIt();

private:
    // The offset selects, in IdNum order, the in-patient with Latecharges = 1 (an open account),
    // no discharge date and a room. Offset 0 is the first such patient, offset 1 the second.
    QString openInPatient(int offset = 0);
    ModalScript::Step pick(const QString& admission, QWidget** shot = nullptr);
    void type(const QString& text);
    std::unique_ptr<DemoCopy> m_db;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<frmReceivable> m_w;
};

void TestFrmReceivable::init()
{
    m_db = std::make_unique<DemoCopy>();
    m_session = std::make_unique<Session>(*m_db);
    m_w = std::make_unique<frmReceivable>();
    m_w->resize(1000, 640);
    m_w->show();
}

void TestFrmReceivable::cleanup()
{
    m_w.reset();
    m_session.reset();
    m_db.reset();
}

QString TestFrmReceivable::openInPatient(int offset)
{
    return m_db->scalar("SELECT p.IdNum FROM PATIENT_DATA..tbPatient p WHERE p.Latecharges = 1 AND p.DcrDate IS NULL "
                        "AND p.RoomID IS NOT NULL ORDER BY p.IdNum LIMIT 1 OFFSET ?", { offset })
        .toString();
}

// The returned step runs inside the search dialog. It rejects any dialog that is not
// frmARPatients. Otherwise it searches on the admission, moves to the row whose column 2 holds it
// (the last match if several do), and selects. A non-null shot only asks for a screenshot of the
// search.
ModalScript::Step TestFrmReceivable::pick(const QString& admission, QWidget** shot)
{
    return [admission, shot](QDialog* d) {
        auto* s = qobject_cast<frmARPatients*>(d);
        if (!s)
            return int(QDialog::Rejected);
        s->txtSearch->setText(admission);
        // A carriage return through txtSearch_KeyPress runs the search, as Return does in the box.
        int key = '\r';
        s->txtSearch_KeyPress(key);
        for (int r = 1; r < s->grdTable->Rows(); ++r)
            if (s->grdTable->TextMatrix(r, 2) == admission)
                s->grdTable->setRow(r);
        if (shot)
            saveScreenShot(s, "TARQUEL_RECEIVABLES_SCREENSHOTS", "receivable-search.png");
        s->cmdSelect->click();
        return s->result();
    };
}

// Every grid field is entered the way a user does it: text in txtEntry, then Return.
void TestFrmReceivable::type(const QString& text)
{
    m_w->txtEntry->setText(text);
    QTest::keyClick(m_w->txtEntry, Qt::Key_Return);
}

void TestFrmReceivable::saveAndPrintThenCancelLineByLine()
{
    const QString adm = openInPatient();
    QVERIFY(!adm.isEmpty());
    // optType[1] is checked before the search, and the other tests that pick an in-patient do the
    // same.
    m_w->optType[1]->setChecked(true);
    ModalScript modal;
    QWidget* shot = nullptr;
    modal.then(pick(adm, &shot));
    // Return in txtSname opens the search; the queued pick step answers it.
    QTest::keyClick(m_w->txtSname, Qt::Key_Return);
    QCOMPARE(m_w->txtIDNum->text(), adm);
    // The grid is enabled only once a patient with an open account is taken.
    QVERIFY(m_w->fmeGrid->isEnabled());
    const QString roomClass = m_w->txtRoomClassID->text();
    QVERIFY(!roomClass.isEmpty());

    // a service, priced by the room's class, two of them
    type("HM");
    QCOMPARE(m_w->grdTable->Col(), 2);
    type("HD01");
    QCOMPARE(m_w->grdTable->TextMatrix(1, 2), QStringLiteral("HD01"));
    // The room class names the rate column, so the expected price is read from Rate followed by
    // that class.
    const double rate = m_db->scalar(QStringLiteral("SELECT Rate%1 FROM BUILD_FILE..tbCoOtherRevenue WHERE "
                                                    "ItemID = 'HD01'").arg(roomClass)).toDouble();
    QCOMPARE(m_w->grdTable->TextMatrix(1, 4), QString::number(rate, 'f', 2));
    // After the item the entry moves to column 5 for the quantity. Quantity 2 puts 2 × rate into
    // column 6.
    QCOMPARE(m_w->grdTable->Col(), 5);
    type("2");
    QCOMPARE(m_w->grdTable->TextMatrix(1, 6), QString::number(2 * rate, 'f', 2));
    // a supply from the line's own store, at the in-patient price
    QCOMPARE(m_w->grdTable->Row(), 2);
    type("HQ");
    modal.then(pickFirstOffered);   // a code of letters opens the drug list on it
    type("SP110");
    // Column 10 of the stock line holds "200"; its price is 1800.00.
    QCOMPARE(m_w->grdTable->TextMatrix(2, 10), QStringLiteral("200"));
    QCOMPARE(m_w->grdTable->TextMatrix(2, 4), QStringLiteral("1800.00"));
    type("1");
    // Gross is the sum of both lines: 2 × rate + 1800 × 1, written with two decimals.
    QCOMPARE(m_w->txtGross->text(), QString::number(2 * rate + 1800, 'f', 2));
    // the legend: the first four active departments, "code - name"
    QVERIFY2(m_w->lblDept[0]->text().contains(" - "), qPrintable(m_w->lblDept[0]->text()));
    // Only four departments fill the legend, so the fifth label stays empty.
    QVERIFY(m_w->lblDept[4]->text().isEmpty());
    saveScreenShot(m_w.get(), "TARQUEL_RECEIVABLES_SCREENSHOTS", "receivable.png");

    // The PDF goes into the demo copy's own folder, so it is removed with the copy.
    const QString pdf = QDir(m_db->dir()).filePath("slip.pdf");
    QString printed;
    // Captures the viewer's text and exports it to PDF before rejecting the viewer.
    modal.then([&](QDialog* d) {
        if (auto* v = qobject_cast<frmReportviewer*>(d)) {
            printed = v->CRViewer1->text();
            v->CRViewer1->exportPdf(pdf);
        }
        return int(QDialog::Rejected);
    });
    m_w->cmdPrint->click();
    // The slip number of the last save, read from the class after printing.
    const QString slip = frmReceivable::LastChargeSlip;
    QVERIFY(slip.startsWith("C"));
    // The printed slip shows each line's department and item code joined together: HMHD01 and
    // HQSP110.
    QVERIFY2(printed.contains(slip) && printed.contains("HMHD01") && printed.contains("HQSP110"), qPrintable(printed));
    QVERIFY(QFile(pdf).size() > 0);
    QCOMPARE(m_w->result(), int(QDialog::Accepted));
    // The slip has one row in tbNursePatientCharges and one stock movement of type CS for quantity
    // 1.
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM STATION..tbNursePatientCharges WHERE RefNum = ?", { slip }).toInt(), 1);
    QCOMPARE(m_db->scalar("SELECT StockType || ':' || Quantity FROM INVENTORY..tq_StockCardMovement WHERE Refnum = ?",
                          { slip }).toString(),
             QStringLiteral("CS:1.0"));

    // the list of the patient's charges: both lines, cancelled one after the other
    Receivables::Account account{ m_w->txtHospNum->text(), adm, "I", m_w->txtRoom->text(), "1001" };
    // The account is rebuilt from what the receivable window shows, for the patient just charged.
    frmListReceivable list(account, false);
    list.show();
    int lines = 0;
    for (int r = 1; r < list.grdCharges->Rows(); ++r)
        lines += list.grdCharges->TextMatrix(r, 2) == slip;
    QCOMPARE(lines, 2);
    saveScreenShot(&list, "TARQUEL_RECEIVABLES_SCREENSHOTS", "receivable-list.png");
    MessageScript messages;
    // Each of the two cancellations asks for confirmation, answered Yes, and then reports the item
    // cancelled.
    messages.expect("Are you sure you want to Cancel this item?", ui::vbYes).expect("item Already Cancelled.");
    messages.expect("Are you sure you want to Cancel this item?", ui::vbYes).expect("item Already Cancelled.");
    for (int i = 0; i < 2; ++i) {
        // The row is searched again on each round because a cancelled line leaves the grid.
        int row = 0;
        for (int r = 1; r < list.grdCharges->Rows(); ++r)
            if (list.grdCharges->TextMatrix(r, 2) == slip)
                row = r;
        QVERIFY(row > 0);
        // the line chosen (Return on it), then Select
        list.grdCharges->setRow(row);
        int key = ui::vbKeyReturn;
        // Return on the row chooses it; cmdCancel then acts on that line.
        emit list.grdCharges->KeyDown(key, 0);
        list.cmdCancel->click();
    }
    QVERIFY(messages.allConsumed());
    for (int r = 1; r < list.grdCharges->Rows(); ++r)
        QVERIFY(list.grdCharges->TextMatrix(r, 2) != slip);
    // Cancelling the stock line adds one movement of type C that offsets the quantity, so the
    // slip's movements add up to 0.
    QCOMPARE(m_db->scalar("SELECT SUM(Quantity) FROM INVENTORY..tq_StockCardMovement WHERE Refnum = ?", { slip }).toDouble(), 0.0);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM INVENTORY..tq_StockCardMovement WHERE Refnum = ? AND TransType = 'C'",
                          { slip }).toInt(), 1);
}

// A stock item of a receivable is priced as every receivable stock line is,
// whichever patient another window looked at last.
void TestFrmReceivable::stockPricedAtTheInPatientPrice()
{
    // An out-patient with an open account, the first by IdNum.
    const QString adm = m_db->scalar("SELECT IdNum FROM PATIENT_DATA..tbOutPatient WHERE Latecharges = 1 "
                                     "ORDER BY IdNum LIMIT 1").toString();
    QVERIFY(!adm.isEmpty());
    ModalScript modal;
    modal.then(pick(adm));
    QTest::keyClick(m_w->txtSname, Qt::Key_Return);
    QCOMPARE(m_w->txtIDNum->text(), adm);
    // An out-patient shows OPD where the room would be.
    QCOMPARE(m_w->txtRoom->text(), QStringLiteral("OPD"));
    type("HQ");
    modal.then(pickFirstOffered);
    type("SP110");
    // the in-patient selling price, for an out-patient too
    QCOMPARE(m_w->grdTable->TextMatrix(1, 4), QStringLiteral("1800.00"));
}

void TestFrmReceivable::changingPatientWithLinesAsksAndClears()
{
    const QString first = openInPatient(0), second = openInPatient(1);
    QVERIFY(!second.isEmpty());
    m_w->optType[1]->setChecked(true);
    ModalScript modal;
    modal.then(pick(first));
    QTest::keyClick(m_w->txtSname, Qt::Key_Return);
    type("HM");
    type("HD01");
    type("1");
    QVERIFY(!m_w->grdTable->TextMatrix(1, 2).isEmpty());

    // No: the first patient and his line stay
    MessageScript messages;
    // Answered No: the first patient and his HD01 line stay.
    messages.expect("Change the patient?", ui::vbNo);
    modal.then(pick(second));
    QTest::keyClick(m_w->txtSname, Qt::Key_Return);
    QCOMPARE(m_w->txtIDNum->text(), first);
    QCOMPARE(m_w->grdTable->TextMatrix(1, 2), QStringLiteral("HD01"));

    // Yes: the grid is emptied before the second patient is taken
    messages.expect("Change the patient?", ui::vbYes);
    modal.then(pick(second));
    QTest::keyClick(m_w->txtSname, Qt::Key_Return);
    QCOMPARE(m_w->txtIDNum->text(), second);
    QVERIFY(m_w->grdTable->TextMatrix(1, 2).isEmpty());
    QCOMPARE(m_w->txtGross->text(), QStringLiteral("0.00"));
    QVERIFY(messages.allConsumed());
}

void TestFrmReceivable::closedAccountIsRefused()
{
    // Latecharges = 0 marks a closed account, which the search refuses.
    const QString adm = m_db->scalar("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE Latecharges = 0 "
                                     "ORDER BY IdNum LIMIT 1").toString();
    QVERIFY(!adm.isEmpty());
    m_w->optType[1]->setChecked(true);
    ModalScript modal;
    modal.then(pick(adm));
    MessageScript messages;
    messages.expect("has already been closed");
    QTest::keyClick(m_w->txtSname, Qt::Key_Return);
    // After the refusal no patient is set, and the grid stays disabled.
    QVERIFY(m_w->txtIDNum->text().isEmpty());
    QVERIFY(!m_w->fmeGrid->isEnabled());
}

void TestFrmReceivable::searchClosedWithoutChoiceChangesNothing()
{
    ModalScript modal;
    // Rejects the search window without a choice.
    modal.then([](QDialog* d) { return d->metaObject()->className() == QByteArray("frmARPatients") ? int(QDialog::Rejected) : -1; });
    MessageScript messages;   // no account check, so no message at all
    QTest::keyClick(m_w->txtSname, Qt::Key_Return);
    // The search opened once, and no account check ran, so no message was shown.
    QCOMPARE(modal.shown(), 1);
    QVERIFY(messages.seen().isEmpty());
    QVERIFY(!m_w->fmeGrid->isEnabled());
    MessageScript none;
    none.expect("No Patient Found.");
    // With no patient taken, listing the charges says so.
    m_w->cmdListCharges->click();
    QVERIFY(none.allConsumed());
}

void TestFrmReceivable::deletionPasswordPrompt_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("accepted");
    // The password is compared without case, so both spellings are accepted.
    QTest::newRow("demo password") << "nurse123" << true;
    QTest::newRow("upper case") << "NURSE123" << true;
    // A trailing blank is not trimmed, so the entry is refused.
    QTest::newRow("trailing blank") << "nurse123 " << false;
}

void TestFrmReceivable::deletionPasswordPrompt()
{
    QFETCH(QString, entry);
    QFETCH(bool, accepted);
    ModalScript modal;
    MessageScript messages;
    // Only a refused password shows a message.
    if (!accepted)
        messages.expect("Password not valid!");
    modal.then([&](QDialog* d) {
        auto* p = qobject_cast<frmDeletePassword*>(d);
        p->txtPassword->setText(entry);
        saveScreenShot(p, "TARQUEL_RECEIVABLES_SCREENSHOTS", "deletion-password.png");
        p->cmdEnter->click();
        return p->result();
    });
    // Form 1 asks for the password only: no receivable window follows.
    frmDeletePassword::Ask(1);
    // DeleteOK tells the caller whether the password passed.
    QCOMPARE(frmDeletePassword::DeleteOK, accepted);
    QCOMPARE(modal.shown(), 1);
    QVERIFY(messages.allConsumed());
}

void TestFrmReceivable::rightPasswordForTheReceivableOpensIt()
{
    ModalScript modal;
    QStringList shown;
    modal.then([&](QDialog* d) {
        shown << d->objectName();
        auto* p = qobject_cast<frmDeletePassword*>(d);
        p->txtPassword->setText("nurse123");
        p->cmdEnter->click();
        return p->result();
    });
    modal.then([&](QDialog* d) {
        shown << d->objectName();
        return int(QDialog::Rejected);
    });
    // With the right password, form 2 goes on to open frmReceivable, which is rejected at once.
    frmDeletePassword::Ask(2);
    QVERIFY(frmDeletePassword::DeleteOK);
    QCOMPARE(shown, (QStringList{ "frmDeletePassword", "frmReceivable" }));
}

QTEST_MAIN(TestFrmReceivable)
#include "tst_frmReceivable.moc"
