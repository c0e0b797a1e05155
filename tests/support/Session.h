#pragma once
// A signed-in session for the tests of windows that need one, and the log-in
// dialog worked as a modal-script step.
#include "TestSupport.h"

namespace testsupport {

// Works the log-in dialog: types the employee code and password, keeps the
// embedded data folder and presses Log In as often as `tries` says. Answers the
// dialog's result.
ModalScript::Step logIn(const QString& employee, const QString& password, int tries = 1);
// Presses Cancel on the log-in dialog.
ModalScript::Step cancelLogIn();

// What start-up leaves for the windows, on a test database: the employee signed
// in on its connection, the session values (UnitCode "TQ", ...) and the
// component instances. Everything is released when the session ends.
class Session {
public:
    explicit Session(TestDb& db, const QString& employee = QStringLiteral("1001"));
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

} // namespace testsupport
