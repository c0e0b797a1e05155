/*
 * Reads patient, admission, out-patient and reference data for the patient search component, and
 * writes discharges and room transfers. PatientSearch keeps a non-owning pointer to an open
 * SessionConnection. The records built with it as owner reach the database only through its conn()
 * and doctor(). Most look-ups reset or rebuild their record before reading, so a miss leaves an
 * empty record rather than a half-filled one. Ages are whole years counted to a date kept in
 * m_ageAt, such as the admission or visit date, or to today when none is set. Writes run inside
 * db::runInTransaction and turn its failure into a db::DbError.
 */
#include "PatientSearch.h"
#include "ComponentQuery.h"
#include "SessionConnection.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace components {

TQ_COMPONENT(PatientSearch, "Quillon.clsPatientSearch");

namespace {

// Gives the first letter upper-cased with a period, so a middle name "santos" gives "S."; a blank
// name gives an empty string.
QString initialOf(const QString& name)
{
    const QString t = name.trimmed();
    return t.isEmpty() ? QString() : t.left(1).toUpper() + QLatin1Char('.');
}

// Counts whole years and drops one when the birthday has not yet come in the final year. For
// example, someone born on the 15th of a month is counted 23, not 24, on the 14th of that month 24
// years later. Invalid dates, or a date before the birth, give an empty string.
QString yearsAt(const QDate& birth, const QDate& at)
{
    if (!birth.isValid() || !at.isValid() || at < birth)
        return QString();
    int years = at.year() - birth.year();
    if (at < birth.addYears(years))
        --years;
    return QString::number(years);
}

} // namespace

// Each member record gets this object as its owner, and later calls its conn() and doctor().
PatientSearch::PatientSearch() : Admission(this), PatientMaster(this), PatientClass(this) {}

// Builds a second component that shares the given component's open session. It throws when shared
// is null, is not connected, or its session is not open.
std::unique_ptr<PatientSearch> PatientSearch::alongside(const PatientSearch* shared)
{
    auto own = std::make_unique<PatientSearch>();
    QString reserved;
    if (!shared || !shared->connection() || !own->InitConnection(*shared->connection(), reserved))
        throw db::DbError(QStringLiteral("The patient record component is not connected to the database."));
    return own;
}

bool PatientSearch::InitConnection(SessionConnection& conn, QString& reserved)
{
    Q_UNUSED(reserved);
    // Only a pointer is kept, so the SessionConnection must outlive this component. A closed
    // connection leaves the component unconnected, and the method returns false.
    m_session = conn.IsOpen() ? &conn : nullptr;
    return m_session != nullptr;
}

db::Connection& PatientSearch::conn() const
{
    // The session is checked on every call, so one closed after InitConnection throws here instead
    // of being used.
    if (!m_session || !m_session->IsOpen())
        throw db::DbError(QStringLiteral("The patient record component is not connected to the database."));
    return **m_session;
}

DoctorRecord PatientSearch::doctor(const QString& code) const
{
    DoctorRecord d;
    d.Code = code.trimmed();
    // A blank code returns a record with an empty code, without a query. An unknown code returns
    // only the trimmed code.
    if (d.Code.isEmpty())
        return d;
    db::Recordset rs = components::query(conn(),
        QStringLiteral("SELECT LastName, FirstName, MiddleName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"), { d.Code });
    if (rs.EOF_())
        return d;
    d.LastName = rs.Text(QStringLiteral("LastName"));
    d.FirstName = rs.Text(QStringLiteral("FirstName"));
    d.MiddleName = rs.Text(QStringLiteral("MiddleName"));
    QStringList parts;
    // Blank parts are skipped: first name A, a blank middle name and last name C give "A C", while
    // middle name "b" gives "A B. C".
    for (const QString& p : { d.FirstName.trimmed(), initialOf(d.MiddleName), d.LastName.trimmed() })
        if (!p.isEmpty())
            parts << p;
    d.completename = parts.join(QLatin1Char(' '));
    return d;
}

