#pragma once
#include "platform/db/Recordset.h"
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace components { class PatientSearch; }

// The clinical summary of one confinement: a document of formatted runs (a
// heading, the patient block and the medications, X-ray, ultrasound and CT-scan
// sections) composed for reading on the chart's clinical summary tab.
namespace ClinicalSummary {

// Colours (&H00BBGGRR) and the line break of the document.
inline constexpr quint32 Blue = 16711680;
inline constexpr quint32 Black = 0;
inline const QString NewLine = QStringLiteral("\n");

// One text in its own character format.
struct Run {
    QString text;
    QString fontName;
    int size = 10;
    quint32 colour = Black;
    bool italic = false;
    bool operator==(const Run& o) const
    {
        return text == o.text && fontName == o.fontName && size == o.size && colour == o.colour && italic == o.italic;
    }
};

// The text trimmed, led by blanks that centre it on `column` (column − length ÷
// 2, a half going to the even number).
QString Centred(const QString& text, int column);
// "M"/"m" Male, "F"/"f" Female, anything else "".
QString SexText(const QString& code);
// An out-patient or emergency visit: the number, trimmed, ends in an upper-case "B".
bool IsOutPatientVisit(const QString& admissionNumber);

// The patient block of a confinement.
struct PatientBlock {
    bool outPatient = false;
    QString lastName, age, admissionNumber;
    QString firstName, sex, hospitalNumber;
    QString middleName, civilStatus, room;
    QString birthDate;
    QString attendingPhysician, admittingDoctor, admittingDiagnosis, chiefComplaints, finalDiagnosis;
};

// Loads the confinement into `patients` (an instance of the caller's own, so
// that nobody else's patient is replaced): the in-patient admission, or the
// out-patient visit of `hospitalNumber` with its patient record. Nothing when
// it is not found.
std::optional<PatientBlock> LoadPatientBlock(components::PatientSearch& patients, const QString& admissionNumber,
                                             const QString& hospitalNumber);

// The confinement's records of one kind ("1" medications, "2" X-ray, "3"
// ultrasound, "4" CT scan), as the confinement-results inquiry answers them.
using RecordsOfKind = std::function<db::Recordset(const QString& kind)>;

// The whole document for the selected confinement, headed by the hospital's
// name and address: its admission and discharge date-time texts (columns 2 and 3 of the confinement list), its patient block
// when it was found, and its records.
QList<Run> Compose(const QString& hospitalName, const QString& hospitalAddress, const QString& admittedText,
                   const QString& dischargedText, const std::optional<PatientBlock>& patient,
                   const RecordsOfKind& records);

} // namespace ClinicalSummary
