// The log-in component: signing in, refusals, the three tries, cancelling, a data
// folder nobody can log in to, the rights-settings password and what it hands out.
#include "Session.h"
#include "TestSupport.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/LoginDialog.h"
#include "platform/components/PasswordHash.h"
#include "platform/components/SettingsPasswordDialog.h"
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QGroupBox>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;
using components::CurrentUser;

// Tests signing in through CurrentUser and its LoginDialog, the settings-password check, and the
// saved database choice. Most tests point a CurrentUser at a data folder, queue a ModalScript
// handler that fills in the dialog and clicks its buttons, then call ShowMain and check Connected,
// the session connection and the messages shown. Hash work is measured with the counters from
// components::hashWork, so that an unknown employee can be compared with a wrong password.
// initTestCase moves the settings file under a temporary home, and the saved-choice tests read and
// write only that file.
class TestLogin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void firstUnknownEmployeeCostsWhatAWrongPasswordCosts();
    void decoyIsAHashOfTheStoredKind();
    void signsIn();
    void refusesBadCredentials_data();
    void refusesBadCredentials();
    void threeWrongTriesEndTheLogIn();
    void cancelLeavesNothingOpen();
    void unopenableServerIsNotATry();
    void folderNobodyCanLogInToIsSaidSo_data();
    void folderNobodyCanLogInToIsSaidSo();
    void settingsPassword_data();
    void settingsPassword();
    void serverPasswordIsNeverHandedOut();
    void databaseChoiceIsClosedByDefault_data();
    void databaseChoiceIsClosedByDefault();
    void savedChoiceHoldsNoCredentials_data();
    void savedChoiceHoldsNoCredentials();
    void credentialsKeptByAnOlderVersionAreRemoved();

private:
    // The temporary home for the whole run; it must outlive every test that writes the settings
    // file.
    QTemporaryDir m_home;
    std::unique_ptr<TestDb> m_db;
};

void TestLogin::initTestCase()
{
    // The saved choice of database goes to a test folder under a home of this
    // program's own: every program that logs in reads that file, and the road
    // tests running beside this one must not find the server choice it sets.
    QVERIFY(m_home.isValid());
    // HOME is set before the first SettingsFile call, so the path resolves under the temporary
    // home; the check just after stops the run otherwise.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY2(components::LoginDialog::SettingsFile().startsWith(m_home.path()),
             qPrintable(components::LoginDialog::SettingsFile()));
    // The shared database that employee 1001 and supervisor 9001 sign in to with the passwords
    // used below.
    m_db = std::make_unique<TestDb>(true);
}

// Runs first: the first attempt of the run is the one that used to make the decoy.
void TestLogin::firstUnknownEmployeeCostsWhatAWrongPasswordCosts()
{
    CurrentUser user;
    user.DataFolder(m_db->dir());
    // Three snapshots of the counters: one for each attempt and one taken when the dialog appears.
    components::HashWork unknown, wrong, atDialog;
    const components::HashWork beforeDialog = components::hashWork();
    ModalScript modal;
    modal.then([&](QDialog* d) {
        atDialog = components::hashWork();
        auto* dlg = qobject_cast<components::LoginDialog*>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        // Each attempt reports only what its own click cost, as differences of the made and
        // checked counters.
        auto attempt = [&](const QString& employee, const QString& password) {
            const components::HashWork before = components::hashWork();
            dlg->txtEmployeeID->setText(employee);
            dlg->txtPassword->setText(password);
            dlg->cmdOK->click();
            const components::HashWork after = components::hashWork();
            return components::HashWork{ after.made - before.made, after.checked - before.checked };
        };
        // 7777 is not in the employee master; 1001 is, but with another password.
        unknown = attempt(QStringLiteral("7777"), QStringLiteral("whatever1"));
        wrong = attempt(QStringLiteral("1001"), QStringLiteral("whatever1"));
        dlg->cmdCancel->click();
        return int(QDialog::Rejected);
    });
    MessageScript messages;
    messages.acceptAll();
    user.ShowMain();
    // The dialog came up without a hash made or checked.
    QCOMPARE(atDialog.made, beforeDialog.made);
    QCOMPARE(atDialog.checked, beforeDialog.checked);
    // An unknown employee must cost the same hash work as a known one with a wrong password: no
    // hash made and exactly one checked.
    QCOMPARE(unknown.made, wrong.made);
    QCOMPARE(unknown.checked, wrong.checked);
    QCOMPARE(unknown.made, 0);
    QCOMPARE(unknown.checked, 1);
}

