#pragma once
#include <QString>
#include <functional>

namespace db {

class Connection;

// Runs `work` as one transaction on `conn`: committed when it returns, rolled
// back when it (or the commit) raises an error, whose description then goes to
// `error`. Returns true on commit. The error being reported wins over a failing
// rollback.
bool runInTransaction(Connection& conn, const std::function<void()>& work, QString* error);

} // namespace db
