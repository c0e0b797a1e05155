// tarquel-test: on-screen
// The charge window's requesting doctor, worked by keys: "&Find" on the doctor
// the boxes show (the admission's, as the window opens, or one found by his
// code) opens the doctors' list on him, and Return there keeps him; on a name
// typed freely that no doctor bears it says nothing was found, and both boxes
// stay as they were.
#include "ChargeRoad.h"
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "charges/frmCharge.h"
#include "platform/components/PickListDialog.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextBox.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace testsupport;

class TestRequestingDoctorRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void findOnTheDoctorShownListsHim_data();
    void findOnTheDoctorShownListsHim();

private:
    std::unique_ptr<DemoRun> m_run;
};

void TestRequestingDoctorRoad::initTestCase()
{
    QString admission;
    startOnFirstOpenPatient(m_run, admission);
}

void TestRequestingDoctorRoad::cleanupTestCase() { m_run.reset(); }

void TestRequestingDoctorRoad::findOnTheDoctorShownListsHim_data()
{
    QTest::addColumn<QString>("code");    // typed into the code box, with Return ("": as the window opens)
    QTest::addColumn<QString>("name");    // then typed into the name box, when it opens for one
    QTest::addColumn<QString>("message"); // what Find says instead of listing ("": it lists him)
    QTest::newRow("the admission's doctor, as the window opens") << "" << "" << "";
    QTest::newRow("a doctor found by his code") << "2102" << "" << "";
    QTest::newRow("a name typed freely that nobody bears") << "0" << "ZZZ" << "Nothing was found for \"ZZZ\".";
}

void TestRequestingDoctorRoad::findOnTheDoctorShownListsHim()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    {
        MessageScript messages;
        messages.agreeToAll();
        closeChargeWindow(messages);
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(postChargesByKeys());
    frmCharge* w = ui::Forms::get<frmCharge>();
    QVERIFY(waitUntil([w] { return w->isVisible() && keyTarget() == w->txtEntry; }));
    QVERIFY(!w->txtDoctorID->text().trimmed().isEmpty());
    if (!code.isEmpty()) {
        QVERIFY(tabTo(w->txtDoctorID));
        typeKeys(QStringLiteral("<End><Shift+Home>") + code + QStringLiteral("<Enter>"));
        if (!name.isEmpty()) {
            QCOMPARE(keyTarget(), w->txtDoctor);
            typeKeys(name);
        }
    }
    const QString shownCode = w->txtDoctorID->text();
    const QString shownName = w->txtDoctor->text();
    QVERIFY(!shownName.trimmed().isEmpty());

    ModalScript modal;
    MessageScript messages;
    QString searched;
    if (message.isEmpty())
        modal.then(typedInto<components::PickListDialog>([&](components::PickListDialog* d) {
            searched = d->txtSearch->text();
            typeKeys(QStringLiteral("<Enter>"));
        }));
    else
        messages.expect(message);
    typeKeys(QStringLiteral("<Alt+F>"));
    QVERIFY2(modal.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(messages.seen().size(), message.isEmpty() ? 0 : 1);
    // the list opened on his last name; Return on its top row took him again
    if (message.isEmpty())
        QVERIFY2(!searched.isEmpty() && shownName.contains(searched, Qt::CaseInsensitive),
                 qPrintable(searched + QStringLiteral(" / ") + shownName));
    QCOMPARE(w->txtDoctorID->text(), shownCode);
    if (!message.isEmpty())
        QCOMPARE(w->txtDoctor->text(), shownName);
}

TARQUEL_ROAD_TEST_MAIN(TestRequestingDoctorRoad)
#include "tst_requestingDoctorRoad.moc"
