/*
 * Builds the clinical summary as a flat list of formatted runs. LoadPatientBlock fills a
 * PatientBlock from either the in-patient admission or the out-patient visit, loaded through the
 * caller's PatientSearch. Compose turns that block, the two date texts and the four record kinds
 * into runs in reading order. Compose calls the RecordsOfKind callback once per kind, medications
 * first and CT scan last, and writes a section heading only when that kind has records. Centred,
 * SexText and IsOutPatientVisit are pure text helpers used by both steps.
 */
#include "ClinicalSummary.h"
#include "common/Formats.h"
#include "platform/components/PatientSearch.h"
#include "platform/components/ConfinementResultInquiry.h"
#include "shell/Module1.h"
#include <cmath>

namespace ClinicalSummary {

namespace {

// These are the font names the runs carry. Courier New is fixed-width, so the padded patient and
// medication lines keep their columns.
const QString Arial = QStringLiteral("Arial");
const QString Courier = QStringLiteral("Courier New");
const QString Corsiva = QStringLiteral("Monotype Corsiva");

// A negative count gives an empty string, so a centring column smaller than half the text adds no
// blanks rather than failing.
QString blanks(int n) { return QString(qMax(0, n), QLatin1Char(' ')); }
QString pad(const QString& value, int width) { return Module1::PadLeft(value, short(width), 1); }

// Removes trailing blanks only; leading blanks are kept, unlike trimmed().
QString rtrim(QString t)
{
    while (!t.isEmpty() && t.back() == QLatin1Char(' '))
        t.chop(1);
    return t;
}

} // namespace

QString Centred(const QString& text, int column)
{
    const QString t = text.trimmed();
    // "Clinical Summary" has 16 characters, so on column 70 it gets 70 − 8 = 62 leading blanks. A
    // 5-character text gives 2.5, which rounds to 2 under the default rounding mode; a 7-character
    // text gives 3.5, which rounds to 4.
    const int lead = column - int(std::nearbyint(t.size() / 2.0));   // ties to even
    return blanks(lead) + t;
}

QString SexText(const QString& code)
{
    // Only the exact one-letter text matches, in either case, so "Male" or " M" gives an empty
    // text.
    if (code.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Male");
    if (code.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Female");
    return QString();
}

bool IsOutPatientVisit(const QString& admissionNumber)
{
    // The test is case-sensitive after trimming: "1234B " is a visit, while "1234b" is treated as
    // an admission.
    return admissionNumber.trimmed().endsWith(QLatin1Char('B'));
}

std::optional<PatientBlock> LoadPatientBlock(components::PatientSearch& patients, const QString& admissionNumber,
                                             const QString& hospitalNumber)
{
    PatientBlock b;
    b.outPatient = IsOutPatientVisit(admissionNumber);
    // An admission must pass ValidateAdmission, after which patients.Admission holds its record.
    // If the check fails there is no block, and Compose then prints only the heading and the
    // records.
    if (!b.outPatient) {
        if (!patients.ValidateAdmission(admissionNumber))
            return std::nullopt;
        const components::AdmissionRecord& a = patients.Admission;
        b.lastName = a.Patient.LastName;
        b.age = a.Age;
        b.admissionNumber = a.IDNumber;
        b.firstName = a.Patient.FirstName;
        b.sex = a.Patient.Sex;
        b.hospitalNumber = a.HospitalNumber;
        b.middleName = a.Patient.MiddleName;
        b.civilStatus = a.Patient.CivilStatus.Description;
        b.room = a.Room.RoomID;
        b.birthDate = Formats::DateText(a.Patient.BirthDate);
        b.attendingPhysician = a.AttendingDoctor1.completename;
        b.admittingDoctor = a.AdmittingDoctor.completename;
        b.admittingDiagnosis = a.History.AdmittingDiagnosis;
        b.chiefComplaints = a.History.ChiefComplaint;
        b.finalDiagnosis = a.History.FinalDiagnosis;
        return b;
    }
    // Visits are opened through the out-patient object inside `patients`, and the visit's patient
    // record is then loaded separately by hospital number. Only the result of OpenOutPatient
    // decides whether a block is returned.
    components::OutPatientVisit& v = patients.PatientClass.clsOutPatient;
    if (!v.OpenOutPatient(admissionNumber, hospitalNumber))
        return std::nullopt;
    v.Patient.LoadPatient(hospitalNumber);
    b.lastName = v.Patient.LastName;
    b.age = v.Patient.Age;
    b.admissionNumber = v.IDNumber;
    b.firstName = v.Patient.FirstName;
    b.sex = v.Patient.Sex;
    b.hospitalNumber = v.HospitalNumber;
    b.middleName = v.Patient.MiddleName;
    b.civilStatus = v.Patient.CivilStatus.Description;
    // A visit has no room, so a fixed text fills the room column. The admitting doctor, admitting
    // diagnosis and final diagnosis stay empty.
    b.room = QStringLiteral("ER/OPD");
    b.birthDate = Formats::DateText(v.Patient.BirthDate);
    b.attendingPhysician = v.doctor1.completename;
    b.chiefComplaints = v.OPDHistory.ChiefComplaint;
    return b;
}

QList<Run> Compose(const QString& hospitalName, const QString& hospitalAddress, const QString& admittedText,
                   const QString& dischargedText, const std::optional<PatientBlock>& patient,
                   const RecordsOfKind& records)
{
    QList<Run> doc;
    auto add = [&doc](const QString& text, const QString& font, int size, quint32 colour, bool italic) {
        doc.append(Run{ text, font, size, colour, italic });
    };

    // heading
    add(NewLine, Arial, 14, Blue, false);
    add(Centred(hospitalName, 40) + NewLine, Courier, 10, Black, false);
    add(Centred(hospitalAddress, 40) + NewLine, Courier, 10, Black, false);
    add(Centred(QStringLiteral("Clinical Summary"), 70) + NewLine, Corsiva, 14, Blue, false);
    add(NewLine, Arial, 14, Blue, false);

    if (patient) {
        const PatientBlock& p = *patient;
        // Each printed line holds three label/value pairs: the first value is padded to 15, the
        // second to 10, and the third goes unpadded before the line break.
        struct Line { const char* a; QString va; const char* b; QString vb; const char* c; QString vc; };
        const Line lines[] = {
            { "Lastname   :", p.lastName, "Age         :", p.age, "Admission Number :", p.admissionNumber },
            { "Firstname  :", p.firstName, "Sex         :", SexText(p.sex), "Hospital Number  :", p.hospitalNumber },
            { "Middlename :", p.middleName, "Civil Status:", p.civilStatus, "Room/Ward Number :", p.room },
        };
        for (const Line& l : lines) {
            add(QString::fromLatin1(l.a), Courier, 10, Blue, false);
            add(QLatin1Char(' ') + pad(l.va, 15), Courier, 10, Black, false);
            add(QLatin1Char(' ') + QString::fromLatin1(l.b), Courier, 10, Blue, false);
            add(QLatin1Char(' ') + pad(l.vb, 10), Courier, 10, Black, false);
            add(QLatin1Char(' ') + QString::fromLatin1(l.c), Courier, 10, Blue, false);
            add(QLatin1Char(' ') + l.vc + NewLine, Courier, 10, Black, false);
        }
        add(QStringLiteral("Birthdate  :"), Courier, 10, Blue, false);
        add(QLatin1Char(' ') + rtrim(p.birthDate) + NewLine, Courier, 10, Black, false);

        // A rule of 57 underscores in the larger font separates the patient block from the
        // confinement details.
        add(QString(57, QLatin1Char('_')) + NewLine, Arial, 14, Black, false);
        add(NewLine, Arial, 14, Blue, false);

        // Every label is written in italic. A shown value follows in small Arial after five blanks
        // and ends its line, so a visit still prints the Admitting Doctor and Admitting Diagnosis
        // lines, with empty values.
        const struct { const char* label; QString value; bool shown; } entries[] = {
            { "Date Admitted        :", Formats::Format(QVariant(admittedText), Formats::DatePattern), true },
            { "Date Discharged      :", Formats::Format(QVariant(dischargedText), Formats::DatePattern), true },
            { "Attending Physician  :", p.attendingPhysician, true },
            { "Admitting Doctor     :", p.outPatient ? QString() : p.admittingDoctor, true },
            { "Admitting Diagnosis  :", p.outPatient ? QString() : p.admittingDiagnosis, true },
            { "Chief Complaints     :", p.chiefComplaints, true },
            // a visit has no final diagnosis: its label ends the block
            { "Final Diagnosis      :", p.finalDiagnosis, !p.outPatient },
        };
        for (const auto& e : entries) {
            add(QString::fromLatin1(e.label), Courier, 10, Blue, true);
            if (e.shown)
                add(blanks(5) + e.value + NewLine, Arial, 8, Black, false);
        }
        add(NewLine, Arial, 14, Blue, true);
    }

    const struct { const char* kind; const char* title; } sections[] = {
        { components::ConfinementResultInquiry::Medications, "Medications :" },
        { components::ConfinementResultInquiry::Xray, "Xray Examinations :" },
        { components::ConfinementResultInquiry::Ultrasound, "Ultrasound Examinations :" },
        { components::ConfinementResultInquiry::CTScan, "CT-Scan Examinations :" },
    };
    for (const auto& s : sections) {
        const bool medications = qstrcmp(s.kind, components::ConfinementResultInquiry::Medications) == 0;
        db::Recordset rs = records(QString::fromLatin1(s.kind));
        // The heading, plus the column captions for medications, is written only when the first
        // read finds a record. An empty kind adds nothing but the trailing blank line.
        if (!rs.EOF_()) {
            add(QString::fromLatin1(s.title) + NewLine, Arial, 10, Blue, true);
            if (medications)
                add(blanks(7) + pad(QStringLiteral("Rx Date"), 13) + pad(QStringLiteral("Brand Name"), 35)
                        + pad(QStringLiteral("Dosage"), 25) + pad(QStringLiteral("Qty"), 5),
                    Courier, 8, Black, false);
        }
        for (; !rs.EOF_(); rs.MoveNext()) {
            if (medications) {
                // Medication rows with a null TransDate are skipped without output. The other rows
                // use columns 10, 30, 20 and 3 wide, with 3, 5, 5 and 2 blanks after them, making
                // 78 characters per row.
                if (rs.IsNull(QStringLiteral("TransDate")))
                    continue;
                add(pad(rs.Text(QStringLiteral("TransDate")), 10) + blanks(3) + pad(rs.Text(QStringLiteral("Drug Name")), 30)
                        + blanks(5) + pad(rs.Text(QStringLiteral("Dosage")), 20) + blanks(5)
                        + pad(rs.Text(QStringLiteral("Quantity")), 3) + blanks(2) + NewLine,
                    Courier, 8, Black, false);
                continue;
            }
            // Every other kind prints, for each record, the examination and its date indented ten
            // blanks, then the interpretation, then a blank line.
            add(blanks(10) + rs.Text(QStringLiteral("Examination")) + QLatin1Char(' ') + rs.Text(QStringLiteral("Exam. Date"))
                    + NewLine,
                Arial, 8, Blue, false);
            add(rs.Text(QStringLiteral("INTERPRETATION")) + NewLine, Arial, 8, Black, false);
            add(NewLine, Arial, 8, Black, false);
        }
        // A large blank line follows every section except the last one, CT scan.
        if (qstrcmp(s.kind, components::ConfinementResultInquiry::CTScan) != 0)
            add(NewLine, Arial, 14, Blue, true);
    }
    return doc;
}

} // namespace ClinicalSummary
