/*
 * Builds the Patient's Ledger window, which shows the patient of the current selection and opens
 * either a ledger by department or a complete detailed statement of account on billing. The
 * constructor lays out the controls and runs Form_Load at once, filling the locked fields and
 * AdmissionNumber from an in-patient or out-patient lookup. View reads the statement details
 * through VELMORA..sp_Hemo_PatientInfoForSOA, turns them into the report's parameter list, opens
 * the chosen report through Module1 and closes the window on success.
 */
#include "frmLedger.h"
#include "platform/ui/Fonts.h"
#include "common/PatientCodeList.h"
#include "Global.h"
#include "Module1.h"
#include "clsOutpatientSearch.h"
#include "frmMain.h"
#include "common/CurrentPatient.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/SpCall.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "workstation/frmFinal.h"
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>

namespace {

using ui::twipRect;

// "Patient's Ledger" of the main window opens the window without waiting for it.
const bool linkedFrmLedger = [] {
    // Registered during static initialisation, so frmMain's ledger entry opens this window without
    // frmMain including it; the constant only forces the lambda to run.
    frmMain::links().ledger = [] {
        frmLedger* w = ui::Forms::get<frmLedger>();
        w->show();
        w->raise();
        w->activateWindow();
    };
    return true;
}();

} // namespace

frmLedger::frmLedger(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmLedger"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Patient's Ledger"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    // 6000 by 4500 twips; the field rows below sit 390 twips apart, from 690 to 2640.
    setFixedSize(ui::twipsToPx(6000), ui::twipsToPx(4500));

    lblHeading = new QLabel(QStringLiteral("PATIENTS LEDGER "), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont banner(ui::windowFamily());
    banner.setPointSizeF(12);
    banner.setBold(true);
    lblHeading->setFont(banner);
    lblHeading->setAutoFillBackground(true);
    QPalette pal = lblHeading->palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128));
    pal.setColor(QPalette::WindowText, Qt::white);
    lblHeading->setPalette(pal);
    lblHeading->setGeometry(twipRect(0, 0, 6000, 495));

    // Labels sit at left 240 and boxes at left 1800 with the same top, so each label lines up with
    // its box.
    auto label = [this](const char* text, int top) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setGeometry(twipRect(240, top, 1500, 315));
        return l;
    };
    auto box = [this](const char* name, int top, int width) {
        auto* t = new ui::TextBox(QString::fromLatin1(name), this);
        t->setGeometry(twipRect(1800, top, width, 315));
        return t;
    };
    QLabel* l = label("Patient &Code:", 690);
    cmbPatientCode = new QComboBox(this);
    cmbPatientCode->setObjectName(QStringLiteral("cmbPatientCode"));
    cmbPatientCode->addItems({ QStringLiteral("Inpatient"), QStringLiteral("Outpatient") });
    cmbPatientCode->setGeometry(twipRect(1800, 690, 1800, 315));
    // The buddy lets the label's &C mnemonic move focus to the combo.
    l->setBuddy(cmbPatientCode);
    label("Admission No.:", 1080);
    txtIDNum = box("txtIDNum", 1080, 1800);
    label("Hospital No.:", 1470);
    txtHospNum = box("txtHospNum", 1470, 1800);
    label("Last Name:", 1860);
    txtLastName = box("txtLastName", 1860, 3900);
    label("First Name:", 2250);
    txtFirstName = box("txtFirstName", 2250, 3900);
    label("Middle Name:", 2640);
    txtMiddleName = box("txtMiddleName", 2640, 3900);
    // The admission number is the one found on loading: a statement never mixes
    // the rows of two admissions.
    for (ui::TextBox* t : { txtIDNum, txtHospNum, txtLastName, txtFirstName, txtMiddleName })
        t->setLocked(true);

    auto* group = new QButtonGroup(this);
    const char* captions[] = { "Confinement/ Consultation &Period Only", "Complete Confinement/Consultation to &AR" };
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(captions[i]), this);
        o->setObjectName(QStringLiteral("optMode(%1)").arg(i));
        // The options sit at tops 3090 and 3420; the group makes them exclusive.
        o->setGeometry(twipRect(240, 3090 + i * 330, 4500, 315));
        group->addButton(o, i);
        optMode.append(o);
    }
    optMode[0]->setChecked(true);

    cmdView = new QPushButton(QStringLiteral("&View"), this);
    cmdView->setObjectName(QStringLiteral("cmdView"));
    cmdView->setGeometry(twipRect(3300, 3870, 1215, 435));
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    cmdClose->setGeometry(twipRect(4620, 3870, 1215, 435));
    cmdClose->setAutoDefault(false);

    connect(cmdView, &QPushButton::clicked, this, &frmLedger::cmdView_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmLedger::cmdClose_Click);
    // cmdClose is the window's cancel button: Esc presses it.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, cmdClose, &QPushButton::click);
    // The combo's events reach eventFilter, which offers them to PatientCodeList::HandleKey first.
    cmbPatientCode->installEventFilter(this);

    m_patient = std::make_unique<components::PatientSearch>();
    // Form_Load runs before the window is shown, so the fields reflect the selection as it stands
    // when the window is built.
    Form_Load();
    cmdView->setFocus();
}