bool PatientSearch::ValidateAdmission(const QString& admissionNumber)
{
    // Loads into a fresh record and then assigns it, so a miss clears the previous admission.
    AdmissionRecord loaded(this);
    const bool found = loaded.load(admissionNumber);
    Admission = loaded;
    return found;
}

bool PatientSearch::ValidatePatient(const QString& hospitalNumber)
{
    return PatientMaster.LoadPatient(hospitalNumber);
}

bool PatientSearch::ValidateRoom(const QString& room)
{
    // Reset first, so a blank or unknown room leaves Room empty.
    Room = RoomLookup();
    const QString id = room.trimmed();
    if (id.isEmpty())
        return false;
    db::Recordset rs = components::query(conn(),
        QStringLiteral("SELECT r.RoomID, r.StationID, ISNULL(s.Station, '') AS Station FROM BUILD_FILE..tbCoRoom r "
                       "LEFT JOIN BUILD_FILE..tbCoStation s ON s.StationID = r.StationID WHERE r.RoomID = ?"),
        { id });
    if (rs.EOF_())
        return false;
    Room.RoomID = rs.Text(QStringLiteral("RoomID"));
    Room.Station = { rs.Text(QStringLiteral("StationID")), rs.Text(QStringLiteral("Station")) };
    return true;
}

// ---- patient master ----

bool PatientRecord::LoadPatient(const QString& hospitalNumber)
{
    // The age-at date survives the reset below, so an admission or visit can set it before loading
    // the patient.
    const QDate ageAt = m_ageAt;
    *this = PatientRecord(m_owner);
    m_ageAt = ageAt;
    const QString number = hospitalNumber.trimmed();
    if (number.isEmpty())
        return false;
    db::Recordset rs = components::query(m_owner->conn(),
        QStringLiteral("SELECT m.*, cs.Description AS CivilStatusDescription, n.Description AS NationalityDescription, "
                       "r.Description AS ReligionDescription FROM PATIENT_DATA..tbMaster m "
                       "LEFT JOIN BUILD_FILE..tbCoCivilStatus cs ON cs.CivilStatusID = m.CivilStatus "
                       "LEFT JOIN BUILD_FILE..tbCoNationality n ON n.NationalityID = m.Nationality "
                       "LEFT JOIN BUILD_FILE..tbCoReligion r ON r.ReligionID = m.Religion "
                       "WHERE m.HospNum = ?"),
        { number });
    if (rs.EOF_())
        return false;
    HospitalNumber = rs.Text(QStringLiteral("HospNum"));
    LastName = rs.Text(QStringLiteral("LastName"));
    FirstName = rs.Text(QStringLiteral("FirstName"));
    MiddleName = rs.Text(QStringLiteral("MiddleName"));
    Sex = rs.Text(QStringLiteral("Sex"));
    BirthDate = rs.StoredDate(QStringLiteral("BirthDate"));
    bloodtype = rs.Text(QStringLiteral("BloodType"));
    CivilStatus = { rs.Text(QStringLiteral("CivilStatus")), rs.Text(QStringLiteral("CivilStatusDescription")) };
    Account.AccountNumber = rs.Text(QStringLiteral("AccountNum"));
    Address.HouseStreet = rs.Text(QStringLiteral("HouseStreet"));
    Address.Barangay = rs.Text(QStringLiteral("Barangay"));
    Address.Town = rs.Text(QStringLiteral("Town"));
    Address.Province = rs.Text(QStringLiteral("Province"));
    QStringList parts;
    // Blank parts are skipped and the rest trimmed: street S, a blank barangay, town T and
    // province P give "S, T, P".
    for (const QString& p : { Address.HouseStreet, Address.Barangay, Address.Town, Address.Province })
        if (!p.trimmed().isEmpty())
            parts << p.trimmed();
    Address.CompleteAddress = parts.join(QStringLiteral(", "));
    // Age is counted to m_ageAt when that is set, otherwise to today.
    Age = yearsAt(BirthDate.date(), m_ageAt.isValid() ? m_ageAt : QDate::currentDate());
    BirthPlace = rs.Text(QStringLiteral("BirthPlace"));
    Nationality = { rs.Text(QStringLiteral("Nationality")), rs.Text(QStringLiteral("NationalityDescription")) };
    Religion = { rs.Text(QStringLiteral("Religion")), rs.Text(QStringLiteral("ReligionDescription")) };
    Spouse.SpouseName = rs.Text(QStringLiteral("SpouseName"));
    Father.FatherName = rs.Text(QStringLiteral("FatherName"));
    Mother.MotherName = rs.Text(QStringLiteral("MotherName"));
    // Only the allergy codes are filled, from the columns Allergy1 to Allergy5.
    AllergyRecord* allergySlots[] = { &Allergy1, &Allergy2, &Allergy3, &Allergy4, &Allergy5 };
    for (int i = 0; i < 5; ++i)
        allergySlots[i]->Code = rs.Text(QStringLiteral("Allergy%1").arg(i + 1));
    return true;
}

