/*
 * Shows a fixed-size MDI child window that processes a paid request. Open is the entry point. It
 * takes the window from ui::Forms, sets the patient type, ID, receipt number and cash flag, then
 * Show loads the window, places it and sets focus. Form_Load fills the read-only patient and
 * admission boxes from one of three sources: "C" reads a stored-procedure row, "I" uses an
 * admission look-up on a component of the window's own, and "O" uses the program-wide out-patient
 * search. The Examinations grid is driven by ExamEntryGrid; for a cash patient the receipt's exams
 * are loaded and checked at once, and any refusal text blocks every later save. Saves go through
 * SaveRequest, with or without a charge slip, and a successful one unloads the window.
 */
#include "frmOutpatient.h"
#include "common/Formats.h"
#include "assessment/ExamEntryGrid.h"
#include "assessment/PaidRequests.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/CloseQuestion.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include "platform/reports/ReportRenderer.h"
#include "shell/StoredProcs.h"
#include "shell/clsOutpatientSearch.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QHash>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>

namespace {

using ui::px;
using ui::twipRect;

// The same caption serves as the window title and as the title of its message boxes.
const QString kCaption = QStringLiteral("Process Paid Request");

// A stored date as MM/DD/YYYY; one that reads as no date as stored.
QString mdy(const db::StoredDateTime& when) { return Formats::DateText(when); }
// This is the text form of the date conversion, used for fields the cash master row returns as
// text.
QString mdyText(const QString& text) { return Formats::DateText(QVariant(text)); }

} // namespace

