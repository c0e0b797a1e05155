#pragma once
#include "DrugPickList.h"

namespace components {

// The drug pick list by generic name.
class ListGeneric : public DrugPickList {
public:
    static constexpr const char* ClassName = "Cindral.clsListGeneric";
    QString className() const override { return QString::fromLatin1(ClassName); }
};

} // namespace components
