// The message and dialog seams, the window registry and the handler guard.
#include "TestSupport.h"
#include "platform/db/DbError.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TarquelApplication.h"
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace testsupport;

namespace {

// Counts frmCounted constructions. It is reset at the start of the registry test because earlier
// tests may already have created some.
int g_created = 0;

// A window with an initialisation that counts its runs.
class frmCounted : public QWidget {
public:
    frmCounted() { ++g_created; }
};

// A dialog a caller shows modally and reads afterwards.
class frmAsk : public QDialog {
public:
    frmAsk()
    {
        setObjectName(QStringLiteral("frmAsk"));
        auto* lay = new QVBoxLayout(this);
        txtName = new QLineEdit(this);
        txtName->setObjectName(QStringLiteral("txtName"));
        cmdOK = new QPushButton(QStringLiteral("OK"), this);
        cmdOK->setObjectName(QStringLiteral("cmdOK"));
        lay->addWidget(txtName);
        lay->addWidget(cmdOK);
        connect(cmdOK, &QPushButton::clicked, this, [this] {
            // Answer is stored before accept(), so the caller can read it after ShowModal returns,
            // while the dialog object still exists.
            Answer = txtName->text();
            accept();
        });
    }
    QLineEdit* txtName;
    QPushButton* cmdOK;
    QString Answer;
};

// A window whose button's handler fails with a database error.
class frmFailing : public QWidget {
public:
    frmFailing()
    {
        cmdSave = new QPushButton(QStringLiteral("&Save"), this);
        // The button needs a real size, because QTest::mouseClick clicks at its centre.
        cmdSave->resize(80, 30);
        connect(cmdSave, &QPushButton::clicked, this, [this] {
            ++runs;
            // The hourglass is switched on just before the throw, so the test can check that it
            // does not stay on after the error is handled.
            ui::setHourglass(true);
            throw db::DbError(QStringLiteral("Cannot insert the value NULL into column 'HospNum'."));
        });
    }
    QPushButton* cmdSave;
    int runs = 0;
};

} // namespace

class TestSeam : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void messagesAreRecordedAndAnswered_data();
    void messagesAreRecordedAndAnswered();
    void unexpectedMessageFailsTheTest();
    void inputBoxIsScripted();
    void messageOutsideAnyScriptFailsTheTest();
    void modalRunnerHandsTheDialogToTheTest();
    void unexpectedDialogFailsTheTest();
    void registryCreatesOnceAndUnloads();
    void childWindowsLiveInTheMainWindowsArea();
    void errorEscapingAHandlerIsShownAndTheWindowStaysUsable();
    void guardedReportsAndAnswersFalse();
    void hourglassNests();
};

void TestSeam::messagesAreRecordedAndAnswered_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");
    // An empty title is expected to show as "Tarquel". The style value adds a button set and an
    // icon, which Message::buttons() and icon() must report separately, as with vbYesNo +
    // vbQuestion.
    QTest::newRow("default title") << "Item does not exists." << int(ui::vbExclamation) << "" << int(ui::vbOK)
                                   << "Tarquel" << int(ui::vbExclamation) << int(ui::vbOKOnly);
    QTest::newRow("own title") << "Are you sure?" << int(ui::vbYesNo + ui::vbQuestion) << "MESSAGE" << int(ui::vbNo)
                               << "MESSAGE" << int(ui::vbQuestion) << int(ui::vbYesNo);
    QTest::newRow("information") << "User Rights Updated" << int(ui::vbInformation) << "Message" << int(ui::vbOK)
                                 << "Message" << int(ui::vbInformation) << int(ui::vbOKOnly);
}

