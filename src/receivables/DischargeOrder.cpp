/*
 * Reads the ward's discharge order and any saved notice of an admission, checks the discharge
 * window's date and time boxes, and writes the notice through one stored-procedure call.
 * CheckEntries is meant to pass before NoticeCall builds the values, since NoticeCall passes the
 * order and operation dates as typed and rewrites only the bill-up-to date. Send reads the saved
 * notice again inside its own transaction, so a notice that became final or printed after the
 * window loaded it is not overwritten. The processing sheet side fills one program-wide
 * ProcessingSheetValues from the loaded admission, turns it into named report parameters, and
 * shows them in the shared report window through Module1.
 */
#include "DischargeOrder.h"
#include "common/Formats.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/db/DbError.h"
#include "platform/reports/Report.h"
#include "shell/Module1.h"

namespace DischargeOrder {

namespace {

// Every procedure call in this file sends the admission through here, so the key used for an
// admission is set in one place.
QString admissionKey(const QString& admissionNumber) { return admissionNumber; }

} // namespace

std::optional<NurseOrder> NursingOrder(db::Connection& conn, const QString& admissionNumber)
{
    db::Recordset rs = conn.Execute(
        db::SpCall(QStringLiteral("Velmora..spKidney_SearchNurseDischargeOrder"), { admissionKey(admissionNumber) }));
    // No row means the ward has written no discharge order; the caller gets nothing instead of two
    // invalid dates.
    if (rs.EOF_())
        return std::nullopt;
    return NurseOrder{ rs.DateTime(QStringLiteral("noticedate")), rs.DateTime(QStringLiteral("billupto")) };
}

std::optional<SavedNotice> CheckNotice(db::Connection& conn, const QString& admissionNumber)
{
    db::Recordset rs = conn.Execute(
        db::SpCall(QStringLiteral("Velmora..spKidney_CheckDcrNotice"), { admissionKey(admissionNumber) }));
    if (rs.EOF_())
        return std::nullopt;
    SavedNotice n;
    n.BillUpTo = rs.DateTime(QStringLiteral("billupto"));
    n.OrderedDate = rs.DateTime(QStringLiteral("OrderedDate"));
    n.OperationDate = rs.DateTime(QStringLiteral("OperationDate"));
    n.MedicalFees = rs.Text(QStringLiteral("MedicalFees"));
    n.Remarks = rs.Text(QStringLiteral("remarks"));
    n.FinalDiagnosis = rs.Text(QStringLiteral("FinalDiagnosis"));
    n.Procedures = rs.Text(QStringLiteral("Procedures"));
    // Trimmed so that a padded status such as "S " still reads as saved in IsLocked.
    n.RecordStatus = rs.Text(QStringLiteral("Recordstatus")).trimmed();
    return n;
}

bool IsLocked(const QString& recordStatus)
{
    // Empty (no notice yet) and "S" stay writable; any other non-blank text locks, e.g. " F "
    // trims to "F" and locks, while "" does not.
    const QString s = recordStatus.trimmed();
    return !s.isEmpty() && s != QLatin1String("S");
}

bool IsDate(const QString& text)
{
    // The mask text "__/__/____" never parses, which is why callers test EmptyDate separately
    // before calling this.
    return QDate::fromString(text.trimmed(), QStringLiteral("MM/dd/yyyy")).isValid();
}

bool IsTime(const QString& text)
{
    // The patterns are tried in turn and the first that parses wins, e.g. "22:30" fails every AP
    // pattern and matches "H:mm", while "10:30PM" matches "h:mmAP".
    const QString t = text.trimmed().toUpper();
    for (const char* f : { "h:mm AP", "h:mm:ss AP", "hh:mm AP", "hh:mm:ss AP", "H:mm", "H:mm:ss", "h:mmAP", "h:mm:ssAP" })
        if (QTime::fromString(t, QString::fromLatin1(f)).isValid())
            return true;
    return false;
}

QString OrderDateMessage(const QString& text)
{
    return QStringLiteral("Invalid ORDER DATE -> ") + text + QStringLiteral(" ") + QStringLiteral("e.g (01/18/2002)");
}

QString OperationDateMessage(const QString& text)
{
    return QStringLiteral("Invalid OPERATION DATE") + text + QStringLiteral(" e.g (01/18/2002)");
}

std::optional<Fault> CheckEntries(const Entries& e)
{
    // A blank box or the untouched date mask passes; only filled, unreadable text is a fault. Time
    // boxes have no mask, so only blank passes there.
    auto wrongDate = [](const QString& t) { return t != EmptyDate && !t.trimmed().isEmpty() && !IsDate(t); };
    auto wrongTime = [](const QString& t) { return !t.trimmed().isEmpty() && !IsTime(t); };
    // The order of these checks decides which fault is reported: all dates before any time, so a
    // bad order time and a bad bill-up-to date together report the bill-up-to date.
    if (wrongDate(e.OrderDate))
        return Fault{ Fault::OrderDate, OrderDateMessage(e.OrderDate) };
    if (wrongDate(e.OperationDate))
        return Fault{ Fault::OperationDate, OperationDateMessage(e.OperationDate) };
    if (wrongDate(e.BillUpTo))
        return Fault{ Fault::BillUpTo, QStringLiteral("Invalid BILL UP TO DATE -> ") + e.BillUpTo
                                           + QStringLiteral(" e.g (01/18/2002)") };
    if (wrongTime(e.OrderTime))
        return Fault{ Fault::OrderTime, InvalidTimeMessage };
    if (wrongTime(e.OperationTime))
        return Fault{ Fault::OperationTime, InvalidTimeMessage };
    return std::nullopt;
}

QString DateTimeValue(const QString& date, const QString& time)
{
    // A blank or masked date gives "" even when a time was typed; otherwise both are joined as
    // typed, e.g. "01/18/2002" and "10:30 PM" give "01/18/2002 10:30 PM".
    if (date == EmptyDate || date.trimmed().isEmpty())
        return QString();
    return date + QStringLiteral(" ") + time;
}

db::SpCall NoticeCall(const Patient& p, const Entries& e, const QString& employeeCode, const QDateTime& now,
                      const QString& recordStatus)
{
    // Only bill-up-to is rewritten: a valid date becomes midnight in this format, e.g.
    // "01/18/2002" gives "01/18/2002 12:00:00 AM"; an invalid or masked box leaves it "".
    const QString fmt = QStringLiteral("MM/dd/yyyy hh:mm:ss AP");
    QString billUpTo;
    if (IsDate(e.BillUpTo))
        billUpTo = QDateTime(QDate::fromString(e.BillUpTo.trimmed(), QStringLiteral("MM/dd/yyyy")), QTime(0, 0))
                       .toString(fmt);
    // The twelve values are positional, so their order here must match the procedure's parameters.
    return db::SpCall(QStringLiteral("Velmora..spKidney_SendDcrNotice"),
                      { p.AdmissionNumber, p.Name, employeeCode, now.toString(fmt),
                        DateTimeValue(e.OrderDate, e.OrderTime), billUpTo,
                        DateTimeValue(e.OperationDate, e.OperationTime), e.Diagnosis, e.Procedures, e.MedicalFees,
                        e.Remarks, recordStatus });
}

bool Send(db::Connection& conn, const Patient& p, const Entries& e, const QString& employeeCode,
          const QString& recordStatus, QString* error)
{
    // The lock check and the write share one transaction; throwing LockedMessage rolls back and
    // makes Send answer false with that text as the error.
    return db::runInTransaction(conn, [&] {
        if (const auto saved = CheckNotice(conn, p.AdmissionNumber); saved && IsLocked(saved->RecordStatus))
            throw db::DbError(LockedMessage);
        conn.Execute(NoticeCall(p, e, employeeCode, QDateTime::currentDateTime(), recordStatus));
    }, error);
}

ProcessingSheetValues& SheetValues()
{
    // Created on first call and shared by every caller for the rest of the program's run.
    static ProcessingSheetValues v;
    return v;
}

bool FillInPatientValues(components::PatientSearch& patients, const QString& admissionNumber,
                         ProcessingSheetValues& v, const QDateTime& now)
{
    // When the admission does not validate, v is returned unchanged.
    if (!patients.ValidateAdmission(admissionNumber))
        return false;
    const components::AdmissionRecord& a = patients.Admission;
    v.Lastname = a.Patient.LastName;
    v.Firstname = a.Patient.FirstName;
    v.Middlename = a.Patient.MiddleName;
    v.Status = a.Patient.CivilStatus.Description;
    v.Age = a.Patient.Age;
    v.Sex = a.Patient.Sex == QLatin1String("M") ? QStringLiteral("male") : QStringLiteral("Female");
    v.Idnum = a.IDNumber;
    v.Hospnum = a.HospitalNumber;
    v.RoomNum = a.Room.RoomID;
    v.AdmissionDate = Formats::Format(a.AdmissionDate, Formats::RequestTimePattern);
    v.AdmissionTime = Formats::Format(a.AdmissionDate, QStringLiteral("hh:mm AM/PM"));
    v.Doctor1 = a.AttendingDoctor1.FirstName + QStringLiteral(" ") + a.AttendingDoctor1.LastName;
    // The discharge date and time are taken from `now`, the caller's clock, not from any stored
    // record.
    v.DischargeDate = now.toString(QStringLiteral("MM/dd/yyyy"));
    v.DischargeTime = now.toString(QStringLiteral("hh:mm AP"));
    v.Diagnosis = a.History.FinalDiagnosis;
    return true;
}

QList<QPair<QString, QString>> SheetParameters(const ProcessingSheetValues& v, const QString& nurse)
{
    // Billupto, NoticeDate, NoticeTime and Operation are not set by FillInPatientValues, so they
    // go out as the shared values last held them; Remarks and HospAdd always go out empty.
    return { { QStringLiteral("RoomNum"), v.RoomNum }, { QStringLiteral("Lastname"), v.Lastname },
             { QStringLiteral("Firstname"), v.Firstname }, { QStringLiteral("Middlename"), v.Middlename },
             { QStringLiteral("Hospnum"), v.Hospnum }, { QStringLiteral("Sex"), v.Sex },
             { QStringLiteral("Status"), v.Status }, { QStringLiteral("Age"), v.Age },
             { QStringLiteral("Idnum"), v.Idnum }, { QStringLiteral("Billupto"), v.Billupto },
             { QStringLiteral("AdmissionDate"), v.AdmissionDate }, { QStringLiteral("AdmissionTime"), v.AdmissionTime },
             { QStringLiteral("NoticeDate"), v.NoticeDate }, { QStringLiteral("NoticeTime"), v.NoticeTime },
             { QStringLiteral("DischargeDate"), v.DischargeDate }, { QStringLiteral("DischargeTime"), v.DischargeTime },
             { QStringLiteral("Doctor1"), v.Doctor1 }, { QStringLiteral("Remarks"), QString() },
             { QStringLiteral("Diagnosis"), v.Diagnosis }, { QStringLiteral("Operation"), v.Operation },
             { QStringLiteral("Nurse"), nurse }, { QStringLiteral("HospAdd"), QString() } };
}

void PrintProcessingSheet(const ProcessingSheetValues& v, const QString& nurse)
{
    // The opened report replaces any report held in Module1::CurrentReport, and ShowReportViewer
    // below shows that one.
    Module1::CurrentReport = reports::Report::open(Module1::ReportPath(QStringLiteral("hbps.rpt")));
    for (const auto& table : Module1::CurrentReport->tables())
        Module1::SetTableLogOn(*table, QStringLiteral("Station"));
    const auto values = SheetParameters(v, nurse);
    // A report parameter with no matching name keeps its own value, and a name the report lacks is
    // ignored; values are cleared first so a match carries only the new value.
    for (const auto& field : Module1::CurrentReport->parameterFields())
        for (const auto& [name, value] : values)
            if (field->name().compare(name, Qt::CaseInsensitive) == 0) {
                field->clearCurrentValues();
                field->addCurrentValue(value);
            }
    Module1::ShowReportViewer(false, QStringLiteral("PATIENT'S LEDGER"), false);
}

} // namespace DischargeOrder
