#pragma once
// The unit's discharge notices: the list, one notice with its patient, and the
// clearance of a patient for discharge.
#include "platform/db/Recordset.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

namespace db { class Connection; }

namespace DischargeNotices {

struct ListRow {
    QString PatientName, RoomID, IdNum, DischargeNurse;
    db::StoredDateTime NoticeDate;
    bool Cleared = false;
};
// Velmora..spkidney_LoadDischargeNotice, in the order it answers.
QVector<ListRow> List(db::Connection& conn);
// The same list read a page at a time (years of notices show their first
// screen at once, and a page read is not kept), and the i-th row of a page.
std::unique_ptr<db::RowStream> ListPages(db::Connection& conn);
ListRow RowAt(const db::Recordset& rows, int i);
// The list's texts of the i-th row of a page (Patient, Room, Adm. #, Discharge
// Nurse, Notice Time as GeneralDate shows it), and whether it is cleared.
QStringList LineTexts(const db::Recordset& rows, int i);
bool ClearedAt(const db::Recordset& rows, int i);

struct Notice {
    QString LastName, FirstName, MiddleName, HospNum, IdNum, Doctor, RoomID, DischargeNurse, Remarks, UserId,
        ClearRemarks;
    db::StoredDateTime AdmDate, NoticeDate, OrderedDate, ClearDate;
    // A clearance date stored in a form the program cannot read still clears.
    bool Cleared() const { return ClearDate.isSet(); }
};
// Velmora..spkidney_LoadDischargeNoticePatient; nothing when there is no notice.
std::optional<Notice> Load(db::Connection& conn, const QString& admissionNumber);

// The system's general date text: short date and long time ("" for none; a
// stored value that is no date as stored).
QString GeneralDate(const db::StoredDateTime& when);

inline const QString ClearedMessage = QStringLiteral("Patient has been cleared for discharge.");

// Clears the patient of the admission for discharge with the remarks exactly
// as typed, in one transaction. False with the error's description.
bool Clear(db::Connection& conn, const QString& admissionNumber, const QString& employeeCode, const QString& remarks,
           QString* error);

} // namespace DischargeNotices
