#pragma once
#include "Component.h"

namespace components {

// The nursing inquiry of the records of one confinement.
class ConfinementResultInquiry : public Component {
public:
    static constexpr const char* ClassName = "Lumetra.clsConfinementResults";
    QString className() const override { return QString::fromLatin1(ClassName); }
};

} // namespace components
