#pragma once
#include "platform/db/SpCall.h"
#include <QDateTime>
#include <QString>
#include <QStringList>

// One request line of the nursing request log book, as the unit's procedure
// Velmora..spKidney_AppendKidneyLogBook stores it: 18 text values, always all
// present, in this order. Written by the workstation's Save of the orders grid
// and by the central-supply and pharmacy request entries.
struct RequestLine {
    QString hospitalNumber;      //  1
    QString admissionNumber;     //  2
    QString patientKind;         //  3 "I" in-patient, "O" out-patient
    QString itemCode;            //  4 exam, drug or supply code
    QString amount;              //  5 "" when the item has no price
    QString quantity = QStringLiteral("1"); // 6
    QString dosage = QStringLiteral(" ");   // 7
    QString sectionCode;         //  8
    QString requestDateTime;     //  9 "MM/DD/YYYY HH:MM:SS AM/PM"
    QString department;          // 10 the serving department ("LB", "XR", "CS", "PH", ...)
    QString doctorCode;          // 11 attending doctor
    QString blankField = QStringLiteral(" "); // 12 every writer fills it with one blank
    QString encoder;             // 13 employee code of the signed-in user
    QString remarks;             // 14
    QString description;         // 15
    QString unitCode;            // 16 the requesting unit
    QString statFlag;            // 17 "Y" or "N"
    QString genericFlag = QStringLiteral("0"); // 18

    static constexpr int ValueCount = 18;
    static const QString ProcedureName;

    // The values in the procedure's order.
    QStringList values() const;
    // The call to store this line (values bound when executed).
    db::SpCall call() const;
    // The call as text: `Velmora..spKidney_AppendKidneyLogBook 'v1',...,'v18'`.
    QString commandText() const { return call().commandText(); }

    // A request time in the log book's text form, e.g. "03/07/2024 02:05:09 PM".
    static QString formatRequestTime(const QDateTime& when);
};
