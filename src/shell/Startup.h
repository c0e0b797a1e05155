#pragma once
#include <QString>
#include <functional>

class QLockFile;

// What the program does with its data folder before the log-in, and the
// password command. Errors go to standard error and, when there is a display, to
// a message box as well.
namespace Startup {

struct Options {
    QString dataDir;
    bool dataGiven = false; // --data: a folder that does not exist is an error (unless --demo)
    bool demo = false;      // --demo: an empty or new folder gets the demo data
    bool display = false;   // messages are shown in a box as well
};

// A missing folder is created only for --demo and for the default folder; an
// empty one is filled (the demo data with --demo); an existing one is checked and
// brought up to date, leftover super-journals are removed, and a folder on a
// network file system is warned about. After an unclean shutdown every page of
// every file is checked for damage first, with a display under a notice that
// shows how far the check has come (DamageCheckNotice). Returns false after
// reporting the error, or when the user stopped the check.
bool PrepareDataFolder(const Options& o);

// Whether the last program on the folder ended without closing it: it left a
// journal that SQLite would roll back, or its instance lock.
bool UncleanShutdown(const QString& dataDir);

// The lock file that allows one copy of the program per data folder.
QString InstanceLockFile(const QString& dataDir);

// Takes `lock` (on InstanceLockFile(dataDir)) at once, taking over one that a
// copy which ended abnormally left behind; the file gets the mode and group of
// the folder's databases. False when it is not taken (lock.error() says why).
bool TakeInstanceLock(QLockFile& lock, const QString& dataDir);

// --check-data: checks every page of every database file without changing
// anything. Returns the exit code; the outcome goes to standard error.
int CheckData(const QString& dataDir);

void ReportError(const QString& text, bool display);
void ReportWarning(const QString& text, bool display);
// Whether message boxes can be seen: a widget application on a real display.
bool HasDisplay();

// --set-password: `readSecret(prompt)` gives one entry (no echo on a terminal);
// `confirm` asks for it twice. Blank and empty passwords are refused; nothing is
// created. Returns the exit code; the outcome goes to standard error.
int SetPassword(const QString& dataDir, const QString& employee,
                const std::function<QString(const QString& prompt)>& readSecret, bool confirm);

} // namespace Startup
