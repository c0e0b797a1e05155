#include "Startup.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/components/PasswordHash.h"
#include "platform/db/DbError.h"
#include "platform/db/WriteLock.h"
#include "platform/ui/MsgBox.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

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

bool PrepareDataFolder(const Options& o)
{
    hisdb::FolderOptions fo;
    fo.createFolder = o.demo || !o.dataGiven;
    hisdb::FolderResult r;
    try {
        r = hisdb::prepareDataFolder(o.dataDir, fo);
        if (r.filled && o.demo) {
            try {
                auto conn = hisdb::openEmbedded(o.dataDir);
                hisdb::seedDemoData(*conn);
            } catch (...) {
                // a folder with the schema and no demo rows would never be filled again
                for (const QString& n : hisdb::databaseNames())
                    QFile::remove(hisdb::databaseFile(o.dataDir, n));
                QFile::remove(db::WriteLock::fileIn(o.dataDir));
                throw;
            }
            fprintf(stderr, "Demo data created in %s. Log in as %s, password %s.\n",
                    qPrintable(QDir::toNativeSeparators(o.dataDir)), hisdb::kDemoEmployee, hisdb::kDemoPassword);
        }
        // Super-journals are cleared only while no workstation is writing.
        db::WriteLock lock(o.dataDir);
        if (lock.tryLock()) {
            hisdb::removeStaleSuperJournals(o.dataDir);
            lock.unlock();
        }
    } catch (const db::DbError& e) {
        ReportError(e.description(), o.display);
        return false;
    }
    for (const QString& note : r.notes)
        ReportWarning(note, o.display);
    QString fs;
    if (hisdb::onNetworkFileSystem(o.dataDir, &fs))
        ReportWarning(QStringLiteral("The data folder %1 is on a network file system (%2). Its databases serve the "
                                     "workstations of one computer: several computers can damage them there, and "
                                     "share the hospital's SQL Server instead.")
                          .arg(QDir::toNativeSeparators(o.dataDir), fs),
                      o.display);
    return true;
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
        conn->Execute(QStringLiteral("UPDATE PASSWORD..tbPasswordMaster SET PasswordHash = ? WHERE EMPLOYEEID = ?"),
                      { components::hashPassword(pw), code });
        fprintf(stderr, "Password set for %s.\n", qPrintable(code));
        return 0;
    } catch (const db::DbError& e) {
        fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}

} // namespace Startup
