#pragma once
#include "Component.h"
#include "KeyPress.h"

namespace components {

// The key-press helper as start-up creates it by its class name (AllUppers).
class KeyPressComponent : public Component, public KeyPress {
public:
    static constexpr const char* ClassName = "Tolvane.KeyPress";
    QString className() const override { return QString::fromLatin1(ClassName); }
};

} // namespace components
