#pragma once
#include "Component.h"

namespace components {

// The nursing inquiry of a patient's results.
class ResultInquiry : public Component {
public:
    static constexpr const char* ClassName = "Lumetra.clsResults";
    QString className() const override { return QString::fromLatin1(ClassName); }
};

} // namespace components
