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

// A data folder with the demo data, copied from one made once per test program
// (filling a folder with the demo data takes a while; copying it does not).
class DemoCopy {
public:
    DemoCopy();
    ~DemoCopy();
    db::Connection& conn() { return *m_conn; }
    QString dir() const { return m_dir.path(); }
    QVariant scalar(const QString& sql, const QVariantList& params = {});

private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::Connection> m_conn;
};

// What start-up leaves for the windows, on a test database: the employee signed
// in on its connection, the session values (UnitCode "TQ", ...) and the
// component instances. Everything is released when the session ends.
class Session {
public:
    explicit Session(TestDb& db, const QString& employee = QStringLiteral("1001"));
    explicit Session(DemoCopy& db, const QString& employee = QStringLiteral("1001"));
    Session(db::Connection& conn, const QString& dataDir, const QString& employee);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

} // namespace testsupport
