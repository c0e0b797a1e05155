#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace components {

// Asks a supervisor for the password of the rights settings.
class SettingsPasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit SettingsPasswordDialog(QWidget* parent = nullptr);
    ~SettingsPasswordDialog() override;

    QString supervisorCode() const;
    // The password typed; the box is emptied.
    QString takePassword();

    QLineEdit* txtSupervisorID;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

} // namespace components
