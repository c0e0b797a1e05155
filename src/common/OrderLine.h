#pragma once
#include <QString>
#include <QStringList>

// One row of the workstation's orders grid: an exam chosen for the current patient
// and not yet sent. Columns 1 to 11 of the grid (column 0 is the blank fixed one).
// Columns 9 to 11 are never shown: they link a line back to the check-list it was
// ticked in, so that removing the line can untick it.
struct OrderLine {
    enum Column {
        Dept = 1, Code, Description, Qty, Amount, Section, Stat, Remarks, List, String, ListIndex,
        ColumnCount = 12
    };

    QString dept;         // "LB", "XR", "US", "PT", "CT", "PA", "AU", "HS", "NU"
    QString code;         // from a catalogue line: its four code columns, leading blanks kept
    QString description;  // from a catalogue line: its columns 1-45
    QString qty;          // "1" for every catalogue exam
    QString amount;       // the price as text, "" when none
    QString section;      // laboratory section, "" for the other catalogues
    QString stat;         // "Y" stat, "N" routine
    QString remarks;
    QString list;         // name of the check-list the exam was ticked in; "" for a typed line
    QString string;       // the whole catalogue line; "" for a typed line
    QString listIndex;    // the line's index in that list, decimal text; "" for a typed line

    // A line cut from a catalogue line ticked in list `listName` at `index`.
    static OrderLine fromCatalogue(const QString& catalogueLine, const QString& listName, int index,
                                   const QString& amount, const QString& stat, const QString& remarks);

    // The 11 cell texts, columns 1 to 11 in order.
    QStringList cells() const;
    static OrderLine fromCells(const QStringList& cells);

    bool operator==(const OrderLine& o) const { return cells() == o.cells(); }

    // The header of the grid: names columns 0 to 10; "<" left-aligns a column.
    static QString formatString();

    // Names of the lists a line may come from (column 9), in the order in which a
    // removed line's list is looked up.
    static const QStringList& listNames();
    static bool isLaboratoryList(const QString& listName) { return listName == QLatin1String("lstListLaboratory"); }
};
