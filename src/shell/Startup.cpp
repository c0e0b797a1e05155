#include "Startup.h"
#include "DamageCheckNotice.h"
#include "hisdb/DamageCheck.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/PasswordHash.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/WriteLock.h"
#include "platform/ui/MsgBox.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>

namespace Startup {

bool HasDisplay()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QString p = QGuiApplication::platformName();
    return p != QLatin1String("offscreen") && p != QLatin1String("minimal");
}

static void report(const QString& text, bool display, int style)
{
    fprintf(stderr, "%s\n", qPrintable(text));
    fflush(stderr);
    if (display)
        ui::MsgBox(text, style, QStringLiteral("Tarquel"));
}

void ReportError(const QString& text, bool display) { report(text, display, ui::vbCritical); }
void ReportWarning(const QString& text, bool display) { report(text, display, ui::vbExclamation); }

QString InstanceLockFile(const QString& dataDir) { return QDir(dataDir).filePath(QStringLiteral("tarquel.lock")); }

// The folder's main database, whose permissions its lock files take.
static QString mainDatabaseFile(const QString& dataDir)
{
    return hisdb::databaseFile(dataDir, hisdb::databaseNames().first());
}

bool TakeInstanceLock(QLockFile& lock, const QString& dataDir)
{
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0))
        return false;
    // Whoever shares the databases must be able to read whose lock it is after a
    // crash, whatever the umask of the one who took it.
    db::takePermissionsOf(InstanceLockFile(dataDir), mainDatabaseFile(dataDir));
    return true;
}

