#include "Session.h"
#include "TableRows.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/LoginDialog.h"
#include "platform/ui/Forms.h"
#include "shell/Global.h"
#include "shell/SessionStart.h"
#include "shell/frmMain.h"
#include <QDir>
#include <QStandardPaths>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

namespace testsupport {

ModalScript::Step logIn(const QString& employee, const QString& password, int tries)
{
    return [=](QDialog* d) {
        auto* dlg = qobject_cast<components::LoginDialog*>(d);
        if (!dlg) {
            QTest::qFail("the log-in dialog was expected", __FILE__, __LINE__);
            return int(QDialog::Rejected);
        }
        dlg->optEmbedded->setChecked(true);
        for (int i = 0; i < tries; ++i) {
            dlg->txtEmployeeID->setText(employee);
            dlg->txtPassword->setText(password);
            dlg->cmdOK->click();
            if (dlg->result() == QDialog::Accepted || dlg->failedTries() >= components::CurrentUser::MaxTries)
                break;
        }
        return dlg->result();
    };
}

ModalScript::Step cancelLogIn()
{
    return [](QDialog* d) {
        auto* dlg = qobject_cast<components::LoginDialog*>(d);
        if (!dlg) {
            QTest::qFail("the log-in dialog was expected", __FILE__, __LINE__);
            return int(QDialog::Rejected);
        }
        dlg->cmdCancel->click();
        return dlg->result();
    };
}

frmMain* startSignedIn()
{
    ModalScript modal;
    modal.then(logIn(QStringLiteral("1001"), QStringLiteral("nurse123")));
    MessageScript messages;
    frmMain* main = frmMain::Start();
    // A start that fails says why in the test's output: the messages the
    // program showed on the way.
    if (!main)
        qWarning("the program did not start; its messages: %s", qPrintable(messages.texts().join(QStringLiteral(" | "))));
    return main;
}

bool saveScreenShot(QWidget* w, const char* folderVariable, const QString& name)
{
    const QString dir = qEnvironmentVariable(folderVariable);
    if (dir.isEmpty())
        return true;
    QTest::qWait(300);
    return screenShot(w).save(QDir(dir).filePath(name), "PNG");
}

DemoRun::DemoRun() : DemoRun([](db::Connection&) {}) {}

DemoRun::DemoRun(const std::function<void(db::Connection&)>& site) : m_db(true)
{
    site(m_db.conn());
    QStandardPaths::setTestModeEnabled(true);
    Global::DataFolder = m_db.dir();
    main = startSignedIn();
    if (!main)
        return;
    main->resize(1280, 800);
    main->showMaximized();
    // A window manager that is still starting (a new machine's cold caches,
    // other screens starting beside it) may take the first window's mapping
    // and never show it: shown again once it is up, it is.
    if (!QTest::qWaitForWindowExposed(main, kWaitLimitMs)) {
        main->hide();
        main->showMaximized();
        if (!QTest::qWaitForWindowExposed(main, kScreenStartLimitMs)) {
            qWarning("the main window was not shown on the test screen within %d s",
                     (kWaitLimitMs + kScreenStartLimitMs) / 1000);
            main = nullptr;
        }
    }
}

QStringList DemoRun::rows(const QString& sql, const QVariantList& params) { return tableRows(m_db.conn(), sql, params); }

DemoRun::~DemoRun()
{
    ui::Forms::unloadAll();
    Global::ReleaseSession();
}

QPixmap screenShot(QWidget* w)
{
    return QGuiApplication::platformName() == QLatin1String("xcb") ? w->screen()->grabWindow(0) : w->grab();
}

Session::Session(TestDb& db, const QString& employee) : Session(db.conn(), db.dir(), employee) {}

Session::Session(db::Connection& conn, const QString& dataDir, const QString& employee)
{
    Global::DataFolder = dataDir;
    // Start-up stops on a database without its one row of site settings: the
    // fixture's row, the hospital's to keep.
    if (exec(conn, QStringLiteral("SELECT 1 FROM PATIENT_DATA..tbhospitalInfo")).EOF_())
        exec(conn, QStringLiteral("INSERT INTO PATIENT_DATA..tbhospitalInfo (company) VALUES (NULL)"));
    // The program's own start-up of the session, the employee signed in on the
    // test's connection instead of the log-in dialog.
    SessionStart::Steps steps;
    steps.signIn = [&] {
        if (!Global::CurrentUser->AttachSession(&conn, employee))
            QTest::qFail(qPrintable(QStringLiteral("no employee %1 in the test database").arg(employee)), __FILE__,
                         __LINE__);
    };
    const SessionStart::Result r = SessionStart::Open(steps);
    if (r.outcome != SessionStart::Outcome::Started)
        QTest::qFail(qPrintable(QStringLiteral("the session did not start: %1").arg(r.error)), __FILE__, __LINE__);
    else if (!r.unconnected.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("start-up left the %1 unconnected").arg(r.unconnected)), __FILE__,
                     __LINE__);
}

Session::~Session() { Global::ReleaseSession(); }

} // namespace testsupport
