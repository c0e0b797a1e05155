/*
 * Builds the rows of the orders grid. fromCatalogue cuts a row from a ticked catalogue line, and
 * cells and fromCells turn a row into the grid's cell texts and back, in the order of
 * OrderLine::Column.
 */
#include "OrderLine.h"
#include "ExamCatalogueLine.h"

OrderLine OrderLine::fromCatalogue(const QString& catalogueLine, const QString& listName, int index,
                                   const QString& amount, const QString& stat, const QString& remarks)
{
    // Only the "LB" catalogue counts as laboratory: its code is read with the laboratory flag, and
    // only it keeps a section.
    const bool lab = ExamCatalogueLine::department(catalogueLine) == QLatin1String("LB");
    OrderLine l;
    l.dept = ExamCatalogueLine::department(catalogueLine);
    l.code = ExamCatalogueLine::examCode(catalogueLine, lab);
    l.description = ExamCatalogueLine::description(catalogueLine);
    l.qty = QStringLiteral("1");
    l.amount = amount;
    l.section = lab ? ExamCatalogueLine::section(catalogueLine) : QString();
    l.stat = stat;
    l.remarks = remarks;
    l.list = listName;
    // The whole catalogue line, the list name and the index are what let a removed row untick its
    // entry.
    l.string = catalogueLine;
    l.listIndex = QString::number(index);
    return l;
}

QStringList OrderLine::cells() const
{
    // The order must match Column, from Dept at 1 to ListIndex at 11; fromCells reads the same
    // positions.
    return { dept, code, description, qty, amount, section, stat, remarks, list, string, listIndex };
}

OrderLine OrderLine::fromCells(const QStringList& c)
{
    OrderLine l;
    // QStringList::value gives "" for an index past the end, so a short list leaves the trailing
    // fields blank.
    l.dept = c.value(0);
    l.code = c.value(1);
    l.description = c.value(2);
    l.qty = c.value(3);
    l.amount = c.value(4);
    l.section = c.value(5);
    l.stat = c.value(6);
    l.remarks = c.value(7);
    l.list = c.value(8);
    l.string = c.value(9);
    l.listIndex = c.value(10);
    return l;
}

QString OrderLine::formatString()
{
    return QStringLiteral(" |<DEPT|<CODE|<DESCRIPTION") + QString(38, QLatin1Char(' '))
        + QStringLiteral("|QTY|<AMOUNT|<SECTION|STAT|<REMARKS|LIST|STRING");
}

const QStringList& OrderLine::listNames()
{
    static const QStringList names = {
        QStringLiteral("lstListUltra"), QStringLiteral("lstListXray"), QStringLiteral("lstListLaboratory"),
        QStringLiteral("lstListAudio"), QStringLiteral("lstListCT"), QStringLiteral("lstListHS"),
        QStringLiteral("lstListNuclear"), QStringLiteral("lstListPT"), QStringLiteral("lstListRTS"),
    };
    return names;
}
