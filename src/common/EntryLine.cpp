/*
 * Implements the charge line's setters, its amount by kind and its refusal checks, plus the
 * helpers over a list of lines. fixedQuantity names the kinds whose quantity is pinned to 1.
 * Setters keep the rule that only a found item carries a price. amount and signedAmount turn the
 * stored price, quantity and typed amount into what a line adds to the total. EntryLines::Refusal
 * checks each line in order, sums charges and discounts apart, and then applies the slip's
 * discount rule and the largest-figure limit.
 */
#include "EntryLine.h"
#include "common/LineNamed.h"
#include "common/Formats.h"
#include "charges/SlipRules.h"

namespace {

// For these kinds setFound, setDiscount and setPackage set the quantity to 1, and setQuantity
// ignores what is typed.
bool fixedQuantity(EntryLine::Kind k)
{
    return k == EntryLine::Kind::DoctorFee || k == EntryLine::Kind::Discount || k == EntryLine::Kind::Package
           || k == EntryLine::Kind::PackageContent;
}

QString shown(double v) { return Formats::Amount(v); }

} // namespace

void EntryLine::setDepartment(const QString& department, Kind kind)
{
    const QString d = department.trimmed();
    // The same trimmed department and kind change nothing, so retyping the department keeps a
    // found item.
    if (d == m_department && kind == m_kind)
        return;
    // Every field is reset, including price, amount and found item, with quantity back to 1. A
    // code typed but never found survives, so a code typed before its department is still there to
    // look up in the new one.
    const bool keepsTyped = !m_found;
    const QString typed = m_typedCode;
    *this = EntryLine();
    m_department = d;
    m_kind = kind;
    if (keepsTyped)
        m_typedCode = typed;
}

void EntryLine::setTypedCode(const QString& text)
{
    const QString t = text.trimmed();
    // Typing the found code back, ignoring case and outer blanks, keeps the item: found "abc12"
    // and typed " ABC12 " leave the line as it was.
    if (m_found && t.compare(m_item.Code.trimmed(), Qt::CaseInsensitive) == 0)
        return;
    // For a found discount the cell holds its description, so text typed there never drops it.
    if (m_kind == Kind::Discount && m_found)
        return;   // a discount's description is no code
    m_found = false;
    m_item = Item();
    m_typedCode = t;
    m_price = 0;
    // A discount keeps its typed amount. For other kinds amount() never reads m_amount, except a
    // package's.
    if (m_kind != Kind::Discount)
        m_amount = 0;
}

void EntryLine::setFound(const Item& item)
{
    m_item = item;
    m_found = true;
    m_typedCode.clear();
    m_price = item.Price;
    // Service and stock lines keep whatever quantity was typed before the look-up.
    if (fixedQuantity(m_kind))
        m_quantity = 1;
}

void EntryLine::setDiscount(const QString& description)
{
    m_kind = Kind::Discount;
    Item i;
    i.Description = description;
    m_item = i;
    m_found = true;
    m_typedCode.clear();
    m_quantity = 1;
}

void EntryLine::setQuantity(double quantity)
{
    if (!fixedQuantity(m_kind))
        m_quantity = quantity;
}

void EntryLine::setPrice(double price) { m_price = price; }

void EntryLine::setAmount(double amount) { m_amount = amount; }

void EntryLine::setPackage(const QString& code, const QString& name, double amount)
{
    m_kind = Kind::Package;
    Item i;
    i.Code = code.trimmed();
    i.Description = name;
    i.Price = amount;
    m_item = i;
    m_found = true;
    m_typedCode.clear();
    m_price = amount;
    // Price and amount both hold the package amount; amount() reads m_amount for a package.
    m_amount = amount;
    m_quantity = 1;
}

double EntryLine::amount() const
{
    switch (m_kind) {
    case Kind::Discount:
    case Kind::Package:
        return m_amount;
    case Kind::PackageContent:
        return 0;
    default:
        // Price 125.50 × quantity 2 gives 251. An unfound line gives 0 even when a price was
        // typed.
        return m_found ? m_price * m_quantity : 0;
    }
}

