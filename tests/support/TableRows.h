#pragma once
// The rows a query answers, each as its fields' texts joined by '|', so that a
// test compares what was stored with one list.
#include "platform/db/Connection.h"
#include <QStringList>

namespace testsupport {

QStringList tableRows(db::Connection& c, const QString& sql, const QVariantList& params = {});

} // namespace testsupport
