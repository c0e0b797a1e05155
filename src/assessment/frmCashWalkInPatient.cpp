/*
 * Registers a new cash patient from a dialog of eight text boxes, a masked birth date and a sex
 * combo. Two look-up buttons keep their codes in AddressCode and CivilCode for the save. Keys are
 * filtered box by box: the age box accepts only digits, '.', '/' and Backspace; Return in the town
 * or civil-status box runs its code look-up; Return in the birth date fills the age. Save builds a
 * CashPatients::Registration and refuses it with the checker's message. Otherwise it runs the add
 * call, sets class "W" and the search name, closes, and opens a new frmCashWalkIn. Cancel, Escape
 * and the close box ask first when anything is typed.
 */
#include "frmCashWalkInPatient.h"
#include "platform/ui/Fonts.h"
#include "assessment/CashPatients.h"
#include "assessment/CashWindows.h"
#include "assessment/frmCashWalkIn.h"
#include "common/CurrentPatient.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/PickListDialog.h"
#include "platform/ui/CloseQuestion.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include <QComboBox>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

frmCashWalkInPatient::frmCashWalkInPatient(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCashWalkInPatient"));
    setWindowTitle(QStringLiteral("Register Cash Patient"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::watchUnsavedEntries(this, [this] { return hasUnsavedEntries(); });
    QFont f(ui::windowFamily());
    f.setPointSizeF(9);
    setFont(f);
    resize(760, 230);
    auto* v = new QVBoxLayout(this);
    auto* frame = new QGroupBox(this);
    auto* g = new QGridLayout(frame);
    v->addWidget(frame);

    for (int i = 0; i < 8; ++i) {
        auto* t = new ui::TextBox(QStringLiteral("txtInfo(%1)").arg(i), frame);
        txtInfo.append(t);
        // Capturing the index lets one handler serve all eight boxes.
        connect(t, &ui::TextBox::KeyPress, this, [this, i](int& k) { txtInfo_KeyPress(i, k); });
    }
    // The age box holds at most two characters.
    txtInfo[3]->setMaxLength(2);
    mskBirth = new ui::MaskEdBox(QStringLiteral("mskBirth"), frame);
    // A space prompt leaves unfilled mask positions blank, so an untouched date holds no digits,
    // which hasUnsavedEntries relies on.
    mskBirth->setPromptChar(QLatin1Char(' '));
    mskBirth->setMask(QStringLiteral("##/##/####"));
    cboSex = new QComboBox(frame);
    cboSex->setObjectName(QStringLiteral("cboSex"));
    cboSex->addItems({ QStringLiteral("Male"), QStringLiteral("Female") });
    cmdTown = new QPushButton(QStringLiteral(".."), frame);
    cmdTown->setObjectName(QStringLiteral("cmdTown"));
    cmdTown->setFixedWidth(30);
    cmdCivil = new QPushButton(QStringLiteral(".."), frame);
    cmdCivil->setObjectName(QStringLiteral("cmdCivil"));
    cmdCivil->setFixedWidth(30);

    auto label = [&](const char* caption, QWidget* buddy, int row, int col) {
        auto* l = new QLabel(QString::fromLatin1(caption), frame);
        l->setBuddy(buddy);
        g->addWidget(l, row, col);
    };
    label("Lastname :", txtInfo[0], 0, 0);
    g->addWidget(txtInfo[0], 0, 1);
    label("Firstname :", txtInfo[1], 0, 2);
    g->addWidget(txtInfo[1], 0, 3);
    label("Middlename :", txtInfo[2], 0, 4);
    g->addWidget(txtInfo[2], 0, 5, 1, 2);
    label("Date of Birth :", mskBirth, 1, 0);
    g->addWidget(mskBirth, 1, 1);
    label("Age :", txtInfo[3], 1, 2);
    g->addWidget(txtInfo[3], 1, 3);
    label("Sex :", cboSex, 1, 4);
    g->addWidget(cboSex, 1, 5, 1, 2);
    label("St./House No. :", txtInfo[4], 2, 0);
    g->addWidget(txtInfo[4], 2, 1);
    label("Barangay :", txtInfo[5], 2, 2);
    g->addWidget(txtInfo[5], 2, 3);
    label("Town/Province :", txtInfo[6], 3, 0);
    g->addWidget(txtInfo[6], 3, 1, 1, 2);
    g->addWidget(cmdTown, 3, 3, Qt::AlignLeft);
    label("Civil Status :", txtInfo[7], 3, 4);
    g->addWidget(txtInfo[7], 3, 5);
    g->addWidget(cmdCivil, 3, 6);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const char* const captions[] = { "&Save", "&Cancel" };
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(captions[i]), this);
        b->setObjectName(QStringLiteral("cmdOption(%1)").arg(i));
        cmdOption.append(b);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
    }
    v->addLayout(buttons);

    connect(cmdTown, &QPushButton::clicked, this, &frmCashWalkInPatient::cmdTown_Click);
    connect(cmdCivil, &QPushButton::clicked, this, &frmCashWalkInPatient::cmdCivil_Click);
    connect(mskBirth, &ui::TextBox::KeyPress, this, &frmCashWalkInPatient::mskBirth_KeyPress);

    // Load
    cboSex->setCurrentIndex(0);
    // Tab follows the form: the names, the birth date, the age, the address,
    // the civil status, the sex, the buttons.
    QWidget* order[] = { txtInfo[0], txtInfo[1], txtInfo[2], mskBirth, txtInfo[3], txtInfo[4], txtInfo[5],
                         txtInfo[6], cmdTown, txtInfo[7], cmdCivil, cboSex, cmdOption[0], cmdOption[1] };
    // Each widget is chained to the next in the array, from the last name to Cancel.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    txtInfo[0]->setFocus();
}

