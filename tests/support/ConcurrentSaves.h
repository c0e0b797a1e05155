#pragma once
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace db { class Connection; }

namespace testsupport {

// What two workstations saving at the same moment got back.
struct ConcurrentSaves {
    QSet<QString> Numbers;   // every number handed out, both sides
    QString Errors;          // the last error of each side, if any
};

// Runs `save` `perSide` times on each of the two connections, on two threads at
// once. `save` answers true with the number it saved under, or false with an error.
ConcurrentSaves saveFromTwoConnections(db::Connection& first, db::Connection& second, int perSide,
                                       const std::function<bool(db::Connection&, QString* number, QString* error)>& save);

} // namespace testsupport