void TestLogin::decoyIsAHashOfTheStoredKind()
{
    // Its check costs what a stored hash's check costs, and no password matches it.
    QVERIFY(components::hasCurrentParameters(CurrentUser::DecoyHash()));
    QVERIFY(components::hasCurrentParameters(components::hashPassword(QStringLiteral("nurse123"))));
    QVERIFY(!components::hasCurrentParameters(QStringLiteral("$argon2id$v=19$m=8192,t=1,p=1$c2FsdHNhbHQ$aGFzaA")));
    // None of these guesses verifies against the decoy.
    for (const char* guess : { "", "decoy-password-never-used", "nurse123", "password" })
        QVERIFY(!components::verifyPassword(CurrentUser::DecoyHash(), QString::fromLatin1(guess)));
}

void TestLogin::signsIn()
{
    CurrentUser user;
    user.DataFolder(m_db->dir());
    // The connection object is taken before the log-in, to show afterwards that the same object
    // was opened.
    components::SessionConnection* before = &user.SQLConnection();
    QVERIFY(!user.Connected());
    QVERIFY(!before->IsOpen());

    ModalScript modal;
    modal.then(logIn(QStringLiteral("1001"), QStringLiteral("nurse123")));
    MessageScript messages;
    user.ShowMain();

    QVERIFY(modal.allConsumed());
    QVERIFY(user.Connected());
    // The object handed out before the log-in is the one that is open now.
    QCOMPARE(&user.SQLConnection(), before);
    QVERIFY(before->IsOpen());
    QCOMPARE(user.EmployeeCode(), QStringLiteral("1001"));
    QCOMPARE(user.EmployeeName(), QStringLiteral("Maria S. Reyes"));
    // The initials are formed from the parts of the employee name.
    QCOMPARE(user.Initial(), QStringLiteral("MSR"));
    QCOMPARE(user.Database(), QStringLiteral("VELMORA"));
    // A query through the opened session reaches the hospital-info table, which holds one row.
    QCOMPARE(testsupport::exec(*user.SQLConnection(), QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbhospitalInfo")).Value(0).toLongLong(),
             qint64(1));
}

void TestLogin::refusesBadCredentials_data()
{
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QString>("password");
    QTest::newRow("wrong password") << "1001" << "nurse124";
    QTest::newRow("unknown employee") << "4711" << "nurse123";
    // Passwords are compared with case, so the upper-case form is refused.
    QTest::newRow("password in another case") << "1001" << "NURSE123";
}

void TestLogin::refusesBadCredentials()
{
    QFETCH(QString, employee);
    QFETCH(QString, password);
    CurrentUser user;
    user.DataFolder(m_db->dir());
    ModalScript modal;
    int tries = -1;
    QString passwordLeft = QStringLiteral("?");
    modal.then([&](QDialog* d) {
        auto* dlg = static_cast<components::LoginDialog*>(d);
        // optEmbedded selects the data-folder database rather than a server.
        dlg->optEmbedded->setChecked(true);
        dlg->txtEmployeeID->setText(employee);
        dlg->txtPassword->setText(password);
        dlg->cmdOK->click();
        // Read right after the click: one wrong try is counted, and the password box is already
        // cleared.
        tries = dlg->failedTries();
        passwordLeft = dlg->txtPassword->text();
        dlg->cmdCancel->click();
        // The dialog's own result after Cancel is returned, so ShowMain sees a rejected log-in.
        return dlg->result();
    });
    MessageScript messages;
    messages.expect(QStringLiteral("The employee code or password is not correct."));
    user.ShowMain();

    QCOMPARE(tries, 1);
    QVERIFY(passwordLeft.isEmpty());
    QVERIFY(messages.allConsumed());
    QVERIFY(!user.Connected());
    QVERIFY(!user.SQLConnection().IsOpen());
    QVERIFY(user.EmployeeCode().isEmpty());
}

void TestLogin::threeWrongTriesEndTheLogIn()
{
    CurrentUser user;
    user.DataFolder(m_db->dir());
    ModalScript modal;
    int result = -1;
    int tries = -1;
    modal.then([&](QDialog* d) {
        // The dialog rejects on its own after the third failure; the failure count is read from it
        // afterwards.
        result = logIn(QStringLiteral("1001"), QStringLiteral("guess"), 5)(d);
        tries = static_cast<components::LoginDialog*>(d)->failedTries();
        return result;
    });
    MessageScript messages;
    // The messages are expected in order: two refusals, then the message that ends the log-in in
    // place of a third refusal.
    messages.expect(QStringLiteral("not correct"))
        .expect(QStringLiteral("not correct"))
        .expect(QStringLiteral("failed three times"));
    user.ShowMain();

    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(tries, 3);
    QCOMPARE(messages.seen().size(), 3);
    QVERIFY(!user.Connected());
    QVERIFY(!user.SQLConnection().IsOpen());
}

void TestLogin::cancelLeavesNothingOpen()
{
    CurrentUser user;
    user.DataFolder(m_db->dir());
    ModalScript modal;
    modal.then(cancelLogIn());
    MessageScript messages;
    user.ShowMain();
    QCOMPARE(modal.shown(), 1);
    QVERIFY(!user.Connected());
    QVERIFY(!user.SQLConnection().IsOpen());
}

// A server that cannot be reached is reported and costs no try; the user may go
// back to the data folder and sign in.
void TestLogin::unopenableServerIsNotATry()
{
    CurrentUser user;
    user.DataFolder(m_db->dir());
    ModalScript modal;
    int triesAfterServer = -1;
    modal.then([&](QDialog* d) {
        auto* dlg = static_cast<components::LoginDialog*>(d);
        dlg->optServer->setChecked(true);
        // A driver that does not exist, so the server cannot be opened and no credential is
        // checked.
        dlg->txtConnectionString->setText(QStringLiteral("DRIVER={No Such Driver};SERVER=nowhere;DATABASE=VELMORA"));
        dlg->txtEmployeeID->setText(QStringLiteral("1001"));
        dlg->txtPassword->setText(QStringLiteral("nurse123"));
        dlg->cmdOK->click();
        // Read before retrying: a failed open must leave the try count at zero.
        triesAfterServer = dlg->failedTries();
        // The same dialog then signs in with the right credentials, and the log-in succeeds.
        return logIn(QStringLiteral("1001"), QStringLiteral("nurse123"))(d);
    });
    MessageScript messages;
    messages.expect(QStringLiteral("The database cannot be opened."));
    user.ShowMain();
    QCOMPARE(triesAfterServer, 0);
    QVERIFY(user.Connected());
}

void TestLogin::folderNobodyCanLogInToIsSaidSo_data()
{
    QTest::addColumn<QString>("employees"); // SQL that loads the employee master ("": none)
    QTest::newRow("the schema only") << "";
    // Employees with only a last name and no stored password.
    QTest::newRow("employees without passwords")
        << "INSERT INTO PASSWORD..tbPasswordMaster (EMPLOYEEID, LastName) VALUES ('1001', 'REYES'), ('1002', 'CRUZ')";
}

void TestLogin::folderNobodyCanLogInToIsSaidSo()
{
    QFETCH(QString, employees);
    // A separate new folder, not m_db, so its employee master is empty or holds no passwords.
    TestDb folder;
    if (!employees.isEmpty())
        exec(folder.conn(), employees); // the hospital's rows
    CurrentUser user;
    user.DataFolder(folder.dir());
    ModalScript modal;
    int tries = -1;
    modal.then([&](QDialog* d) {
        auto* dlg = static_cast<components::LoginDialog*>(d);
        logIn(QStringLiteral("1001"), QStringLiteral("nurse123"))(d);
        tries = dlg->failedTries();
        // Cancels only when the attempt did not end the dialog, so ShowMain returns in both cases.
        if (d->result() != QDialog::Accepted)
            dlg->cmdCancel->click();
        return d->result();
    });
    MessageScript messages;
    // The expected text names the folder in native separators; the check after it also requires a
    // mention of --demo.
    messages.expect(QStringLiteral("Nobody can log in to the data folder %1").arg(QDir::toNativeSeparators(folder.dir())));
    user.ShowMain();
    QVERIFY(messages.allConsumed());
    QVERIFY(messages.seen().first().text.contains(QStringLiteral("--demo")));
    QVERIFY(!user.Connected());
    QCOMPARE(tries, 0); // not a wrong password
}

void TestLogin::databaseChoiceIsClosedByDefault_data()
{
    QTest::addColumn<bool>("dataFolder");   // the computer has its data folder
    QTest::addColumn<bool>("savedServer");  // the server was the last choice
    QTest::addColumn<bool>("open");
    QTest::newRow("data folder: a nurse sees employee and password") << true << false << false;
    QTest::newRow("no data folder: the choice must be made") << false << false << true;
    QTest::newRow("server: its user and password are typed") << true << true << true;
}

void TestLogin::databaseChoiceIsClosedByDefault()
{
    QFETCH(bool, dataFolder);
    QFETCH(bool, savedServer);
    QFETCH(bool, open);
    {
        // Written through QSettings under the same names the dialog reads; the inner scope ends
        // the object, so the values are written before the dialog opens.
        QSettings s(QStringLiteral("tarquel"), QStringLiteral("login"));
        s.setValue(QStringLiteral("UseServer"), savedServer);
        s.setValue(QStringLiteral("OdbcConnectionString"),
                   savedServer ? QStringLiteral("DRIVER={FreeTDS};SERVER=dbhost;DATABASE=VELMORA") : QString());
    }
    CurrentUser user;
    // An empty data folder stands for a computer without one.
    user.DataFolder(dataFolder ? m_db->dir() : QString());
    components::LoginDialog dlg(&user);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY(dlg.txtEmployeeID->isVisible());
    QVERIFY(dlg.txtPassword->isVisible());
    // The database section, its password box and its toggle button all follow the same open state.
    QCOMPARE(dlg.fraDatabase->isVisible(), open);
    QCOMPARE(dlg.txtDbPassword->isVisible(), open);
    QCOMPARE(dlg.cmdDatabase->isChecked(), open);
    // the section opens and closes by its button
    dlg.cmdDatabase->click();
    QCOMPARE(dlg.fraDatabase->isVisible(), !open);
    QCOMPARE(dlg.optEmbedded->isVisible(), !open);
    dlg.cmdDatabase->click();
    QCOMPARE(dlg.fraDatabase->isVisible(), open);
    dlg.reject();
    // Clears the saved choice so the next row and the later tests start with none.
    QSettings(QStringLiteral("tarquel"), QStringLiteral("login")).clear();
}

void TestLogin::settingsPassword_data()
{
    QTest::addColumn<QString>("supervisor");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("granted");
    QTest::newRow("supervisor, right password") << "9001" << "super123" << true << true;
    QTest::newRow("supervisor, wrong password") << "9001" << "super124" << true << false;
    // The nurse's own log-in password does not grant the settings rights; in these rows only
    // supervisor 9001 with the right password is granted.
    QTest::newRow("a nurse with her own log-in password") << "1001" << "nurse123" << true << false;
    QTest::newRow("unknown employee") << "7777" << "super123" << true << false;
    QTest::newRow("cancelled") << "9001" << "super123" << false << false;
}

void TestLogin::settingsPassword()
{
    QFETCH(QString, supervisor);
    QFETCH(QString, password);
    QFETCH(bool, accept);
    QFETCH(bool, granted);
    CurrentUser user;
    // AttachSession signs 1001 in without the log-in dialog, so the only dialog shown is the
    // settings-password one.
    QVERIFY(user.AttachSession(&m_db->conn(), QStringLiteral("1001")));
    ModalScript modal;
    modal.then([&](QDialog* d) {
        auto* dlg = qobject_cast<components::SettingsPasswordDialog*>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        dlg->txtSupervisorID->setText(supervisor);
        dlg->txtPassword->setText(password);
        (accept ? dlg->cmdOK : dlg->cmdCancel)->click();
        return dlg->result();
    });
    MessageScript messages;
    // checkusersettings opens the settings-password dialog and answers whether the rights were
    // granted.
    QCOMPARE(user.checkusersettings(), granted);
    // The dialog opens exactly once, whatever the outcome.
    QCOMPARE(modal.shown(), 1);
}

void TestLogin::serverPasswordIsNeverHandedOut()
{
    CurrentUser user;
    QVERIFY(user.AttachSession(&m_db->conn(), QStringLiteral("9001")));
    // Even for supervisor 9001, serverpassword returns nothing.
    QVERIFY(user.serverpassword().isEmpty());
    // only hashes are kept in the employee master
    const QString stored = m_db->scalar(QStringLiteral("SELECT PasswordHash FROM PASSWORD..tbPasswordMaster "
                                                       "WHERE EMPLOYEEID = '1001'")).toString();
    QVERIFY(!stored.contains(QStringLiteral("nurse123")));
    // The stored hash still verifies the nurse's password.
    QVERIFY(components::verifyPassword(stored, QStringLiteral("nurse123")));
}

void TestLogin::savedChoiceHoldsNoCredentials_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    const QString base = QStringLiteral("DRIVER={FreeTDS};SERVER=dbhost;DATABASE=VELMORA");
    // Every row must save the same base string. The user and password keys are removed in upper or
    // lower case, and also inside braces or quotes when the value holds a semicolon.
    // Trusted_Connection is removed as well.
    QTest::newRow("UID and PWD") << base + ";UID=nurse;PWD=Secr3t-1" << base;
    QTest::newRow("lower case") << base + ";uid=nurse;pwd=Secr3t-1" << base;
    QTest::newRow("User ID and Password") << "User ID=nurse;Password=Secr3t-1;" + base << base;
    QTest::newRow("in braces") << base + ";PWD={Secr3t-1;x=y}" << base;
    QTest::newRow("in double quotes") << base + ";Password=\"Secr3t-1;x\";User ID=\"nurse\"" << base;
    QTest::newRow("in single quotes") << base + ";pwd='Secr3t-1'" << base;
    QTest::newRow("Trusted_Connection") << base + ";Trusted_Connection=yes" << base;
    QTest::newRow("none") << base << base;
}