bool PatientRecord::CopyFrom(const PatientRecord& loaded)
{
    // Keeps this record's own age-at date and recounts the age against it, so one loaded patient
    // can show different ages for different visits. A copy without a hospital number returns
    // false.
    const QDate ageAt = m_ageAt;
    *this = loaded;
    m_ageAt = ageAt;
    if (HospitalNumber.isEmpty())
        return false;
    Age = yearsAt(BirthDate.date(), m_ageAt.isValid() ? m_ageAt : QDate::currentDate());
    return true;
}

// ---- admission ----

void AdmissionRecord::readFlags(const db::Recordset& rs)
{
    // Shared by load and Refresh, so both read the billing date and the same nine flags.
    BillingDate = rs.StoredDate(QStringLiteral("BillingDate"));
    Okeylab = rs.Bool(QStringLiteral("Okeylab"));
    Okeyxray = rs.Bool(QStringLiteral("Okeyxray"));
    Okeyultra = rs.Bool(QStringLiteral("Okeyultra"));
    OkeyAU = rs.Bool(QStringLiteral("OkeyAU"));
    OkeyCT = rs.Bool(QStringLiteral("OkeyCT"));
    OkeyHS = rs.Bool(QStringLiteral("OkeyHS"));
    OkeyNU = rs.Bool(QStringLiteral("OkeyNU"));
    OkeyPT = rs.Bool(QStringLiteral("OkeyPT"));
    OkeyRTS = rs.Bool(QStringLiteral("OkeyRTS"));
}

bool AdmissionRecord::load(const QString& admissionNumber)
{
    // Unlike LoadPatient, this does not reset the record on a miss; ValidateAdmission calls it on
    // a fresh record.
    const QString number = admissionNumber.trimmed();
    if (number.isEmpty())
        return false;
    db::Recordset rs = components::query(m_owner->conn(),
        QStringLiteral("SELECT a.*, r.RoomClassID, h.Description AS HowAdmittedDescription "
                       "FROM PATIENT_DATA..tbPatient a "
                       "LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = a.RoomID "
                       "LEFT JOIN BUILD_FILE..tbCoHowAdmitted h ON h.HowAdmittedID = a.HowAdmitted "
                       "WHERE a.IdNum = ?"),
        { number });
    if (rs.EOF_())
        return false;
    IDNumber = rs.Text(QStringLiteral("IdNum"));
    HospitalNumber = rs.Text(QStringLiteral("HospNum"));
    Age = rs.Text(QStringLiteral("Age"));
    AdmissionDate = rs.StoredDate(QStringLiteral("AdmDate"));
    dischargeDate = rs.StoredDate(QStringLiteral("DcrDate"));
    readFlags(rs);
    History = { rs.Text(QStringLiteral("AdmittingDiagnosis")), rs.Text(QStringLiteral("ChiefComplaint")),
                rs.Text(QStringLiteral("AdmittingImpression")) };
    HowAdmitted = { rs.Text(QStringLiteral("HowAdmitted")), rs.Text(QStringLiteral("HowAdmittedDescription")) };
    Account = { rs.Text(QStringLiteral("AccountNum")), rs.Text(QStringLiteral("Company")) };
    Room = { rs.Text(QStringLiteral("RoomID")), rs.Text(QStringLiteral("RoomClassID")) };
    // Each doctor look-up is one more query, so a full load makes four queries plus the patient's.
    AttendingDoctor1 = m_owner->doctor(rs.Text(QStringLiteral("AttendingDr1")));
    AttendingDoctor2 = m_owner->doctor(rs.Text(QStringLiteral("AttendingDr2")));
    AdmittingDoctor = m_owner->doctor(rs.Text(QStringLiteral("AdmittingDr")));
    History.FinalDiagnosis = rs.Text(QStringLiteral("FinalDiagnosis"));
    History.Procedures = rs.Text(QStringLiteral("Procedures"));
    // The patient's age is counted to the admission date rather than to today.
    Patient.m_ageAt = AdmissionDate.date();
    Patient.LoadPatient(HospitalNumber);
    return true;
}

