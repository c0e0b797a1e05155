/*
 * Runs the cash patient pick and fills the charges window from the chosen line. A search sends the
 * trimmed text and the chosen patient type to CashPatients::SearchCall and binds the hospital and
 * admission numbers it finds; Register opens the walk-in registration. Double-click or Return on a
 * line creates a patient component of its own, fills a new frmCash through FillCharges, closes
 * this window and shows the charges window. FillCharges reads cash patients from their own
 * procedure and reads in- and out-patients through the component. Each path sets the current
 * patient type, the default doctor and the exams paid under the stored receipt reference.
 */
#include "frmCashList.h"
#include "assessment/CashPatients.h"
#include "assessment/CashWindows.h"
#include "assessment/frmCash.h"
#include "assessment/frmCashWalkInPatient.h"
#include "common/CurrentPatient.h"
#include "platform/components/PatientSearch.h"
#include "platform/components/SessionConnection.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SearchList.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "treatment/record/HemoMain.h"
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using CashWindows::session;

// The patient's option enabled and chosen, the other one disabled.
void showSex(frmCash& w, const QString& sex)
{
    // Anything other than a trimmed "M", an empty value included, selects option 1, Female.
    const int chosen = sex.trimmed() == QLatin1String("M") ? 0 : 1;
    w.optSex[chosen]->setEnabled(true);
    w.optSex[chosen]->setChecked(true);
    // The other option is disabled so that the sex shown cannot be switched.
    w.optSex[1 - chosen]->setEnabled(false);
}

// The unit's default doctor of cash charges, shown and saved unless the clerk
// chooses another.
void defaultDoctor(frmCash& w)
{
    // The fixed code goes through the same lookup as a typed one; its id is stored as the
    // context's strDoc only when the doctor is found.
    if (w.LookUpDoctor(QStringLiteral("295")))
        Global::HemoMain->strDoc(w.DoctorId());
}

void postedExams(frmCash& w)
{
    // The exams are looked up by the receipt reference that the communication window stored in the
    // context.
    db::Recordset rs = session().Execute(db::SpCall(QStringLiteral("Velmora..spKidney_GetHemodCashExams"),
                                                    { Global::HemoMain->strORRef().trimmed() }));
    // The grid is reset first, so a receipt with no exams leaves only the header and the blank
    // line.
    w.SetupGrid();
    CashWindows::bindList(w.MSHFlexPosted, rs, frmCash::GridFormat, frmCash::GridWidths);
    w.MSHFlexPosted->setEnabled(true);
}

const QString kNoRecords = QStringLiteral("No Records Found!");

} // namespace