frmLedger::~frmLedger() = default;

void frmLedger::Form_Load()
{
    // The lookup below is chosen by CurrentPatient::SelectedKind, not by the combo; any kind other
    // than InPatient takes the out-patient path.
    cmbPatientCode->setCurrentIndex(0);
    const bool outPatient = CurrentPatient::SelectedKind != PatientTypes::Kind::InPatient;
    // With no selected admission, an open frmFinal's admission number is used and also written
    // back into CurrentPatient::SelectedAdmissionNumber.
    if (CurrentPatient::SelectedAdmissionNumber.isEmpty() && ui::Forms::isLoaded<frmFinal>())
        CurrentPatient::SelectedAdmissionNumber = ui::Forms::get<frmFinal>()->txtId->text();
    const QString number = CurrentPatient::SelectedAdmissionNumber;

    if (!outPatient) {
        // The ledger's own patient record: the workstation's admission is left as it is.
        components::SessionConnection* conn = Global::PatientSearch ? Global::PatientSearch->connection() : nullptr;
        // Without the patient search's connection, the signed-in user's connection is used.
        if (!conn && Global::CurrentUser)
            conn = &Global::CurrentUser->SQLConnection();
        QString reserved;
        // No connection, a failed initialisation or an admission not found returns with the fields
        // empty and AdmissionNumber as it was.
        if (!conn || !m_patient->InitConnection(*conn, reserved) || !m_patient->ValidateAdmission(number))
            return;
        const components::AdmissionRecord& a = m_patient->Admission;
        txtLastName->setText(a.Patient.LastName);
        txtFirstName->setText(a.Patient.FirstName);
        txtMiddleName->setText(a.Patient.MiddleName);
        AdmissionNumber = a.IDNumber;
        txtIDNum->setText(a.IDNumber);
        txtHospNum->setText(a.HospitalNumber);
        return;
    }
    clsOutpatientSearch& search = Global::OutpatientSearch();
    // ValidatePatient may show the picker; a cancelled choice returns with the fields empty, and a
    // DbError it throws propagates out of Form_Load.
    if (!search.ValidatePatient(number))
        return;
    txtLastName->setText(search.LastName());
    txtFirstName->setText(search.FirstName());
    txtMiddleName->setText(search.MiddleName());
    txtIDNum->setText(search.IDNumber());
    AdmissionNumber = search.IDNumber();
    txtHospNum->setText(search.HospitalNumber());
}

frmLedger::PatientInfo frmLedger::ReadPatientInfo(db::Connection& conn, const QString& hospitalNumber,
                                                  const QString& admissionNumber)
{
    PatientInfo p;
    db::Recordset rs = conn.Execute(db::SpCall(QStringLiteral("VELMORA..sp_Hemo_PatientInfoForSOA"),
                                               { hospitalNumber.trimmed(), admissionNumber }));
    // No row gives a PatientInfo of empty strings, so the parameters are built from empty values.
    if (rs.EOF_())
        return p;
    auto text = [&rs](const char* f) { return rs.Text(QString::fromLatin1(f)); };
    p.AccountNum = text("AccountNum");
    p.PatientName = text("PatientName");
    p.Address = text("Address1");
    // Address2 is appended after a space only when present; a null column adds nothing.
    if (!rs.IsNull(QStringLiteral("Address2")))
        p.Address += QLatin1Char(' ') + text("Address2");
    p.Company = text("Company");
    p.HospNum = text("HospNum");
    p.AdmDate = text("AdmDate");
    p.DcrDate = text("DcrDate");
    p.RoomID = text("RoomID");
    p.RoomRate = text("RoomRate");
    p.AdmTime = text("AdmTime");
    p.DcrTime = text("DcrTime");
    p.BillDate = text("BillDate");
    p.billTime = text("billTime");
    return p;
}