void AdmissionRecord::Refresh()
{
    // Does nothing for a record that was never loaded. Only the billing date and flags are read
    // again.
    if (IDNumber.isEmpty())
        return;
    db::Recordset rs = components::query(m_owner->conn(),
        QStringLiteral("SELECT BillingDate, Okeylab, Okeyxray, Okeyultra, OkeyAU, OkeyCT, OkeyHS, OkeyNU, OkeyPT, OkeyRTS "
                       "FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"),
        { IDNumber });
    if (!rs.EOF_())
        readFlags(rs);
}

bool AdmissionRecord::DischargePatient(const QString& admissionNumber, QString& dischargeDate, QString& resultCode,
                                       QString& dispositionCode, const QString& employeeCode, const QString& room,
                                       QString& doctorCode)
{
    Q_UNUSED(room);
    Q_UNUSED(doctorCode);
    // The date is parsed before any database work; unparseable text throws a DbError worded like a
    // SQL Server conversion error.
    const QDateTime when = db::parseDateTimeText(dischargeDate.trimmed());
    if (!when.isValid())
        throw db::DbError(QStringLiteral("Conversion failed when converting date and/or time from character string "
                                         "('%1').").arg(dischargeDate));
    db::Connection& c = m_owner->conn();
    const QString adm = admissionNumber.trimmed();
    bool done = false;
    QString error;
    const bool ok = db::runInTransaction(c, [&] {
        // An admission that is missing or already discharged leaves done false and returns without
        // an error or an update.
        if (components::query(c, QStringLiteral("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ? AND DcrDate IS NULL"),
                      { adm }).EOF_())
            return;
        components::query(c, QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = ?, DcrResult = ?, DcrDisposition = ?, "
                                 "DischargedBy = ? WHERE IdNum = ?"),
                  { when, resultCode.trimmed(),
                    dispositionCode.trimmed(), employeeCode.trimmed(), adm });
        done = true;
    }, &error);
    // A failure inside the transaction reaches the caller as a DbError carrying its text.
    if (!ok)
        throw db::DbError(error);
    // The in-memory discharge date changes only when this record holds the same admission,
    // compared without case.
    if (done && IDNumber.compare(adm, Qt::CaseInsensitive) == 0)
        this->dischargeDate = when;
    return done;
}

