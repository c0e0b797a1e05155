/*
 * Edits the discharge order (processing sheet) of the patient open on the workstation and sends
 * it, in a modal dialog reached through a workstation action that is registered at static
 * initialization. Form_Load fills the shared sheet values from the nursing order and the patient
 * records. It then reads any saved notice into the boxes, records the notice's status and takes a
 * snapshot of the entries, so later edits count as unsaved. Save and Final Printing check every
 * date and time through CheckEntries, then Send the entries with status "S" or "F"; a final send
 * locks both buttons and refills the sheet values. A timer that ticks once a second closes the
 * window when the loaded status is "Y", and a closing flag silences focus checks, the timer and
 * further clicks once the window is ending.
 */
#include "frmHBPS.h"
#include <QApplication>
#include "common/Formats.h"
#include "common/CurrentPatient.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/CloseQuestion.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/MsgBox.h"
#include "shell/Global.h"
#include "requests/frmRemarks.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

using namespace DischargeOrder;

namespace {

// Title of the close and discard questions.
const QString kCloseTitle = QStringLiteral("Discharge Order");

// Date boxes take a masked month, day and year with '_' in untyped places; the focus check and
// Final Printing compare a box's text with EmptyDate to tell a box that was never typed.
ui::MaskEdBox* dateBox(QWidget* parent, const char* name)
{
    auto* b = new ui::MaskEdBox(QString::fromLatin1(name), parent);
    b->setPromptChar(QLatin1Char('_'));
    b->setMask(QStringLiteral("##/##/####"));
    b->setMinimumWidth(130);
    return b;
}

// Time boxes have no mask, only a length limit; TimeBox_KeyPress filters the keys and CheckEntries
// judges the text.
ui::MaskEdBox* timeBox(QWidget* parent, const char* name)
{
    auto* b = new ui::MaskEdBox(QString::fromLatin1(name), parent);
    b->setMaxLength(64);
    b->setMinimumWidth(130);
    return b;
}

// Tab moves the focus instead of inserting a tab, so the keyboard can walk through the boxes; the
// scroll bar is always shown.
QPlainTextEdit* textBox(QWidget* parent, const char* name)
{
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setTabChangesFocus(true);
    return t;
}

} // namespace

