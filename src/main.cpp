// tarquel: the dialysis unit's workstation program.
#include "hisdb/EmbeddedDatabases.h"
#include "platform/db/DbError.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TarquelApplication.h"
#include "receivables/DeletionPassword.h"
#include "shell/Global.h"
#include "shell/Startup.h"
#include "shell/frmMain.h"
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

// Writes the prompt to stderr, which keeps stdout free for output such as the printed hash. When
// stdin is a terminal whose settings can be read, echo is switched off for the read and the saved
// settings are put back afterwards. A newline then follows, because the user's Enter was not
// echoed. When stdin is not a terminal, the line is read with the settings left as they are.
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

// The password commands, the check and the help work without a display.
static bool consoleOnly(int argc, char** argv)
{
    // Scans the raw argv before any application object exists, because the result decides which
    // application class is built. The prefix matches also catch forms such as "--set-password=7".
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a.startsWith("--set-password") || a.startsWith("--set-deletion-password") || a == "--check-data"
            || a.startsWith("--deletion-password-hash") || a == "--help" || a == "-h" || a == "-?")
            return true;
    }
    return false;
}

// Checks and opens the embedded databases of an existing data folder, then stores the deletion
// password read from the terminal. Returns 0 on success. Returns 1 for a blank entry, or for any
// DbError thrown along the way, whose description goes to stderr.
static int setDeletionPassword(const QString& dataDir)
{
    try {
        // like --set-password: an existing, filled folder only; nothing is created
        hisdb::checkDatabaseFiles(dataDir);
        auto conn = hisdb::openEmbedded(dataDir);
        const QString pw = readSecretLine(QStringLiteral("New deletion password: "));
        if (pw.trimmed().isEmpty()) {
            fprintf(stderr, "An empty or blank password is not set.\n");
            return 1;
        }
        hisdb::setDeletionPassword(*conn, pw);
        fprintf(stderr, "Deletion password set.\n");
        return 0;
    } catch (const db::DbError& e) {
        fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}

// For a hospital's SQL Server: the hash of a deletion password, to be stored in
// Velmora..tq_UnitSettings by the database administrator.
static int printDeletionPasswordHash()
{
    // Needs no database. Only the hash goes to stdout, so it can be redirected or captured while
    // the prompt stays on stderr.
    const QString pw = readSecretLine(QStringLiteral("Deletion password: "));
    if (pw.trimmed().isEmpty()) {
        fprintf(stderr, "An empty or blank password is not hashed.\n");
        return 1;
    }
    printf("%s\n", qPrintable(DeletionPassword::Hash(pw)));
    return 0;
}

int main(int argc, char** argv)
{
    // The console commands get a plain QCoreApplication so they run without a display; every other
    // run gets the program's own application class. The pointer lives to the end of main, so the
    // application outlives the windows unloaded there.
    std::unique_ptr<QCoreApplication> app;
    if (consoleOnly(argc, argv))
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<ui::TarquelApplication>(argc, argv);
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
    QCommandLineOption checkOpt(QStringLiteral("check-data"),
                                QStringLiteral("Check every database file of the data folder for damage, change nothing "
                                               "and end (exit code 0 when all are sound)."));
    QCommandLineOption deletionHashOpt(QStringLiteral("deletion-password-hash"),
                                       QStringLiteral("Print the hash of a deletion password (read from the terminal) "
                                                      "for the hospital's SQL Server."));
    parser.addOptions({ dataOpt, demoOpt, pwOpt, deletionPwOpt, checkOpt, deletionHashOpt });
    parser.process(*app);

    // A given --data is made absolute, so a relative path keeps naming the same folder wherever it
    // is used later. Without --data, the per-user writable application data location is used; it
    // depends on the application and organization names, so those are set first.
    const QString dataDir = parser.isSet(dataOpt)
        ? QFileInfo(parser.value(dataOpt)).absoluteFilePath()
        : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);

    // The console commands are tested in this order, and each ends the program with its own exit
    // code. If several are given, only the first in this order runs.
    if (parser.isSet(pwOpt)) {
        // On a terminal the password is asked twice, without echo; piped in, once.
        return Startup::SetPassword(dataDir, parser.value(pwOpt), readSecretLine, isatty(STDIN_FILENO) != 0);
    }
    if (parser.isSet(deletionPwOpt))
        return setDeletionPassword(dataDir);
    if (parser.isSet(checkOpt))
        return Startup::CheckData(dataDir);
    if (parser.isSet(deletionHashOpt))
        return printDeletionPasswordHash();

    Startup::Options start;
    start.dataDir = dataDir;
    start.dataGiven = parser.isSet(dataOpt);
    start.demo = parser.isSet(demoOpt);
    start.display = Startup::HasDisplay();
    // If the data folder cannot be prepared, the program ends with exit code 1 before any window
    // is created.
    if (!Startup::PrepareDataFolder(start))
        return 1;

    // The main window's loading is the start-up: the log-in, the settings and the
    // components. The program ends when it does not come through.
    Global::DataFolder = dataDir;
    int rc = 0;
    // A null result means start-up did not come through, and the program then returns 0. The
    // queued connection quits the event loop after the window's unloaded signal has been handled,
    // not in the middle of it.
    if (frmMain* w = frmMain::Start()) {
        QObject::connect(w, &frmMain::unloaded, app.get(), &QCoreApplication::quit, Qt::QueuedConnection);
        w->showMaximized();
        rc = app->exec();
    }
    // This cleanup runs on both paths: after the event loop ends, and when no main window came up
    // at all.
    ui::Forms::unloadAll();
    Global::ReleaseSession();
    return rc;
}
