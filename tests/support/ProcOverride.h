#pragma once
// Replaces a stored procedure's stand-in for the length of a scope (a failure
// injected at one call, a call counted).
#include "platform/db/ProcRegistry.h"
#include <QString>

namespace testsupport {

class ProcOverride {
public:
    ProcOverride(const QString& name, db::ProcFn fn) : m_name(name), m_saved(*db::ProcRegistry::instance().find(name))
    {
        db::ProcRegistry::instance().add(name, std::move(fn));
    }
    ~ProcOverride() { db::ProcRegistry::instance().add(m_name, m_saved); }
    ProcOverride(const ProcOverride&) = delete;
    ProcOverride& operator=(const ProcOverride&) = delete;

private:
    QString m_name;
    db::ProcFn m_saved;
};

} // namespace testsupport
