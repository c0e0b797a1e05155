#pragma once
// The account of the unit's charges: every line any road posted for a patient
// and every reversal of it, whichever road made it, read the same way by every
// list, report, re-print and cancellation.
//
// Roads that post:
//   UNIT CHARGE   the charge window's slips (services, fees, discounts, stock
//                 lines, packages; a package's contents are inside its line)
//                 and the ward requests posted from the pending list;
//   RECEIVABLE    the receivable entry's slips (services, stock and packages,
//                 a package's contents inside its line);
//   PAID REQUEST  the paid-request window's slips charged to the account, and
//                 its requests paid by official receipt (Receipt set);
//   CASH          the cash patients' charges, paid by official receipt.
// Roads that reverse (ReversedBy): the charge window ("CHARGE WINDOW"), the
// receivable list ("RECEIVABLE LIST"), and the request cancellation of a charged
// request ("REQUEST") or of one paid by official receipt ("CASH REQUEST").
//
// A line of the account (LineKey) is a line the charge window or the pending
// list posted, or on the patient's account one item of one department under one
// slip (as the receivable list and its verification have always counted it); a
// reversal takes back the whole line, as every road reverses it. The hospital's
// cancellations name the slip's item and amount, not the line: of a slip that
// carries an item twice at one amount, the k-th cancellation takes back the k-th
// line (they are alike to the patient). A reversal shows once however many
// tables it touched: a request cancellation of a unit line is that line's
// reversal (not a receivable of its own), and the stock such a cancellation
// gives back belongs to it.
//
// The text is one SELECT in the server's dialect, to be read as a derived
// table: "SELECT ... FROM (<Movements()>) a WHERE a.IdNum = ?". Each column a
// filter names plainly (IdNum, RefNum, RevenueID, ItemID, TransDate, Movement,
// Road) goes down to the tables' own indexes. It reads the hospital's tables
// that the unit's procedures and report files keep: the program's own windows
// read it through the hospital's procedures (the list of posted charges, the
// receivables, the verifications, the request cancellation, the charges by
// patient), whose stand-ins run it, and the report files read it as the source
// "ChargeAccount" (Reports/FORMAT.md).
//
// Columns: Road, LineKind (SERVICE, STOCK, PACKAGE, FEE, DISCOUNT), Movement
// (POSTED, REVERSED), ReversedBy, LineKey, IdNum, HospNum, PatientType (as the
// road stored it; a paid request's "I" when its admission is a confinement, for
// the window stores "O" for everyone), RefNum
// (the slip; a cash charge's request number), RequestNum (what the request
// cancellation cancels it by; empty when it cannot), StationID (the posting unit
// of a unit line), Receipt (the official receipt of a cash road), RevenueID,
// ItemID, Description (the item's name: the service's, the stock item's, the
// doctor's for a fee, the package's), DoctorID, DoctorName, LocationID, RoomID,
// Quantity and Amount (signed: a reversal negative; a discount's amount as
// posted), NetAmount (what the line adds to the unit's takings: a discount
// negative), BillAmount (what it adds to the patient's bill: nothing for a cash
// road), TransDate (when the movement was made), UserID (who made it), PostedAt
// and PostedBy (the line's posting), SourceID (the row's key in its own table,
// for the order of posting), FirstOfLine (1 on a line's first posting).
#include <QString>

namespace ChargeAccount {

// The source name under which the report files read the account.
inline const QString SourceName = QStringLiteral("ChargeAccount");

// The remark of the stock movement by which a request cancellation gives back
// what its lines drew from stock: that return is part of the request's
// reversal, not a reversal of its own.
inline const QString RequestReturnRemark = QStringLiteral("REQUEST CANCELLED");

// One row per posting and per reversal (see above).
const QString& Movements();

// What stands of each line posted: the movements `where` keeps (a condition on
// the columns of Movements() through the alias a, e.g. "a.IdNum = ?"), summed
// per line. The text is the embedded databases' (the stand-ins of the
// hospital's procedures read it): SQLite's form, a derived table that keeps
// its movements once. Columns: LineKey, Road, LineKind, IdNum, HospNum,
// PatientType, RefNum, RequestNum, StationID, Receipt, RevenueID, ItemID,
// Description, DoctorID, DoctorName, LocationID, RoomID (of the line's first
// posting), PostedQuantity, PostedAmount, Quantity, Amount, NetAmount,
// BillAmount (what stands), TransDate and UserID (the first posting), FirstID
// (its key in its own table: the order of posting), Reversals (how many).
QString Lines(const QString& where);

// The same for the registrations `registrations` selects (one column, IdNum; a
// query of their own whose values are bound ahead of those of `where`): each
// table is read by the admissions' index, the registrations found once, in
// the same statement.
QString LinesOfRegistrations(const QString& registrations, const QString& where);

} // namespace ChargeAccount
