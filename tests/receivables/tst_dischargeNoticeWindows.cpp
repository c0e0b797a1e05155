// "Discharge Notice" from the main window on the demo data, through the real
// windows: the notice list marks cleared and open notices, a picked notice is
// cleared with its remarks kept exactly as typed, a cleared one opens
// read-only, and afterwards the agent announces the notices still pending.
// With TARQUEL_DISCHARGE_SCREENSHOTS set to a folder the windows are saved there.
#include "Session.h"
#include "TestSupport.h"
#include "platform/agent/Agent.h"
#include "platform/agent/Character.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TextBox.h"
#include "receivables/DischargeNotices.h"
#include "receivables/frmClearPatient.h"
#include "receivables/frmDischargeNotice.h"
#include "shell/frmMain.h"
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItem>

using namespace testsupport;

class TestDischargeNoticeWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pickedNoticeIsClearedThenAnnounced();
    void clearedNoticeOpensReadOnly();
    void escapeAsksOverTypedRemarks_data();
    void escapeAsksOverTypedRemarks();
    void closeAndEmptySelectPickNothing();
    void unknownNoticeCannotBeSaved();
    void datesTheProgramCannotReadShowAsStored();
    void longListShowsEveryNoticeInItsOrder();
};

void TestDischargeNoticeWindows::pickedNoticeIsClearedThenAnnounced()
{
    DemoRun run;
    QVERIFY(run.main);
    frmMain* w = run.main;
    const QString remarks = "Bill settled by the patient's son; 'no' balance";
    QString picked;
    int open = 0, cleared = 0, columns = 0;
    bool quietMeanwhile = false;
    ModalScript modal;
    modal.then([&](QDialog* d) {
        auto* list = qobject_cast<frmDischargeNotice*>(d);
        if (!list)
            return int(QDialog::Rejected);
        quietMeanwhile = !w->tmrNotice.Enabled && !w->tmrMerlin.Enabled;
        columns = list->lvwRequest->ColumnHeaderCount();
        QTreeWidgetItem* target = nullptr;
        for (int i = 1; i <= list->lvwRequest->ListItemCount(); ++i) {
            QTreeWidgetItem* it = list->lvwRequest->ListItem(i);
            const bool isOpen = ui::ListView::SmallIconKey(it) == "open";
            (isOpen ? open : cleared)++;
            if (isOpen && !target)
                target = it;
        }
        saveScreenShot(list, "TARQUEL_DISCHARGE_SCREENSHOTS", "discharge-notice.png");
        list->lvwRequest->setCurrentItem(target);
        picked = ui::ListView::SubItem(target, 2);
        list->cmdSelect->click();
        return list->result();
    });
    modal.then([&](QDialog* d) {
        auto* clear = qobject_cast<frmClearPatient*>(d);
        if (!clear)
            return int(QDialog::Rejected);
        [&] {
            QCOMPARE(clear->txtAdmNo->text(), picked);
            QVERIFY(!clear->txtSname->text().isEmpty());
            QCOMPARE(clear->txtClearDate->text(), QStringLiteral("For clearing"));
            QVERIFY(clear->txtClearedBy->text().startsWith("(1001) "));
            QVERIFY(clear->cmdSave->isEnabled());
        }();
        clear->txtClearRemarks->setPlainText(remarks);
        saveScreenShot(clear, "TARQUEL_DISCHARGE_SCREENSHOTS", "clear-patient.png");
        MessageScript msgs;
        msgs.expect(DischargeNotices::ClearedMessage);
        clear->cmdSave->click();
        return clear->result();
    });
    agent::Character* merlin = w->Agent1->Characters(QStringLiteral("merlin"));
    QVERIFY(merlin);
    merlin->clearRequestLog();
    w->mnuDischargeNotice->trigger();
    QVERIFY(modal.allConsumed());
    QCOMPARE(columns, 5);
    QVERIFY(open >= 2);
    QVERIFY(cleared >= 1);
    QVERIFY(quietMeanwhile);
    QCOMPARE(run.scalar("SELECT ClearRemarks FROM Velmora..tbKidneyDischargeNotice WHERE IdNum = ?", { picked }).toString(),
             remarks);
    QCOMPARE(run.scalar("SELECT UserId FROM Velmora..tbKidneyDischargeNotice WHERE IdNum = ?", { picked }).toString(),
             QStringLiteral("1001"));
    // notices are still waiting: the agent announces them once the list has closed
    QVERIFY(merlin->requestLog().contains(QStringLiteral("Speak You have discharge notice.")));
    QVERIFY(w->tmrNotice.Enabled);
    merlin->flush();
    QVERIFY(merlin->isShown());
}

