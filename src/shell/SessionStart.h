#pragma once
#include <QString>
#include <QWidget>
#include <functional>

// The session that start-up opens around the log-in: every in-house component
// created by its class name and in start-up's order, the session values, the
// site and unit settings, and each component connected to the session
// connection. The main window's loading runs it with the log-in component's
// own dialogs; the tests' sessions run the same on their database, so that a
// component start-up leaves unconnected fails them as it fails the program.
namespace db { class Connection; }

namespace SessionStart {

struct Steps {
    // Signs the user in on Global::CurrentUser (its own log-in dialogs in the
    // program); the session goes on only when CurrentUser is connected after it.
    std::function<void()> signIn;
    // The window the log-in dialogs belong to (0: none).
    WId parentWindow = 0;
    // Reads the unit's settings where start-up reads them; none: ReadUnitSettings.
    // May throw db::DbError, which stops start-up.
    std::function<void()> unitSettings;
};

enum class Outcome {
    Started,     // the session is open
    NotSignedIn, // the log-in was cancelled or refused: the program ends without a word
    Stopped,     // a fault: `error` says why, and the program ends
};

struct Result {
    Outcome outcome = Outcome::Stopped;
    QString error;
    // Started: the look-up component that could not connect ("drug list"), ""
    // when every one did. The chain stops at the first that fails.
    QString unconnected;
};

Result Open(const Steps& steps);

// The unit's settings (VELMORA..tbKidneySettings): the package department code,
// whether assessments are enabled and the section code. False when the table has
// no row (nothing is set then). Throws db::DbError when it cannot be read.
bool ReadUnitSettings();
// The section code of paid requests: the program's own setting, the unit code
// when it is empty or cannot be read.
QString UnitSectionCode(db::Connection& conn);

} // namespace SessionStart