frmCashList::frmCashList(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCashList"));
    // A caption of its own: an empty one shows the program's file name.
    setWindowTitle(QStringLiteral("Cash Patient Search"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(760, 460);
    auto* v = new QVBoxLayout(this);
    txtCash = new ui::TextBox(QStringLiteral("txtCash"), this);
    v->addWidget(txtCash);

    auto* row = new QHBoxLayout;
    auto* fraType = new QGroupBox(QStringLiteral("Patient Type"), this);
    auto* ft = new QHBoxLayout(fraType);
    auto* group = new QButtonGroup(this);
    const char* const types[] = { "&In Patient", "&Out Patient", "&Cash Patient" };
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(types[i]), fraType);
        o->setObjectName(QStringLiteral("optType(%1)").arg(i));
        group->addButton(o, i);
        optType.append(o);
        ft->addWidget(o);
    }
    optType[0]->setChecked(true);
    row->addWidget(fraType, 1);
    cmdSearch = new QPushButton(QStringLiteral("&Search"), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdRegister = new QPushButton(QStringLiteral("&Register"), this);
    cmdRegister->setObjectName(QStringLiteral("cmdRegister"));
    row->addWidget(cmdSearch);
    row->addWidget(cmdRegister);
    v->addLayout(row);

    MSHFlexCash = new ui::FlexGrid(QStringLiteral("MSHFlexCash"), this);
    MSHFlexCash->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(MSHFlexCash, 1);

    connect(cmdSearch, &QPushButton::clicked, this, &frmCashList::cmdSearch_Click);
    connect(cmdRegister, &QPushButton::clicked, this, &frmCashList::cmdRegister_Click);
    connect(txtCash, &ui::TextBox::KeyPress, this, &frmCashList::txtCash_KeyPress);
    ui::DownIntoList(txtCash, MSHFlexCash, [this] { return !MSHFlexCash->IsEmpty(); });
    connect(MSHFlexCash, &ui::FlexGrid::DblClick, this, &frmCashList::MSHFlexCash_DblClick);
    connect(MSHFlexCash, &ui::FlexGrid::KeyPress, this, [this](int& k) {
        if (k == ui::vbKeyReturn) {
            k = 0;
            MSHFlexCash_DblClick();
        }
    });

    SetupGrid();
    // Shown follows this window; as a QPointer, it reads null once the window is destroyed.
    Shown = this;
    txtCash->setFocus();
}

frmCashList::~frmCashList() = default;

void frmCashList::SetupGrid()
{
    CashWindows::setupList(MSHFlexCash, 5, GridFormat, GridWidths);
}

int frmCashList::selectedType() const
{
    for (int i = 0; i < optType.size(); ++i)
        if (optType[i]->isChecked())
            return i;
    // With no option checked, the type falls back to 0, in-patient.
    return 0;
}

void frmCashList::cmdSearch_Click()
{
    ui::guarded([this] {
        // The grid is reset before the query, so a failing search leaves it empty rather than
        // showing the previous results.
        SetupGrid();
        // Type index 0 to 2 is sent as "1" to "3"; for example, a Cash Patient search (index 2)
        // sends "3".
        static const char* const arguments[] = { "1", "2", "3" };
        db::Recordset rs = session().Execute(
            CashPatients::SearchCall(txtCash->text().trimmed(), QString::fromLatin1(arguments[selectedType()])));
        CashWindows::bindList(MSHFlexCash, rs, GridFormat, GridWidths);
    });
}

void frmCashList::txtCash_KeyPress(int& KeyAscii)
{
    if (KeyAscii == ui::vbKeyReturn) {
        KeyAscii = 0;
        cmdSearch_Click();
        return;
    }
    CashWindows::upperCase(KeyAscii);
}

void frmCashList::cmdRegister_Click()
{
    frmCashWalkInPatient registration(this);
    ui::ShowModal(&registration);
}

std::unique_ptr<components::PatientSearch> frmCashList::OwnPatientSearch()
{
    return components::PatientSearch::alongside(Global::PatientSearch.get());
}

bool frmCashList::FillCharges(frmCash& w, int type, const QString& hospitalNumber, const QString& admissionNumber,
                              components::PatientSearch& patients)
{
    // Cash patients (type 2) skip the patient component. When their procedure returns no row, the
    // boxes stay empty, yet the exams, the doctor and a true result still follow.
    if (type == 2) {
        db::Recordset rs = session().Execute(
            db::SpCall(QStringLiteral("CLINICAL_AREA..sp_GetPTCashInfo"), { hospitalNumber.trimmed() }));
        if (!rs.EOF_()) {
            CurrentPatient::PatientTypeCode = QStringLiteral("O");
            w.txtName[0]->setText(rs.Text("LastName").trimmed());
            w.txtName[1]->setText(rs.Text("FirstName").trimmed());
            w.txtName[2]->setText(rs.Text("MiddleName").trimmed());
            // The receipt box shows the reference that the communication window stored.
            w.txtHospital[4]->setText(Global::HemoMain->strORRef());
            w.txtHospital[3]->setText(QStringLiteral("OPD"));
            w.txtInfo[1]->setText(rs.Text("Age"));
            w.txtHospital[0]->setText(hospitalNumber);
            w.txtHospital[1]->setText(admissionNumber);
            showSex(w, rs.Text("Sex"));
            const QString status = CashPatients::CivilStatusText(rs.Text("CivilStatusid"));
            // A null status text leaves the status box as it was.
            if (!status.isNull())
                w.txtInfo[0]->setText(status);
        }
        postedExams(w);
        defaultDoctor(w);
        return true;
    }

    // For in- and out-patients, the master record fills the names and the context's name, account
    // and address. An unknown hospital number skips this step and the names stay blank, but the
    // admission or visit check below still decides the result.
    if (patients.ValidatePatient(hospitalNumber.trimmed())) {
        const components::PatientRecord& m = patients.PatientMaster;
        Global::HemoMain->strName(m.LastName.trimmed() + QStringLiteral(" ,") + m.FirstName.trimmed()
                                  + QLatin1Char(' ') + m.MiddleName.trimmed());
        Global::CashAccountNumber = m.Account.AccountNumber;
        // A patient who is their own account gets PERSONAL: hospital number "00123" and account
        // number "00123 " match once trimmed. Any other account shows its company.
        Global::HemoMain->strAccountName(hospitalNumber.trimmed() == m.Account.AccountNumber.trimmed()
                                             ? QStringLiteral("PERSONAL")
                                             : m.Account.Company);
        Global::HemoMain->strPaddress(m.Address.CompleteAddress);
        w.txtName[0]->setText(m.LastName.trimmed());
        w.txtName[1]->setText(m.FirstName.trimmed());
        w.txtName[2]->setText(m.MiddleName.trimmed());
        w.txtHospital[4]->setText(Global::HemoMain->strORRef());
    }
    if (type == 0) {
        // A missing admission stops here with a false result, so the caller never shows the
        // charges window.
        if (!patients.ValidateAdmission(admissionNumber)) {
            ui::MsgBox(kNoRecords);
            return false;
        }
        const components::AdmissionRecord& a = patients.Admission;
        CurrentPatient::PatientTypeCode = QStringLiteral("I");
        w.txtHospital[3]->setText(a.Room.RoomID);
        w.txtInfo[1]->setText(a.Age);
        w.txtHospital[0]->setText(a.HospitalNumber);
        w.txtHospital[1]->setText(a.IDNumber);
        showSex(w, a.Patient.Sex);
        w.txtInfo[0]->setText(a.Patient.CivilStatus.Description);
    } else {
        components::OutPatientVisit& o = patients.PatientClass.clsOutPatient;
        // The visit is opened from the admission number and then the hospital number; if it fails,
        // the pick goes no further.
        if (!o.OpenOutPatient(admissionNumber, hospitalNumber)) {
            ui::MsgBox(kNoRecords);
            return false;
        }
        CurrentPatient::PatientTypeCode = QStringLiteral("O");
        w.txtHospital[3]->setText(QStringLiteral("OPD"));
        w.txtInfo[1]->setText(o.Patient.Age);
        w.txtHospital[0]->setText(o.HospitalNumber);
        w.txtHospital[1]->setText(o.IDNumber);
        showSex(w, o.Patient.Sex);
        w.txtInfo[0]->setText(o.Patient.CivilStatus.Description);
    }
    defaultDoctor(w);
    postedExams(w);
    return true;
}

void frmCashList::MSHFlexCash_DblClick()
{
    // The row and both numbers are read before the check; row 0 is the header.
    const int row = MSHFlexCash->Row();
    const QString hosp = MSHFlexCash->TextMatrix(row, 1);
    const QString adm = MSHFlexCash->TextMatrix(row, 2);
    // The blank line of an empty list is no patient.
    if (row < 1 || (hosp.trimmed().isEmpty() && adm.trimmed().isEmpty()))
        return;
    ui::guarded([&] {
        // The component lives only for this pick and is released when the lambda ends.
        auto patients = OwnPatientSearch();
        // The charges window lives on the stack until its modal run ends.
        frmCash charges;
        if (!FillCharges(charges, selectedType(), hosp, adm, *patients))
            return;
        // hide and done close the pick before the charges window shows. A failed fill returns
        // earlier and leaves the pick open for another choice.
        hide();
        done(QDialog::Accepted);
        ui::ShowModal(&charges);
    });
}
