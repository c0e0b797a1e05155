/*
 * Builds the walk-in patient entry dialog and saves one registration from it. The constructor lays
 * out the name, civil status, sex and address groups and wires the keys and buttons. Address
 * lookups fill the zip code and town boxes from the shared code search. Save gathers the boxes
 * into a CashPatients::Registration, lets CashPatients::CheckRegistration refuse it, recomputes
 * the age from a readable birth date and runs the add call on the cash session, accepting the
 * dialog only when that call succeeds.
 */
#include "frmWalkIn.h"
#include "assessment/CashPatients.h"
#include "assessment/CashWindows.h"
#include "platform/components/CodeSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/CloseQuestion.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmWalkIn::frmWalkIn(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWalkIn"));
    setWindowTitle(QStringLiteral("Walk-in Patient Entry"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(760, 300);
    ui::watchUnsavedEntries(this, [this] { return hasUnsavedEntries(); });
    auto* v = new QVBoxLayout(this);

    // A max of 0 leaves the box's length unlimited; the zip code and town boxes use it because
    // AddressLookUp fills them rather than the clerk.
    auto box = [this](const char* name, int max, QWidget* parent) {
        auto* t = new ui::TextBox(QString::fromLatin1(name), parent);
        if (max > 0)
            t->setMaxLength(max);
        return t;
    };
    auto* fraName = new QGroupBox(QStringLiteral("Patient's Name"), this);
    auto* gn = new QGridLayout(fraName);
    txtSname = box("txtSname", 30, fraName);
    txtFname = box("txtFname", 30, fraName);
    txtMname = box("txtMname", 30, fraName);
    txtBirth = box("txtBirth", 10, fraName);
    txtAge = box("txtAge", 3, fraName);
    const struct { const char* caption; ui::TextBox* t; } names[] = {
        { "&Last Name ", txtSname }, { "&First Name  ", txtFname }, { "&Middle Name ", txtMname },
        { "&Birth Date", txtBirth }, { "A&ge", txtAge },
    };
    // The first three entries take rows 0 (label) and 1 (box) in columns 0 to 2, and birth date
    // and age take rows 2 and 3 in columns 0 and 1; for example i = 4 (Age) puts its label at (2,
    // 1) and its box at (3, 1).
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(QString::fromLatin1(names[i].caption), fraName);
        l->setBuddy(names[i].t);
        gn->addWidget(l, i < 3 ? 0 : 2, i < 3 ? i : i - 3);
        gn->addWidget(names[i].t, i < 3 ? 1 : 3, i < 3 ? i : i - 3);
    }
    v->addWidget(fraName);

    auto* options = new QHBoxLayout;
    auto* fraCivil = new QGroupBox(QStringLiteral("Civil Status"), this);
    auto* gc = new QHBoxLayout(fraCivil);
    auto* civilGroup = new QButtonGroup(this);
    const char* const civil[] = { "C&hild", "S&ingle", "Ma&rried", "&Widow/er", "Se&parated", "&Divorced" };
    for (int i = 0; i < 6; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(civil[i]), fraCivil);
        // Each button's id equals its index, and cmdSave_Click saves the checked index as the
        // civil code, so Married (index 2) is saved as "2".
        o->setObjectName(QStringLiteral("optCivil(%1)").arg(i));
        civilGroup->addButton(o, i);
        optCivil.append(o);
        gc->addWidget(o);
    }
    // Single starts checked, so an exclusive group always has one option for cmdSave_Click to
    // find.
    optCivil[1]->setChecked(true);
    options->addWidget(fraCivil, 3);
    auto* fraSex = new QGroupBox(QStringLiteral("Sex"), this);
    auto* gs = new QHBoxLayout(fraSex);
    auto* sexGroup = new QButtonGroup(this);
    const char* const sexes[] = { "M&ale", "F&emale" };
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(sexes[i]), fraSex);
        o->setObjectName(QStringLiteral("optSex(%1)").arg(i));
        sexGroup->addButton(o, i);
        optSex.append(o);
        gs->addWidget(o);
    }
    // Male starts checked; cmdSave_Click reads only optSex[0], so anything but Male saves as "F".
    optSex[0]->setChecked(true);
    options->addWidget(fraSex, 1);
    v->addLayout(options);

    auto* fraAddress = new QGroupBox(QStringLiteral("Address"), this);
    auto* ga = new QGridLayout(fraAddress);
    txtHouse = box("txtHouse", 30, fraAddress);
    txtBarangay = box("txtBarangay", 30, fraAddress);
    txtZipCode = box("txtZipCode", 0, fraAddress);
    // The zip code and town boxes are locked because cmdAddress or Enter in the zip box fill them
    // through AddressLookUp.
    txtZipCode->setLocked(true);
    txtTown = box("txtTown", 0, fraAddress);
    txtTown->setLocked(true);
    cmdAddress = new QPushButton(QStringLiteral("..."), fraAddress);
    cmdAddress->setObjectName(QStringLiteral("cmdAddress"));
    cmdAddress->setFixedWidth(32);
    ga->addWidget(new QLabel(QStringLiteral("House No./Street"), fraAddress), 0, 0);
    ga->addWidget(txtHouse, 0, 1);
    ga->addWidget(new QLabel(QStringLiteral("Barangay"), fraAddress), 0, 2);
    ga->addWidget(txtBarangay, 0, 3, 1, 2);
    ga->addWidget(new QLabel(QStringLiteral("Province/Town"), fraAddress), 1, 0);
    ga->addWidget(txtZipCode, 1, 1);
    ga->addWidget(cmdAddress, 1, 2);
    ga->addWidget(txtTown, 1, 3, 1, 2);
    v->addWidget(fraAddress);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    v->addLayout(buttons);

    // The zip code box handles its own keys, and the town box is locked, so both are left out; in
    // the rest, Enter moves to the next control and any other key passes through
    // CashWindows::upperCase.
    for (ui::TextBox* t : { txtSname, txtFname, txtMname, txtBirth, txtAge, txtHouse, txtBarangay })
        connect(t, &ui::TextBox::KeyPress, this, [this](int& k) {
            if (k == ui::vbKeyReturn) {
                // Zeroing the key keeps the Enter out of the box before focus moves on.
                k = 0;
                focusNextChild();
                return;
            }
            CashWindows::upperCase(k);
        });
    connect(txtZipCode, &ui::TextBox::KeyPress, this, &frmWalkIn::txtZipCode_KeyPress);
    connect(cmdAddress, &QPushButton::clicked, this, &frmWalkIn::cmdAddress_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmWalkIn::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmWalkIn::cmdClose_Click);
    txtSname->setFocus();
}

