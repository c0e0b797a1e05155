/*
 * Builds and runs the cash charges dialog: patient boxes that the pick fills, an editable doctor
 * box with its search, a read-only grid of posted exams, and Save and Exit. A doctor is set only
 * through LookUpDoctor, from the button or from Return in the doctor box. It keeps the doctor's
 * code in m_doctorId and in the dialysis context, and typing over the name clears that code. Save
 * packs the grid lines and hospital boxes into one CashCharges for CashPatients::SaveCashCharges
 * and then accepts; done turns cash mode off on every close.
 */
#include "frmCash.h"
#include "assessment/CashPatients.h"
#include "assessment/CashWindows.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/CurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/CloseQuestion.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "treatment/record/HemoMain.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

ui::TextBox* box(const QString& name, bool locked, QWidget* parent)
{
    auto* t = new ui::TextBox(name, parent);
    t->setLocked(locked);
    return t;
}

} // namespace

frmCash::frmCash(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCash"));
    setWindowTitle(QStringLiteral("Cash Patient"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(820, 520);
    // hasUnsavedEntries answers false until showEvent has stored the opening doctor.
    ui::watchUnsavedEntries(this, [this] { return hasUnsavedEntries(); });
    auto* v = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* fraName = new QGroupBox(QStringLiteral("Patient Name"), this);
    auto* gn = new QGridLayout(fraName);
    const char* const nameCaptions[] = { "Last Name", "First Name", "Middle Name" };
    for (int i = 0; i < 3; ++i) {
        // Only the last name box, index 0, is open to typing; the first and middle name boxes are
        // locked.
        txtName.append(box(QStringLiteral("txtName(%1)").arg(i), i > 0, fraName));
        gn->addWidget(new QLabel(QString::fromLatin1(nameCaptions[i]), fraName), 0, i);
        gn->addWidget(txtName[i], 1, i);
    }
    auto* fraSex = new QGroupBox(QStringLiteral("Sex"), fraName);
    auto* gs = new QHBoxLayout(fraSex);
    const char* const sexes[] = { "Male", "Female" };
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(sexes[i]), fraSex);
        o->setObjectName(QStringLiteral("optSex(%1)").arg(i));
        optSex.append(o);
        gs->addWidget(o);
    }
    // The sex frame spans rows 2 and 3 of column 0, which leaves columns 1 and 2 of those rows to
    // status and age.
    gn->addWidget(fraSex, 2, 0, 2, 1);
    // captions over their boxes, as the names' are
    const char* const infoCaptions[] = { "Status", "Age" };
    for (int i = 0; i < 2; ++i) {
        txtInfo.append(box(QStringLiteral("txtInfo(%1)").arg(i), true, fraName));
        gn->addWidget(new QLabel(QString::fromLatin1(infoCaptions[i]), fraName), 2, i + 1);
        gn->addWidget(txtInfo[i], 3, i + 1);
    }
    top->addWidget(fraName, 3);

    auto* fraHosp = new QGroupBox(QStringLiteral("Hospital Information"), this);
    auto* gh = new QGridLayout(fraHosp);
    const char* const hospCaptions[] = { "Hospital No.", "Admission No.", "Doctor", "Room", "OR. No." };
    for (int i = 0; i < 5; ++i) {
        // Only the doctor box, index 2, takes typing; the numbers, room and receipt are filled by
        // the pick.
        txtHospital.append(box(QStringLiteral("txtHospital(%1)").arg(i), i != 2, fraHosp));
        gh->addWidget(new QLabel(QString::fromLatin1(hospCaptions[i]), fraHosp), i, 0);
        gh->addWidget(txtHospital[i], i, 1);
        connect(txtHospital[i], &ui::TextBox::KeyPress, this, [this, i](int& k) { txtHospital_KeyPress(i, k); });
    }
    cmdDoctor = new QPushButton(QStringLiteral(".."), fraHosp);
    cmdDoctor->setObjectName(QStringLiteral("cmdDoctor"));
    cmdDoctor->setToolTip(QStringLiteral("Search the doctor"));
    cmdDoctor->setFixedWidth(32);
    gh->addWidget(cmdDoctor, 2, 2);
    top->addWidget(fraHosp, 2);
    v->addLayout(top);

    auto* fraPosted = new QGroupBox(QStringLiteral("Examination Posted"), this);
    auto* gp = new QVBoxLayout(fraPosted);
    MSHFlexPosted = new ui::FlexGrid(QStringLiteral("MSHFlexPosted"), fraPosted);
    MSHFlexPosted->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gp->addWidget(MSHFlexPosted);
    v->addWidget(fraPosted, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdOptions = new QPushButton(QStringLiteral("&Exit"), this);
    cmdOptions->setObjectName(QStringLiteral("cmdOptions"));
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdOptions);
    v->addLayout(buttons);

    connect(cmdDoctor, &QPushButton::clicked, this, &frmCash::cmdDoctor_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmCash::cmdSave_Click);
    connect(cmdOptions, &QPushButton::clicked, this, &frmCash::cmdOptions_Click);
    // A doctor typed over is no longer the one looked up: nothing unlooked-up is saved.
    connect(txtHospital[2], &QLineEdit::textEdited, this, [this] { m_doctorId.clear(); });

    SetupGrid();
    // Each patient starts without the previous one's doctor.
    Global::HemoMain->strDoctorId(QString());
    txtHospital[2]->setFocus();
}