void frmCashWalkInPatient::cmdOption_Click(int index)
{
    // Index 0 saves; any other index cancels.
    if (index == 0) {
        ui::guarded([this] { Save(); });
        return;
    }
    // QDialog::reject is called directly so the overridden reject does not ask a second time.
    if (ui::askToClose(QStringLiteral("Register Cash Patient"), hasUnsavedEntries()))
        QDialog::reject();
}

void frmCashWalkInPatient::reject()
{
    // Escape and the close box pass through the same unsaved-work check before closing.
    if (ui::mayDropTypedWork(this, hasUnsavedEntries()))
        QDialog::reject();
}

bool frmCashWalkInPatient::hasUnsavedEntries() const
{
    // Any box with non-blank text counts, including the town and civil-status boxes that a look-up
    // fills. The sex combo never counts.
    for (const ui::TextBox* t : txtInfo)
        if (!t->text().trimmed().isEmpty())
            return true;
    const QString born = mskBirth->Text();
    // Only a typed digit counts; the mask's own slashes and spaces do not.
    return std::any_of(born.cbegin(), born.cend(), [](QChar c) { return c.isDigit(); });
}

void frmCashWalkInPatient::Save()
{
    CashPatients::Registration r;
    r.lastName = txtInfo[0]->text();
    r.firstName = txtInfo[1]->text();
    r.middleName = txtInfo[2]->text();
    r.street = txtInfo[4]->text();
    r.barangay = txtInfo[5]->text();
    // AddressCode is empty unless a town look-up succeeded while this window was open.
    r.zipCode = AddressCode;
    QDate born;
    // If the parse accepts the text but gives no valid date, no date is stored. Otherwise the
    // trimmed text goes on, a rejected one included, for CheckRegistration to judge.
    r.birthDate = CashPatients::ParseBirthDate(mskBirth->Text(), &born) && !born.isValid() ? QString()
                                                                                           : mskBirth->Text().trimmed();
    r.age = txtInfo[3]->text();
    // Only the text "Male" gives "M"; anything else gives "F".
    r.sex = cboSex->currentText().trimmed() == QLatin1String("Male") ? QStringLiteral("M") : QStringLiteral("F");
    r.civilCode = CivilCode;
    const QString refused = CashPatients::CheckRegistration(r);
    if (!refused.isEmpty()) {
        ui::MsgBox(refused, ui::vbOKOnly, QStringLiteral("Message"));
        (refused == CashPatients::NamesMissingMessage ? static_cast<QWidget*>(txtInfo[0]) : mskBirth)->setFocus();
        return;
    }
    // A birth date gives the age in whole years; without one the typed age stands.
    if (born.isValid())
        r.age = QString::number(CashPatients::AgeInYears(born, QDate::currentDate()));
    CashWindows::session().Execute(CashPatients::AddCashPatientCall(r));
    // Class "W" and the last name are set so that the list opened next searches walk-ins under
    // this name.
    CurrentPatient::PatientTypeCode = QStringLiteral("W");
    Global::WalkInName = txtInfo[0]->text();
    // The registration is finished before the list runs modally, so closing the list does not
    // return here.
    hide();
    done(QDialog::Accepted);
    frmCashWalkIn search;
    ui::ShowModal(&search);
}

