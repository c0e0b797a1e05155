// The priority-and-remarks dialog.
#include "requests/frmRemarks.h"
#include "TestSupport.h"
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>

using namespace testsupport;

class TestRemarks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answer_data();
    void answer();
    void openingForgetsTheLastRemarks();
    void scheduleCannotBeChosen();
    void remarksStopAtOneHundredCharacters();
    void enterKeyMovesOnWithoutClosing();
    void escapeDoesNotClose();
    void scheduleFillsRemarksUntilAPriorityIsClicked();
};

// Works the dialog the way a nurse does: clicks the options in order, types the
// remarks, then presses Enter.
void TestRemarks::answer_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stat");
    QTest::addColumn<QString>("remarks");
    QTest::newRow("enter at once") << QList<int>{} << "" << "N" << "";
    QTest::newRow("stat") << QList<int>{ 1 } << "after dialysis" << "Y" << "after dialysis";
    QTest::newRow("stat then routine") << QList<int>{ 1, 0 } << "" << "N" << "";
    QTest::newRow("blanks kept") << QList<int>{ 0 } << "  NPO  " << "N" << "  NPO  ";
    QTest::newRow("apostrophe") << QList<int>{ 1 } << "patient's request" << "Y" << "patient's request";
}

void TestRemarks::answer()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QString, typed);
    QFETCH(QString, stat);
    QFETCH(QString, remarks);

    frmRemarks::StatFlag = "?";
    frmRemarks::RequestRemarks = "stale";
    bool opened = false, routineFirst = false;
    QString title;
    ModalScript modal;
    modal.then([&](QDialog* d) -> int {
        auto* f = qobject_cast<frmRemarks*>(d);
        if (!f)
            return QDialog::Rejected;
        opened = true;
        title = f->windowTitle();
        routineFirst = f->Option1[0]->isChecked();
        for (int i : clicks)
            f->Option1[i]->click();
        f->txtRemarks->setText(typed);
        f->Command1->click();
        return f->result();
    });
    frmRemarks::Ask();
    QCOMPARE(modal.shown(), 1);
    QVERIFY(opened);
    QCOMPARE(title, QStringLiteral("Remarks Entry"));
    QVERIFY(routineFirst);
    QCOMPARE(frmRemarks::StatFlag, stat);
    QCOMPARE(frmRemarks::RequestRemarks, remarks);
}

void TestRemarks::openingForgetsTheLastRemarks()
{
    frmRemarks::RequestRemarks = "from the last exam";
    frmRemarks::StatFlag = "Y";
    frmRemarks dlg;
    QCOMPARE(frmRemarks::RequestRemarks, QString());
    QCOMPARE(dlg.txtRemarks->text(), QString());
    QVERIFY(dlg.Option1[0]->isChecked());
    // The priority keeps its last value until Enter sets it.
    QCOMPARE(frmRemarks::StatFlag, QStringLiteral("Y"));
}

void TestRemarks::scheduleCannotBeChosen()
{
    frmRemarks dlg;
    QVERIFY(!dlg.Option1[2]->isEnabled());
    dlg.Option1[2]->click(); // a disabled button ignores the click
    QVERIFY(!dlg.Option1[2]->isChecked());
    dlg.show();
    dlg.Option1[0]->setFocus();
    QTest::keyClick(dlg.Option1[0], Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dlg.Option1[0], Qt::Key_Down);
    QVERIFY(!dlg.Option1[2]->isChecked());
}

void TestRemarks::remarksStopAtOneHundredCharacters()
{
    frmRemarks dlg;
    dlg.txtRemarks->setText(QString(100, 'x'));
    QTest::keyClick(dlg.txtRemarks, Qt::Key_Y);
    QCOMPARE(dlg.txtRemarks->text(), QString(100, 'x'));
    dlg.txtRemarks->clear();
    dlg.txtRemarks->insert(QString(101, 'z')); // as a paste would
    QCOMPARE(dlg.txtRemarks->text().size(), 100);
}

void TestRemarks::enterKeyMovesOnWithoutClosing()
{
    frmRemarks dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    dlg.txtRemarks->setFocus();
    QTest::keyClicks(dlg.txtRemarks, "bring films");
    QTest::keyClick(dlg.txtRemarks, Qt::Key_Return);
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.result(), 0);
    QVERIFY(!dlg.txtRemarks->hasFocus());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dlg.Command1));
    QCOMPARE(dlg.txtRemarks->text(), QStringLiteral("bring films"));
}

void TestRemarks::escapeDoesNotClose()
{
    frmRemarks dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QTest::keyClick(&dlg, Qt::Key_Escape);
    dlg.close();
    QVERIFY(dlg.isVisible());
    dlg.Command1->click();
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
}

void TestRemarks::scheduleFillsRemarksUntilAPriorityIsClicked()
{
    frmRemarks dlg;
    dlg.DTPicker1->setDate(QDate(2024, 5, 6));
    dlg.DTPicker2->setTime(QTime(15, 30, 0));
    QCOMPARE(dlg.txtRemarks->text(), QStringLiteral("05/06/2024 3:30:00 PM"));
    QVERIFY(!dlg.txtRemarks->isReadOnly());
    dlg.Option1[1]->click();
    QVERIFY(!dlg.DTPicker1->isEnabled());
    QVERIFY(!dlg.DTPicker2->isEnabled());
}

QTEST_MAIN(TestRemarks)
#include "tst_frmremarks.moc"
