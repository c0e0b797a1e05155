#pragma once
#include "platform/db/SpCall.h"
#include <QString>
#include <QVariantList>

// The values the result reports receive, built from plain values so that they
// can be checked without the window.
namespace ResultPrints {

// ---- radiology (radioresult.rpt) ----
struct RadiologySection {
    QString code;        // "XR", "UL", "CT"
    QString title;       // "RADIOLOGY SECTION", ...
    QString reportTitle; // "INTERPRETATION"
    QString signatory;   // "Radiologist", "Ultrasonologist"
};
// The section of a radiology page: 0 X-ray, 1 ultrasound, 2 CT scan.
RadiologySection Section(int page);

// What a radiology print takes of the result: all from the one selected row.
struct RadiologyResult {
    QString transactionNumber;
    QString resultDate;
    QString admissionNumber;
};

// The 13 values of radioresult.rpt, in the report's order: section title,
// hospital name, hospital address, employee code, transaction number, employee
// code, signatory, result date, admission number, section code, transaction
// number, report title, result date.
QVariantList RadiologyValues(const RadiologySection& section, const QString& hospitalName,
                             const QString& hospitalAddress, const QString& employeeCode, const RadiologyResult& result);
// The interpretation as the report prints it: rich text without its formatting,
// any other text as it stands.
QString InterpretationText(const QString& stored);

// ---- heart station ----
struct HeartPatient {
    QString name, age, sex, civilStatus, room, secondDoctor, hospitalNumber;
    QString address;        // the patient's address as the header load keeps it
    QString masterAddress;  // the patient master's address (2D echo statement)
};

struct HeartReport {
    bool valid = false;     // false: the form letter has no report
    db::SpCall statement;   // run before the report opens
    QString file;           // in the Reports folder
    QString caption;
    QVariantList values;
};

// The statement, report and values of a heart-station result by its form letter
// ("A" 2D echo, "B" venous duplex, "C" cerebro, "D" ECG, compared exactly).
// `hospitalAddress` heads the report where the address of the hospital stands.
HeartReport HeartReportFor(const QString& form, const QString& requestNumber, const QString& cardiologistCode,
                           const QString& hospitalAddress, const QString& employeeName, const HeartPatient& patient);

} // namespace ResultPrints