double EntryLine::signedAmount() const
{
    if (!m_found)
        return 0;
    // A discount of 50 adds -50, and an unfound line adds 0 whatever its kind.
    return m_kind == Kind::Discount ? -amount() : amount();
}

QString EntryLine::quantityLocked() const
{
    switch (m_kind) {
    case Kind::DoctorFee:
        return QStringLiteral("A doctor's fee is charged once: type the fee as its price.");
    case Kind::Discount:
        return QStringLiteral("A discount is taken once: type its amount.");
    case Kind::Package:
        return QStringLiteral("A package is charged once, with its contents: its quantity stays 1.");
    case Kind::PackageContent:
        return QStringLiteral("This item is charged as part of its package.");
    default:
        return QString();
    }
}

QString EntryLine::refusal(int lineNo) const
{
    // The checks run in order and only the first failing one is returned.
    if (isEmpty())
        return QString();
    const QString line = QStringLiteral("Line %1").arg(lineNo);
    if (m_department.isEmpty())
        return line + QStringLiteral(" has no department.");
    // Package content needs only a department; none of its other fields is checked.
    if (m_kind == Kind::PackageContent)
        return QString();
    if (!m_found) {
        if (m_typedCode.isEmpty())
            return line + QStringLiteral(" has no item: type its code and press Enter.");
        return line + QStringLiteral(": nothing was found for the code \"%1\" in department %2.")
                          .arg(m_typedCode, m_department);
    }
    // Written as !(x > 0) so that zero, a negative value and NaN are all refused.
    if (m_kind == Kind::Discount && !(m_amount > 0))
        return line + QStringLiteral(": the discount has no amount.");
    // A fee never typed is no fee: it is not billed at 0.
    if (m_kind == Kind::DoctorFee && !(m_price > 0))
        return FeeRefusal(lineNo);
    // A doctor's fee is covered by this check, with its quantity pinned to 1.
    if (m_kind != Kind::Discount && m_kind != Kind::Package && !(m_quantity > 0))
        return line + QStringLiteral(": the quantity must be greater than zero.");
    if (m_price < 0 || m_amount < 0)
        return line + QStringLiteral(": a price or amount below zero is not charged.");
    if (!Formats::WithinLargestFigure(amount()))
        return line + QStringLiteral(": the amount is too large: the largest figure taken is %1.")
                          .arg(shown(Formats::LargestFigure));
    return QString();
}

QString EntryLine::FeeRefusal(int lineNo)
{
    return LineNamed(lineNo, QStringLiteral("the doctor's fee has no amount: type the fee."));
}

namespace EntryLines {

double Total(const QVector<EntryLine>& lines)
{
    double t = 0;
    for (const EntryLine& l : lines)
        t += l.signedAmount();
    return t;
}

QVector<EntryLine> Entered(const QVector<EntryLine>& lines)
{
    QVector<EntryLine> out;
    for (const EntryLine& l : lines)
        if (!l.isEmpty())
            out.push_back(l);
    return out;
}

QString DiscountRefusal(double charged, double discount)
{
    // The slip's rule, as every road asks it.
    return SlipRules::DiscountRefusal(charged, discount);
}

QString Refusal(const QVector<EntryLine>& lines)
{
    double charged = 0;
    double discount = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (const QString r = lines[i].refusal(i + 1); !r.isEmpty())
            return r;
        const double a = lines[i].signedAmount();
        (a < 0 ? discount : charged) += (a < 0 ? -a : a);
    }
    if (const QString r = DiscountRefusal(charged, discount); !r.isEmpty())
        return r;
    // The combined charges are checked before the discount, even when every line passed on its
    // own.
    if (!Formats::WithinLargestFigure(charged))
        return QStringLiteral("The charges together are too large: the largest figure taken is %1.")
            .arg(shown(Formats::LargestFigure));
    return QString();
}

} // namespace EntryLines
