// The priority-and-remarks dialog.
#include "requests/frmRemarks.h"
#include "TestSupport.h"
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>

using namespace testsupport;

// Each test builds its own dialog, or goes through Ask. The static StatFlag and RequestRemarks
// hold the answer after the dialog closes.
class TestRemarks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answer_data();
    void answer();
    void openingForgetsTheLastRemarks();
    void scheduleCannotBeChosen();
    void remarksStopAtOneHundredCharacters();
    void enterKeyMovesOnWithoutClosing();
    void finishedFromTheKeyboard();
    void captionsAreWhole();
    void escapeDoesNotClose();
    void scheduleFillsRemarksUntilAPriorityIsClicked();
};

// Works the dialog the way a nurse does: clicks the options in order, types the
// remarks, then presses Enter.
void TestRemarks::answer_data()
{
    // `clicks` are indexes into Option1: 0 is routine and 1 is stat. They are clicked in order, so
    // the last one decides; stat then routine gives "N". Typed remarks come back verbatim, blanks
    // and apostrophe included.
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

    // Sentinel values, so that the checks show Ask overwrote both statics.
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
        // Read before any click: routine is the option checked when the dialog opens.
        routineFirst = f->Option1[0]->isChecked();
        for (int i : clicks)
            f->Option1[i]->click();
        f->txtRemarks->setText(typed);
        f->Command1->click();
        return f->result();
    });
    // Ask runs the dialog modally; the queued step answers it, and exactly one dialog is shown.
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
    // Constructing the dialog clears RequestRemarks and the remarks box and checks routine, but
    // StatFlag keeps "Y" until the dialog is closed with Enter.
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
    // The third option is disabled. Neither a click nor two Down keys from routine reach it.
    QVERIFY(!dlg.Option1[2]->isEnabled());
    dlg.Option1[2]->click(); // a disabled button ignores the click
    QVERIFY(!dlg.Option1[2]->isChecked());
    dlg.show();
    dlg.Option1[0]->setFocus();
    QTest::keyClick(dlg.Option1[0], Qt::Key_Down);
    // The second Down goes to whichever widget has focus after the first one.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dlg.Option1[0], Qt::Key_Down);
    QVERIFY(!dlg.Option1[2]->isChecked());
}

void TestRemarks::remarksStopAtOneHundredCharacters()
{
    frmRemarks dlg;
    // Typing beyond 100 characters is refused, and an insert of 101 characters is cut to 100.
    dlg.txtRemarks->setText(QString(100, 'x'));
    QTest::keyClick(dlg.txtRemarks, Qt::Key_Y);
    QCOMPARE(dlg.txtRemarks->text(), QString(100, 'x'));
    dlg.txtRemarks->clear();
    dlg.txtRemarks->insert(QString(101, 'z')); // as a paste would
    QCOMPARE(dlg.txtRemarks->text().size(), 100);
}

// Return in the remarks box moves focus to Command1 and keeps the typed text. The dialog stays
// open with result 0.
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

// Opened as the workstation opens it: the focus starts in the remarks box, Return
// moves on to the Enter button, and Return there closes the dialog.
void TestRemarks::finishedFromTheKeyboard()
{
    ModalScript modal;
    QString focusAtStart;
    // The negative returns end the step early when the window never becomes active or focus did
    // not reach Command1. The checks after Ask then fail.
    modal.then([&](QDialog* d) {
        auto* r = qobject_cast<frmRemarks*>(d);
        d->show();
        if (!QTest::qWaitForWindowActive(d))
            return -1;
        focusAtStart = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        QTest::keyClicks(QApplication::focusWidget(), "bring films");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (QApplication::focusWidget() != r->Command1)
            return -2;
        // Keypad Enter on Command1 closes the dialog. No option was clicked, so the priority is
        // "N".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        return d->result();
    });
    frmRemarks::Ask();
    QVERIFY(modal.allConsumed());
    QCOMPARE(frmRemarks::RequestRemarks, QStringLiteral("bring films"));
    QCOMPARE(frmRemarks::StatFlag, QStringLiteral("N"));
    QCOMPARE(focusAtStart, QStringLiteral("txtRemarks"));
}

void TestRemarks::captionsAreWhole()
{
    frmRemarks dlg;
    // Each caption's text width in its own font must fit the label's width.
    for (QLabel* l : { dlg.Label1, dlg.Label2, dlg.lblRemarks })
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->text()));
}

void TestRemarks::escapeDoesNotClose()
{
    frmRemarks dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // Escape and close() both leave the dialog visible. Only Command1 closes it, with Accepted.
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
    // Setting the date and time pickers writes the schedule into the remarks box, as 2024-05-06
    // 15:30 becoming "05/06/2024 3:30:00 PM". The box stays editable. Clicking stat then disables
    // both pickers.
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
