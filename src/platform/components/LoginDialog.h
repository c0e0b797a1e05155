#pragma once
#include <QDialog>
#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace db { class Connection; }

namespace components {

class CurrentUser;

// The log-in dialog of the log-in component: employee code and password, and the
// database to sign in to (the embedded data folder, or a SQL Server reached
// through a saved ODBC connection string with the database user and password
// entered apart). Three wrong tries end the log-in.
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    LoginDialog(CurrentUser* user, QWidget* parent = nullptr);
    ~LoginDialog() override;

    int failedTries() const { return m_failedTries; }

    QLineEdit* txtEmployeeID;
    QLineEdit* txtPassword;
    // The choice of database sits in a section closed by default: a nurse sees the
    // employee code and password. It opens by cmdDatabase, and by itself when the
    // choice needs typing (no data folder, or the server's user and password).
    QPushButton* cmdDatabase;
    QGroupBox* fraDatabase;
    QRadioButton* optEmbedded;
    QLabel* lblDataFolder;
    QRadioButton* optServer;
    QLineEdit* txtConnectionString;
    QLineEdit* txtDbUser;
    QLineEdit* txtDbPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // The choice of database kept between runs: the connection string without
    // credentials, in a settings file only its owner can read.
    static void SaveChoice(bool useServer, const QString& connectionString);
    static QString SavedConnectionString();
    static QString SettingsFile();

    // The embedded data folder is the program's, which the components do not
    // know: the program hands in how it is opened (a db::DbError when it cannot
    // be) and whether anybody can sign in there. Without them the data folder
    // cannot be opened.
    struct Links {
        std::function<std::unique_ptr<db::Connection>(const QString& dataFolder)> openEmbedded;
        std::function<bool(db::Connection&)> hasEmployeeWithPassword;
    };
    static Links& links();

public Q_SLOTS:
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void optDatabase_Click();
    void showDatabaseChoice(bool on);
    void clearSecrets();

    CurrentUser* m_user;
    int m_failedTries = 0;
};

} // namespace components
