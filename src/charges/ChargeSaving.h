#pragma once
#include <QDateTime>
#include <QString>
#include <QVector>
#include <functional>

namespace db { class Connection; }
namespace components { class DrugMaster; }

// Saving a charge slip of the posting window, without the window.
namespace ChargeSaving {

// One line of the entry grid, as its cells hold it.
struct ChargeLine {
    int Row = 0;                 // the grid row, for messages
    QString DepartmentCode;      // column 1
    QString ItemCode;            // column 2 (the package code on a package line)
    QString Description;         // column 3
    QString Quantity;            // column 4
    QString Amount;              // column 6
    QString LocationID;          // column 7: blank unless a medicine or supply
    QString PackageName;         // column 8
    QString PackageCode;         // column 9
    QString PackageAmount;       // column 10

    // Department and amount: the line can be posted.
    bool complete() const { return !Amount.isEmpty() && !DepartmentCode.isEmpty(); }
    // Anything entered at all.
    bool entered() const;
};

// Who posts, for whom, from where.
struct SlipContext {
    QString HospitalNumber;
    QString AdmissionNumber;
    QString Room;
    QString UnitCode;            // "TQ"
    QString DoctorID;            // requesting doctor
    QString DoctorName;
    QString EmployeeCode;
    QString PatientType;         // "I" or "O"
    QString PackageDepartment;   // the department code of package lines
    QString SlipSuffix;          // "K" or "Y"
    // Print/Save: the slip number comes from the employee's own sequence.
    bool EmployeeSequence = false;
    QDateTime Now;               // invalid: the current time
    // Called inside the save's transaction once the slip's print rows are
    // written: Print/Save reads its slip there, before another workstation's
    // draw may empty the unit's one print table.
    std::function<void(const QString& slipNumber)> ReadPrintRows;
};

struct SlipResult {
    QString SlipNumber;
    QString RequestNumber;
    int LinesPosted = 0;
};

// The first line with something entered that cannot be posted (no department
// or no amount); 0 when every entered line is complete.
int FirstIncompleteRow(const QVector<ChargeLine>& lines);

// What a slip posts of the entered lines. The lines of a package typed by its
// code (each carrying the package's code, name and amount, in a department
// other than the package department) make one package
// line, as the package section charges it: the package department, the package
// code as item, its name, quantity 1 and the package amount (the sum of its
// lines when it has none), at the place of its first line; its contents go with
// it when it is posted. Every other line stays as entered. Without a package
// department the lines stay as entered.
QVector<ChargeLine> PostedLines(const QVector<ChargeLine>& lines, const QString& packageDepartment);

// The slip's total as the window shows it: the amounts of PostedLines, a
// patient discount taken off.
double SlipTotal(const QVector<ChargeLine>& lines, const QString& packageDepartment);

// The inventory stock type of a movement from that location: "CS" for a
// central-supply location, "PH" otherwise.
QString StockTypeOf(db::Connection& conn, const QString& locationId);

// Draws the next unused slip number: "C", the counter value, the suffix. From
// the unit's counter, or from the employee's own row on Print/Save, through
// Module1::DrawSlipNumber (numbers in use on any road are skipped). No counter
// row: a database error.
// Runs inside the caller's transaction.
QString DrawSlipNumber(db::Connection& conn, const SlipContext& ctx);
// The number (without "C" and the suffix) that DrawSlipNumber would draw next
// for `ctx`, without drawing it: the same counter, the same search, nothing
// written. -1 when there is no counter row (or, on Print/Save, no employee).
qint64 NextSlipNumber(db::Connection& conn, const SlipContext& ctx);

// The context in which another road (the receivable entry, the paid request,
// the request cancellation) posts or reverses a package's contents on its
// slip: the patient kind from the admission number (in-patient admissions are
// numeric).
SlipContext ContentContext(const QString& hospitalNumber, const QString& admissionNumber, const QString& room,
                           const QString& unitCode, const QString& employeeCode, const QString& packageDepartment);

// Posts the contents of a package under a slip (sign +1), or reverses what was
// posted under that slip and package code (sign -1). Stock items become stock
// movements marked with the package code, the others content rows that carry
// no price of their own on the bill.
void PostPackageItems(db::Connection& conn, const components::DrugMaster& drugs, const QString& slipNumber,
                      const QString& packageCode, const SlipContext& ctx);
void CancelPackageItems(db::Connection& conn, const components::DrugMaster& drugs, const QString& slipNumber,
                        const QString& packageCode, const SlipContext& ctx);

// Saves the complete lines as one charge slip, in one transaction: the slip and
// request numbers, stock movements, package contents, charge lines and print
// rows commit together or not at all. A package typed by its code is posted as
// PostedLines makes it, as one package line. Refuses (writing nothing) when a line is
// incomplete or none is complete. False with the reason in `error`.
bool SaveChargeSlip(db::Connection& conn, const components::DrugMaster& drugs, const QVector<ChargeLine>& lines,
                    const SlipContext& ctx, SlipResult* result, QString* error);

} // namespace ChargeSaving
