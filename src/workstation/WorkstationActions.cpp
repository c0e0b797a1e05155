#include "WorkstationActions.h"
#include "common/CurrentPatient.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/SpCall.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include "workstation/frmFinal.h"

namespace WorkstationActions {

namespace {

void message(const QString& text, int icon)
{
    ui::MsgBox(text, icon + ui::vbOKOnly, QStringLiteral("Message"));
}

// The signed-in user holds the right; otherwise the button's refusal is shown.
bool allowed(const char* right, int button)
{
    if (Global::HasAccessRight(QString::fromLatin1(right), QString()))
        return true;
    message(RightRefusal(button), ui::vbInformation);
    return false;
}

// The account of the workstation's patient is still open; otherwise the
// closed-account message is shown.
bool accountOpen(frmFinal& f)
{
    if (!f.AccountClosed())
        return true;
    message(frmFinal::ClosedAccountMessage(), ui::vbExclamation);
    return false;
}

// A clearance read decides for this patient and this button alone: an
// admission without a clearance row is not cleared, whatever the last read (of
// another patient, or of another department) gave.
// Answers whether the record is there.
bool takeClearance(frmFinal& f, const std::optional<bool>& read)
{
    f.ChargesAllowed = read.value_or(false);
    return read.has_value();
}

// Not let in: the message says what stands in the way, a missing record or
// billing's cash basis.
void refuseClearance(bool recordThere, const QString& admissionNumber)
{
    message(recordThere ? CashBasisMessage() : NoClearanceRecordMessage(admissionNumber), ui::vbExclamation);
}

void open(const std::function<void()>& window)
{
    if (window)
        window();
}

} // namespace

Windows& windows()
{
    static Windows w;
    return w;
}

QString RightRefusal(int button)
{
    switch (button) {
    case Pharmacy: return QStringLiteral("Sorry you don't have access right to Request Medicines!");
    case CentralSupply: return QStringLiteral("Sorry you don't have access right to Request Central Supplies!");
    case Assessment:
    case AssessmentStatus: return QStringLiteral("Sorry you don't have access right for Assessment Entry!");
    case PostCharges: return QStringLiteral("Sorry you don't have access right to Post Charges!");
    default: return QString();
    }
}

QString CashBasisMessage()
{
    return QStringLiteral("The patient's account has been placed under cash basis ")
        + QStringLiteral("by the Billing Officer. ")
        + QStringLiteral("Please refer to Billing Department for further instructions.");
}

QString NoClearanceRecordMessage(const QString& admissionNumber)
{
    return QStringLiteral("The Billing Department has made no clearance record for admission %1 yet, "
                          "so nothing can be requested or charged for it. "
                          "Please refer to Billing Department for further instructions.")
        .arg(admissionNumber.trimmed());
}

QString AlreadyClearedMessage()
{
    return QStringLiteral("Patient is already cleared in your (Velmora Department). ")
        + QStringLiteral("If you have requests to make, notify the Billing staff")
        + QStringLiteral(" immediately for further instructions.....");
}

QString IncompleteAdmissionMessage()
{
    return QStringLiteral("Patient Has Incomplete Admission Records! Please Refer to the Admission Dept. To Check "
                          "His/Her Record Especially the Room.");
}

bool IsNumeric(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

std::optional<bool> ReadClearance(db::Connection& conn, const QString& column, const QString& admissionNumber)
{
    // The column is one of the department flags read for a tick or a button,
    // never a value from outside.
    static const QStringList columns = { QStringLiteral("Okeylab"), QStringLiteral("Okeyxray"),
                                         QStringLiteral("Okeyultra"), QStringLiteral("OkeyPH"),
                                         QStringLiteral("OkeyCS"), QStringLiteral("OkeyHM") };
    if (!columns.contains(column, Qt::CaseInsensitive))
        throw db::DbError(QStringLiteral("Invalid column name '%1'.").arg(column));
    // The number as the header shows it: the server itself disregards the
    // blanks that pad it.
    db::Recordset rs = conn.Execute(
        QStringLiteral("select %1 from patient_data..tbpatient2 where idnum = ?").arg(column), { admissionNumber });
    if (rs.EOF_())
        return std::nullopt;
    return rs.Bool(column);
}

std::optional<bool> ReadOutPatientClearance(db::Connection& conn, const QString& admissionNumber)
{
    db::Recordset rs = conn.Execute(QStringLiteral("select BillingDate from patient_data..tbOutPatient where idnum = ?"),
                                    { admissionNumber });
    if (rs.EOF_())
        return std::nullopt;
    return rs.IsNull(QStringLiteral("BillingDate")) || rs.Text(QStringLiteral("BillingDate")).trimmed().isEmpty();
}

ChargeWindowSetup ChargePostingSetup(db::Connection& conn, const QString& unitCode, bool inPatient)
{
    ChargeWindowSetup s;
    db::Recordset rs = conn.Execute(db::SpCall(QStringLiteral("Velmora..spKidney_ChargingCodes"), {}));
    // The legend has eleven labels: departments beyond them are not shown.
    for (; !rs.EOF_() && s.departmentLabels.size() < ChargeWindowSetup::LabelCount; rs.MoveNext())
        s.departmentLabels << rs.Text(QStringLiteral("RevenueID")) + QStringLiteral(" - ")
                + rs.Text(QStringLiteral("ItemName")).trimmed();
    s.deptCode = unitCode;
    s.caption = QStringLiteral("POST CHARGES");
    s.focusEntry = inPatient;
    return s;
}

void NextPatientClick(frmFinal& f, int index)
{
    db::Connection& conn = Global::Session();
    const QString id = f.txtId->text();
    switch (index) {
    case Pharmacy:
        if (!allowed("1", Pharmacy) || !accountOpen(f))
            return;
        {
            const bool there = takeClearance(f, ReadClearance(conn, QStringLiteral("OkeyPH"), id));
            // An out-patient's registration is not judged by the admission's flag.
            if (f.ChargesAllowed || !IsNumeric(id))
                OpenPharmacyRequest(f);
            else
                refuseClearance(there, id);
        }
        return;
    case CentralSupply:
        if (!allowed("1", CentralSupply) || !accountOpen(f))
            return;
        {
            const bool there = takeClearance(f, ReadClearance(conn, QStringLiteral("OkeyCS"), id));
            if (!IsNumeric(id) || f.ChargesAllowed)
                OpenCentralSupplyRequest(f);
            else
                refuseClearance(there, id);
        }
        return;
    case ProcessingSheet:
        if (accountOpen(f))
            open(windows().processingSheet);
        return;
    case Assessment:
        if (allowed("9", Assessment))
            open(windows().assessment);
        return;
    case AssessmentStatus:
        if (allowed("9", AssessmentStatus))
            open(windows().assessmentStatus);
        return;
    case PostCharges: {
        if (!allowed("3", PostCharges))
            return;
        const bool there = IsNumeric(id) ? takeClearance(f, ReadClearance(conn, QStringLiteral("OkeyHM"), id))
                                         : takeClearance(f, ReadOutPatientClearance(conn, id));
        if (Module1::IsDepartmentCleared(id, QStringLiteral("HD"))) {
            message(AlreadyClearedMessage(), ui::vbInformation);
            return;
        }
        if (f.ChargesAllowed)
            OpenChargePosting(f);
        else
            refuseClearance(there, id);
        return;
    }
    default:
        return;
    }
}

// The entry windows save their own lines: the pending list shows them once they close.
void OpenPharmacyRequest(frmFinal& f)
{
    if (!windows().pharmacyEntry)
        return;
    windows().pharmacyEntry();
    f.LoadRequestStatus();
}

void OpenCentralSupplyRequest(frmFinal& f)
{
    if (!windows().centralSupplyEntry)
        return;
    windows().centralSupplyEntry();
    f.LoadRequestStatus();
}

void OpenChargePosting(frmFinal& f)
{
    const bool inPatient = CurrentPatient::IsInPatient();
    // Read afresh: the in-patient's admission, or the out-patient's own registration.
    if (!accountOpen(f))
        return;
    if (inPatient && Global::PatientSearch && Global::PatientSearch->Admission.Room.RoomClassID.trimmed().isEmpty()) {
        message(IncompleteAdmissionMessage(), ui::vbCritical);
        return;
    }
    const ChargeWindowSetup setup = ChargePostingSetup(Global::Session(), Global::UnitCode, inPatient);
    if (windows().chargeWindow)
        windows().chargeWindow(setup);
}

} // namespace WorkstationActions