QVariantList frmLedger::StatementParameters(const QString& admissionNumber, const PatientInfo& p,
                                            const QString& hospitalAddress, const QString& employeeName)
{
    // The list is positional, 16 values: element 0 is the trimmed admission number, which
    // ShowCompleteStatement reuses for its subreports, and the employee name sits at 13, between
    // the discharge time and the bill date; reordering shifts every value after the change.
    return { admissionNumber.trimmed(), p.AccountNum, hospitalAddress, p.PatientName, p.Address, p.Company,
             p.HospNum, p.AdmDate, p.DcrDate, p.RoomID, p.RoomRate, p.AdmTime, p.DcrTime, employeeName,
             p.BillDate, p.billTime };
}

QVariantList frmLedger::parameters(PatientInfo* info)
{
    *info = ReadPatientInfo(Global::Session(), txtHospNum->text(), txtIDNum->text());
    // The hospital number comes from the locked box and the admission number from AdmissionNumber,
    // which Form_Load set together; without a signed-in user the employee name is empty.
    return StatementParameters(AdmissionNumber, *info, Global::HospitalAddress,
                               Global::CurrentUser ? Global::CurrentUser->EmployeeName() : QString());
}

void frmLedger::ShowLedgerByDepartment()
{
    PatientInfo info;
    const QVariantList params = parameters(&info);
    Module1::OpenReportOnDatabase(Module1::ReportPath(QStringLiteral("StatementOfAccountPatientsLedgerByDepartment.rpt")),
                                  QStringLiteral("BILLING"), params);
    Module1::ShowReportViewer(false, QStringLiteral("Patient Ledger"), false);
}

void frmLedger::ShowCompleteStatement()
{
    PatientInfo info;
    const QVariantList params = parameters(&info);
    Module1::OpenReportOnDatabase(Module1::ReportPath(QStringLiteral("SOACompleteDetailed.rpt")),
                                  QStringLiteral("BILLING"), params);
    // Both subreports receive the same two values: the admission number from the main parameters
    // and the account number read for the patient.
    Module1::OpenSubreport(QStringLiteral("HospitalBill"), { params.value(0), info.AccountNum });
    Module1::OpenSubreport(QStringLiteral("MedicalFee"), { params.value(0), info.AccountNum });
    Module1::ShowReportViewer(false, QStringLiteral("Patient Ledger"), false);
}

void frmLedger::cmdView_Click()
{
    ui::setHourglass(true);
    try {
        // The by-department ledger is also what runs when neither option is checked.
        if (optMode[0]->isChecked() || !optMode[1]->isChecked())
            ShowLedgerByDepartment();
        else
            ShowCompleteStatement();
    } catch (...) {
        // On any exception the hourglass is cleared and CurrentReport dropped before rethrowing,
        // so the window stays open with no half-built report left behind.
        ui::setHourglass(false);
        Module1::CurrentReport.reset();
        throw;
    }
    ui::setHourglass(false);
    close();
}

void frmLedger::cmdClose_Click() { close(); }

bool frmLedger::eventFilter(QObject* watched, QEvent* event)
{
    // HandleKey sees each event of the combo together with txtIDNum; an event it reports handled
    // goes no further.
    if (watched == cmbPatientCode && PatientCodeList::HandleKey(cmbPatientCode, txtIDNum, event))
        return true;
    return QWidget::eventFilter(watched, event);
}

void frmLedger::showEvent(QShowEvent* e)
{
    // Centres on the primary screen's free area each time the window is shown.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QWidget::showEvent(e);
}

void frmLedger::closeEvent(QCloseEvent* e)
{
    // The main window's ledger entries get back the state the patient list gives them.
    if (ui::Forms::isLoaded<frmMain>())
        ui::Forms::get<frmMain>()->restoreLedgerEntries();
    e->accept();
}
