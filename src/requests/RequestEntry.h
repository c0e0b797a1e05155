#pragma once
#include "common/OrderLine.h"
#include <QList>
#include <QString>
#include <QStringList>

// The rules of the laboratory, X-ray and ultrasound request entry that need no
// window: the duplicate tests and what Save hands to the orders grid.
namespace RequestEntry {

// One typed row: the entry grid's columns 1 to 7.
struct Row {
    QString code, description, qty, amount, section, stat, remarks;
    // An exam was found for the row: the look-up fills the description.
    bool found() const { return !description.isEmpty(); }
};

// The code stands in CODE of another row of the entry than `row` (codes compared
// without blanks around them). `codes` holds CODE of every data row, row 1 first.
bool IsDuplicate(const QStringList& codes, int row, const QString& code);

// The orders grid already holds this department's exam (a line of another
// department with the same code does not count).
bool InOrders(const QList<OrderLine>& orders, const QString& department, const QString& code);

// STAT takes only "Y" (stat) or "N" (routine).
bool StatAccepted(const QString& stat);

// What Save hands over: the order lines of the rows whose exam was found, in
// order, and the codes of the typed rows that found none.
struct Handover {
    QList<OrderLine> lines;
    QStringList notFound;
};
Handover Hand(const QList<Row>& rows, const QString& department);

// The report of the rows left out.
QString NotFoundMessage(const QStringList& codes);

} // namespace RequestEntry