void TestDischargeNoticeWindows::clearedNoticeOpensReadOnly()
{
    DemoCopy db;
    Session session(db);
    const QString adm = db.scalar("SELECT IdNum FROM Velmora..tbKidneyDischargeNotice WHERE ClearDate IS NOT NULL").toString();
    QVERIFY(!adm.isEmpty());
    frmClearPatient w(adm);
    QVERIFY(!w.cmdSave->isEnabled());
    QCOMPARE(w.cmdIgnore->text(), QStringLiteral("&Close"));
    QVERIFY(w.txtClearRemarks->isReadOnly());
    QCOMPARE(w.txtClearRemarks->toPlainText(),
             db.scalar("SELECT ClearRemarks FROM Velmora..tbKidneyDischargeNotice WHERE IdNum = ?", { adm }).toString());
    QCOMPARE(w.txtClearedBy->text(), QStringLiteral("1002"));
    QCOMPARE(w.txtAdmDate->text().size(), 10);
}

// Escape drops remarks being typed only when the question is answered OK; a
// notice without them, or a cleared one (its stored remarks read-only), closes
// at once.
void TestDischargeNoticeWindows::escapeAsksOverTypedRemarks_data()
{
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");   // 0: no question expected
    QTest::addColumn<bool>("closes");
    QTest::newRow("nothing typed") << false << "" << 0 << true;
    QTest::newRow("only spaces typed") << false << "   " << 0 << true;
    QTest::newRow("typed, OK") << false << "settled" << int(ui::vbOK) << true;
    QTest::newRow("typed, Cancel") << false << "settled" << int(ui::vbCancel) << false;
    QTest::newRow("cleared notice") << true << "" << 0 << true;
}

void TestDischargeNoticeWindows::escapeAsksOverTypedRemarks()
{
    QFETCH(bool, cleared);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    DemoCopy db;
    Session session(db);
    const QString adm = db.scalar(QStringLiteral("SELECT IdNum FROM Velmora..tbKidneyDischargeNotice WHERE ClearDate IS ")
                                  + (cleared ? "NOT NULL" : "NULL") + " ORDER BY IdNum")
                            .toString();
    QVERIFY(!adm.isEmpty());
    frmClearPatient w(adm);
    w.show();
    if (!cleared)
        w.txtClearRemarks->setPlainText(typed);
    MessageScript messages;
    if (answer)
        messages.expect(QStringLiteral("Are you sure to close this program?"), answer);
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(messages.allConsumed());
    QCOMPARE(messages.seen().size(), answer ? 1 : 0);
    QCOMPARE(!w.isVisible(), closes);
    if (!closes)
        QCOMPARE(w.txtClearRemarks->toPlainText(), typed);
}

void TestDischargeNoticeWindows::closeAndEmptySelectPickNothing()
{
    DemoCopy db;
    Session session(db);
    frmDischargeNotice w;
    QVERIFY(w.lvwRequest->ListItemCount() >= 3);
    // only Select picks: a double click on a notice does not
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect row = w.lvwRequest->visualItemRect(w.lvwRequest->ListItem(1));
    QTest::mouseDClick(w.lvwRequest->viewport(), Qt::LeftButton, {}, row.center());
    QVERIFY(w.isVisible());
    QVERIFY(!w.Valid());
    w.lvwRequest->setCurrentItem(nullptr);
    w.cmdSelect->click();
    QVERIFY(!w.Valid());
    QCOMPARE(w.result(), int(QDialog::Rejected));
    w.lvwRequest->setCurrentItem(w.lvwRequest->ListItem(1));
    w.cmdClose->click();
    QVERIFY(!w.Valid());
    QCOMPARE(w.IdNum(), QString());
    // a second list shows its columns once
    frmDischargeNotice again;
    QCOMPARE(again.lvwRequest->ColumnHeaderCount(), 5);
}

void TestDischargeNoticeWindows::unknownNoticeCannotBeSaved()
{
    DemoCopy db;
    Session session(db);
    frmClearPatient w("NO-SUCH");
    QVERIFY(!w.cmdSave->isEnabled());
    QCOMPARE(w.txtSname->text(), QString());
    w.cmdSave->click();   // nothing, no message
    QCOMPARE(db.scalar("SELECT count(*) FROM Velmora..tbKidneyDischargeNotice WHERE UserId IS NOT NULL").toInt(), 1);
}