void TestSeam::messagesAreRecordedAndAnswered()
{
    QFETCH(QString, prompt);
    QFETCH(int, style);
    QFETCH(QString, title);
    QFETCH(int, answer);
    QFETCH(QString, shownTitle);
    QFETCH(int, icon);
    QFETCH(int, buttons);
    MessageScript msgs;
    // Only the first six characters of the prompt are given to the script, so the expectation has
    // to match the full prompt from that leading part.
    msgs.expect(prompt.left(6), answer);
    QCOMPARE(ui::MsgBox(prompt, style, title), answer);
    QCOMPARE(msgs.seen().size(), 1);
    const ui::Message& m = msgs.seen().first();
    QCOMPARE(m.text, prompt);
    QCOMPARE(m.title, shownTitle);
    QCOMPARE(m.icon(), icon);
    QCOMPARE(m.buttons(), buttons);
    QVERIFY(msgs.allConsumed());
}

void TestSeam::unexpectedMessageFailsTheTest()
{
    MessageScript msgs;
    msgs.expect(QStringLiteral("Saved"));
    // QEXPECT_FAIL with Continue records the next failing check as expected and lets the function
    // go on. The message that was never scripted is what triggers the failure.
    QEXPECT_FAIL("", "a message nobody expected fails the test", Continue);
    ui::MsgBox(QStringLiteral("Error While Saving Request  disk full"), ui::vbCritical);
    // The "Saved" expectation was never used, so allConsumed must answer false.
    QVERIFY(!msgs.allConsumed());
}

void TestSeam::messageOutsideAnyScriptFailsTheTest()
{
    QEXPECT_FAIL("", "no script: the test fails instead of waiting for a user", Continue);
    // With no MessageScript alive, MsgBox must not block waiting for a user. The comparison
    // against vbCancel is the check marked as expected to fail.
    QCOMPARE(ui::MsgBox(QStringLiteral("Do you want to Exit?"), ui::vbYesNo), int(ui::vbCancel));
}

void TestSeam::inputBoxIsScripted()
{
    MessageScript msgs;
    // input queues the text that the next InputBox returns. The prompt is still recorded, with the
    // default title.
    msgs.input(QStringLiteral("C0001K"));
    QCOMPARE(ui::InputBox(QStringLiteral("Enter the slip number")), QStringLiteral("C0001K"));
    QCOMPARE(msgs.seen().first().title, QStringLiteral("Tarquel"));
}

void TestSeam::modalRunnerHandsTheDialogToTheTest()
{
    ModalScript modal;
    // The callback is run with the dialog in place of a real modal loop, and what it returns
    // becomes ShowModal's result. Returning Rejected when a control is missing avoids using a null
    // pointer.
    modal.then([](QDialog* d) {
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("txtName"));
        auto* ok = d->findChild<QPushButton*>(QStringLiteral("cmdOK"));
        if (!name || !ok)
            return int(QDialog::Rejected);
        QTest::keyClicks(name, QStringLiteral("REYES"));
        ok->click();
        // Clicking OK runs the handler that calls accept(), so result() is now Accepted.
        return d->result();
    });
    frmAsk dlg;
    const int r = ui::ShowModal(&dlg);
    QCOMPARE(r, int(QDialog::Accepted));
    QCOMPARE(dlg.Answer, QStringLiteral("REYES"));
    QCOMPARE(modal.shown(), 1);
    QVERIFY(modal.allConsumed());
}

void TestSeam::unexpectedDialogFailsTheTest()
{
    ModalScript modal;
    frmAsk dlg;
    QEXPECT_FAIL("", "a dialog nobody expected fails the test", Continue);
    const int r = ui::ShowModal(&dlg);
    // No callback was queued, so the dialog is expected to come back Rejected.
    QCOMPARE(r, int(QDialog::Rejected));
}

