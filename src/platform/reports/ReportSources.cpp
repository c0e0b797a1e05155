/*
 * Keeps registered source texts in one process-wide table, keyed by lower-case name and guarded by
 * a mutex.
 */
#include "ReportSources.h"
#include <QHash>
#include <QMutex>

namespace reports {

namespace {

struct Sources {
    QMutex lock;
    QHash<QString, QString> texts; // by lower-case name
};

Sources& sources()
{
    // A function-local static is built on its first use, so registering at start-up never depends
    // on the order static objects are made.
    static Sources s;
    return s;
}

} // namespace

void registerSource(const QString& name, const QString& selectText)
{
    Sources& s = sources();
    const QMutexLocker locked(&s.lock);
    s.texts.insert(name.toLower(), selectText);
}

QString sourceText(const QString& name)
{
    Sources& s = sources();
    const QMutexLocker locked(&s.lock);
    return s.texts.value(name.toLower());
}

} // namespace reports
