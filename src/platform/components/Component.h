#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

namespace components {

// Base of the in-house components. The program creates each one by its registered
// class name through CreateObject, so that one place decides which class stands
// behind a name (tests register their own classes under the same names).
class Component {
public:
    virtual ~Component() = default;
    virtual QString className() const = 0;
};

// A component class that cannot be created (unknown name or wrong kind).
class ComponentError : public std::runtime_error {
public:
    explicit ComponentError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& description() const { return m_text; }

private:
    QString m_text;
};

using Creator = std::function<std::unique_ptr<Component>()>;

// Registers the class behind a name (case-insensitive); returns the one it replaces.
Creator RegisterClass(const QString& className, Creator creator);
bool IsRegistered(const QString& className);

// Creates a component by its class name; throws ComponentError when no class is registered.
std::unique_ptr<Component> CreateObject(const QString& className);

// Creates a component and checks that it is of the kind the caller holds it as.
template <class T> std::unique_ptr<T> CreateObjectAs(const QString& className)
{
    std::unique_ptr<Component> c = CreateObject(className);
    if (auto* typed = dynamic_cast<T*>(c.get())) {
        c.release();
        return std::unique_ptr<T>(typed);
    }
    throw ComponentError(QStringLiteral("The component %1 is not of the expected kind.").arg(className));
}

} // namespace components

// Registers a component class at load time: TQ_COMPONENT(DrugMaster, "Maravex.clsDrug");
#define TQ_COMPONENT_CAT2(a, b) a##b
#define TQ_COMPONENT_CAT(a, b) TQ_COMPONENT_CAT2(a, b)
#define TQ_COMPONENT(CLASS, NAME)                                                                                  \
    static const bool TQ_COMPONENT_CAT(tqComponentReg_, __COUNTER__) = (components::RegisterClass(                   \
        QStringLiteral(NAME), [] { return std::unique_ptr<components::Component>(new CLASS()); }), true)
