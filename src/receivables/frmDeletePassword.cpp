/*
 * Asks for the deletion password in a modal prompt. Ask records the caller's form code in the
 * static GetForm, runs the dialog, and afterwards opens the receivable entry only when DeleteOK is
 * set and GetForm is 2. Enter, or Return in the box, checks the text with DeletionPassword::Check.
 * A match sets DeleteOK and accepts; a mismatch says so and keeps the prompt open.
 */
#include "frmDeletePassword.h"
#include "receivables/DeletionPassword.h"
#include "receivables/frmReceivable.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

frmDeletePassword::frmDeletePassword(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDeletePassword"));
    setWindowTitle(QStringLiteral("Password"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* v = new QVBoxLayout(this);
    Frame1 = new QGroupBox(this);
    auto* fl = new QVBoxLayout(Frame1);
    txtPassword = new ui::TextBox(Frame1);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    fl->addWidget(txtPassword);
    v->addWidget(Frame1);
    cmdEnter = new QPushButton(QStringLiteral("&Enter"), this);
    cmdEnter->setObjectName(QStringLiteral("cmdEnter"));
    // As the default button, Enter also responds to a Return that the password box does not take.
    cmdEnter->setDefault(true);
    v->addWidget(cmdEnter);
    DeleteOK = false;
    connect(cmdEnter, &QPushButton::clicked, this, &frmDeletePassword::cmdEnter_Click);
    connect(txtPassword, &ui::TextBox::KeyPress, this, &frmDeletePassword::txtPassword_KeyPress);
}

void frmDeletePassword::Ask(int form, QWidget* owner)
{
    GetForm = form;
    frmDeletePassword dlg(owner);
    ui::ShowModal(&dlg);
    // DeleteOK is static and is reset whenever a prompt is shown, so only this prompt's answer can
    // open the receivable entry.
    if (DeleteOK && GetForm == 2)
        frmReceivable::Open(owner);
}

void frmDeletePassword::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    DeleteOK = false;
    txtPassword->setFocus();
}

void frmDeletePassword::txtPassword_KeyPress(int& KeyAscii)
{
    if (KeyAscii == ui::vbKeyReturn) {
        // Setting the key to 0 consumes it, so the box does not process the Return or Escape as
        // well.
        KeyAscii = 0;
        cmdEnter_Click();
    } else if (KeyAscii == ui::vbKeyEscape) {
        KeyAscii = 0;
        reject();
    }
}

void frmDeletePassword::cmdEnter_Click()
{
    if (DeletionPassword::Check(*Global::DbConnection, txtPassword->text())) {
        DeleteOK = true;
        accept();
        return;
    }
    ui::MsgBox(QStringLiteral("Password not valid!"), ui::vbInformation);
    // The typed text stays in place, and the focus returns to it for another try.
    txtPassword->setFocus();
}