bool AdmissionRecord::RoomTransfer(const QString& admissionNumber, const QString& newRoom, const QString& when,
                                   const QString& employeeCode, const QString& remarks, const QString& flag)
{
    const QDateTime at = db::parseDateTimeText(when.trimmed());
    if (!at.isValid())
        throw db::DbError(QStringLiteral("Conversion failed when converting date and/or time from character string "
                                         "('%1').").arg(when));
    db::Connection& c = m_owner->conn();
    const QString adm = admissionNumber.trimmed();
    bool moved = false;
    QString error;
    const bool ok = db::runInTransaction(c, [&] {
        // Both the new room and an open admission must exist; otherwise nothing is written and the
        // method returns false.
        db::Recordset room = components::query(c, QStringLiteral("SELECT RoomID FROM BUILD_FILE..tbCoRoom WHERE RoomID = ?"),
                                       { newRoom.trimmed() });
        db::Recordset current = components::query(c,
            QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = ? AND DcrDate IS NULL"), { adm });
        if (room.EOF_() || current.EOF_())
            return;
        // The room ID is taken from the room table row, so the stored spelling is written rather
        // than the typed one.
        const QString roomId = room.Text(QStringLiteral("RoomID"));
        components::query(c, QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = ? WHERE IdNum = ?"), { roomId, adm });
        // The transfer log keeps the room the admission had before this update.
        components::query(c, QStringLiteral("INSERT INTO PATIENT_DATA..tbRoomTransfer (IdNum, OldRoom, NewRoom, TransferDate, "
                                 "TransferredBy, Remarks, Flag) VALUES (?,?,?,?,?,?,?)"),
                  { adm, current.Text(QStringLiteral("RoomID")), roomId,
                    at, employeeCode.trimmed(), remarks, flag });
        moved = true;
        if (IDNumber.compare(adm, Qt::CaseInsensitive) == 0)
            Room.RoomID = roomId;
    }, &error);
    if (!ok)
        throw db::DbError(error);
    return moved;
}

// ---- out-patient visit ----

bool OutPatientVisit::OpenOutPatient(const QString& admissionNumber, const QString& hospitalNumber)
{
    // Built in a fresh visit and assigned at the end. A blank number or no matching row (both
    // IdNum and HospNum must match) resets this visit to empty and returns false.
    OutPatientVisit loaded(m_owner);
    const QString number = admissionNumber.trimmed();
    db::Recordset rs;
    if (!number.isEmpty())
        rs = components::query(m_owner->conn(),
            QStringLiteral("SELECT o.*, h.Description AS HowAdmittedDescription FROM PATIENT_DATA..tbOutPatient o "
                           "LEFT JOIN BUILD_FILE..tbCoHowAdmitted h ON h.HowAdmittedID = o.HowAdmitted "
                           "WHERE o.IdNum = ? AND o.HospNum = ?"),
            { number, hospitalNumber.trimmed() });
    if (number.isEmpty() || rs.EOF_()) {
        *this = loaded;
        return false;
    }
    loaded.IDNumber = rs.Text(QStringLiteral("IdNum"));
    loaded.HospitalNumber = rs.Text(QStringLiteral("HospNum"));
    loaded.Age = rs.Text(QStringLiteral("Age"));
    loaded.AdmissionDate = rs.StoredDate(QStringLiteral("AdmDate"));
    loaded.dischargeDate = rs.StoredDate(QStringLiteral("DcrDate"));
    loaded.BillingDate = rs.StoredDate(QStringLiteral("BillingDate"));
    loaded.Company = rs.Text(QStringLiteral("Company"));
    loaded.doctor1 = m_owner->doctor(rs.Text(QStringLiteral("DoctorID1")));
    loaded.doctor2 = m_owner->doctor(rs.Text(QStringLiteral("DoctorID2")));
    loaded.doctor3 = m_owner->doctor(rs.Text(QStringLiteral("DoctorID3")));
    loaded.OPDHistory = { rs.Text(QStringLiteral("ChiefComplaint")),
                          { rs.Text(QStringLiteral("HowAdmitted")), rs.Text(QStringLiteral("HowAdmittedDescription")) },
                          rs.Text(QStringLiteral("BloodPressure")), rs.Text(QStringLiteral("Temperature")),
                          rs.Text(QStringLiteral("Weight")) };
    // the visit's patient is loaded on request; his age counts at the visit
    loaded.Patient.m_ageAt = loaded.AdmissionDate.date();
    *this = loaded;
    return true;
}

void OutPatientVisit::Refresh()
{
    // Does nothing for a visit that was never opened. Only the billing and discharge dates are
    // read again; a missing row leaves them unchanged.
    if (IDNumber.isEmpty())
        return;
    db::Recordset rs = components::query(m_owner->conn(),
        QStringLiteral("SELECT BillingDate, DcrDate FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?"), { IDNumber });
    if (rs.EOF_())
        return;
    BillingDate = rs.StoredDate(QStringLiteral("BillingDate"));
    dischargeDate = rs.StoredDate(QStringLiteral("DcrDate"));
}

} // namespace components
