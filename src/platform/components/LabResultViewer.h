#pragma once
#include "Component.h"

namespace components {

// The laboratory result viewer (shows and prints one laboratory result).
class LabResultViewer : public Component {
public:
    static constexpr const char* ClassName = "Corvane.LabResultViewer";
    QString className() const override { return QString::fromLatin1(ClassName); }
};

} // namespace components
