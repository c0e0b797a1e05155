/*
 * The request cancellation entry window: read-only boxes show one request loaded by
 * RequestCancellation::Load, and its button cancels that request after the slip's rule allows it.
 * OpenRequestCancellation is the way in: it runs the cancel list modally and, when a request is
 * chosen, hands its number to the window kept by ui::Forms, reloads it and shows it. m_request
 * carries the state: Form_Load sets it, a successful cancel resets it, and the button is enabled
 * only while it holds a request. Closing asks whether to abandon the entry while the last-name box
 * has text, which a successful cancel clears first.
 */
#include "frmCancellation.h"
#include "frmCancelList.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/DrugMaster.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

// Builds one display box; a maxLength of 0 leaves the box's default length.
ui::TextBox* box(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* t = new ui::TextBox(QString::fromLatin1(name), parent);
    // What was loaded is what is cancelled: the boxes only show it.
    t->setReadOnly(true);
    if (maxLength > 0)
        t->setMaxLength(maxLength);
    return t;
}

void addRow(QGridLayout* g, int row, const QString& label, QWidget* w)
{
    // The label gets the box's group box as parent, so it sits in the same frame as the box it
    // names.
    g->addWidget(new QLabel(label, w->parentWidget()), row, 0);
    g->addWidget(w, row, 1);
}

} // namespace