frmHBPS::frmHBPS(const Patient& patient, QWidget* parent) : QDialog(parent), m_patient(patient)
{
    setObjectName(QStringLiteral("frmHBPS"));
    setWindowTitle(QStringLiteral("Discharge Order"));
    // Left only through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui::watchUnsavedEntries(this, [this] { return hasUnsavedEntries(); });
    auto* g = new QGridLayout(this);

    auto* dis = new QGroupBox(QStringLiteral("Discharge Information"), this);
    auto* gd = new QGridLayout(dis);
    dtpOrder = dateBox(dis, "dtpOrder");
    dtpOrderTime = timeBox(dis, "dtpOrderTime");
    dtpBill = dateBox(dis, "dtpBill");
    // Each label is the buddy of its box, so the & letter in its text moves the focus to that box.
    auto label = [](QWidget* parent, const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, parent);
        l->setBuddy(buddy);
        return l;
    };
    gd->addWidget(label(dis, QStringLiteral("O&rdered Date"), dtpOrder), 0, 0);
    gd->addWidget(dtpOrder, 0, 1);
    gd->addWidget(label(dis, QStringLiteral("Ordered &Time "), dtpOrderTime), 1, 0);
    gd->addWidget(dtpOrderTime, 1, 1);
    gd->addWidget(label(dis, QStringLiteral("&Bill Up To"), dtpBill), 2, 0);
    gd->addWidget(dtpBill, 2, 1);

    auto* op = new QGroupBox(QStringLiteral("Operation Information"), this);
    auto* go = new QGridLayout(op);
    dtpOperation = dateBox(op, "dtpOperation");
    dtpOperTime = timeBox(op, "dtpOperTime");
    txtOperation = textBox(op, "txtOperation");
    go->addWidget(label(op, QStringLiteral("O&peration Date"), dtpOperation), 0, 0);
    go->addWidget(dtpOperation, 0, 1);
    go->addWidget(label(op, QStringLiteral("Operation T&ime"), dtpOperTime), 1, 0);
    go->addWidget(dtpOperTime, 1, 1);
    go->addWidget(label(op, QStringLiteral("Operation Proce&dure "), txtOperation), 2, 0, Qt::AlignTop);
    go->addWidget(txtOperation, 2, 1);

    auto* diag = new QGroupBox(QStringLiteral("Medical Diagnosis"), this);
    (new QVBoxLayout(diag))->addWidget(txtMedDiagnosis = textBox(diag, "txtMedDiagnosis"));
    auto* fees = new QGroupBox(QStringLiteral("Medical Fees"), this);
    auto* fv = new QVBoxLayout(fees);
    lblMed = new QLabel(QStringLiteral("Doctor' Name                                   Amount"), fees);
    lblMed->setObjectName(QStringLiteral("lblMed"));
    fv->addWidget(lblMed);
    fv->addWidget(txtMedicalFees = textBox(fees, "txtMedicalFees"));
    auto* rem = new QGroupBox(QStringLiteral("Remarks"), this);
    (new QVBoxLayout(rem))->addWidget(txtRemarks = textBox(rem, "txtRemarks"));

    g->addWidget(dis, 0, 0);
    g->addWidget(op, 0, 1);
    g->addWidget(diag, 1, 0);
    g->addWidget(fees, 1, 1);
    g->addWidget(rem, 2, 0, 1, 2);

    // The positions are fixed: Command1_Click reads index 0 as Save, 1 as Final Printing and 2 as
    // close, and lock enables only 0 and 1.
    Command1 = { new QPushButton(QStringLiteral("&Save"), this), new QPushButton(QStringLiteral("&Final Printing"), this),
                 new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QString(), this) };
    Command1[2]->setToolTip(QStringLiteral("Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 3; ++i) {
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        Command1[i]->setAutoDefault(false);
        buttons->addWidget(Command1[i]);
        // Each button passes its own index, captured by value.
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    g->addLayout(buttons, 3, 0, 1, 2);

    connect(dtpOrder, &ui::TextBox::KeyPress, this, &frmHBPS::dtpOrder_KeyPress);
    connect(dtpOperation, &ui::TextBox::KeyPress, this, &frmHBPS::dtpOperation_KeyPress);
    // Leaving a date for the close button judges nothing: the message would
    // take the button's click, and the window could never be closed. Nor does
    // leaving a date not typed at all: the nurse passing through it types on
    // into the next box, and a message shown then would take those keys (a
    // blank would press its OK). An empty date is judged by the buttons, which
    // let it pass.
    auto leftByUser = [this](ui::MaskEdBox* box) {
        // The reason tested here is the one eventFilter recorded from the FocusOut event, which
        // reaches the filter before it reaches the box itself.
        return !m_closing && m_focusOutReason != Qt::ActiveWindowFocusReason
            && m_focusOutReason != Qt::PopupFocusReason && QApplication::focusWidget() != Command1[2]
            && box->Text() != EmptyDate;
    };
    connect(dtpOrder, &ui::TextBox::LostFocus, this, [this, leftByUser] {
        if (leftByUser(dtpOrder))
            orderDateTest();
    });
    connect(dtpOperation, &ui::TextBox::LostFocus, this, [this, leftByUser] {
        if (leftByUser(dtpOperation))
            operationDateTest();
    });
    // Installed so eventFilter can record why the focus left each date box.
    dtpOrder->installEventFilter(this);
    dtpOperation->installEventFilter(this);
    connect(dtpOrderTime, &ui::TextBox::KeyPress, this, &frmHBPS::TimeBox_KeyPress);
    connect(dtpOperTime, &ui::TextBox::KeyPress, this, &frmHBPS::TimeBox_KeyPress);
    // These four boxes are filtered so that typed lower-case letters are turned into capitals.
    for (QPlainTextEdit* t : { txtOperation, txtMedDiagnosis, txtMedicalFees, txtRemarks })
        t->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmHBPS::Timer1_Timer);

    Form_Load();
}

