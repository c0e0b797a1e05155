#include "ProcRegistry.h"
#include "SpCall.h"

namespace db {

ProcRegistry& ProcRegistry::instance()
{
    static ProcRegistry r;
    return r;
}

bool ProcRegistry::add(const QString& name, ProcFn fn)
{
    // Adding a second procedure under the same normalised name replaces the first one.
    m_procs.insert(normaliseObjectName(name), std::move(fn));
    return true;
}

const ProcFn* ProcRegistry::find(const QString& name) const
{
    auto it = m_procs.constFind(normaliseObjectName(name));
    return it == m_procs.constEnd() ? nullptr : &it.value();
}

bool ProcRegistry::addFunction(const QString& qualifiedName, int argCount, ScalarFn fn)
{
    // DB.dbo.fn is called as DB__fn on the embedded backend
    const QStringList parts = qualifiedName.split('.', Qt::SkipEmptyParts);
    // For example, "STATION.dbo.fn" splits into three parts and becomes "STATION__fn"; a name
    // without a dot stays as given.
    const QString sqlName = parts.size() >= 2 ? parts.first() + "__" + parts.last() : qualifiedName;
    m_functions.append({ sqlName, argCount, std::move(fn) });
    return true;
}

} // namespace db