void frmCash::SetupGrid()
{
    // Columns follow GridFormat: blank, CODE, EXAMINATION, QTY, PRICE, AMOUNT; cmdSave_Click reads
    // columns 1, 3 and 5.
    CashWindows::setupList(MSHFlexPosted, 6, GridFormat, GridWidths);
}

void frmCash::SetDoctor(const QString& code, const QString& name)
{
    m_doctorId = code;
    // setText does not emit textEdited, so showing the name here never clears the code just
    // stored; the code is also mirrored into the dialysis context.
    txtHospital[2]->setText(name);
    Global::HemoMain->strDoctorId(code);
}

bool frmCash::LookUpDoctor(const QString& text)
{
    components::CodeSearch& search = *Global::CodeSearch;
    // On a false search SetDoctor never runs, so the box, the code and the context keep their old
    // values.
    if (!search.SearchListing(text, components::CodeSearch::ListingDoctor))
        return false;
    const auto& d = search.DoctorRecord;
    // The name shows as LAST ,FIRST MIDDLE, with the comma joined to the first name.
    SetDoctor(d.ResultCode, d.LastName + QStringLiteral(" ,") + d.FirstName + QLatin1Char(' ') + d.MiddleName);
    return true;
}

void frmCash::cmdDoctor_Click()
{
    // The result is dropped because a lookup that finds nothing changes nothing, so there is
    // nothing to undo.
    ui::guarded([this] { LookUpDoctor(QString()); });
}

void frmCash::txtHospital_KeyPress(int index, int& KeyAscii)
{
    if (index != 2)
        return;
    // Return is swallowed by setting it to 0, and the typed text is looked up instead.
    if (KeyAscii == ui::vbKeyReturn) {
        KeyAscii = 0;
        ui::guarded([this] { LookUpDoctor(txtHospital[2]->text()); });
        return;
    }
    CashWindows::upperCase(KeyAscii);
}

void frmCash::cmdSave_Click()
{
    CashPatients::CashCharges c;
    // Row 0 is the header; each later row, blank ones included, gives its code (column 1), AMOUNT
    // (column 5) and QTY (column 3).
    for (int r = 1; r < MSHFlexPosted->Rows(); ++r)
        c.lines << CashPatients::ExamLine{ MSHFlexPosted->TextMatrix(r, 1), MSHFlexPosted->TextMatrix(r, 5),
                                          MSHFlexPosted->TextMatrix(r, 3) };
    // At least one non-blank code is needed; the lone blank line of an empty grid fails this test,
    // so nothing is saved and the window stays open.
    bool any = false;
    for (const auto& l : c.lines)
        any = any || !l.code.trimmed().isEmpty();
    if (!any) {
        ui::MsgBox(CashPatients::BlankChargesMessage, ui::vbOKOnly, QStringLiteral("Message"));
        return;
    }
    c.hospitalNumber = txtHospital[0]->text();
    c.admissionNumber = txtHospital[1]->text();
    c.room = txtHospital[3]->text();
    c.orNumber = txtHospital[4]->text();
    // Empty when no doctor was looked up, or when the looked-up one was typed over.
    c.doctorId = m_doctorId;
    c.employeeCode = Global::CurrentUser->EmployeeCode();
    c.unitCode = QStringLiteral("TQ");
    QString error;
    // On failure the error text follows the message and the window stays open with its entries, so
    // Save can be tried again.
    if (!CashPatients::SaveCashCharges(CashWindows::session(), *Global::HemoMain, c, &error)) {
        ui::MsgBox(QStringLiteral("Error While Saving Cash Charges  ") + error, ui::vbOKOnly | ui::vbCritical,
                   QStringLiteral("Message"));
        return;
    }
    // Set before accept so that a caller reading Saved() after the modal run sees it.
    m_saved = true;
    accept();
}

void frmCash::cmdOptions_Click()
{
    // Goes to QDialog::reject, past this class's reject, so a clerk who has already answered
    // askToClose is not asked twice.
    if (ui::askToClose(QStringLiteral("Cash Patient"), hasUnsavedEntries()))
        QDialog::reject();
}

void frmCash::reject()
{
    if (ui::mayDropTypedWork(this, hasUnsavedEntries()))
        QDialog::reject();
}

bool frmCash::hasUnsavedEntries() const
{
    // Trimmed texts are compared, so the opening doctor with spaces added at either end still
    // counts as unchanged.
    return m_openingDoctor && txtHospital[2]->text().trimmed() != m_openingDoctor->trimmed();
}

void frmCash::showEvent(QShowEvent* e)
{
    // the pick fills the window, the unit's default doctor included, before it shows
    if (!m_openingDoctor)
        m_openingDoctor = txtHospital[2]->text();
    QDialog::showEvent(e);
}

void frmCash::done(int r)
{
    // accept, reject and Exit all end in done, so cash mode goes off however the window closes.
    Global::HemoMain->blnCash(false);
    QDialog::done(r);
}
