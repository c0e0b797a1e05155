#pragma once
#include "Component.h"

namespace components {

// The nursing inquiry of a patient's requests.
class RequestInquiry : public Component {
public:
    static constexpr const char* ClassName = "Lumetra.clsRequest";
    QString className() const override { return QString::fromLatin1(ClassName); }
};

} // namespace components
