#pragma once
#include <QString>

class clsGlobal;
class clsSaveTreatmentRecord;
namespace db { class Connection; }

// Saving a treatment sheet once it has been copied into the record: the
// patient's dialysis file and the stored record, in one transaction.
namespace TreatmentRecordSaving {

// The dialysis file values the sheet gives: its header boxes and the file
// number the dialysis context found for the patient.
struct DialysisFile {
    QString hospitalNumber;
    QString admissionNumber;
    QString dialysisNumber;
    QString fileNumber;
};

// Writes the dialysis file through the context and stores `record`, in one
// transaction on `conn` (the context's own connection). On an error both are
// rolled back and the error's description is returned in `error`; nothing is
// swallowed. Returns true on commit.
bool SaveTreatment(db::Connection& conn, clsGlobal& context, const clsSaveTreatmentRecord& record,
                   const DialysisFile& file, QString* error);

// The sheet stored for that admission's request (keys compared as the server
// compares them, trailing blanks aside), every column of its row in one text;
// the empty text when none is stored. Two reads differ when a save came between.
QString StoredSheet(db::Connection& conn, const QString& admissionNumber, const QString& requestNumber);

// Asked before a sheet replaces one that another window stored for the request.
inline const QString ReplaceQuestion = QStringLiteral(
    "A treatment sheet was saved for request %1 in another window after this one opened. Replace it with this one?");
// Said when the nurse keeps the other window's sheet.
inline const QString NotSavedMessage =
    QStringLiteral("This sheet was not saved. What you typed is still in the window.");

inline const QString SavedMessage = QStringLiteral("Successfully Saved...");
inline const QString SaveErrorPrefix = QStringLiteral("Error While Saving Treatment Record  ");

} // namespace TreatmentRecordSaving
