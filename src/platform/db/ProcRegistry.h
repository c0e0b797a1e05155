#pragma once
#include "Recordset.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace db {

class Connection;

// A stand-in for one stored procedure of the hospital databases (embedded
// backend). It runs on the caller's connection, inside the caller's transaction.
using ProcFn = std::function<Recordset(Connection& conn, const QStringList& args)>;
// A scalar function called from SQL as DB.dbo.fn(...).
using ScalarFn = std::function<QVariant(const QVariantList& args)>;

class ProcRegistry {
public:
    static ProcRegistry& instance();

    // `name` is database-qualified (DB..name); matching ignores case.
    bool add(const QString& name, ProcFn fn);
    const ProcFn* find(const QString& name) const;
    bool contains(const QString& name) const { return find(name) != nullptr; }

    bool addFunction(const QString& qualifiedName, int argCount, ScalarFn fn);
    struct Function { QString sqlName; int argCount; ScalarFn fn; };
    const QList<Function>& functions() const { return m_functions; }

private:
    QHash<QString, ProcFn> m_procs;
    QList<Function> m_functions;
};

// While a scalar function runs on the embedded backend: the native sqlite3*
// handle of the database it runs in, so that a function can read tables
// (read-only); nullptr otherwise.
void* currentScalarDatabase();

// The n-th argument of a stand-in, "" when the caller passed fewer.
inline QString argAt(const QStringList& args, int i) { return i < args.size() ? args[i] : QString(); }

} // namespace db

// Registers a stand-in at load time: TQ_PROC("STATION..Nurse_X") { ... return {}; }
#define TQ_PROC_CAT2(a, b) a##b
#define TQ_PROC_CAT(a, b) TQ_PROC_CAT2(a, b)
#define TQ_PROC(NAME) TQ_PROC_WITH_ID(NAME, __COUNTER__)
// The id comes from __COUNTER__, unique within a compiled batch of units.
#define TQ_PROC_WITH_ID(NAME, ID)                                                                    \
    static db::Recordset TQ_PROC_CAT(tqProc_, ID)(db::Connection&, const QStringList&);              \
    static const bool TQ_PROC_CAT(tqProcReg_, ID) =                                                  \
        db::ProcRegistry::instance().add(QStringLiteral(NAME), &TQ_PROC_CAT(tqProc_, ID));           \
    static db::Recordset TQ_PROC_CAT(tqProc_, ID)([[maybe_unused]] db::Connection & conn,            \
                                                  [[maybe_unused]] const QStringList& args)