// Does nothing unless the workstation's final window is loaded; the patient is built from that
// window's boxes, and OutPatient is set when the current patient is not an in-patient.
void frmHBPS::Open()
{
    if (!ui::Forms::isLoaded<frmFinal>())
        return;
    frmFinal* f = ui::Forms::get<frmFinal>();
    Patient p{ f->txtId->text(), f->txtPno->text(), f->txtPatient->text(), f->txtStatus->text(),
               !CurrentPatient::IsInPatient() };
    // The final window is the parent, so the dialog stays over it.
    frmHBPS w(p, f);
    ui::ShowModal(&w);
}

// The mask is set again before writing; an invalid date leaves the box as it was.
void frmHBPS::setDate(ui::MaskEdBox* box, const QDateTime& when)
{
    box->setMask(QStringLiteral("##/##/####"));
    if (when.isValid())
        box->setText(when.toString(QStringLiteral("MM/dd/yyyy")));
}

void frmHBPS::Form_Load()
{
    ui::guarded([&] {
        db::Connection& conn = *Global::DbConnection;
        components::PatientSearch& ps = *Global::PatientSearch;
        const QDateTime now = QDateTime::currentDateTime();
        // The sheet values are filled only when a nursing order exists: notice date, time and Bill
        // Up To from the order, then names, sex, status and age from the outpatient record when
        // that visit opens and the patient loads.
        if (const auto order = NursingOrder(conn, m_patient.AdmissionNumber)) {
            ProcessingSheetValues& v = SheetValues();
            if (FillInPatientValues(ps, m_patient.AdmissionNumber, v, now)) {
                v.NoticeDate = order->NoticeDate.toString(QStringLiteral("MM/dd/yyyy"));
                v.NoticeTime = order->NoticeDate.toString(QStringLiteral("hh:mm AP"));
                v.Billupto = order->BillUpTo.toString(QStringLiteral("MM/dd/yyyy"));
            }
            components::OutPatientVisit& visit = ps.PatientClass.clsOutPatient;
            if (visit.OpenOutPatient(m_patient.AdmissionNumber, m_patient.HospitalNumber)) {
                if (visit.Patient.LoadPatient(m_patient.HospitalNumber)) {
                    v.Lastname = visit.Patient.LastName.trimmed();
                    v.Firstname = visit.Patient.FirstName.trimmed();
                    v.Middlename = visit.Patient.MiddleName.trimmed();
                    v.Sex = visit.Patient.Sex;
                    v.Status = visit.Patient.CivilStatus.Description;
                    v.Age = visit.Patient.Age;
                }
            }
        }
        // Check_Notice also fills the boxes from a saved notice and sets m_noticeStatus, so the
        // defaults below apply only when no notice was saved.
        if (!Check_Notice()) {
            // No notice yet: Bill Up To and the times start from the stay's start.
            QDateTime start;
            // The outpatient visit is tried first, then the admission; when neither gives a valid
            // start, the three boxes keep their text.
            if (ps.PatientClass.clsOutPatient.OpenOutPatient(m_patient.AdmissionNumber, m_patient.HospitalNumber))
                start = ps.PatientClass.clsOutPatient.AdmissionDate;
            else if (ps.ValidateAdmission(m_patient.AdmissionNumber))
                start = ps.Admission.AdmissionDate;
            if (start.isValid()) {
                setDate(dtpBill, start);
                dtpOrderTime->setText(start.toString(QStringLiteral("hh:mm:ss AP")));
                dtpOperTime->setText(start.toString(QStringLiteral("hh:mm:ss AP")));
            }
        }
        // The saved notice is read again so that the ordered date, which only this step writes,
        // and the diagnosis, procedures and operation date come from it.
        if (const auto saved = CheckNotice(conn, m_patient.AdmissionNumber)) {
            txtMedDiagnosis->setPlainText(saved->FinalDiagnosis);
            txtOperation->setPlainText(saved->Procedures);
            setDate(dtpOrder, saved->OrderedDate);
            setDate(dtpOperation, saved->OperationDate);
        }
    });
    // Runs after the status is known, so a locked notice opens with Save and Final Printing
    // disabled; the snapshot that follows makes the loaded text count as unchanged.
    lock(IsLocked(m_noticeStatus));
    m_sentEntries = entries();
    // Started only after the status is read, because each tick tests it.
    Timer1->start();
    dtpOrder->setFocus();
}

// A locked notice never counts as unsaved, because its entries can't be sent; otherwise any
// difference from the snapshot counts, even one added space in the remarks.
bool frmHBPS::hasUnsavedEntries() const { return !IsLocked(m_noticeStatus) && entries() != m_sentEntries; }

