#pragma once
#include "platform/db/Recordset.h"
#include "platform/db/SpCall.h"
#include <QDateTime>
#include <QString>
#include <optional>

namespace db { class Connection; }
namespace ui { class FlexGrid; }

// The vital signs of the workstation's chart: one reading entered and saved in
// its own transaction, and the admission's readings listed.
namespace VitalSigns {

// One reading as it is saved.
struct Reading {
    QString admissionNumber;
    QDateTime takenAt;
    QString bloodPressure;   // "120/80"
    QString temperature;     // "36.5"
    QString pulseRate;
    QString respiratoryRate;
    QString encoder;         // the signed-in employee
};

// The blood pressure of the box's "###/###" text: both numbers without their
// blanks, "120/80"; nothing when either number is missing.
std::optional<QString> BloodPressure(const QString& maskText);
// The temperature of the box's "##.##" text without its blanks ("36.5", "37");
// nothing when no digit was typed.
std::optional<QString> Temperature(const QString& maskText);

// The statement of one reading: admission number, time ("MM/DD/YYYY hh:mm:ss
// AM/PM"), blood pressure, temperature, pulse rate, respiratory rate, encoder.
db::SpCall call(const Reading& r);

// Stores the reading in one transaction on `conn`. On an error the transaction
// is rolled back, nothing is stored and the error's description is returned in
// `error`.
bool Save(db::Connection& conn, const Reading& r, QString* error);

// Clears the history grid to its header and one empty row, and fills it with the
// readings (the fields of the nursing request inquiry's kind "4"), in order.
void ShowHistory(ui::FlexGrid& grid, db::Recordset readings);

// The characters the pulse and respiratory-rate boxes take besides Backspace.
bool IsRateCharacter(int keyAscii);

inline const QString IncompleteMessage = QStringLiteral("Can't Save Incomplete Vital Signs");
inline const QString SaveErrorPrefix = QStringLiteral("Error While Saving Vital Signs  ");
inline const QString HistoryFormat = QStringLiteral(
    "  |<Date / Time         |<Blood Pressure        |<Temperature |<Respiratory Rate|<Pulse Rate |<Encoder");

} // namespace VitalSigns
