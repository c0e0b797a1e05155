// tarquel: the dialysis unit's workstation program.
#include "hisdb/EmbeddedDatabases.h"
#include "platform/components/PasswordHash.h"
#include "platform/db/DbError.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TarquelApplication.h"
#include "receivables/DeletionPassword.h"
#include "shell/Global.h"
#include "shell/frmMain.h"
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

static QString readSecretLine(const QString& prompt)
{
    QTextStream err(stderr);
    err << prompt;
    err.flush();
    termios old{};
    const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    QTextStream in(stdin);
    const QString line = in.readLine();
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        err << "\n";
    }
    return line;
}

static int setPassword(const QString& dataDir, const QString& employee)
{
    auto conn = hisdb::openEmbedded(dataDir);
    db::Recordset rs = conn->Execute(
        QStringLiteral("SELECT EMPLOYEEID FROM PASSWORD..tbPasswordMaster WHERE EMPLOYEEID = ?"), { employee.trimmed() });
    if (rs.EOF_()) {
        fprintf(stderr, "No employee %s in the employee master.\n", qPrintable(employee));
        return 1;
    }
    const QString pw = readSecretLine(QStringLiteral("New password for %1: ").arg(employee));
    if (pw.isEmpty()) {
        fprintf(stderr, "An empty password is not set.\n");
        return 1;
    }
    conn->Execute(QStringLiteral("UPDATE PASSWORD..tbPasswordMaster SET PasswordHash = ? WHERE EMPLOYEEID = ?"),
                  { components::hashPassword(pw), employee.trimmed() });
    fprintf(stderr, "Password set for %s.\n", qPrintable(employee));
    return 0;
}

static int setDeletionPassword(const QString& dataDir)
{
    auto conn = hisdb::openEmbedded(dataDir);
    const QString pw = readSecretLine(QStringLiteral("New deletion password: "));
    if (pw.isEmpty()) {
        fprintf(stderr, "An empty password is not set.\n");
        return 1;
    }
    DeletionPassword::Set(*conn, pw);
    fprintf(stderr, "Deletion password set.\n");
    return 0;
}

int main(int argc, char** argv)
{
    ui::TarquelApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarquel"));
    QCoreApplication::setOrganizationName(QStringLiteral("tarquel"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tarquel: the dialysis unit's workstation program."));
    parser.addHelpOption();
    QCommandLineOption dataOpt(QStringLiteral("data"), QStringLiteral("Data folder of the embedded databases."),
                               QStringLiteral("DIR"));
    QCommandLineOption demoOpt(QStringLiteral("demo"), QStringLiteral("Fill a new data folder with the demo data."));
    QCommandLineOption pwOpt(QStringLiteral("set-password"), QStringLiteral("Set an employee's password."),
                             QStringLiteral("EMPLOYEEID"));
    QCommandLineOption deletionPwOpt(QStringLiteral("set-deletion-password"),
                                     QStringLiteral("Set the unit's deletion password (read from the terminal)."));
    parser.addOptions({ dataOpt, demoOpt, pwOpt, deletionPwOpt });
    parser.process(app);

    const QString dataDir = parser.isSet(dataOpt)
        ? QFileInfo(parser.value(dataOpt)).absoluteFilePath()
        : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);

    try {
        if (parser.isSet(pwOpt))
            return setPassword(dataDir, parser.value(pwOpt));
        if (parser.isSet(deletionPwOpt))
            return setDeletionPassword(dataDir);

        const bool fresh = hisdb::ensureSchema(dataDir);
        if (fresh && parser.isSet(demoOpt)) {
            auto conn = hisdb::openEmbedded(dataDir);
            hisdb::seedDemoData(*conn);
            fprintf(stderr, "Demo data created in %s. Log in as %s, password %s.\n", qPrintable(dataDir),
                    hisdb::kDemoEmployee, hisdb::kDemoPassword);
        }
    } catch (const db::DbError& e) {
        fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }

    // The main window's loading is the start-up: the log-in, the settings and the
    // components. The program ends when it does not come through.
    Global::DataFolder = dataDir;
    int rc = 0;
    if (frmMain* w = frmMain::Start()) {
        QObject::connect(w, &frmMain::unloaded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
        w->showMaximized();
        rc = app.exec();
    }
    ui::Forms::unloadAll();
    Global::ReleaseSession();
    return rc;
}