void TestLogin::savedChoiceHoldsNoCredentials()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    const QString file = components::LoginDialog::SettingsFile();
    // Removed first so that the file and its permissions come from SaveChoice alone.
    QFile::remove(file);
    components::LoginDialog::SaveChoice(true, typed);
    QCOMPARE(components::LoginDialog::SavedConnectionString(), saved);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The raw file is searched, so a secret left under any key fails the test and the file text is
    // printed.
    for (const char* secret : { "Secr3t", "nurse", "Trusted", "yes" })
        QVERIFY2(!text.contains(secret), text.constData());
    // Only the owner's and the user's read and write bits may be set.
    QCOMPARE(f.permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                 | QFileDevice::WriteUser),
             QFileDevice::Permissions());
}

void TestLogin::credentialsKeptByAnOlderVersionAreRemoved()
{
    const QString file = components::LoginDialog::SettingsFile();
    QFile::remove(file);
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A file that already holds UID and PWD and can be read by others.
        f.write("[General]\nUseServer=true\nOdbcConnectionString=\"SERVER=db;UID=nurse;PWD=Secr3t-1\"\n");
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    }
    // Reading the saved string strips the credentials, rewrites the file without them and clears
    // the others-read bit, as the checks below show.
    QCOMPARE(components::LoginDialog::SavedConnectionString(), QStringLiteral("SERVER=db"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(!f.readAll().contains("Secr3t"));
    QVERIFY(!(f.permissions() & QFileDevice::ReadOther));
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