void TestSeam::registryCreatesOnceAndUnloads()
{
    g_created = 0;
    QVERIFY(!ui::Forms::isLoaded<frmCounted>());
    frmCounted* a = ui::Forms::get<frmCounted>();
    frmCounted* b = ui::Forms::get<frmCounted>();
    QCOMPARE(a, b);
    QCOMPARE(g_created, 1);
    QVERIFY(ui::Forms::isLoaded<frmCounted>());
    // A QPointer becomes null when its widget is destroyed, which proves that unload deleted the
    // window and did not just hide it.
    QPointer<QWidget> watch(a);
    ui::Forms::unload<frmCounted>();
    QVERIFY(watch.isNull());
    QVERIFY(!ui::Forms::isLoaded<frmCounted>());
    ui::Forms::get<frmCounted>();
    QCOMPARE(g_created, 2); // loaded again: its initialisation runs again
    // unloadAll leaves the registry empty for the tests that follow.
    ui::Forms::unloadAll();
    QVERIFY(!ui::Forms::isLoaded<frmCounted>());
}

void TestSeam::childWindowsLiveInTheMainWindowsArea()
{
    QMdiArea area;
    area.resize(600, 400);
    area.show();
    // showChild places windows in this area. It is set back to nullptr at the end because the area
    // is a local that is destroyed when the test returns.
    ui::Forms::setMdiArea(&area);
    frmCounted* w = ui::Forms::get<frmCounted>();
    ui::showChild(w);
    // A second showChild must reuse the existing subwindow, so the count stays at 1.
    ui::showChild(w); // shown again: the same child, brought to the front
    QCOMPARE(area.subWindowList().size(), 1);
    QCOMPARE(area.subWindowList().first()->widget(), w);
    QVERIFY(w->isVisible());
    ui::Forms::unload<frmCounted>();
    // Unloading the widget must also remove its MDI frame from the area.
    QCOMPARE(area.subWindowList().size(), 0); // its frame goes with it
    ui::Forms::setMdiArea(nullptr);
}

void TestSeam::errorEscapingAHandlerIsShownAndTheWindowStaysUsable()
{
    // Requires that main created the application as a TarquelApplication, not as a plain
    // QApplication.
    QVERIFY(dynamic_cast<ui::TarquelApplication*>(qApp));
    MessageScript msgs;
    // Two expectations are queued, one for each click, since every failing run is expected to show
    // one message.
    msgs.expect(QStringLiteral("Cannot insert the value NULL")).expect(QStringLiteral("Cannot insert the value NULL"));
    frmFailing w;
    w.resize(200, 100);
    w.show();
    // The click is sent only once the window is on screen, because input to an unexposed window
    // may never arrive.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.cmdSave, Qt::LeftButton);
    QCOMPARE(w.runs, 1);
    QCOMPARE(msgs.seen().size(), 1);
    QCOMPARE(msgs.seen().first().icon(), int(ui::vbCritical));
    QVERIFY(!QApplication::overrideCursor()); // the hourglass does not stay on
    // The window must still react after the error, so a second click runs the handler again and
    // uses the second expectation.
    QTest::mouseClick(w.cmdSave, Qt::LeftButton); // still works
    QCOMPARE(w.runs, 2);
    QVERIFY(msgs.allConsumed());
}

void TestSeam::guardedReportsAndAnswersFalse()
{
    MessageScript msgs;
    msgs.expect(QStringLiteral("lost connection"));
    // guarded answers false when its function throws, after showing the error, and true when the
    // function returns normally.
    QVERIFY(!ui::guarded([] { throw db::DbError(QStringLiteral("lost connection")); }));
    bool ran = false;
    QVERIFY(ui::guarded([&] { ran = true; }));
    QVERIFY(ran);
    QVERIFY(msgs.allConsumed());
}

void TestSeam::hourglassNests()
{
    {
        // Qt's override cursors form a stack. Each WaitCursor pushes one and pops it when it goes
        // out of scope, so the inner one leaves the outer one in place.
        ui::WaitCursor outer;
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            ui::WaitCursor inner;
        }
        QVERIFY(QApplication::overrideCursor());
    }
    QVERIFY(!QApplication::overrideCursor());
}

int main(int argc, char** argv)
{
    // QTEST_MAIN is not used, so that qApp is a TarquelApplication, which the error-handler test
    // checks for.
    ui::TarquelApplication app(argc, argv);
    TestSeam t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_seam.moc"
