#pragma once
#include <QString>
#include <QVector>

// One line of a grid that takes charges (the charge window, the assessment,
// the receivable entry, the paid request, the package builder): what the
// line's department is, the item its look-up found, and the price and
// quantity the amount is worked out from. The grid's cells show the line; a
// cell typed changes the line through one of its setters, and the amount and
// the window's total are read from the lines again after every change. A save
// takes the lines, never the cells' texts, so a code typed over a found item
// is charged only once it is looked up, and a code that nothing found is never
// charged.
class EntryLine {
public:
    enum class Kind {
        Service,         // a service of the department, priced by the patient's class
        Stock,           // a medicine or supply of the department's stock location
        DoctorFee,       // "MD": a doctor's fee, quantity 1, the fee typed
        Discount,        // "SM": a patient discount, its amount typed, taken off the total
        Package,         // a package charged as one line at its package amount, quantity 1
        PackageContent,  // an item of the package above it: shown, never priced on its own
    };

    // What a look-up found for the line.
    struct Item {
        QString Code;
        QString Description;
        double Price = 0;          // the price for the line's patient
        QString LocationID;        // a medicine or supply: the stock location it was found in
        bool PriceTypable = false; // the clerk may type its price
    };

    EntryLine() = default;
    EntryLine(const QString& department, Kind kind) { setDepartment(department, kind); }

    // ---- what the grid's cells change ----
    // A department typed: the item found for another department (or kind) no
    // longer stands, nor does its price; the quantity goes back to 1.
    void setDepartment(const QString& department, Kind kind);
    // A code typed over the item's cell and not looked up (yet): the line
    // holds no item until the look-up finds one. Typing the found code back
    // keeps the item.
    void setTypedCode(const QString& text);
    // The look-up found `item`: it stands on the line at its price.
    void setFound(const Item& item);
    // A discount needs no look-up: its description stands found at once.
    void setDiscount(const QString& description);
    // The quantity; a doctor's fee, a discount and a package keep 1.
    void setQuantity(double quantity);
    // The unit price typed (a doctor's fee, an item whose price may be typed).
    void setPrice(double price);
    // The amount typed: a discount's.
    void setAmount(double amount);
    // A package charged as one line: its code, name and amount.
    void setPackage(const QString& code, const QString& name, double amount);
    // Empties the line (no department).
    void clear() { *this = EntryLine(); }

    // ---- what the line is ----
    QString department() const { return m_department; }
    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_department.isEmpty() && m_typedCode.isEmpty() && !m_found; }
    bool found() const { return m_found; }
    const Item& item() const { return m_item; }
    // The text the item's cell shows: the found code, else what was typed.
    QString codeText() const { return m_found ? m_item.Code : m_typedCode; }
    double quantity() const { return m_quantity; }
    double price() const { return m_price; }
    // Price times quantity; a discount's typed amount; a package's amount;
    // 0 for a package's content.
    double amount() const;
    // What the line adds to the total: a discount subtracts, a package's
    // content adds nothing.
    double signedAmount() const;
    // The quantity is fixed by the line's kind (doctor's fee, discount,
    // package, package content): typing one is refused with this text.
    QString quantityLocked() const;

    // Why the line cannot be charged, naming it ("Line 2: ..."); "" when it
    // can. An empty line is not refused (nothing to charge).
    QString refusal(int lineNo) const;
    // A doctor's fee with no amount, named by its line.
    static QString FeeRefusal(int lineNo);

private:
    QString m_department;
    Kind m_kind = Kind::Service;
    QString m_typedCode;
    bool m_found = false;
    Item m_item;
    double m_price = 0;
    double m_quantity = 1;
    double m_amount = 0;   // a discount's, a package's
};

namespace EntryLines {

// The total of the lines: every line's signed amount.
double Total(const QVector<EntryLine>& lines);
// The lines with something entered (no department nor code: not entered).
QVector<EntryLine> Entered(const QVector<EntryLine>& lines);
// Why the lines cannot be saved: the first line's refusal, or a discount
// larger than what the slip charges (a slip never becomes a credit); "" when
// they can. Lines are numbered from 1 in the order given.
QString Refusal(const QVector<EntryLine>& lines);
// A discount of `discount` on lines charging `charged` (before any discount)
// would leave the slip below zero: the refusal, else "".
QString DiscountRefusal(double charged, double discount);

} // namespace EntryLines