// The instance lock of a copy of this computer that is no longer running. It is
// left where it is (the next copy takes it over), so that a start refused for
// damage checks again the next time.
static bool instanceLockLeftBehind(const QString& dataDir)
{
    qint64 pid = 0;
    QString host, app;
    if (!QLockFile(InstanceLockFile(dataDir)).getLockInfo(&pid, &host, &app) || pid <= 0)
        return false;
    if (host != QSysInfo::machineHostName())
        return false; // another computer's: its processes cannot be seen
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

bool UncleanShutdown(const QString& dataDir)
{
    // A folder whose fill was cut off holds no hospital yet: it is filled again or refused.
    if (!QFileInfo::exists(mainDatabaseFile(dataDir)) || hisdb::fillMarked(dataDir))
        return false;
    if (instanceLockLeftBehind(dataDir))
        return true;
    // A journal is left by a crash only when no save is going on. A lock that
    // cannot be taken here is reported by the checks that follow. A folder without
    // the lock's file has had no save to wait for: the file is not made here, so
    // that a start refused later leaves the folder as it found it.
    if (!QFileInfo::exists(db::WriteLock::fileIn(dataDir)))
        return hisdb::journalsLeftBehind(dataDir);
    db::WriteLock lock(dataDir, mainDatabaseFile(dataDir));
    try {
        if (!lock.tryLock())
            return false;
    } catch (const db::DbError&) {
        return false;
    }
    return hisdb::journalsLeftBehind(dataDir);
}

// Every page of every file, checked before anything else is done with the
// folder. With a display the notice says so at once and shows how far the
// check has come, painted and movable while the check runs on threads of its
// own. False when the user stopped it; throws db::DbError naming a damaged file.
static bool checkAfterUncleanShutdown(const Options& o)
{
    const QString text = QStringLiteral("The program did not end normally last time: the data folder %1 is checked "
                                        "for damage before the program starts. This takes a while on a large "
                                        "hospital...")
                             .arg(QDir::toNativeSeparators(o.dataDir));
    fprintf(stderr, "%s\n", qPrintable(text));
    fflush(stderr);
    hisdb::DamageCheckProgress progress;
    hisdb::FolderOptions check;
    check.fillEmpty = false;
    check.checkForDamage = true;
    check.progress = &progress;
    if (!o.display) {
        hisdb::checkDatabaseFiles(o.dataDir, check);
        return true;
    }
    std::optional<db::DbError> error;
    DamageCheckNotice notice(text, progress);
    runShowingNotice(notice, [&] {
        try {
            hisdb::checkDatabaseFiles(o.dataDir, check);
        } catch (const db::DbError& e) {
            error = e;
        } catch (const std::exception& e) {
            error = db::DbError(QString::fromLocal8Bit(e.what()));
        }
    });
    if (progress.stopRequested()) {
        fprintf(stderr, "The check was stopped: the program ends. The data folder is checked again at the next start.\n");
        return false;
    }
    if (error)
        throw *error;
    return true;
}

bool PrepareDataFolder(const Options& o)
{
    hisdb::FolderOptions fo;
    fo.createFolder = o.demo || !o.dataGiven;
    fo.demo = o.demo;
    hisdb::FolderResult r;
    try {
        // Checking every page takes seconds on a large hospital: it is done when
        // a program ended in the middle of its work, before anything is changed.
        if (UncleanShutdown(o.dataDir) && !checkAfterUncleanShutdown(o))
            return false;
        r = hisdb::prepareDataFolder(o.dataDir, fo);
        if (r.filled && o.demo)
            fprintf(stderr, "Demo data created in %s. Log in as %s, password %s.\n",
                    qPrintable(QDir::toNativeSeparators(o.dataDir)), hisdb::kDemoEmployee, hisdb::kDemoPassword);
        // Super-journals are cleared only while no workstation is writing.
        db::WriteLock lock(o.dataDir, mainDatabaseFile(o.dataDir));
        if (lock.tryLock()) {
            hisdb::removeStaleSuperJournals(o.dataDir);
            lock.unlock();
        }
    } catch (const db::DbError& e) {
        // A start that had something to write on a full disk says where the room is missing.
        const QString room = QFileInfo(o.dataDir).isDir() ? db::noRoomForSaves(o.dataDir) : QString();
        ReportError(room.isEmpty() ? e.description()
                                   : e.description() + QStringLiteral("\n\n") + room
                                         + QStringLiteral(" Free some space on that disk, then start the program again."),
                    o.display);
        return false;
    }
    for (const QString& note : r.notes)
        ReportWarning(note, o.display);
    // Saves may soon be refused: said now, not at the first refused save of the day.
    if (const QString room = db::lowRoomForSavesWarning(o.dataDir, QStringLiteral("The program starts"));
        !room.isEmpty())
        ReportWarning(room, o.display);
    QString fs;
    if (hisdb::onNetworkFileSystem(o.dataDir, &fs))
        ReportWarning(QStringLiteral("The data folder %1 is on a network file system (%2). Its databases serve the "
                                     "workstations of one computer: several computers can damage them there, and "
                                     "share the hospital's SQL Server instead.")
                          .arg(QDir::toNativeSeparators(o.dataDir), fs),
                      o.display);
    return true;
}

int CheckData(const QString& dataDir)
{
    try {
        hisdb::FolderOptions fo;
        fo.fillEmpty = false;
        fo.checkForDamage = true;
        hisdb::checkDatabaseFiles(dataDir, fo);
        fprintf(stderr, "The databases of the data folder %s are sound.\n", qPrintable(QDir::toNativeSeparators(dataDir)));
        return 0;
    } catch (const db::DbError& e) {
        fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}

int SetPassword(const QString& dataDir, const QString& employee,
                const std::function<QString(const QString& prompt)>& readSecret, bool confirm)
{
    try {
        hisdb::FolderOptions fo;
        fo.createFolder = false;
        fo.fillEmpty = false;
        hisdb::checkDatabaseFiles(dataDir, fo);
        auto conn = hisdb::openEmbedded(dataDir);
        const QString code = employee.trimmed();
        db::Recordset rs = conn->Execute(
            QStringLiteral("SELECT EMPLOYEEID FROM PASSWORD..tbPasswordMaster WHERE EMPLOYEEID = ?"), { code });
        if (rs.EOF_()) {
            fprintf(stderr, "No employee %s in the employee master.\n", qPrintable(code.left(80)));
            return 1;
        }
        const QString pw = readSecret(QStringLiteral("New password for %1: ").arg(code));
        if (pw.trimmed().isEmpty()) {
            fprintf(stderr, "An empty or blank password is not set.\n");
            return 1;
        }
        if (confirm && readSecret(QStringLiteral("The same password again: ")) != pw) {
            fprintf(stderr, "The two entries differ; the password is not set.\n");
            return 1;
        }
        components::CurrentUser::StorePassword(*conn, code, pw);
        fprintf(stderr, "Password set for %s.\n", qPrintable(code));
        return 0;
    } catch (const db::DbError& e) {
        fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}

} // namespace Startup
