#pragma once
#include "Component.h"

namespace components {

// The nursing inquiry of a patient's confinement periods.
class ConfinementInquiry : public Component {
public:
    static constexpr const char* ClassName = "Lumetra.clsConfinement";
    QString className() const override { return QString::fromLatin1(ClassName); }
};

} // namespace components
