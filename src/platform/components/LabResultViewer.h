#pragma once
#include "Component.h"
#include "platform/db/Recordset.h"
#include <QString>

namespace db { class Connection; }

namespace components {

// The laboratory result viewer: shows one released laboratory result (its lines
// with units, normal values and flags) under the hospital's and the patient's
// heading, and prints it. The caller sets the properties, then calls
// Show_Results.
class LabResultViewer : public Component {
public:
    static constexpr const char* ClassName = "Corvane.LabResultViewer";
    QString className() const override { return QString::fromLatin1(ClassName); }

    // Which result: its CS number (reference) and request number.
    QString CSNumber;
    QString RequestNum;
    // Print the result first (the print dialog), then show it.
    bool AutoPrint = false;
    // 0: the result window; no other mode is offered.
    short ViewMode = 0;
    // The connection the result is read on.
    db::Connection* SQLConnection = nullptr;
    // The patient's heading.
    QString HospitalNumber;
    QString IDNumber;
    QString RoomNumber;
    QString PatientName;
    QString Age;
    QString Sex;
    QString Status;
    QString StationID;
    QString UserId;
    // The admission's results as the caller listed them.
    db::Recordset Recordset;

    // Reads the result of the admission IDNumber with that CS number and request
    // number, prints it when AutoPrint is set and shows it in a modal window.
    // Throws db::DbError when there is no connection or no such result.
    void Show_Results();

    // The result as a document (HTML), as the window shows and the printer prints
    // it; read by Show_Results. Throws as Show_Results.
    QString ResultDocument() const;
};

} // namespace components
