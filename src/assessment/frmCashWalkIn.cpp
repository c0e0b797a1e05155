/*
 * Shows a list of patients found by name, as in-patients, out-patients or walk-ins depending on
 * the program-wide class CurrentPatient::PatientTypeCode. The list is searched on opening and on
 * each Return or Search, using the name held in Global::WalkInName. A picked row must first pass
 * the cash-basis check. Outside cash mode it then goes into the assessment window that OpenFrom
 * recorded, with price class, room and senior flag. In cash mode it fills a frmCash charges
 * window, which is shown modally after this list and any frmCashList have been closed. Register
 * closes the list and opens the walk-in registration window.
 */
#include "frmCashWalkIn.h"
#include "assessment/CashPatients.h"
#include "assessment/CashWindows.h"
#include "assessment/frmAssessment.h"
#include "assessment/frmCash.h"
#include "assessment/frmCashList.h"
#include "assessment/frmCashWalkInPatient.h"
#include "common/CurrentPatient.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/SearchList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "treatment/record/HemoMain.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using CashWindows::session;

} // namespace

frmCashWalkIn::frmCashWalkIn(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCashWalkIn"));
    // A caption of its own (its banner's words): an empty one shows the program's file name.
    setWindowTitle(QStringLiteral("Patient's List"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(560, 460);
    auto* v = new QVBoxLayout(this);
    lblTitle = new QLabel(QStringLiteral("PATIENT'S LIST"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setStyleSheet(QStringLiteral("color: #000080; font: bold 14pt 'Verdana';"));
    v->addWidget(lblTitle);

    auto* row = new QHBoxLayout;
    txtCash = new ui::TextBox(QStringLiteral("txtCash"), this);
    cmdSearch = new QPushButton(this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdSearch->setToolTip(QStringLiteral("Search"));
    row->addWidget(txtCash, 1);
    row->addWidget(cmdSearch);
    v->addLayout(row);

    MSHFlexCash = new ui::FlexGrid(QStringLiteral("MSHFlexCash"), this);
    MSHFlexCash->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(MSHFlexCash, 1);
    lblFound = ui::NewFoundNote(this);
    v->addWidget(lblFound);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdRegister = new QPushButton(QStringLiteral("&Register"), this);
    cmdRegister->setObjectName(QStringLiteral("cmdRegister"));
    Command1 = new QPushButton(QStringLiteral("&Close"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    buttons->addWidget(cmdRegister);
    buttons->addWidget(Command1);
    v->addLayout(buttons);

    connect(txtCash, &ui::TextBox::KeyPress, this, &frmCashWalkIn::txtCash_KeyPress);
    // Down arrow from the box reaches the grid only when the grid holds rows.
    ui::DownIntoList(txtCash, MSHFlexCash, [this] { return !MSHFlexCash->IsEmpty(); });
    // The search takes the box's text as it stands, whatever changed it.
    connect(txtCash, &QLineEdit::textEdited, this, [](const QString& t) { Global::WalkInName = t; });
    connect(cmdSearch, &QPushButton::clicked, this, &frmCashWalkIn::cmdSearch_Click);
    connect(MSHFlexCash, &ui::FlexGrid::DblClick, this, &frmCashWalkIn::MSHFlexCash_DblClick);
    // Escape goes on to the window's way out; letters pick nobody.
    connect(MSHFlexCash, &ui::FlexGrid::KeyPress, this, [this](int& k) {
        // Only the keys OpensRow accepts pick a row; any other key is left to the grid.
        if (!ui::OpensRow(k))
            return;
        k = 0;
        MSHFlexCash_DblClick();
    });
    connect(cmdRegister, &QPushButton::clicked, this, &frmCashWalkIn::cmdRegister_Click);
    connect(Command1, &QPushButton::clicked, this, &frmCashWalkIn::Command1_Click);

    // Load
    CashWindows::setupList(MSHFlexCash, 5, GridFormat, GridWidths);
    // The search runs in the constructor, so the list opens already filled. The caller sets
    // Global::WalkInName beforehand, as OpenFrom and the registration's Save do.
    ui::guarded([this] { Search(); });
    txtCash->setFocus();
}

void frmCashWalkIn::OpenFrom(frmAssessment& w)
{
    // Assessment is a QPointer, so it turns null if the assessment window is destroyed, and
    // PickForAssessment then does nothing.
    Assessment = &w;
    Global::WalkInName = w.txtSname->text();
    frmCashWalkIn list(&w);
    ui::ShowModal(&list);
}

void frmCashWalkIn::Search()
{
    // This keeps the name actually searched, for the found note, apart from the box's live text.
    Global::WalkInSearchName = Global::WalkInName;
    // This writes the program-wide class, so the forced "I" outlasts the list.
    if (!Global::HemoMain->blnCash() && Assessment && Assessment->optType[0]->isChecked())
        CurrentPatient::PatientTypeCode = QStringLiteral("I");
    const QString type = CurrentPatient::PatientTypeCode;
    const QString argument = CashPatients::SearchArgument(type);
    // A class for which SearchArgument gives nothing runs no query and leaves the grid as it was.
    if (argument.isEmpty())
        return;
    db::Recordset rs = session().Execute(CashPatients::SearchCall(Global::WalkInSearchName.trimmed(), argument));
    ui::ShowFoundNote(lblFound, CashWindows::bindList(MSHFlexCash, rs, GridFormat, GridWidths),
                      QStringLiteral("patient"), Global::WalkInSearchName);
    // Register is enabled only for the walk-in class "W".
    cmdRegister->setEnabled(type == QLatin1String("W"));
}

void frmCashWalkIn::txtCash_KeyPress(int& KeyAscii)
{
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    // textEdited fires only for the user's own edits, so Return copies the box's text again in
    // case it was set some other way.
    Global::WalkInName = txtCash->text();
    ui::guarded([this] { Search(); });
}

void frmCashWalkIn::cmdSearch_Click()
{
    ui::guarded([this] { Search(); });
}

void frmCashWalkIn::MSHFlexCash_DblClick()
{
    ui::guarded([this] { Pick(); });
}

void frmCashWalkIn::Pick()
{
    const int row = MSHFlexCash->Row();
    // Row 0 is the header, and a disabled grid picks nothing.
    if (row < 1 || !MSHFlexCash->isEnabled())
        return;
    const QString hosp = MSHFlexCash->TextMatrix(row, 1);
    const QString adm = MSHFlexCash->TextMatrix(row, 2);
    if (hosp.trimmed().isEmpty() && adm.trimmed().isEmpty())
        return;   // the blank line of an empty list
    // The cash-basis check is made on the admission number before either mode goes on.
    if (!CashPatients::OnCashBasis(session(), adm)) {
        ui::MsgBox(CashPatients::NotOnCashBasisMessage, ui::vbOKOnly | ui::vbInformation, QStringLiteral("Message Alert"));
        return;
    }
    if (Global::HemoMain->blnCash())
        PickForCash(hosp, adm);
    else
        PickForAssessment(hosp, adm, MSHFlexCash->TextMatrix(row, 3));
}

void frmCashWalkIn::PickForAssessment(const QString& hosp, const QString& adm, const QString& name)
{
    // With no assessment window, whether never set or already destroyed, the pick is dropped.
    if (!Assessment)
        return;
    const QString h = hosp.trimmed();
    const QString a = adm.trimmed();
    // The senior check runs only for a numeric hospital number.
    const bool senior = CashPatients::IsNumeric(h) && CashPatients::IsSeniorCitizen(session(), h);
    // Price class and room: an in-patient's own admission (read on a patient
    // record of this list's own, so the workstation's stays as it is), else the
    // out-patient class "A" and "OPD". The class is the assessment's alone; an
    // admission not found leaves it the one it had.
    QString room = QStringLiteral("OPD");
    QString rateClass = Assessment->RateClass();
    // An admission such as "12345B", an empty one, or a non-numeric hospital number gives class
    // "A" and room "OPD". A plain admission with a numeric hospital number is looked up instead.
    if (a.isEmpty() || a.endsWith(QLatin1Char('B')) || !CashPatients::IsNumeric(h)) {
        rateClass = QStringLiteral("A");
    } else {
        // A new search component is made for each pick.
        auto patients = frmCashList::OwnPatientSearch();
        if (patients->ValidateAdmission(adm)) {
            rateClass = patients->Admission.Room.RoomClassID;
            room = patients->Admission.Room.RoomID;
        }
    }
    Assessment->SetPatient(name, hosp, adm, room, senior, rateClass);
    accept();
}

void frmCashWalkIn::PickForCash(const QString& hosp, const QString& adm)
{
    const QString type = CurrentPatient::PatientTypeCode;
    // Class "I" maps to kind 0 and "O" to 1; any other class, "W" included, maps to 2.
    const int kind = type == QLatin1String("I") ? 0 : type == QLatin1String("O") ? 1 : 2;
    auto patients = frmCashList::OwnPatientSearch();
    frmCash charges;
    // If the charges cannot be filled, the list stays open.
    if (!frmCashList::FillCharges(charges, kind, hosp, adm, *patients))
        return;
    // The list and any open frmCashList are finished before the charges window runs modally, so
    // closing it returns to neither.
    hide();
    done(QDialog::Accepted);
    if (frmCashList::Shown) {
        frmCashList::Shown->hide();
        frmCashList::Shown->done(QDialog::Accepted);
    }
    ui::ShowModal(&charges);
    // Cash mode is switched off once the charges window has closed.
    Global::HemoMain->blnCash(false);
}

void frmCashWalkIn::cmdRegister_Click()
{
    // The list is closed first. The registration gets the list's parent, and after a save it opens
    // a new list itself.
    hide();
    done(QDialog::Rejected);
    frmCashWalkInPatient registration(parentWidget());
    ui::ShowModal(&registration);
}

void frmCashWalkIn::Command1_Click()
{
    reject();
}
