/*
 * Builds a modal dialog with a supervisor-code box, a masked password box and OK and Cancel
 * buttons wired to accept and reject. The caller runs it, then reads supervisorCode and
 * takePassword. The password box is emptied when takePassword reads it and again when the dialog
 * is destroyed.
 */
#include "SettingsPasswordDialog.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace components {

SettingsPasswordDialog::SettingsPasswordDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSettingsPassword"));
    setWindowTitle(QStringLiteral("User Settings"));
    // CustomizeWindowHint limits the frame to a title and a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* intro = new QLabel(QStringLiteral("The user rights are changed by a supervisor.\n"
                                            "Enter a supervisor's code and the rights-settings password."),
                             this);
    // Each widget gets the dialog as parent, so Qt deletes them with it.
    txtSupervisorID = new QLineEdit(this);
    txtSupervisorID->setObjectName(QStringLiteral("txtSupervisorID"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Supervisor code:"), txtSupervisorID);
    form->addRow(QStringLiteral("&Password:"), txtPassword);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, OK is pressed by Enter in either box.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(intro);
    lay->addLayout(form);
    lay->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The boxes still exist here: Qt deletes child widgets only in the QObject base destructor, after
// this body.
SettingsPasswordDialog::~SettingsPasswordDialog() { txtPassword->clear(); }

QString SettingsPasswordDialog::supervisorCode() const { return txtSupervisorID->text(); }

// A second call returns an empty string, since the first one cleared the box.
QString SettingsPasswordDialog::takePassword()
{
    const QString p = txtPassword->text();
    txtPassword->clear();
    return p;
}

} // namespace components
