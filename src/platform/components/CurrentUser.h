#pragma once
#include "Component.h"
#include "SessionConnection.h"
#include <QString>
#include <QWidget>

namespace components {

// The log-in component: logs the user in, owns the session's one database
// connection and tells who is signed in. Employees are the rows of
// PASSWORD..tbPasswordMaster; their passwords are kept there as salted slow
// hashes only and are never stored, logged or shown in the clear.
class CurrentUser : public Component {
public:
    static constexpr const char* ClassName = "Ravlin_User.clsCurrentUser";
    static constexpr int MaxTries = 3;

    CurrentUser();
    ~CurrentUser() override;
    QString className() const override { return QString::fromLatin1(ClassName); }

    void PasswordDeptCode(const QString& code) { m_passwordDeptCode = code; }
    // The window the log-in dialogs belong to.
    void hwndParentForm(WId handle) { m_parentHandle = handle; }

    // Runs the whole log-in (modal) and returns when it is over.
    void ShowMain();
    // True once a user has signed in; SQLConnection is then open.
    bool Connected() const { return m_connected; }
    // The same object before and after the log-in.
    SessionConnection& SQLConnection() { return m_connection; }

    QString EmployeeCode() const { return m_employeeCode; }
    QString EmployeeName() const { return m_employeeName; }
    QString Initial() const { return m_initial; }
    // The log-on of report tables; the password is never handed out (reports
    // run on the session's connection).
    QString ServerName() const { return m_serverName; }
    QString Database() const { return m_database; }
    QString UserId() const { return m_userId; }
    QString serverpassword() const { return QString(); }

    // Asks for a supervisor's rights-settings password; true when it is right.
    bool checkusersettings();
    // Whether the last checkusersettings ended by the user's Cancel (no password
    // was tried, so there is nothing to refuse).
    bool settingsCancelled() const { return m_settingsCancelled; }

    // The embedded data folder that the log-in offers first.
    void DataFolder(const QString& dir) { m_dataFolder = dir; }
    QString DataFolder() const { return m_dataFolder; }

    // --- used by the log-in dialog ---
    struct Employee {
        QString code, firstName, middleName, lastName, initial;
    };
    // Checks an employee's password on `conn`. An unknown employee costs the same
    // time as a wrong password, so the answer does not tell which it was.
    // The hash an unknown employee's password is checked against, so that his
    // attempt costs what a wrong password costs: a fixed hash of no one's
    // password, made with the parameters of every stored hash, so that nothing
    // is computed before the first attempt.
    static const QString& DecoyHash();
    static bool VerifyEmployee(db::Connection& conn, const QString& employeeCode, const QString& password,
                               Employee* out);
    // Starts the session of an employee whose password has been checked.
    void BeginSession(std::unique_ptr<db::Connection> conn, const Employee& who, const QString& serverName,
                      const QString& database, const QString& userId);
    // Starts a session on a connection owned elsewhere for an employee already
    // identified by other means (command-line tools, tests). Answers false when
    // the employee is not in the employee master.
    bool AttachSession(db::Connection* conn, const QString& employeeCode);
    // Ends the session: the connection is closed and nobody is signed in.
    void EndSession();

    static QString FullName(const Employee& e);
    // Stores the salted hash of an employee's new password in the component's
    // password store (the installer's command line sets passwords so).
    static void StorePassword(db::Connection& conn, const QString& employeeCode, const QString& password);

private:
    QWidget* parentWidget() const;

    SessionConnection m_connection;
    bool m_connected = false;
    QString m_passwordDeptCode;
    WId m_parentHandle = 0;
    QString m_dataFolder;
    QString m_employeeCode, m_employeeName, m_initial;
    QString m_serverName, m_database, m_userId;
    bool m_settingsCancelled = false;
};

} // namespace components