// A notice billing has taken over ("Y") is no longer the unit's: the window
// says so and closes a second after it opens.
void frmHBPS::Timer1_Timer()
{
    // Only a status of exactly "Y", once trimmed, closes the window; m_closing keeps a window that
    // is already ending from showing the message.
    if (m_noticeStatus.trimmed() != QLatin1String("Y") || m_closing)
        return;
    // Stopped before the message, because its event loop would otherwise let later ticks show the
    // message again.
    Timer1->stop();
    ui::MsgBox(ForwardedMessage, ui::vbOKOnly);
    closeWindow(QDialog::Rejected);
}

void frmHBPS::closeWindow(int result)
{
    // Set first, so that reject, the buttons, the timer and the focus checks do nothing while the
    // dialog ends.
    m_closing = true;
    Timer1->stop();
    QDialog::done(result);
}

// Never calls QDialog::reject: the dialog ends only through closeWindow, and after that reject
// does nothing.
void frmHBPS::reject()
{
    if (!m_closing)
        Command1_Click(2);
}

bool frmHBPS::Check_Notice()
{
    const auto saved = CheckNotice(*Global::DbConnection, m_patient.AdmissionNumber);
    if (!saved)
        return false;
    // Bill Up To is always taken from the notice, but the two times only when their saved date is
    // valid, so an empty date keeps the time box's earlier text.
    setDate(dtpBill, saved->BillUpTo);
    if (saved->OperationDate.isValid()) {
        setDate(dtpOperation, saved->OperationDate);
        dtpOperTime->setText(saved->OperationDate.toString(QStringLiteral("hh:mm:ss AP")));
    }
    if (saved->OrderedDate.isValid())
        dtpOrderTime->setText(saved->OrderedDate.toString(QStringLiteral("hh:mm:ss AP")));
    txtMedicalFees->setPlainText(saved->MedicalFees);
    txtRemarks->setPlainText(saved->Remarks);
    txtMedDiagnosis->setPlainText(saved->FinalDiagnosis);
    txtOperation->setPlainText(saved->Procedures);
    // The status that lock, the timer and the unsaved test all read.
    m_noticeStatus = saved->RecordStatus;
    return true;
}

// The close button is never disabled, so a locked notice can still be closed.
void frmHBPS::lock(bool locked)
{
    Command1[0]->setEnabled(!locked);
    Command1[1]->setEnabled(!locked);
}

// Raw box texts with no parsing; they go as they are to CheckEntries, Send and the snapshot
// comparison.
Entries frmHBPS::entries() const
{
    Entries e;
    e.OrderDate = dtpOrder->Text();
    e.OrderTime = dtpOrderTime->Text();
    e.BillUpTo = dtpBill->Text();
    e.OperationDate = dtpOperation->Text();
    e.OperationTime = dtpOperTime->Text();
    e.Diagnosis = txtMedDiagnosis->toPlainText();
    e.Procedures = txtOperation->toPlainText();
    e.MedicalFees = txtMedicalFees->toPlainText();
    e.Remarks = txtRemarks->toPlainText();
    return e;
}

void frmHBPS::orderDateTest()
{
    // Shows a message only; the box keeps what was typed.
    if (!IsDate(dtpOrder->Text()))
        ui::MsgBox(OrderDateMessage(dtpOrder->Text()), ui::vbOKOnly, QStringLiteral("Notification"));
}

void frmHBPS::operationDateTest()
{
    if (!IsDate(dtpOperation->Text()))
        ui::MsgBox(QStringLiteral("Invalid OPERATION DATE"), ui::vbOKOnly, QStringLiteral("Notification"));
}

void frmHBPS::dtpOrder_KeyPress(int& KeyAscii)
{
    if (KeyAscii != ui::vbKeyReturn)
        return;
    // Enter is swallowed and judged, and the focus goes back to the box, which the message box had
    // taken.
    KeyAscii = 0;
    orderDateTest();
    dtpOrder->setFocus();
}

void frmHBPS::dtpOperation_KeyPress(int& KeyAscii)
{
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    operationDateTest();
    dtpOperation->setFocus();
}

