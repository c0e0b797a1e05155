/*
 * Signs a user in against the employee master PASSWORD..tbPasswordMaster and holds the session's
 * state: the connection, the employee's code, full name and initial, and the report log-on values.
 * ShowMain runs the modal log-in dialog, which is handed this component; BeginSession starts a
 * session after a checked password, AttachSession starts one on a connection owned elsewhere
 * without a password, and EndSession clears it all. m_connected is the flag the other members
 * consult: ShowMain skips the dialog once it is set, and checkusersettings refuses until it is.
 * Passwords are compared only through verifyPassword and written only as hashPassword's result.
 */
#include "CurrentUser.h"
#include "ComponentQuery.h"
#include "LoginDialog.h"
#include "PasswordHash.h"
#include "SettingsPasswordDialog.h"
#include "platform/db/DbError.h"
#include "platform/ui/Forms.h"

namespace components {

TQ_COMPONENT(CurrentUser, "Ravlin_User.clsCurrentUser");

CurrentUser::CurrentUser() = default;
CurrentUser::~CurrentUser() = default;

// A zero handle gives no parent, so the dialogs open without an owner; QWidget::find also answers
// null when no widget has that handle any more.
QWidget* CurrentUser::parentWidget() const { return m_parentHandle ? QWidget::find(m_parentHandle) : nullptr; }

void CurrentUser::ShowMain()
{
    // A second call while someone is signed in neither logs in again nor replaces the open
    // session.
    if (m_connected)
        return;
    // The dialog gets this component, so m_connected tells afterwards whether the log-in signed
    // someone in.
    LoginDialog dlg(this, parentWidget());
    ui::ShowModal(&dlg);
    // A log-in that did not end in a signed-in user leaves nothing open.
    if (!m_connected)
        m_connection.close();
}

// The first letter of the trimmed name, upper-cased: "  delta" gives "D", and a blank name gives
// "".
static QString initialOf(const QString& name)
{
    const QString t = name.trimmed();
    return t.isEmpty() ? QString() : t.left(1).toUpper();
}

// The password is hashed before it is written; the code is not trimmed here, and a code not in the
// master changes no row.
void CurrentUser::StorePassword(db::Connection& conn, const QString& employeeCode, const QString& password)
{
    components::query(conn, QStringLiteral("UPDATE PASSWORD..tbPasswordMaster SET PasswordHash = ? WHERE EMPLOYEEID = ?"),
                      { hashPassword(password), employeeCode });
}

// Joins the non-blank parts with single spaces and shortens the middle name to its initial: first
// " Ann ", middle "bell", last "Ross" gives "Ann B. Ross"; a blank middle name drops both the
// initial and its dot.
QString CurrentUser::FullName(const Employee& e)
{
    QStringList parts;
    if (!e.firstName.trimmed().isEmpty())
        parts << e.firstName.trimmed();
    if (!e.middleName.trimmed().isEmpty())
        parts << initialOf(e.middleName) + QLatin1Char('.');
    if (!e.lastName.trimmed().isEmpty())
        parts << e.lastName.trimmed();
    return parts.join(QLatin1Char(' '));
}

// Reads the current row; a blank stored Initial is built from the three names, e.g. first "ann",
// middle "", last "ross" gives "AR".
static CurrentUser::Employee employeeFrom(const db::Recordset& rs)
{
    CurrentUser::Employee e;
    e.code = rs.Text(QStringLiteral("EMPLOYEEID")).trimmed();
    e.firstName = rs.Text(QStringLiteral("FirstName"));
    e.middleName = rs.Text(QStringLiteral("MiddleName"));
    e.lastName = rs.Text(QStringLiteral("LastName"));
    e.initial = rs.Text(QStringLiteral("Initial")).trimmed();
    if (e.initial.isEmpty())
        e.initial = initialOf(e.firstName) + initialOf(e.middleName) + initialOf(e.lastName);
    return e;
}

// Made once from 32 random bytes that were then thrown away: no password
// matches it. Its parameters are those of hashPassword (tested).
const QString& CurrentUser::DecoyHash()
{
    static const QString h = QStringLiteral(
        "$argon2id$v=19$m=65536,t=2,p=1$O8I+8DDUTYMkMBmXZFV5/g$dTR0DjzEeFnq3feUCzelwfDtZuj8B7n4gVu6Kh6Q7Io");
    return h;
}

bool CurrentUser::VerifyEmployee(db::Connection& conn, const QString& employeeCode, const QString& password,
                                 Employee* out)
{
    const QString code = employeeCode.trimmed();
    db::Recordset rs;
    // The query runs only for a non-blank code; otherwise rs stays empty, which is why
    // code.isEmpty() is tested first below.
    if (!code.isEmpty())
        rs = components::query(conn, QStringLiteral("SELECT EMPLOYEEID, FirstName, MiddleName, LastName, Initial, PasswordHash "
                                         "FROM PASSWORD..tbPasswordMaster WHERE EMPLOYEEID = ?"),
                          { code });
    // A blank code, an unknown employee and an employee with no stored hash all end here, and each
    // still runs one hash check against DecoyHash, whose result is ignored, so the refusal takes
    // as long as a wrong password.
    if (code.isEmpty() || rs.EOF_() || rs.Text(QStringLiteral("PasswordHash")).isEmpty()) {
        verifyPassword(DecoyHash(), password);
        return false;
    }
    if (!verifyPassword(rs.Text(QStringLiteral("PasswordHash")), password))
        return false;
    // out may be null when the caller needs only the yes or no.
    if (out)
        *out = employeeFrom(rs);
    return true;
}

void CurrentUser::BeginSession(std::unique_ptr<db::Connection> conn, const Employee& who, const QString& serverName,
                               const QString& database, const QString& userId)
{
    // m_connection takes ownership of conn; m_connected is set last, after every field is filled.
    m_connection.open(std::move(conn));
    m_employeeCode = who.code;
    m_employeeName = FullName(who);
    m_initial = who.initial;
    m_serverName = serverName;
    m_database = database;
    m_userId = userId;
    m_connected = true;
}

bool CurrentUser::AttachSession(db::Connection* conn, const QString& employeeCode)
{
    // conn must not be null, as it is dereferenced at once; the lookup comes before any state is
    // touched, so an unknown code leaves the component as it was.
    db::Recordset rs = components::query(*conn, QStringLiteral("SELECT EMPLOYEEID, FirstName, MiddleName, LastName, Initial "
                                                    "FROM PASSWORD..tbPasswordMaster WHERE EMPLOYEEID = ?"),
                                     { employeeCode.trimmed() });
    if (rs.EOF_())
        return false;
    const Employee who = employeeFrom(rs);
    // The connection is attached, not owned; the server name is the data folder for an embedded
    // connection and blank otherwise, and the database is always VELMORA.
    m_connection.attach(conn);
    m_employeeCode = who.code;
    m_employeeName = FullName(who);
    m_initial = who.initial;
    m_serverName = conn->isEmbedded() ? conn->dataDir() : QString();
    m_database = QStringLiteral("VELMORA");
    m_userId = who.code;
    m_connected = true;
    return true;
}

void CurrentUser::EndSession()
{
    // Connected() turns false before the connection is closed and the fields are cleared.
    m_connected = false;
    m_connection.close();
    m_employeeCode.clear();
    m_employeeName.clear();
    m_initial.clear();
    m_serverName.clear();
    m_database.clear();
    m_userId.clear();
}

bool CurrentUser::checkusersettings()
{
    // Reset on every call, so it describes only the latest one; it turns true only on the dialog's
    // Cancel, never on a refusal.
    m_settingsCancelled = false;
    // With nobody signed in there is no connection to check against, so the answer is false
    // without showing a dialog.
    if (!m_connected)
        return false;
    SettingsPasswordDialog dlg(parentWidget());
    if (ui::ShowModal(&dlg) != QDialog::Accepted) {
        m_settingsCancelled = true;
        return false;
    }
    const QString supervisor = dlg.supervisorCode().trimmed();
    const QString password = dlg.takePassword();
    // A blank supervisor code is refused without any hash check.
    if (supervisor.isEmpty())
        return false;
    db::Recordset rs = components::query(*m_connection,
        QStringLiteral("SELECT IsSupervisor, SettingsHash FROM PASSWORD..tbPasswordMaster WHERE EMPLOYEEID = ?"),
        { supervisor });
    // An unknown code or a non-supervisor costs one decoy check, as in VerifyEmployee, and is
    // refused whatever the password.
    if (rs.EOF_() || !rs.Bool(QStringLiteral("IsSupervisor"))) {
        verifyPassword(DecoyHash(), password);
        return false;
    }
    // A supervisor is checked against SettingsHash, the rights-settings password, not against the
    // log-in PasswordHash.
    return verifyPassword(rs.Text(QStringLiteral("SettingsHash")), password);
}

} // namespace components
