// Creating the in-house components by class name, and connecting the look-up
// components by connection string.
#include "TestSupport.h"
#include "platform/components/Component.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/DrugMaster.h"
#include "platform/components/ListDrugs.h"
#include "platform/components/ListGeneric.h"
#include "platform/components/PatientSearch.h"
#include <QTest>

using namespace testsupport;

// Checks the component factory and how the look-up components connect. CreateObject builds a
// component from a class name, found without regard to case, and throws ComponentError for a name
// it does not know. CreateObjectAs throws as well when the object built is not of the type asked
// for. RegisterClass swaps the creator kept for a name and hands back the one it replaced. The
// last test shows DrugMaster connecting only while a CurrentUser session is open on the same
// connection string, and PatientSearch refusing the session connection once that session has
// ended.
class TestComponents : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void createsByClassName_data();
    void createsByClassName();
    void unknownClassIsAnError();
    void wrongKindIsAnError();
    void registeredClassReplacesAndRestores();
    void lookupsConnectToTheOpenSession();
};

void TestComponents::createsByClassName_data()
{
    QTest::addColumn<QString>("name");
    // Each name is expected back unchanged from className, so the row name doubles as the expected
    // value.
    for (const char* n : { "Ravlin_User.clsCurrentUser", "Corvane.LabResultViewer", "Maravex.clsDrug",
                           "Quillon.clsPatientSearch", "Sorrelin.clsListDrugs", "Tolvane.KeyPress",
                           "Kestrin.clsCodeSearch", "Drumlin.clsSOA", "Pellago.ICDCodeSearch", "Lumetra.clsRequest",
                           "Lumetra.clsResults", "Lumetra.clsConfinementResults", "Lumetra.clsConfinement",
                           "Halvern.clshemomain", "Cindral.clsListGeneric" })
        QTest::newRow(n) << QString::fromLatin1(n);
}

void TestComponents::createsByClassName()
{
    QFETCH(QString, name);
    std::unique_ptr<components::Component> c = components::CreateObject(name);
    QVERIFY(c);
    QCOMPARE(c->className(), name);
    // names are found without regard to case
    QCOMPARE(components::CreateObject(name.toUpper())->className(), name);
}

void TestComponents::unknownClassIsAnError()
{
    QVERIFY_THROWS_EXCEPTION(components::ComponentError, components::CreateObject(QStringLiteral("Nowhere.clsNothing")));
}

void TestComponents::wrongKindIsAnError()
{
    // Drumlin.clsSOA is a known name, so the exception comes from the type check of
    // CreateObjectAs, not from an unknown name.
    QVERIFY_THROWS_EXCEPTION(components::ComponentError,
                             components::CreateObjectAs<components::DrugMaster>(QStringLiteral("Drumlin.clsSOA")));
}

void TestComponents::registeredClassReplacesAndRestores()
{
    const QString name = QStringLiteral("Sorrelin.clsListDrugs");
    // The previous creator is kept so it can be put back; without restoring it, every later
    // CreateObject call for this name in the same process would build a ListGeneric.
    components::Creator old = components::RegisterClass(
        name, [] { return std::unique_ptr<components::Component>(new components::ListGeneric()); });
    QCOMPARE(components::CreateObject(name)->className(), QStringLiteral("Cindral.clsListGeneric"));
    components::RegisterClass(name, std::move(old));
    QCOMPARE(components::CreateObject(name)->className(), name);
}

void TestComponents::lookupsConnectToTheOpenSession()
{
    TestDb db(true);
    components::CurrentUser user;
    const QString cs = db.conn().ConnectionString();
    components::DrugMaster drugs;
    QVERIFY(!drugs.InitConnect(cs)); // nobody signed in yet
    QVERIFY(user.AttachSession(&db.conn(), QStringLiteral("1001")));
    QVERIFY(drugs.InitConnect(cs));
    // A successful InitConnect hands the component the signed-in user's own session connection,
    // not a connection of its own.
    QCOMPARE(drugs.connection(), &user.SQLConnection());
    // A connection string other than the open session's is refused, and so is an empty one.
    QVERIFY(!drugs.InitConnect(QStringLiteral("Provider=SQLite;Data Source=/elsewhere/Velmora.db")));
    QVERIFY(!drugs.InitConnect(QString()));
    components::ListGeneric generic;
    QVERIFY(generic.InitConnection(cs));
    components::PatientSearch patients;
    QString reserved;
    // InitConnection takes the session connection itself and a string argument; it succeeds while
    // the session is open.
    QVERIFY(patients.InitConnection(user.SQLConnection(), reserved));
    user.EndSession();
    // After EndSession, the same connection object no longer passes InitConnection.
    QVERIFY(!patients.InitConnection(user.SQLConnection(), reserved));
}

QTEST_MAIN(TestComponents)
#include "tst_components.moc"