// Dates the hospital stored in a form the program cannot read are shown as
// stored, never as empty, and a clearance date so stored still counts as cleared;
// the hospital's own "3/5/2026 10:30:00 AM" form reads as a date.
void TestDischargeNoticeWindows::datesTheProgramCannotReadShowAsStored()
{
    DemoCopy db;
    Session session(db);
    const QString adm = db.scalar("SELECT IdNum FROM Velmora..tbKidneyDischargeNotice WHERE ClearDate IS NOT NULL").toString();
    QVERIFY(!adm.isEmpty());
    testsupport::exec(db.conn(),
                      "UPDATE Velmora..tbKidneyDischargeNotice SET NoticeDate = 'after rounds', "
                      "OrderedDate = '3/5/2026 10:30:00 AM', ClearDate = 'see ledger' WHERE IdNum = ?",
                      { adm });
    testsupport::exec(db.conn(), "UPDATE PATIENT_DATA..tbPatient SET AdmDate = 'on arrival' WHERE IdNum = ?", { adm });

    frmDischargeNotice list;
    QTreeWidgetItem* row = nullptr;
    for (int i = 1; i <= list.lvwRequest->ListItemCount(); ++i)
        if (ui::ListView::SubItem(list.lvwRequest->ListItem(i), 2) == adm)
            row = list.lvwRequest->ListItem(i);
    QVERIFY(row);
    QCOMPARE(ui::ListView::SubItem(row, 4), QStringLiteral("after rounds"));
    QCOMPARE(ui::ListView::SmallIconKey(row), QStringLiteral("clear"));

    frmClearPatient w(adm);
    QCOMPARE(w.txtNoticeDate->text(), QStringLiteral("after rounds"));
    QCOMPARE(w.txtOrderDate->text(), QStringLiteral("3/5/2026 10:30:00 AM"));
    QCOMPARE(w.txtAdmDate->text(), QStringLiteral("on arrival"));
    QCOMPARE(w.txtClearDate->text(), QStringLiteral("see ledger"));
    QVERIFY2(!w.cmdSave->isEnabled(), "a stored clearance date clears, read or not");
}

// Years of notices (more than the pages the list holds at a time): the window
// shows its first lines before it has read them all, and in the end lists
// every notice the procedure answers, in its order (those still to be cleared
// first, newest first), each with its icon.
void TestDischargeNoticeWindows::longListShowsEveryNoticeInItsOrder()
{
    DemoCopy db;
    Session session(db);
    const QString hosp = db.scalar("SELECT TOP 1 HospNum FROM Velmora..tbKidneyDischargeNotice").toString();
    db.conn().BeginTrans();
    for (int i = 0; i < 9000; ++i)
        testsupport::exec(db.conn(),
                          "INSERT INTO Velmora..tbKidneyDischargeNotice (IdNum, HospNum, NoticeDate, DischargeNurse, "
                          "ClearDate) VALUES (?, ?, ?, 'NURSE', ?)",
                          { QStringLiteral("H%1").arg(i, 5, 10, QLatin1Char('0')), hosp,
                            QDateTime(QDate(2020, 1, 1), QTime(8, 0)).addSecs(i * 3600).toString("yyyy-MM-dd HH:mm:ss"),
                            i % 3 ? QVariant() : QVariant(QStringLiteral("2024-01-01 09:00:00")) });
    db.conn().CommitTrans();
    const QVector<DischargeNotices::ListRow> expected = DischargeNotices::List(db.conn());
    QVERIFY(expected.size() > 9000);

    frmDischargeNotice w;
    QVERIFY(!w.lvwRequest->AllLinesRead());
    QCOMPARE(w.lvwRequest->ListItemCount(), int(expected.size()));
    for (int i = 0; i < expected.size(); ++i) {
        QTreeWidgetItem* line = w.lvwRequest->ListItem(i + 1);
        const DischargeNotices::ListRow& r = expected[i];
        QCOMPARE(ui::ListView::SubItem(line, 2), r.IdNum);
        QCOMPARE(ui::ListView::SubItem(line, 4), DischargeNotices::GeneralDate(r.NoticeDate));
        QCOMPARE(ui::ListView::SmallIconKey(line), r.Cleared ? QStringLiteral("clear") : QStringLiteral("open"));
    }
    // the order itself: open before cleared, newest first among each
    for (int i = 1; i < expected.size(); ++i) {
        QVERIFY(expected[i - 1].Cleared <= expected[i].Cleared);
        if (expected[i - 1].Cleared == expected[i].Cleared && expected[i].IdNum.startsWith('H')
            && expected[i - 1].IdNum.startsWith('H'))
            QVERIFY(expected[i - 1].IdNum > expected[i].IdNum);
    }
}

QTEST_MAIN(TestDischargeNoticeWindows)
#include "tst_dischargeNoticeWindows.moc"