void frmWalkIn::AddressLookUp(const QString& text)
{
    // When SearchListing answers false, both boxes keep what they held; otherwise the town box
    // gets "Town, Province" and the zip box the result code.
    components::CodeSearch& search = *Global::CodeSearch;
    if (!search.SearchListing(text, components::CodeSearch::ListingAddress))
        return;
    txtTown->setText(search.AddressRecord.Town + QStringLiteral(", ") + search.AddressRecord.Province);
    txtZipCode->setText(search.AddressRecord.ResultCode);
}

void frmWalkIn::cmdAddress_Click()
{
    // The button passes no text, so the search ignores whatever the zip box holds.
    ui::guarded([this] { AddressLookUp(QString()); });
}

void frmWalkIn::txtZipCode_KeyPress(int& KeyAscii)
{
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    // Enter looks up the zip box's own text; other keys fall through to the box unchanged.
    ui::guarded([this] { AddressLookUp(txtZipCode->text()); });
}

void frmWalkIn::cmdSave_Click()
{
    CashPatients::Registration r;
    r.lastName = txtSname->text();
    r.firstName = txtFname->text();
    r.middleName = txtMname->text();
    // The loop keeps the index of the checked option; with no option checked the civil code stays
    // as the Registration's default.
    for (int i = 0; i < optCivil.size(); ++i)
        if (optCivil[i]->isChecked())
            r.civilCode = QString::number(i);
    r.sex = optSex[0]->isChecked() ? QStringLiteral("M") : QStringLiteral("F");
    r.birthDate = txtBirth->text().trimmed();
    r.age = txtAge->text();
    r.street = txtHouse->text();
    r.barangay = txtBarangay->text();
    r.zipCode = txtZipCode->text();
    // An empty answer means the registration is accepted; the missing-names message puts focus on
    // the last name, and any other refusal puts it on the birth date.
    const QString refused = CashPatients::CheckRegistration(r);
    if (!refused.isEmpty()) {
        ui::MsgBox(refused, ui::vbOKOnly, QStringLiteral("Message"));
        (refused == CashPatients::NamesMissingMessage ? txtSname : txtBirth)->setFocus();
        return;
    }
    // Only a birth date that parses to a valid date replaces the typed age; otherwise the age
    // box's text is saved as typed.
    QDate born;
    CashPatients::ParseBirthDate(r.birthDate, &born);
    if (born.isValid())
        r.age = QString::number(CashPatients::AgeInYears(born, QDate::currentDate()));
    // The dialog closes only when the add call ran without error; on failure it stays open with
    // every entry intact.
    const bool saved = ui::guarded([&] {
        ui::WaitCursor wait;
        CashWindows::session().Execute(CashPatients::AddWalkInCall(r));
    });
    if (saved)
        accept();
}

void frmWalkIn::cmdClose_Click()
{
    reject();
}

void frmWalkIn::reject()
{
    if (ui::mayDropTypedWork(this, hasUnsavedEntries()))
        QDialog::reject();
}

bool frmWalkIn::hasUnsavedEntries() const
{
    // Unlike the Enter wiring, the check includes the zip code and town, so an address looked up
    // alone counts as unsaved, while boxes holding only spaces do not.
    for (const ui::TextBox* box : { txtSname, txtFname, txtMname, txtBirth, txtAge, txtHouse, txtBarangay, txtZipCode,
                                    txtTown })
        if (!box->text().trimmed().isEmpty())
            return true;
    return false;
}
