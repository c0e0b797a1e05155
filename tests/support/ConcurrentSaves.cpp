/*
 * Runs one save callback on two connections from two threads at once and gathers what both got
 * back. Each thread writes only its own slot of the arrays, so nothing is shared until both joins.
 */
#include "ConcurrentSaves.h"
#include <thread>

namespace testsupport {

ConcurrentSaves saveFromTwoConnections(db::Connection& first, db::Connection& second, int perSide,
                                       const std::function<bool(db::Connection&, QString*, QString*)>& save)
{
    QStringList numbers[2];
    QString errors[2];
    auto run = [&](db::Connection* conn, int side) {
        for (int i = 0; i < perSide; ++i) {
            QString number, error;
            if (save(*conn, &number, &error))
                numbers[side] << number;
            else
                errors[side] = error;
        }
    };
    std::thread a(run, &first, 0);
    std::thread b(run, &second, 1);
    a.join();
    b.join();
    ConcurrentSaves out;
    // Merging into a set collapses any number handed out twice.
    out.Numbers = QSet<QString>(numbers[0].begin(), numbers[0].end());
    out.Numbers.unite(QSet<QString>(numbers[1].begin(), numbers[1].end()));
    out.Errors = errors[0] + errors[1];
    return out;
}

} // namespace testsupport