frmCancellation::frmCancellation()
{
    setObjectName(QStringLiteral("frmCancellation"));
    setWindowTitle(QStringLiteral("Request Cancellation Entry"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* g = new QGridLayout(this);
    auto* names = new QGroupBox(QStringLiteral("Patient's Name"), this);
    auto* gn = new QGridLayout(names);
    txtSname = box(names, "txtSname", 30);
    txtFname = box(names, "txtFname", 30);
    txtMname = box(names, "txtMname", 30);
    addRow(gn, 0, QStringLiteral("Last Name "), txtSname);
    addRow(gn, 1, QStringLiteral("First Name  "), txtFname);
    addRow(gn, 2, QStringLiteral("Middle Name "), txtMname);
    auto* adm = new QGroupBox(QStringLiteral("Admission Information"), this);
    auto* ga = new QGridLayout(adm);
    txtAdmNo = box(adm, "txtAdmNo", 15);
    txtHospNo = box(adm, "txtHospNo", 15);
    txtRoomNo = box(adm, "txtRoomNo");
    addRow(ga, 0, QStringLiteral("Admission No."), txtAdmNo);
    addRow(ga, 1, QStringLiteral("Hospital No."), txtHospNo);
    addRow(ga, 2, QStringLiteral("Room No."), txtRoomNo);
    auto* exam = new QGroupBox(QStringLiteral("Examination"), this);
    auto* ge = new QGridLayout(exam);
    txtRefNum = box(exam, "txtRefNum");
    txtExam = box(exam, "txtExam");
    txtAmount = box(exam, "txtAmount");
    txtAmount->setAlignment(Qt::AlignRight);
    addRow(ge, 0, QStringLiteral("Charge Slip:"), txtRefNum);
    addRow(ge, 1, QStringLiteral("Exam:"), txtExam);
    addRow(ge, 2, QStringLiteral("Amount:"), txtAmount);
    g->addWidget(names, 0, 0);
    g->addWidget(adm, 0, 1);
    g->addWidget(exam, 1, 0, 1, 2);
    cmdSave = new QPushButton(QStringLiteral("&Cancel Request"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdClose = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QString(), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setToolTip(QStringLiteral("Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    g->addLayout(buttons, 2, 0, 1, 2);
    connect(cmdSave, &QPushButton::clicked, this, &frmCancellation::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmCancellation::cmdClose_Click);
    // Stays disabled until Form_Load finds a request to cancel.
    cmdSave->setEnabled(false);
}

frmCancellation::~frmCancellation() = default;

void frmCancellation::Form_Load()
{
    // Cleared before loading, so a load that fails or finds nothing leaves no earlier request
    // shown or cancellable.
    m_request.reset();
    for (ui::TextBox* t : { txtSname, txtFname, txtMname, txtAdmNo, txtHospNo, txtRoomNo, txtRefNum, txtExam, txtAmount })
        t->clear();
    ui::guarded([&] {
        // Made on the first load only and reused by every later load of this window.
        if (!m_patients)
            m_patients = components::PatientSearch::alongside(Global::PatientSearch.get());
        m_request = RequestCancellation::Load(*Global::DbConnection, *m_patients, m_requestNum);
    });
    if (m_request) {
        const RequestCancellation::Request& r = *m_request;
        txtAdmNo->setText(r.AdmissionNumber);
        txtHospNo->setText(r.HospitalNumber);
        txtRefNum->setText(r.RefNum);
        txtExam->setText(r.Exams());
        // Two decimals, so a total of 150 shows as "150.00".
        txtAmount->setText(QString::number(r.Total(), 'f', 2));
        txtSname->setText(r.LastName);
        txtFname->setText(r.FirstName);
        txtMname->setText(r.MiddleName);
        txtRoomNo->setText(r.Room);
        // The joined exams can be long; the cursor at 0 shows their start.
        txtExam->setCursorPosition(0);
    }
    // Only a request that was found can be cancelled.
    cmdSave->setEnabled(m_request.has_value());
    focusWhereWorkStarts();
}

void frmCancellation::focusWhereWorkStarts()
{
    (m_request ? static_cast<QWidget*>(txtRefNum) : cmdClose)->setFocus(Qt::OtherFocusReason);
}

void frmCancellation::OpenRequestCancellation()
{
    // The list lives on the stack: its Valid and ResultCode are read after ShowModal returns and
    // before it is destroyed.
    frmCancelList list;
    ui::ShowModal(&list);
    if (!list.Valid())
        return;
    // The same window is reused for each chosen request, so Form_Load must reset what the previous
    // request left.
    frmCancellation* w = ui::Forms::get<frmCancellation>();
    w->setRequestNum(list.ResultCode());
    w->Form_Load();
    ui::showChild(w);
    // Focus is set again after showing, as the frame may have moved it.
    w->move(0, 0);
    // (the frame it is shown in hands the focus on as it likes)
    w->focusWhereWorkStarts();
}

void frmCancellation::cmdSave_Click()
{
    // The window shows the one request it was opened for: the button is the confirmation.
    if (!m_request)
        return;
    // The slip's rule is the clerk's to meet (its discount cancelled first), no error.
    if (const QString refused = RequestCancellation::SlipRefusal(*Global::DbConnection, *m_request);
        !refused.isEmpty()) {
        ui::MsgBox(refused, ui::vbExclamation, QStringLiteral("Message"));
        return;
    }
    QString error;
    bool done = false;
    {
        // The wait cursor is scoped to this block, so it is gone before any message box appears.
        ui::WaitCursor wait;
        RequestCancellation::CancelContext ctx;
        ctx.EmployeeCode = Global::CurrentUser->EmployeeCode();
        ctx.UnitCode = Global::UnitCode;
        ctx.PackageDepartment = Global::HemoPackageId;
        // On failure Cancel has written nothing and fills error, shown after the fixed prefix.
        done = RequestCancellation::Cancel(*Global::DbConnection, *Global::DrugMaster, *m_request, ctx, &error);
    }
    if (!done) {
        ui::MsgBox(RequestCancellation::CancelErrorPrefix + error, ui::vbCritical);
        return;
    }
    // Closing now asks nothing: the request is done with.
    txtSname->clear();
    // With no request held, the button's handler returns at once even if it is clicked again.
    m_request.reset();
    close();
}

void frmCancellation::cmdClose_Click() { close(); }

void frmCancellation::closeEvent(QCloseEvent* e)
{
    // Only a loaded request fills the last-name box, so an empty window or one whose cancel
    // succeeded closes without asking.
    if (!txtSname->text().isEmpty()
        && ui::MsgBox(QStringLiteral("Abandon current entry?"), ui::vbQuestion + ui::vbYesNo) == ui::vbNo) {
        e->ignore();
        return;
    }
    e->accept();
    // Unloaded only when this is the instance ui::Forms holds, and later rather than while the
    // close is still being handled.
    if (ui::Forms::isLoaded<frmCancellation>() && ui::Forms::get<frmCancellation>() == this)
        ui::Forms::unloadLater<frmCancellation>();
}
