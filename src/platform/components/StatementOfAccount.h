#pragma once
#include "Component.h"

namespace components {

// The statement-of-account component; the program creates it and uses none of its operations.
class StatementOfAccount : public Component {
public:
    static constexpr const char* ClassName = "Drumlin.clsSOA";
    QString className() const override { return QString::fromLatin1(ClassName); }
};

} // namespace components
