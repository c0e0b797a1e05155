/*
 * Lets a user set the charge slip number that an employee's next printing takes, in a frameless
 * modal dialog. Each showing fills the slip box with the signed-in employee's next number from
 * SlipNumbering::NextNumber, and fills in his code and name. Enter in the code box looks up
 * another employee's name. Saving passes the typed code and number to
 * SlipNumbering::SetSlipNumber, reports the number it returns and writes that number into the slip
 * box. The Save button then closes the dialog, while saving from the slip box keeps it open.
 */
#include "frmChargeSlipVerification.h"
#include "platform/ui/Fonts.h"
#include "charges/SlipNumbering.h"
#include "platform/components/CurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "shell/Global.h"
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {
using ui::px;
using ui::twipRect;
// SaveSlipNumber compares the error text it gets back with this one, and shows a match in a plain
// box instead of an exclamation box.
const QString kInvalid = QStringLiteral("Invalid Chargeslip Number!");
} // namespace

frmChargeSlipVerification::frmChargeSlipVerification(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChargeSlipVerification"));
    setWindowTitle(QStringLiteral("Charge Slip Sequence Number"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Sizes and positions are given in twips and turned into pixels by px and twipRect.
    setFixedSize(px(6225), px(2175));
    QFont f(ui::windowFamily());
    f.setPointSizeF(9.75);
    setFont(f);
    setStyleSheet(QStringLiteral("QDialog#frmChargeSlipVerification { border: 1px solid #404040; }"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twipRect(0, 0, 6225, 360));
    Image1->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1c3f94, "
                                         "stop:1 #6fa0e0);"));
    // Only slot 1 is created here; slot 0 stays null, and the same holds for lblEmployeeName.
    imgLegend.resize(2);
    imgLegend[1] = new QPushButton(this);
    imgLegend[1]->setObjectName(QStringLiteral("imgLegend(1)"));
    imgLegend[1]->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    imgLegend[1]->setToolTip(QStringLiteral("Exit"));
    imgLegend[1]->setFlat(true);
    imgLegend[1]->setGeometry(twipRect(5850, 15, 330, 330));
    imgLegend[1]->setFocusPolicy(Qt::NoFocus);

    lblheading = new QLabel(QStringLiteral("Charge Slip Sequence Number"), this);
    lblheading->setObjectName(QStringLiteral("lblheading"));
    lblheading->setGeometry(twipRect(120, 420, 5000, 300));
    lblheading->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblInfo.resize(2);
    lblInfo[0] = new QLabel(QStringLiteral("&Charge Slip #"), this);
    lblInfo[1] = new QLabel(QStringLiteral("C&urrent User"), this);
    for (int i = 0; i < 2; ++i) {
        lblInfo[i]->setObjectName(QStringLiteral("lblInfo(%1)").arg(i));
        lblInfo[i]->setGeometry(twipRect(240, 870 + i * 420, 1300, 300));
    }
    txtChargeSlip = new ui::TextBox(QStringLiteral("txtChargeSlip"), this);
    txtChargeSlip->setMaxLength(8);
    txtChargeSlip->setGeometry(twipRect(1560, 840, 1500, 330));
    // The & in each caption makes Alt plus that letter move focus to the buddy text box.
    lblInfo[0]->setBuddy(txtChargeSlip);
    txtEmployeeID = new ui::TextBox(QStringLiteral("txtEmployeeID"), this);
    txtEmployeeID->setGeometry(twipRect(1560, 1260, 1500, 330));
    lblInfo[1]->setBuddy(txtEmployeeID);
    lblEmployeeName.resize(2);
    lblEmployeeName[1] = new QLabel(this);
    lblEmployeeName[1]->setObjectName(QStringLiteral("lblEmployeeName(1)"));
    lblEmployeeName[1]->setFrameShape(QFrame::Box);
    lblEmployeeName[1]->setGeometry(twipRect(3120, 1260, 2940, 330));

    lblExit.resize(2);
    lblExit[1] = new QPushButton(QStringLiteral("&Save"), this);
    lblExit[0] = new QPushButton(QStringLiteral("E&xit"), this);
    lblExit[1]->setGeometry(twipRect(3540, 1710, 1200, 390));
    lblExit[0]->setGeometry(twipRect(4860, 1710, 1200, 390));
    for (int i = 0; i < 2; ++i) {
        lblExit[i]->setObjectName(QStringLiteral("lblExit(%1)").arg(i));
        lblExit[i]->setAutoDefault(true);
        connect(lblExit[i], &QPushButton::clicked, this, [this, i] { lblExit_Click(i); });
    }
    connect(imgLegend[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(txtChargeSlip, &ui::TextBox::KeyPress, this, &frmChargeSlipVerification::txtChargeSlip_KeyPress);
    connect(txtEmployeeID, &ui::TextBox::KeyPress, this, &frmChargeSlipVerification::txtEmployeeID_KeyPress);
}

void frmChargeSlipVerification::Open()
{
    QWidget* owner = QApplication::activeWindow();
    // The dialog lives on the stack, so every opening builds it anew and its fields start empty
    // until showEvent fills them.
    frmChargeSlipVerification w(owner);
    ui::ShowModal(&w);
}

void frmChargeSlipVerification::showEvent(QShowEvent* e)
{
    Form_Activate();
    QDialog::showEvent(e);
}

void frmChargeSlipVerification::Form_Activate()
{
    // Without a signed-in user or a connection, every field stays empty and focus is not moved to
    // the slip box.
    if (!Global::CurrentUser || !Global::DbConnection)
        return;
    ui::guarded([this] {
        const qint64 next =
            SlipNumbering::NextNumber(*Global::DbConnection, Global::CurrentUser->EmployeeCode(), Global::SlipSuffix);
        // A negative number from NextNumber leaves the slip box as it was.
        if (next >= 0)
            txtChargeSlip->setText(QString::number(next));
    });
    txtEmployeeID->setText(Global::CurrentUser->EmployeeCode());
    lblEmployeeName[1]->setText(Global::CurrentUser->EmployeeName());
    txtChargeSlip->setFocus();
}

bool frmChargeSlipVerification::SaveSlipNumber()
{
    QString error;
    // available stays -1 unless SetSlipNumber returns a value. Any negative result counts as
    // refused, and an empty error text means it was refused without a message.
    qint64 available = -1;
    ui::guarded([&] {
        available = SlipNumbering::SetSlipNumber(*Global::DbConnection, txtEmployeeID->text(), txtChargeSlip->text(),
                                                 Global::SlipSuffix, &error);
    });
    if (available < 0) {
        if (!error.isEmpty())
            ui::MsgBox(error, error == kInvalid ? ui::vbOKOnly : ui::vbExclamation);
        txtChargeSlip->setFocus();
        return false;
    }
    // The box is overwritten with the number SetSlipNumber returned, which can differ from the one
    // typed.
    txtChargeSlip->setText(QString::number(available));
    ui::MsgBox(QStringLiteral("Available Charge Slip Number : ") + QString::number(available), ui::vbInformation,
               QStringLiteral("Message"));
    return true;
}

void frmChargeSlipVerification::txtChargeSlip_KeyPress(int& KeyAscii)
{
    if (KeyAscii == ui::vbKeyEscape) {
        KeyAscii = 0;
        reject();
        return;
    }
    // ASCII 46 to 57 ('.', '/' and the digits), backspace (8) and an already swallowed key (0)
    // pass through to the box.
    if ((KeyAscii >= 46 && KeyAscii <= 57) || KeyAscii == 8 || KeyAscii == 0)
        return;
    // Any other key, Enter among them, is swallowed and acts as a save request once the box holds
    // text; the dialog stays open afterwards.
    KeyAscii = 0;
    if (txtChargeSlip->text().isEmpty()) {
        ui::MsgBox(kInvalid);
        txtChargeSlip->setFocus();
        return;
    }
    SaveSlipNumber();
}

void frmChargeSlipVerification::LookUpEmployee()
{
    db::Recordset rs = Global::DbConnection->Execute(
        QStringLiteral("SELECT FirstName, MiddleName, LastName FROM PASSWORD..tbPAsswordMaster WHERE EMPLOYEEID = ?"),
        { txtEmployeeID->text().trimmed() });
    // When no employee matches, a message is shown and the name label is left as it was.
    if (rs.EOF_()) {
        ui::MsgBox(QStringLiteral("There is no employee number record that matched the code entered.\n"
                                  "Please check your code and try again. "),
                   ui::vbInformation);
        return;
    }
    QString name = rs.Text(QStringLiteral("FirstName"));
    // Middle and last names are each appended with a space only when not null, so a null middle
    // name gives just first and last names with one space between them.
    for (const char* part : { "MiddleName", "LastName" })
        if (!rs.IsNull(QString::fromLatin1(part)))
            name += QLatin1Char(' ') + rs.Text(QString::fromLatin1(part));
    lblEmployeeName[1]->setText(name);
}

void frmChargeSlipVerification::txtEmployeeID_KeyPress(int& KeyAscii)
{
    // Only Enter looks the code up; every other key reaches the box unchanged.
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    ui::guarded([this] { LookUpEmployee(); });
}

void frmChargeSlipVerification::lblExit_Click(int index)
{
    if (index == 0) {
        reject();
        return;
    }
    // This is the same empty check as in the slip box key handler, so an empty box never reaches
    // SaveSlipNumber.
    if (txtChargeSlip->text().isEmpty()) {
        ui::MsgBox(kInvalid);
        txtChargeSlip->setFocus();
        return;
    }
    // Only a successful save closes the dialog; on refusal, focus returns to the slip box and the
    // dialog stays open.
    if (SaveSlipNumber())
        accept();
}
