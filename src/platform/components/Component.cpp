/*
 * Keeps the registry that maps lower-cased class names to creators; TQ_COMPONENT fills it at load
 * time and CreateObject builds components from it.
 */
#include "Component.h"
#include <QHash>

namespace components {

static QHash<QString, Creator>& classes()
{
    // A function-local static exists before any registration that runs during static
    // initialization uses it.
    static QHash<QString, Creator> c;
    return c;
}

Creator RegisterClass(const QString& className, Creator creator)
{
    // The old creator is removed first, so passing an empty creator just unregisters the name.
    Creator old = classes().take(className.toLower());
    if (creator)
        classes().insert(className.toLower(), std::move(creator));
    return old;
}

bool IsRegistered(const QString& className) { return classes().contains(className.toLower()); }

std::unique_ptr<Component> CreateObject(const QString& className)
{
    auto it = classes().constFind(className.toLower());
    // A name registered with an empty creator counts as not installed.
    if (it == classes().constEnd() || !it.value())
        throw ComponentError(QStringLiteral("The component %1 is not installed.").arg(className));
    std::unique_ptr<Component> c = it.value()();
    if (!c)
        throw ComponentError(QStringLiteral("The component %1 could not be created.").arg(className));
    return c;
}

} // namespace components
