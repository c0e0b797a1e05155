#pragma once
#include <QString>
#include <QTest>

// The table that every grid taking charges is crossed with: each way a cell is
// left, against each change of a cell. A grid's road test adds the rows that
// apply to it (a grid without discounts or packages leaves those changes out)
// and asserts, per row, that the line and total on screen, the stored rows and
// the bill agree, or that a refused line is refused where it was typed.
namespace EntryLineTable {

enum class Leave { Return, Tab, Up, Down, Click, SaveAtOnce };
enum class Change { UnfoundCode, NewCodeOverFinished, ErasedCell, TooLarge, DiscountOverSlip, PackageQuantity };

inline QString name(Leave l)
{
    switch (l) {
    case Leave::Return: return QStringLiteral("Return");
    case Leave::Tab: return QStringLiteral("Tab");
    case Leave::Up: return QStringLiteral("Up");
    case Leave::Down: return QStringLiteral("Down");
    case Leave::Click: return QStringLiteral("click");
    case Leave::SaveAtOnce: return QStringLiteral("Save at once");
    }
    return {};
}

inline QString name(Change c)
{
    switch (c) {
    case Change::UnfoundCode: return QStringLiteral("a code no look-up found");
    case Change::NewCodeOverFinished: return QStringLiteral("a new code over a finished line");
    case Change::ErasedCell: return QStringLiteral("an erased cell");
    case Change::TooLarge: return QStringLiteral("a figure too large");
    case Change::DiscountOverSlip: return QStringLiteral("a discount over the slip");
    case Change::PackageQuantity: return QStringLiteral("a package quantity above 1");
    }
    return {};
}

inline constexpr Leave kLeaves[] = { Leave::Return, Leave::Tab, Leave::Up, Leave::Down, Leave::Click,
                                     Leave::SaveAtOnce };
inline constexpr Change kChanges[] = { Change::UnfoundCode, Change::NewCodeOverFinished, Change::ErasedCell,
                                       Change::TooLarge, Change::DiscountOverSlip, Change::PackageQuantity };

// Adds the columns "leave" and "change" (as ints) and one row for every pair
// whose change `applies` to the grid, named "change, leave".
template <typename Applies>
void addRows(Applies applies)
{
    QTest::addColumn<int>("leave");
    QTest::addColumn<int>("change");
    for (Change c : kChanges) {
        if (!applies(c))
            continue;
        for (Leave l : kLeaves)
            QTest::newRow(qPrintable(name(c) + QStringLiteral(", ") + name(l))) << int(l) << int(c);
    }
}

} // namespace EntryLineTable