namespace {
// The look-up says "Code not exist!" itself: the pick list that finds nothing
// closes without a message of its own, so that the clerk is told once.
bool searchQuietly(components::CodeSearch& search, const QString& text, int listing)
{
    // The guard lives only for the SearchListing call, so pick lists elsewhere keep their own
    // message.
    const components::PickListDialog::QuietWhenNothingFound quiet;
    return search.SearchListing(text, listing);
}
} // namespace

void frmCashWalkInPatient::TownLookUp(const QString& text)
{
    // The look-up uses the program-wide CodeSearch, whose AddressRecord holds the pick after a
    // success.
    components::CodeSearch& search = *Global::CodeSearch;
    if (!searchQuietly(search, text, components::CodeSearch::ListingAddress)) {
        ui::MsgBox(QStringLiteral("Code not exist!"));
        return;
    }
    AddressCode = search.AddressRecord.ResultCode;
    // The town and province are trimmed and joined with a comma, as in "TOWN, PROVINCE".
    // AddressCode keeps the code that Save sends.
    txtInfo[6]->setText(search.AddressRecord.Town.trimmed() + QStringLiteral(", ")
                        + search.AddressRecord.Province.trimmed());
    // On to the next field, past the look-up's own button (Return there would
    // only search the town again).
    txtInfo[7]->setFocus(Qt::TabFocusReason);
}

void frmCashWalkInPatient::CivilLookUp(const QString& text)
{
    components::CodeSearch& search = *Global::CodeSearch;
    if (!searchQuietly(search, text, components::CodeSearch::ListingCivilStatus)) {
        ui::MsgBox(QStringLiteral("Code not exist!"));
        return;
    }
    CivilCode = search.CivilStatusRecord.ResultCode;
    txtInfo[7]->setText(search.CivilStatusRecord.CivilStatus);
    // Focus moves to the sex combo, which follows the civil-status button in the tab order.
    cboSex->setFocus(Qt::TabFocusReason);
}

void frmCashWalkInPatient::cmdTown_Click()
{
    ui::guarded([this] { TownLookUp(txtInfo[6]->text()); });
}

void frmCashWalkInPatient::cmdCivil_Click()
{
    // The button lists every civil status, while Return in the box searches its typed text.
    ui::guarded([this] { CivilLookUp(QString()); });
}

void frmCashWalkInPatient::txtInfo_KeyPress(int index, int& KeyAscii)
{
    if (index == 3) {
        // Any other key, Return included, is swallowed and moves focus on; accepted keys are not
        // upper-cased.
        const bool passes = KeyAscii == ui::vbKeyBack || KeyAscii == '.' || KeyAscii == '/'
            || (KeyAscii >= '0' && KeyAscii <= '9');
        if (!passes) {
            KeyAscii = 0;
            focusNextChild();
        }
        return;
    }
    if (KeyAscii == ui::vbKeyReturn) {
        KeyAscii = 0;
        if (index == 6)
            ui::guarded([this] { TownLookUp(txtInfo[6]->text()); });
        else if (index == 7)
            ui::guarded([this] { CivilLookUp(txtInfo[7]->text()); });
        else
            focusNextChild();
        return;
    }
    // In the other boxes every key except Return is upper-cased.
    CashWindows::upperCase(KeyAscii);
}

void frmCashWalkInPatient::mskBirth_KeyPress(int& KeyAscii)
{
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    QDate born;
    // A date that cannot be parsed shows the message, and focus stays in the date box.
    if (!CashPatients::ParseBirthDate(mskBirth->Text(), &born)) {
        ui::MsgBox(CashPatients::BadBirthDateMessage, ui::vbOKOnly, QStringLiteral("Message"));
        return;
    }
    // When the parse succeeds but no date was typed, the age box keeps what was entered.
    if (born.isValid())
        txtInfo[3]->setText(QString::number(CashPatients::AgeInYears(born, QDate::currentDate())));
    focusNextChild();
}
