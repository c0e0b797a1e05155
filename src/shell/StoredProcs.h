#pragma once
// Calls of the stored procedures that the assessment and receivable windows share.
// Each builder returns the call as a value: its commandText() is the classic text
// (`Name 'v1','v2',...`) and executing it on the connection binds the values as
// parameters. The builders touch no database.
#include "platform/db/SpCall.h"

namespace db { class Connection; }
#include <QString>
#include <functional>

namespace StoredProcs {

// The signed-in employee's code, read anew for every call built. The log-in sets
// it; until then the encoder is empty.
using EncoderProvider = std::function<QString()>;
void setEncoderProvider(EncoderProvider provider);
QString Encoder();

// Velmora..spKidney_Assessment: one priced line of an assessment.
db::SpCall AssessmentSql(const QString& assessmentNumber, const QString& patientName, const QString& itemCode,
                         const QString& departmentCode, const QString& quantity, const QString& amount,
                         const QString& hospitalNumber, const QString& admissionNumber, const QString& packageCode,
                         const QString& packageAmount, const QString& doctorCode, const QString& doctorName);

// STATION..spGlobal_SaveCharges: one charge line posted to a patient's account.
db::SpCall SaveChargesSql(const QString& patientType, const QString& admissionNumber, const QString& hospitalNumber,
                          const QString& slipNumber, const QString& departmentCode, const QString& itemCode,
                          const QString& quantity, const QString& amount, const QString& doctorCode,
                          const QString& room, const QString& sectionCode = QString());

// BILLING..spGlobal_CashUpdate: marks a cash line of a slip.
db::SpCall CashUpdateSql(const QString& slipNumber, const QString& departmentCode, const QString& itemCode,
                         const QString& flag);

// Velmora..spKidney_SaveRequest: one receivable line as a request of the unit.
// The quantity is accepted for the callers' sake; the procedure takes none.
db::SpCall SaveRequestSql(const QString& hospitalNumber, const QString& admissionNumber, const QString& slipNumber,
                          const QString& itemCode, const QString& quantity, const QString& amount,
                          const QString& patientType, const QString& doctorCode, const QString& room,
                          const QString& departmentCode);

// ---- paid requests ----

// PATIENT_DATA..spGlobal_OutMaster: the master row of a patient by patient type
// and admission (registration) number.
db::SpCall OutMasterSql(const QString& patientType, const QString& admissionNumber);

// Velmora..spKidney_CashExams: the exams and fees paid on an official receipt
// that the unit's section still has to process.
db::SpCall CashExamsSql(const QString& receiptNumber, const QString& sectionCode);

// "C" + the next number of the paid-request slip counter (STATION..tbKidneySlip)
// + the site's suffix. The counter is drawn atomically, inside the caller's
// transaction when one is open; a number that already stands as a reference in
// billing, stock or the nursing-station charges is skipped. Touches the database.
QString NextSlipNumber(db::Connection& conn, const QString& suffix);

// The walk-in search: the search field ("0" last name, "1" walk-in number) and
// the text.
db::SpCall WalkInListSql(const QString& field, const QString& text);

// Does nothing; printing routines call it after setting the hourglass.
void NoOp();

} // namespace StoredProcs

// ---- request cancellation ----
namespace StoredProcs {

// Velmora..spKidney_CancelList: the cancellable requests by search type ("0"
// patient, "1" charge slip) and text.
db::SpCall CancelListSql(const QString& searchType, const QString& text);
// Velmora..spKidney_LoadRequest: the lines of one request.
db::SpCall LoadRequestSql(const QString& requestNumber);
// Velmora..spKidney_CancelRequest: marks a request cancelled.
db::SpCall CancelRequestSql(const QString& requestNumber);

} // namespace StoredProcs
