#pragma once
// The rows a query answers, each as its fields' texts joined by '|', so that a
// test compares what was stored with one list.
#include "platform/db/Connection.h"
#include <QStringList>

namespace testsupport {

QStringList tableRows(db::Connection& c, const QString& sql, const QVariantList& params = {});

// The rows of `after` that `before` did not hold (each row once): what a step
// added to a table that held rows already.
inline QStringList rowsAdded(QStringList before, const QStringList& after)
{
    QStringList out;
    for (const QString& r : after)
        if (!before.removeOne(r))
            out << r;
    return out;
}

} // namespace testsupport