frmOutpatient::frmOutpatient()
{
    setObjectName(QStringLiteral("frmOutpatient"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The sizes are in twips and are converted by px; every control below is placed with twipRect
    // the same way.
    setFixedSize(px(9330), px(6450));
    ui::watchUnsavedEntries(this, [this] { return hasUnsavedEntries(); });

    const auto label = [](const QString& text, QWidget* parent, int left, int top, int width) {
        auto* l = new QLabel(text, parent);
        // Labels are 285 twips high; the boxes below them are 315.
        l->setGeometry(twipRect(left, top, width, 285));
        return l;
    };
    const auto box = [](const char* name, QWidget* parent, int left, int top, int width, int maxLength = 0) {
        auto* t = new ui::TextBox(parent);
        t->setObjectName(QString::fromLatin1(name));
        t->setGeometry(twipRect(left, top, width, 315));
        // A maxLength of 0 leaves the box's length unlimited.
        if (maxLength > 0)
            t->setMaxLength(maxLength);
        return t;
    };
    // Locked boxes only display loaded data. Of the typed boxes, only txtSname and txtDoctorID are
    // left editable.
    const auto locked = [](ui::TextBox* t) {
        t->setLocked(true);
        return t;
    };

    fraName = new QGroupBox(QStringLiteral("Patient's Name"), this);
    fraName->setObjectName(QStringLiteral("fraName"));
    fraName->setGeometry(twipRect(60, 60, 9210, 930));
    label(QStringLiteral("Last Name "), fraName, 120, 240, 2900)->setObjectName(QStringLiteral("lblSname"));
    txtSname = box("txtSname", fraName, 120, 510, 2900, 30);
    label(QStringLiteral("First Name  "), fraName, 3120, 240, 2900);
    txtFname = locked(box("txtFname", fraName, 3120, 510, 2900, 30));
    label(QStringLiteral("Middle Name "), fraName, 6120, 240, 2900);
    txtMname = locked(box("txtMname", fraName, 6120, 510, 2900, 30));

    fraPersonal = new QGroupBox(QStringLiteral("Personal Information"), this);
    fraPersonal->setObjectName(QStringLiteral("fraPersonal"));
    fraPersonal->setGeometry(twipRect(60, 1020, 9210, 930));
    label(QStringLiteral("Civil Status"), fraPersonal, 120, 240, 1400);
    cmbCivilStatus = new QComboBox(fraPersonal);
    cmbCivilStatus->setObjectName(QStringLiteral("cmbCivilStatus"));
    cmbCivilStatus->addItems({ QStringLiteral("Child"), QStringLiteral("Single"), QStringLiteral("Married"),
                               QStringLiteral("Widow(er)"), QStringLiteral("Separated"), QStringLiteral("Divorced") });
    cmbCivilStatus->setGeometry(twipRect(120, 510, 1400, 315));
    // Both combos are disabled; only the loads set them.
    cmbCivilStatus->setEnabled(false);
    label(QStringLiteral("Sex"), fraPersonal, 1620, 240, 1000);
    cmbSex = new QComboBox(fraPersonal);
    cmbSex->setObjectName(QStringLiteral("cmbSex"));
    cmbSex->addItems({ QStringLiteral("Male"), QStringLiteral("Female") });
    cmbSex->setGeometry(twipRect(1620, 510, 1000, 315));
    cmbSex->setEnabled(false);
    label(QStringLiteral("Birth Date"), fraPersonal, 2720, 240, 1200);
    txtBirth = locked(box("txtBirth", fraPersonal, 2720, 510, 1200));
    label(QStringLiteral("Age"), fraPersonal, 4020, 240, 600);
    txtAge = locked(box("txtAge", fraPersonal, 4020, 510, 600));
    label(QStringLiteral("Address"), fraPersonal, 4720, 240, 4400);
    txtAddress = locked(box("txtAddress", fraPersonal, 4720, 510, 4400));

    fraAdmission = new QGroupBox(QStringLiteral("Admission Information"), this);
    fraAdmission->setObjectName(QStringLiteral("fraAdmission"));
    fraAdmission->setGeometry(twipRect(60, 1980, 9210, 1290));
    label(QStringLiteral("Admission No."), fraAdmission, 120, 240, 1500);
    txtAdmNo = locked(box("txtAdmNo", fraAdmission, 120, 510, 1500, 20));
    label(QStringLiteral("Hospital No."), fraAdmission, 1720, 240, 1300);
    txtHospNo = locked(box("txtHospNo", fraAdmission, 1720, 510, 1300, 15));
    label(QStringLiteral("Room No."), fraAdmission, 3120, 240, 1000);
    txtRoomNo = locked(box("txtRoomNo", fraAdmission, 3120, 510, 1000));
    label(QStringLiteral("Admission Date"), fraAdmission, 4220, 240, 1700);
    txtAdmDate = locked(box("txtAdmDate", fraAdmission, 4220, 510, 1300, 10));
    lblORNum = label(QStringLiteral("O.R. Num:"), fraAdmission, 6120, 240, 1000);
    lblORNum->setObjectName(QStringLiteral("lblORNum"));
    // The receipt is shown whole, however long the cashier's numbers run.
    txtORNum = locked(box("txtORNum", fraAdmission, 6120, 510, 2940));
    // The receipt number and its label stay hidden until Form_Load shows them.
    lblORNum->hide();
    txtORNum->hide();
    auto* lblDoctor = label(QStringLiteral("Attending Doctor"), fraAdmission, 120, 870, 1700);
    txtDoctorID = box("txtDoctorID", fraAdmission, 1820, 850, 1200);
    lblDoctor->setBuddy(txtDoctorID);
    cmdDoctor = new QPushButton(QStringLiteral("..."), fraAdmission);
    cmdDoctor->setObjectName(QStringLiteral("cmdDoctor"));
    cmdDoctor->setGeometry(twipRect(3040, 840, 400, 335));
    cmdDoctor->setAutoDefault(false);
    // The button never takes focus, so Tab goes from the doctor code straight on.
    cmdDoctor->setFocusPolicy(Qt::NoFocus);
    txtDoctor = locked(box("txtDoctor", fraAdmission, 3460, 850, 5600));

    fraExams = new QGroupBox(QStringLiteral("Examinations"), this);
    fraExams->setObjectName(QStringLiteral("fraExams"));
    fraExams->setGeometry(twipRect(60, 3300, 9210, 2400));
    grdTable = new ui::FlexGrid(QStringLiteral("grdTable"), fraExams);
    grdTable->setGeometry(twipRect(90, 240, 9030, 2070));
    txtEntry = new ui::TextBox(fraExams);
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    // This is the grid's cell editor; ExamEntryGrid takes it together with the grid.
    txtEntry->setFrame(false);
    txtEntry->setStyleSheet(QStringLiteral("background: cyan;"));

    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setGeometry(twipRect(6900, 5820, 1100, 495));
    // With autoDefault, Return on a focused button presses it.
    cmdSave->setAutoDefault(true);
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    cmdClose->setGeometry(twipRect(8100, 5820, 1100, 495));
    cmdClose->setAutoDefault(true);

    // ExamEntryGrid drives the grid and its editor for the loads, entry and save below.
    m_grid = new ExamEntryGrid(grdTable, txtEntry, this);

    connect(txtSname, &ui::TextBox::KeyPress, this, &frmOutpatient::txtSname_KeyPress);
    connect(txtDoctorID, &ui::TextBox::KeyPress, this, &frmOutpatient::txtDoctorID_KeyPress);
    connect(cmdSave, &QPushButton::clicked, this, &frmOutpatient::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmOutpatient::cmdClose_Click);
}

frmOutpatient::~frmOutpatient() = default;

frmOutpatient* frmOutpatient::Open(const QString& patientType, const QString& idNumber, const QString& orNumber,
                                   bool cashPatient)
{
    frmOutpatient* w = ui::Forms::get<frmOutpatient>();
    // These setters must run before Show, because Form_Load reads every one of them.
    w->PatientType(patientType);
    w->IDNumber(idNumber);
    w->ORNumber(orNumber);
    w->CashPatient(cashPatient);
    w->Show();
    return w;
}

void frmOutpatient::Show()
{
    // Each Show reloads the window before it appears.
    Form_Load();
    ui::showChild(this);
    // Activate: the window stands at the top-left corner of the main window's client area.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // A fixed frame: no minimise or maximise button.
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        sub->move(0, 0);
    }
    // Focus is placed last, once the window is visible and loaded.
    placeFocus();
}

void frmOutpatient::placeFocus()
{
    // The work starts with the doctor when none came with the patient, else in
    // the grid; a locked receipt only waits to be saved.
    if (!grdTable->isEnabled())
        cmdSave->setFocus();
    else if (txtDoctorID->text().trimmed().isEmpty())
        txtDoctorID->setFocus();
    else
        m_grid->EnterCellAt(1, ExamEntryGrid::ColDepartment);
}

void frmOutpatient::Form_Load()
{
    lblORNum->show();
    txtORNum->show();
    txtORNum->setText(m_orNumber);
    // The company is cleared so a previous patient's company cannot reach the charge slip.
    m_patientCompany.clear();
    try {
        // Any other type loads nothing, but the grid is still formatted below.
        if (m_patientType == QLatin1String("C"))
            LoadCashPatient();
        else if (m_patientType == QLatin1String("I"))
            LoadInPatient();
        else if (m_patientType == QLatin1String("O"))
            LoadOutPatient();
    } catch (const db::DbError& e) {
        // A load error is only reported; the window still opens.
        ui::MsgBox(QStringLiteral("The patient could not be loaded: ") + e.description(), ui::vbExclamation, kCaption);
    }
    // The grid is formatted and enabled after every load, failed or not.
    m_grid->FormatExamGrid();
    grdTable->setEnabled(true);
    // The refusal is cleared so a previous receipt's refusal cannot block this one.
    m_receiptRefusal.clear();
    if (m_cashPatient) {
        try {
            // Exam lines come from the receipt only for a cash patient.
            m_grid->LoadCashExams(Global::Session(), m_orNumber);
            // A receipt the save could never process is said now, with what
            // to do, not as an error at the save.
            m_receiptRefusal = PaidRequests::ReceiptRefusal(Global::Session(), m_orNumber, m_grid->Lines());
            // The refusal is kept in m_receiptRefusal, where SaveRequest checks it.
            if (!m_receiptRefusal.isEmpty())
                ui::MsgBox(m_receiptRefusal, ui::vbExclamation, kCaption);
        } catch (const db::DbError& e) {
            ui::MsgBox(QStringLiteral("The exams of the official receipt could not be loaded: ") + e.description(),
                       ui::vbExclamation, kCaption);
        }
    }
}

void frmOutpatient::LoadCashPatient()
{
    db::Recordset rs = Global::Session().Execute(StoredProcs::OutMasterSql(m_patientType, m_idNumber));
    // If no row is found, the boxes are left as they were.
    if (rs.EOF_())
        return;
    const auto t = [&rs](const char* f) { return rs.Text(QString::fromLatin1(f)); };
    txtSname->setText(t("LastName"));
    txtFname->setText(t("FirstName"));
    txtMname->setText(t("MiddleName"));
    cmbCivilStatus->setCurrentIndex(PaidRequests::CivilStatusIndex(t("CivilStatus")));
    cmbSex->setCurrentIndex(PaidRequests::SexIndex(t("Sex")));
    txtBirth->setText(mdyText(t("BirthDate")));
    txtAge->setText(t("Age"));
    txtAddress->setText(PaidRequests::AddressWithoutEmptyParts(t("HouseStreet"), t("Barangay"), t("Town"),
                                                               t("Province")));
    txtAdmNo->setText(t("IdNum"));
    txtHospNo->setText(t("HospNum"));
    txtRoomNo->setText(t("RoomID"));
    txtAdmDate->setText(mdyText(t("AdmDate")));
    txtDoctorID->setText(t("DoctorID"));
    txtDoctor->setText(t("DRFirstName") + QLatin1Char(' ') + t("DRLastName"));
    // The company is filled only when the row has an account number.
    m_patientCompany = rs.IsNull(QStringLiteral("AccountNum")) ? QString() : t("Company");
}

void frmOutpatient::LoadInPatient()
{
    // The window's own patient record: the workstation's current admission in
    // the program-wide component is left as it is.
    components::SessionConnection* conn = Global::PatientSearch ? Global::PatientSearch->connection() : nullptr;
    if (!conn && Global::CurrentUser)
        conn = &Global::CurrentUser->SQLConnection();
    if (!conn)
        throw db::DbError(QStringLiteral("There is no database connection."));
    // A new component is made on each load, replacing any earlier one.
    m_admissionSearch = std::make_unique<components::PatientSearch>();
    QString reserved;
    // A failed connection or an admission not found returns silently, leaving the boxes as they
    // were.
    if (!m_admissionSearch->InitConnection(*conn, reserved) || !m_admissionSearch->ValidateAdmission(m_idNumber))
        return;
    const components::AdmissionRecord& a = m_admissionSearch->Admission;
    const components::PatientRecord& p = a.Patient;
    txtSname->setText(p.LastName);
    txtFname->setText(p.FirstName);
    txtMname->setText(p.MiddleName);
    cmbCivilStatus->setCurrentIndex(PaidRequests::CivilStatusIndex(p.CivilStatus.Code));
    cmbSex->setCurrentIndex(PaidRequests::SexIndex(p.Sex));
    txtBirth->setText(mdy(p.BirthDate));
    txtAge->setText(p.Age);
    // In-patients and out-patients use AddressWithTown, while cash patients use
    // AddressWithoutEmptyParts.
    txtAddress->setText(PaidRequests::AddressWithTown(p.Address.HouseStreet, p.Address.Barangay, p.Address.Town,
                                                      p.Address.Province));
    txtAdmNo->setText(a.IDNumber);
    txtHospNo->setText(a.HospitalNumber);
    txtRoomNo->setText(a.Room.RoomID);
    txtAdmDate->setText(mdy(a.AdmissionDate));
    txtDoctorID->setText(a.AttendingDoctor1.Code);
    txtDoctor->setText(a.AttendingDoctor1.FirstName + QLatin1Char(' ') + a.AttendingDoctor1.LastName);
}

void frmOutpatient::LoadOutPatient()
{
    clsOutpatientSearch& search = Global::OutpatientSearch();
    if (!search.ValidatePatient(m_idNumber))
        return;
    txtSname->setText(search.LastName());
    txtFname->setText(search.FirstName());
    txtMname->setText(search.MiddleName());
    cmbCivilStatus->setCurrentIndex(PaidRequests::CivilStatusIndex(search.CivilStatus()));
    cmbSex->setCurrentIndex(PaidRequests::SexIndex(search.Sex()));
    txtBirth->setText(search.BirthDate());
    txtAge->setText(search.Age());
    txtAddress->setText(PaidRequests::AddressWithTown(search.HouseStreet(), search.Barangay(), search.Town(),
                                                      search.Province()));
    txtAdmNo->setText(search.IDNumber());
    txtHospNo->setText(search.HospitalNumber());
    // The room is always "OPD", and no doctor is filled in, so placeFocus starts an out-patient in
    // the doctor box.
    txtRoomNo->setText(QStringLiteral("OPD"));
    txtAdmDate->setText(search.AdmDate());
}

void frmOutpatient::ClearEntries()
{
    // Every patient box except the receipt number is cleared; the combos are left as they are.
    for (ui::TextBox* t : { txtAddress, txtAdmDate, txtAdmNo, txtAge, txtBirth, txtDoctor, txtDoctorID, txtFname,
                            txtHospNo, txtMname, txtRoomNo, txtSname })
        t->clear();
    m_grid->FormatExamGrid();
}

void frmOutpatient::txtSname_KeyPress(int& KeyAscii)
{
    // Each key is upper-cased before the Return check; Return itself is unaffected.
    KeyAscii = QChar(KeyAscii).toUpper().unicode();
    if (KeyAscii == ui::vbKeyReturn) {
        KeyAscii = 0;
        focusNextChild();
    }
}

void frmOutpatient::txtDoctorID_KeyPress(int& KeyAscii)
{
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    ui::guarded([this] {
        // The whole list of doctors, whatever code is typed.
        components::CodeSearch& search = *Global::CodeSearch;
        // If the doctor list is cancelled or finds nothing, both doctor boxes are left unchanged.
        if (!search.SearchListing(QString(), components::CodeSearch::ListingDoctor))
            return;
        txtDoctorID->setText(search.DoctorRecord.ResultCode);
        txtDoctor->setText(search.DoctorRecord.FirstName + QLatin1Char(' ') + search.DoctorRecord.LastName);
        if (grdTable->isEnabled())
            m_grid->EnterCellAt(grdTable->Row() < 1 ? 1 : grdTable->Row(), ExamEntryGrid::ColDepartment);
        else
            cmdSave->setFocus();
    });
}

bool frmOutpatient::QueryUnload()
{
    // An empty last name closes without asking, which is why both save paths clear txtSname before
    // unloading.
    if (txtSname->text().isEmpty())
        return true;
    // Any answer except No lets the window close.
    return ui::MsgBox(QStringLiteral("Abandon current entry?"),
                      ui::vbQuestion | ui::vbYesNo | ui::keepsWork(hasUnsavedEntries()), kCaption)
        != ui::vbNo;
}

bool frmOutpatient::hasUnsavedEntries() const
{
    // The grid counts when it holds text, and the editor counts only while it is shown with
    // non-blank text.
    return grdTable->HoldsText() || (!txtEntry->isHidden() && !txtEntry->text().trimmed().isEmpty());
}

void frmOutpatient::Unload()
{
    // The flag is set before the deferred unload, so the closeEvent that unload brings does not
    // ask again.
    m_unloading = true;
    ui::Forms::unloadLater<frmOutpatient>();
}

void frmOutpatient::cmdClose_Click()
{
    // A receipt's locked grid is given back only as the window goes: kept
    // open, the paid lines stay as they were paid.
    if (!QueryUnload())
        return;
    grdTable->setEnabled(true);
    Unload();
}

void frmOutpatient::closeEvent(QCloseEvent* e)
{
    // The close box goes through the same question as Close. Only a close that was not already
    // under way starts the unload.
    if (m_unloading || QueryUnload()) {
        if (!m_unloading)
            Unload();
        e->accept();
        return;
    }
    // Ignoring the event keeps the window open with its entries.
    e->ignore();
}

bool frmOutpatient::SaveRequest(QString* number, const PaidRequests::SlipReader& readSlip, QString* slipError)
{
    // What the grid's editor holds belongs to its line, taken as Enter takes it.
    if (!m_grid->KeepTyped())
        return false;
    // A receipt refused at load time is refused again here with the same text, and nothing is
    // saved.
    if (!m_receiptRefusal.isEmpty()) {
        ui::MsgBox(m_receiptRefusal, ui::vbExclamation, kCaption);
        return false;
    }
    PaidRequests::Patient p;
    p.AdmissionNumber = txtAdmNo->text();
    p.HospitalNumber = txtHospNo->text();
    p.DoctorCode = txtDoctorID->text();
    p.Room = txtRoomNo->text();
    // The receipt the window was opened for, as its lines were loaded under it.
    p.ReceiptNumber = m_orNumber;
    p.CashPatient = m_cashPatient;
    // Only lines that charge what their look-ups found are saved: a line
    // whose code nothing was found for is named so first, never asked for a
    // quantity as if its exam were known.
    if (grdTable->isEnabled() && !m_grid->LinesTaken())
        return false;
    PaidRequests::Refusal refusal;
    QString error;
    bool saved = false;
    {
        ui::WaitCursor wait;
        // With a slip reader the save also reads the charge slip and records the current user's
        // employee code. Otherwise the plain save runs; both put the new number in number.
        if (readSlip)
            saved = PaidRequests::SaveAndPrint(Global::Session(), p, m_grid->Lines(), Global::SlipSuffix,
                                               Global::SectionCode, Global::CurrentUser->EmployeeCode(), readSlip,
                                               number, slipError, &refusal, &error);
        else
            saved = PaidRequests::Save(Global::Session(), p, m_grid->Lines(), Global::SlipSuffix, Global::SectionCode,
                                       number, &refusal, &error);
    }
    // A refusal is checked before the saved flag. A refusal naming a row moves the editor to that
    // cell.
    if (refusal.refused()) {
        ui::MsgBox(refusal.Text);
        if (refusal.Row > 0 && grdTable->isEnabled())
            m_grid->EnterCellAt(refusal.Row, refusal.Column);
        return false;
    }
    if (!saved) {
        ui::MsgBox(QStringLiteral("Error while processing the paid request: ") + error, ui::vbCritical, kCaption);
        return false;
    }
    return true;
}

void frmOutpatient::cmdSave_Click()
{
    QString number;
    if (!SaveRequest(&number))
        return;
    // m_saved keeps the number of the last successful save.
    m_saved = number;
    // Saved: nothing is left to abandon.
    txtSname->clear();
    Unload();
}

void frmOutpatient::SaveAndPrint()
{
    QString number;
    QString slipError;
    // The slip is read inside the save, while its rows are in the shared table.
    const PaidRequests::SlipReader read = [this](const QString& n) { return PrintChargeSlip(n); };
    if (!SaveRequest(&number, read, &slipError)) {
        // On any failure the prepared report is dropped, so it cannot be printed with a later
        // request.
        Module1::CurrentReport.reset();
        return;
    }
    m_saved = number;
    // The report is printed only when reading the slip gave no error.
    if (slipError.isEmpty()) {
        ui::WaitCursor wait;
        try {
            Module1::PrintReportNow();
        } catch (const db::DbError& e) { // a report error among them
            slipError = e.description();
        }
    }
    // The report is dropped after every attempt, whether it printed or not.
    Module1::CurrentReport.reset();
    // The save stands even when printing fails: the message gives the number, and the window still
    // unloads.
    if (!slipError.isEmpty())
        ui::MsgBox(QStringLiteral("The request was saved under %1, but its charge slip could not be printed: %2")
                       .arg(number, slipError),
                   ui::vbExclamation, kCaption);
    txtSname->clear();
    Unload();
}

QString frmOutpatient::PrintChargeSlip(const QString& number)
{
    // Example: number "123" gives the title "<SYSTEM TITLE> CC. NO. 123". The patient is shown as
    // "LAST, First", and the charge date is today as MM/dd/yyyy.
    return Module1::OpenAndReadFormulaReport(
        Module1::ReportPath(QStringLiteral("ChargeSlip.rpt")), QStringLiteral("REPORTS"),
        { { QStringLiteral("TITLE"), Global::SystemTitle.toUpper() + QStringLiteral(" CC. NO. ") + number },
          { QStringLiteral("PATIENT"), txtSname->text() + QStringLiteral(", ") + txtFname->text() },
          { QStringLiteral("COMPANY"), m_patientCompany },
          { QStringLiteral("ADMNO"), QStringLiteral("ADM. NO. #") + txtAdmNo->text() },
          { QStringLiteral("ISSUER"), Global::CurrentUser->EmployeeName() },
          { QStringLiteral("REMARKS"), QString() },
          { QStringLiteral("USERID"), Global::CurrentUser->EmployeeCode() },
          { QStringLiteral("CHARGEDATE"), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")) } });
}
