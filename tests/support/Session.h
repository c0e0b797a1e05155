#pragma once
// A signed-in session for the tests of windows that need one, and the log-in
// dialog worked as a modal-script step.
#include "TestSupport.h"
#include <QPixmap>
#include <functional>

class frmMain;
class QWidget;

namespace testsupport {

// Works the log-in dialog: types the employee code and password, keeps the
// embedded data folder and presses Log In as often as `tries` says. Answers the
// dialog's result.
ModalScript::Step logIn(const QString& employee, const QString& password, int tries = 1);
// Presses Cancel on the log-in dialog.
ModalScript::Step cancelLogIn();

// Starts the program as the demo nurse (1001) signing in on the log-in dialog,
// with no message box on the way. Answers the main window, null when start-up
// failed.
frmMain* startSignedIn();

// What the screen shows of a window: the whole screen under a real display
// (xvfb-run), the window's own picture when offscreen.
QPixmap screenShot(QWidget* w);
// Saves screenShot(w) as `name` in the folder that the environment variable
// `folderVariable` names; nothing when it is not set. False when saving failed.
bool saveScreenShot(QWidget* w, const char* folderVariable, const QString& name);

// The program started on a fresh demo folder, the demo nurse signed in and the
// main window shown maximized (1280 by 800 when not maximized); at the end every
// window is unloaded and the session released. `main` is null when start-up failed.
class DemoRun {
public:
    DemoRun();
    // The same, with the site's own settings changed on the demo folder before
    // the program starts (`site` runs the test's statements on it).
    explicit DemoRun(const std::function<void(db::Connection&)>& site);
    ~DemoRun();
    DemoRun(const DemoRun&) = delete;
    DemoRun& operator=(const DemoRun&) = delete;
    QVariant scalar(const QString& sql, const QVariantList& params = {}) { return m_db.scalar(sql, params); }
    // The rows a query answers, fields joined by '|' (tableRows).
    QStringList rows(const QString& sql, const QVariantList& params = {});
    // A connection of the test's own on the demo folder, to read what was stored.
    db::Connection& conn() { return m_db.conn(); }
    frmMain* main = nullptr;

private:
    TestDb m_db;
};

// A data folder with the demo data (a test database copied from the demo made
// once per test program).
class DemoCopy : public TestDb {
public:
    DemoCopy() : TestDb(true) {}
};

// What start-up leaves for the windows, on a test database: the program's own
// session start (SessionStart::Open) with the employee signed in on the test's
// connection instead of the log-in dialog: the session values, the site and unit
// settings and every component created and connected as start-up does it (a
// component start-up leaves unconnected fails the test). A database without a
// site settings row gets an empty one. Everything is released when the session ends.
class Session {
public:
    explicit Session(TestDb& db, const QString& employee = QStringLiteral("1001"));
    Session(db::Connection& conn, const QString& dataDir, const QString& employee);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

} // namespace testsupport