void frmHBPS::TimeBox_KeyPress(int& KeyAscii)
{
    // Escape is left to the window (the close button), not judged as a time key.
    if (KeyAscii == ui::vbKeyBack || KeyAscii == ui::vbKeyEscape)
        return;
    // Only positive codes reach QChar; digits, the colon, the space and the letters of AM/PM in
    // either case are accepted, so 'x' is cleared and the message shows with the current time as
    // its title.
    if (KeyAscii > 0 && QStringLiteral("1234567890: AMPMampm").contains(QChar(KeyAscii)))
        return;
    KeyAscii = 0;
    ui::MsgBox(InvalidTimeMessage, ui::vbCritical, QTime::currentTime().toString(QStringLiteral("hh:mm AP")));
}

bool frmHBPS::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && (watched == dtpOrder || watched == dtpOperation)) {
        // The reason is recorded and the event passes on unchanged.
        m_focusOutReason = static_cast<QFocusEvent*>(event)->reason();
        return QDialog::eventFilter(watched, event);
    }
    // Typed letters of the four text boxes become capitals.
    if (event->type() == QEvent::KeyPress && !(watched == dtpOrder || watched == dtpOperation)) {
        auto* e = static_cast<QKeyEvent*>(event);
        const QString text = e->text();
        // Only one lower-case character without Ctrl or Alt, so shortcuts and multi-character text
        // pass through unchanged; the capital is inserted here and true stops the original key.
        if (text.size() == 1 && text.at(0).isLower() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // The cast holds because the only other objects this filter watches are the four text
            // boxes.
            static_cast<QPlainTextEdit*>(watched)->insertPlainText(text.toUpper());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Every date and time box is judged on its own; the first wrong one gets the
// message and the focus, and nothing is written.
bool frmHBPS::checkEntries()
{
    const auto fault = CheckEntries(entries());
    if (!fault)
        return true;
    // A time fault gets the critical icon, a date fault a plain OK box.
    ui::MsgBox(fault->message, fault->box == Fault::OrderTime || fault->box == Fault::OperationTime
                                   ? ui::vbCritical : ui::vbOKOnly,
               QStringLiteral("Notification"));
    // fault->box indexes this array, so its order must follow the Fault box values.
    QWidget* boxes[] = { dtpOrder, dtpOrderTime, dtpBill, dtpOperation, dtpOperTime };
    boxes[fault->box]->setFocus();
    return false;
}

// Closing writes nothing, so a wrong box need not keep the user in a window
// that has no other way out: the fault is shown and the entries may be dropped.
bool frmHBPS::closeEntries()
{
    const auto fault = CheckEntries(entries());
    if (!fault)
        return true;
    // With Yes the entries are dropped and the window closes as rejected; with No the focus moves
    // to the faulty box.
    if (ui::MsgBox(fault->message + QStringLiteral("\n\n") + DiscardQuestion,
                   ui::vbQuestion + ui::vbYesNo + ui::keepsWork(true), kCloseTitle)
        == ui::vbYes) {
        closeWindow(QDialog::Rejected);
        // False even after closing, so Command1_Click stops and does not ask a second question.
        return false;
    }
    QWidget* boxes[] = { dtpOrder, dtpOrderTime, dtpBill, dtpOperation, dtpOperTime };
    boxes[fault->box]->setFocus();
    return false;
}

void frmHBPS::Command1_Click(int index)
{
    // Clicks that arrive while the dialog is ending are ignored.
    if (m_closing)
        return;
    // Close runs the lenient check, Save and Final Printing the strict one; a false result from
    // either ends the click.
    if (!(index == 2 ? closeEntries() : checkEntries()))
        return;
    if (index == 0 || index == 1) {
        // A locked notice ends the click here, before the close question.
        if (IsLocked(m_noticeStatus))
            return;
        // Final Printing needs Bill Up To typed: an untyped box and a blank one both stop it.
        if (index == 1 && (dtpBill->Text() == EmptyDate || dtpBill->Text().trimmed().isEmpty())) {
            ui::MsgBox(BillUpToRequired);
            dtpBill->setFocus();
            return;
        }
        const QString status = index == 0 ? QStringLiteral("S") : QStringLiteral("F");
        QString error;
        // On failure the window stays open and neither the status nor the snapshot changes, so the
        // entries still count as unsaved.
        if (!Send(*Global::DbConnection, m_patient, entries(), Global::CurrentUser->EmployeeCode(), status, &error)) {
            ui::MsgBox(QStringLiteral("Error While Saving Discharge Order  ") + error, ui::vbCritical);
            return;
        }
        // Updated only after a successful send, so that the unsaved test compares with what was
        // sent.
        m_noticeStatus = status;
        m_sentEntries = entries();
        if (index == 1) {
            // A final notice is no longer changed from here, not even in this opening.
            lock(true);
            // The sheet values are filled again from the boxes just sent.
            ui::guarded([&] { LoadSheetValues(); });
        }
    }
    // askToClose gets whether anything is unsaved; only a true answer ends the dialog, with
    // Accepted for every button that gets this far.
    if (ui::askToClose(kCloseTitle, hasUnsavedEntries()))
        closeWindow(QDialog::Accepted);
}

void frmHBPS::PrintProcessingSheet()
{
    // Prints from the shared sheet values, which Form_Load and a final send fill.
    ui::guarded([] { DischargeOrder::PrintProcessingSheet(SheetValues(), Global::CurrentUser->EmployeeCode()); });
}

void frmHBPS::LoadSheetValues()
{
    ProcessingSheetValues& v = SheetValues();
    const QDateTime now = QDateTime::currentDateTime();
    // Outpatient path: the names and admission date come from the procedure's first row, and empty
    // values are used when it returns none.
    if (m_patient.OutPatient) {
        db::Recordset rs = Global::DbConnection->Execute(
            db::SpCall(QStringLiteral("Velmora..spkidney_GetOPD_Patient"), { m_patient.HospitalNumber }));
        v.Lastname = rs.EOF_() ? QString() : rs.Text(QStringLiteral("LastName"));
        v.Firstname = rs.EOF_() ? QString() : rs.Text(QStringLiteral("FirstName"));
        v.Middlename = rs.EOF_() ? QString() : rs.Text(QStringLiteral("MiddleName"));
        v.Doctor1 = txtMedicalFees->toPlainText();
        v.Operation = txtOperation->toPlainText();
        v.Diagnosis = txtMedDiagnosis->toPlainText();
        frmRemarks::RequestRemarks = txtRemarks->toPlainText();
        // With no row the date is invalid, so both of its texts become empty strings.
        const QDateTime adm = rs.EOF_() ? QDateTime() : rs.DateTime(QStringLiteral("admission date"));
        v.AdmissionDate = adm.toString(QStringLiteral("MM/dd/yyyy"));
        v.AdmissionTime = adm.toString(QStringLiteral("hh:mm AP"));
        // The discharge date and time are the moment of filling, not a box.
        v.DischargeDate = now.toString(QStringLiteral("MM/dd/yyyy"));
        v.DischargeTime = now.toString(QStringLiteral("hh:mm AP"));
        components::PatientRecord& p = Global::PatientSearch->PatientClass.clsOutPatient.Patient;
        // Sex, age, status and the notice fields are set only when the patient record loads; the
        // names and texts above are set either way.
        if (p.LoadPatient(m_patient.HospitalNumber)) {
            v.Sex = p.Sex;
            v.Age = p.Age;
            v.Status = m_patient.CivilStatus;
            v.Idnum = m_patient.AdmissionNumber;
            v.Billupto = dtpBill->Text();
            v.NoticeDate = dtpOrder->Text();
            v.NoticeTime = dtpOrderTime->Text();
        }
        return;
    }
    // In-patient path: the operation comes from the admission's history, not from the Operation
    // box.
    if (FillInPatientValues(*Global::PatientSearch, m_patient.AdmissionNumber, v, now)) {
        v.Billupto = dtpBill->Text();
        v.NoticeDate = dtpOrder->Text();
        v.NoticeTime = dtpOrderTime->Text();
        v.Operation = Global::PatientSearch->Admission.History.Procedures;
    }
}

namespace {

// Registers Open as the workstation's processing sheet action during static initialization; the
// bool exists only to force that run.
const bool linkedFrmHBPS = [] {
    WorkstationActions::windows().processingSheet = [] { frmHBPS::Open(); };
    return true;
}();

} // namespace
