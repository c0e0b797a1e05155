/*
 * Shows the log-in window, opens the chosen database and, when the employee code and password
 * check out, hands the open connection to the CurrentUser session. The database is either the
 * embedded data folder, opened through the program-supplied Links, or a SQL Server reached by ODBC
 * with a connection string and separately typed database credentials. cmdOK_Click runs the whole
 * sequence: input checks, opening, a check that the data folder has someone who can log in,
 * password verification with a count of wrong tries, session start, saving the database choice and
 * a low-disk warning. The choice is kept in a QSettings file restricted to its owner.
 */
#include "LoginDialog.h"
#include "CurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Odbc.h"
#include "platform/ui/MsgBox.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QVBoxLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

namespace components {

// Title of every message box the dialog shows.
static const char* kTitle = "Log In";

// Only the choice and the connection string are kept; never a user or password.
static QSettings savedChoice() { return QSettings(QStringLiteral("tarquel"), QStringLiteral("login")); }

// The path QSettings resolves for this organisation and application name; ownerOnly and SaveChoice
// work on the same file.
QString LoginDialog::SettingsFile() { return savedChoice().fileName(); }

LoginDialog::Links& LoginDialog::links()
{
    // A single Links per process, created on first call. Whatever the program stores in it is what
    // openDataFolder and cmdOK_Click later read.
    static Links l;
    return l;
}

static std::unique_ptr<db::Connection> openDataFolder(const QString& dir)
{
    // An empty openEmbedded means the data folder cannot be opened at all. The DbError thrown here
    // reaches the user through the catch in cmdOK_Click.
    if (!LoginDialog::links().openEmbedded)
        throw db::DbError(QStringLiteral("This program has no embedded databases."));
    return LoginDialog::links().openEmbedded(dir);
}

// The file is made readable by its owner only before anything is written to it
// (the settings are rewritten in place of it with its permissions).
static void ownerOnly(const QString& path)
{
    // The parent folder is created first, because open() with O_CREAT fails when it is missing.
    // Without O_TRUNC an existing file keeps its contents. Mode 0600 applies only when the file is
    // created, so the permissions are set again for a file that already existed.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void LoginDialog::SaveChoice(bool useServer, const QString& connectionString)
{
    // UseServer is always written. The connection string is written only when the server was
    // chosen, so choosing the data folder leaves the last saved server string for next time. The
    // permissions are set again after sync, on the file as finally written.
    QSettings s = savedChoice();
    ownerOnly(s.fileName());
    s.setValue(QStringLiteral("UseServer"), useServer);
    if (useServer)
        s.setValue(QStringLiteral("OdbcConnectionString"), db::odbc::savedConnectionString(connectionString));
    s.sync();
    QFile::setPermissions(s.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString LoginDialog::SavedConnectionString()
{
    QSettings s = savedChoice();
    // An absent key gives an empty string.
    const QString stored = s.value(QStringLiteral("OdbcConnectionString")).toString();
    const QString clean = db::odbc::savedConnectionString(stored);
    if (clean != stored) // kept by an older version with its credentials
        SaveChoice(s.value(QStringLiteral("UseServer"), false).toBool(), clean);
    return clean;
}

LoginDialog::LoginDialog(CurrentUser* user, QWidget* parent) : QDialog(parent), m_user(user)
{
    // The widgets are built first. The starting choice is then set from the saved settings before
    // any signal is connected, so the setChecked calls below trigger no handlers;
    // optDatabase_Click and showDatabaseChoice are called by hand instead.
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Tarquel - Log In"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* band = new QLabel(QStringLiteral("<b style='font-size:15pt'>Tarquel</b><br>Dialysis Unit Workstation"), this);
    band->setObjectName(QStringLiteral("lblTitle"));
    band->setStyleSheet(QStringLiteral("background:#365983; color:white; padding:10px 14px;"));

    txtEmployeeID = new QLineEdit(this);
    txtEmployeeID->setObjectName(QStringLiteral("txtEmployeeID"));
    txtEmployeeID->setMaxLength(20);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    auto* who = new QFormLayout;
    who->addRow(QStringLiteral("&Employee code:"), txtEmployeeID);
    who->addRow(QStringLiteral("&Password:"), txtPassword);

    cmdDatabase = new QPushButton(QStringLiteral("Data&base..."), this);
    cmdDatabase->setObjectName(QStringLiteral("cmdDatabase"));
    cmdDatabase->setCheckable(true);
    cmdDatabase->setAutoDefault(false);
    cmdDatabase->setToolTip(QStringLiteral("Where the program signs in: this computer's data folder or a SQL Server"));
    auto* dbBox = new QGroupBox(QStringLiteral("Database"), this);
    fraDatabase = dbBox;
    dbBox->setObjectName(QStringLiteral("fraDatabase"));
    optEmbedded = new QRadioButton(QStringLiteral("&Data folder on this computer"), dbBox);
    optEmbedded->setObjectName(QStringLiteral("optEmbedded"));
    lblDataFolder = new QLabel(user->DataFolder(), dbBox);
    lblDataFolder->setObjectName(QStringLiteral("lblDataFolder"));
    lblDataFolder->setStyleSheet(QStringLiteral("color:#404040; margin-left:22px;"));
    lblDataFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    optServer = new QRadioButton(QStringLiteral("S&QL Server (ODBC connection)"), dbBox);
    optServer->setObjectName(QStringLiteral("optServer"));
    txtConnectionString = new QLineEdit(dbBox);
    txtConnectionString->setObjectName(QStringLiteral("txtConnectionString"));
    txtConnectionString->setPlaceholderText(
        QStringLiteral("DRIVER={FreeTDS};SERVER=dbhost;PORT=1433;DATABASE=VELMORA;TDS_Version=7.4"));
    txtDbUser = new QLineEdit(dbBox);
    txtDbUser->setObjectName(QStringLiteral("txtDbUser"));
    txtDbPassword = new QLineEdit(dbBox);
    txtDbPassword->setObjectName(QStringLiteral("txtDbPassword"));
    txtDbPassword->setEchoMode(QLineEdit::Password);
    auto* server = new QFormLayout;
    server->setContentsMargins(22, 0, 0, 0);
    server->addRow(QStringLiteral("Connection:"), txtConnectionString);
    server->addRow(QStringLiteral("Database user:"), txtDbUser);
    server->addRow(QStringLiteral("Database password:"), txtDbPassword);
    auto* dbLay = new QVBoxLayout(dbBox);
    dbLay->addWidget(optEmbedded);
    dbLay->addWidget(lblDataFolder);
    dbLay->addWidget(optServer);
    dbLay->addLayout(server);

    cmdOK = new QPushButton(QStringLiteral("&Log In"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDatabase);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(14, 10, 14, 12);
    body->addLayout(who);
    body->addWidget(dbBox);
    body->addLayout(buttons);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(band);
    lay->addLayout(body);
    setMinimumWidth(520);

    QSettings s = savedChoice();
    txtConnectionString->setText(SavedConnectionString());
    // The server starts as the choice only when it was the saved choice and a connection string is
    // left after cleaning; otherwise the data folder is chosen.
    const bool server0 = s.value(QStringLiteral("UseServer"), false).toBool() && !txtConnectionString->text().isEmpty();
    (server0 ? optServer : optEmbedded)->setChecked(true);
    // With no data folder, the embedded choice is disabled and the server is forced.
    optEmbedded->setEnabled(!user->DataFolder().isEmpty());
    if (user->DataFolder().isEmpty())
        optServer->setChecked(true);
    optDatabase_Click();
    // The database section opens at start exactly when the server is chosen, where the database
    // user and password must be typed because they are never saved.
    showDatabaseChoice(optServer->isChecked());

    // The section opens or closes as cmdDatabase toggles. The setChecked inside showDatabaseChoice
    // then matches the current state, so it emits no second toggle.
    connect(cmdDatabase, &QPushButton::toggled, this, &LoginDialog::showDatabaseChoice);
    // Both radio buttons have dbBox as parent and are therefore auto-exclusive. A switch either
    // way toggles optEmbedded, so this one connection covers both.
    connect(optEmbedded, &QRadioButton::toggled, this, [this] { optDatabase_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, &LoginDialog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &LoginDialog::cmdCancel_Click);
    txtEmployeeID->setFocus();
}

// The password fields are wiped however the dialog ends.
LoginDialog::~LoginDialog() { clearSecrets(); }

void LoginDialog::optDatabase_Click()
{
    // Only the controls of the chosen database are enabled. Server values already typed stay in
    // their fields while disabled.
    const bool server = optServer->isChecked();
    txtConnectionString->setEnabled(server);
    txtDbUser->setEnabled(server);
    txtDbPassword->setEnabled(server);
    lblDataFolder->setEnabled(!server);
}

void LoginDialog::showDatabaseChoice(bool on)
{
    cmdDatabase->setChecked(on);
    fraDatabase->setVisible(on);
    // Resizes the window to fit as the section shows or hides.
    adjustSize();
}

void LoginDialog::clearSecrets()
{
    // Only the two password fields are cleared; the employee code, connection string and database
    // user stay for the next try.
    txtPassword->clear();
    txtDbPassword->clear();
}

// "SERVER=host;DATABASE=name" -> the value of one key ("" when absent).
static QString connectionPart(const QString& cs, const QString& key)
{
    // Splits on ';' and returns the first part whose key, trimmed and compared without case,
    // equals key. For example, "DRIVER={FreeTDS};SERVER=dbhost;PORT=1433" with key "server" gives
    // "dbhost". A part without '=', or starting with '=', is skipped. A value may itself contain
    // '=', because only the first '=' splits key from value.
    for (const QString& part : cs.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq > 0 && part.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return part.mid(eq + 1).trimmed();
    }
    return QString();
}

void LoginDialog::cmdOK_Click()
{
    // The employee code is trimmed before it is checked and verified; the passwords are passed
    // exactly as typed.
    const QString employee = txtEmployeeID->text().trimmed();
    if (employee.isEmpty()) {
        ui::MsgBox(QStringLiteral("Enter your employee code."), ui::vbExclamation, QString::fromLatin1(kTitle));
        txtEmployeeID->setFocus();
        return;
    }
    const bool server = optServer->isChecked();
    const QString cs = txtConnectionString->text().trimmed();
    // A blank connection string matters only when the server is chosen; the data folder needs
    // none.
    if (server && cs.isEmpty()) {
        ui::MsgBox(QStringLiteral("Enter the ODBC connection string of the SQL Server."), ui::vbExclamation,
                   QString::fromLatin1(kTitle));
        return;
    }

    std::unique_ptr<db::Connection> conn;
    try {
        // Only db::DbError is caught here. From now on conn owns the connection, so any early
        // return before BeginSession destroys it.
        conn = server ? db::Connection::openOdbc(cs, txtDbUser->text(), txtDbPassword->text())
                      : openDataFolder(m_user->DataFolder());
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("The database cannot be opened.\n\n") + e.description(), ui::vbCritical,
                   QString::fromLatin1(kTitle));
        return;
    }

    CurrentUser::Employee who;
    bool ok = false;
    try {
        // A data folder that holds only the schema is no hospital to log in to.
        if (!server && links().hasEmployeeWithPassword && !links().hasEmployeeWithPassword(*conn)) {
            ui::MsgBox(QStringLiteral("Nobody can log in to the data folder %1: its employee master holds no employee "
                                      "with a password.\n\nLoad the hospital's employee master into PASSWORD.db and "
                                      "set the passwords (--set-password), fill a new, empty folder with the demo data "
                                      "(--demo), or log in to the hospital's SQL Server (Database...).")
                           .arg(QDir::toNativeSeparators(m_user->DataFolder())),
                       ui::vbCritical, QString::fromLatin1(kTitle));
            return;
        }
        ok = CurrentUser::VerifyEmployee(*conn, employee, txtPassword->text(), &who);
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("The employee master cannot be read.\n\n") + e.description(), ui::vbCritical,
                   QString::fromLatin1(kTitle));
        return;
    }
    // The employee password is wiped after every completed check, right or wrong; the earlier
    // returns leave it in place for a retry.
    txtPassword->clear();

    if (!ok) {
        // m_failedTries lives as long as the dialog, so wrong tries add up across attempts in this
        // window. The try that reaches CurrentUser::MaxTries rejects the dialog; earlier ones only
        // warn and return focus to the password.
        ++m_failedTries;
        if (m_failedTries >= CurrentUser::MaxTries) {
            ui::MsgBox(QStringLiteral("The employee code or password is not correct.\n"
                                      "The log-in has failed three times and is ended."),
                       ui::vbCritical, QString::fromLatin1(kTitle));
            clearSecrets();
            reject();
            return;
        }
        ui::MsgBox(QStringLiteral("The employee code or password is not correct."), ui::vbExclamation,
                   QString::fromLatin1(kTitle));
        txtPassword->setFocus();
        return;
    }

    QString serverName, database, userId;
    // For the server, the server name and database come from the connection string and the user is
    // the database user. For the data folder, the folder path stands as the server name, the
    // database is VELMORA and the user is the employee code.
    if (server) {
        serverName = connectionPart(cs, QStringLiteral("SERVER"));
        database = connectionPart(cs, QStringLiteral("DATABASE"));
        userId = txtDbUser->text();
    } else {
        serverName = m_user->DataFolder();
        database = QStringLiteral("VELMORA");
        userId = who.code;
    }
    // A connection string without a DATABASE part also gets VELMORA.
    if (database.isEmpty())
        database = QStringLiteral("VELMORA");
    // The connection is moved into the session, so conn is empty afterwards and the session owns
    // it.
    m_user->BeginSession(std::move(conn), who, serverName, database, userId);

    // This attempt's choice is saved only after a successful log-in, so a wrong or failed attempt
    // does not change what is stored.
    SaveChoice(server, cs);
    clearSecrets();
    // A disk that filled since the start: said before the first save is refused.
    // The log-in stands, as reading works.
    if (!server) {
        // An empty string means there is no warning to give. The check is made only for the data
        // folder.
        const QString room = db::lowRoomForSavesWarning(m_user->DataFolder(), QStringLiteral("You are logged in"));
        if (!room.isEmpty())
            ui::MsgBox(room, ui::vbExclamation, QString::fromLatin1(kTitle));
    }
    accept();
}

void LoginDialog::cmdCancel_Click()
{
    // The passwords are wiped before the dialog closes with a reject result.
    clearSecrets();
    reject();
}

} // namespace components
