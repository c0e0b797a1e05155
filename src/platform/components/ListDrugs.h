#pragma once
#include "DrugPickList.h"

namespace components {

// The plain drug and supply pick list.
class ListDrugs : public DrugPickList {
public:
    static constexpr const char* ClassName = "Sorrelin.clsListDrugs";
    QString className() const override { return QString::fromLatin1(ClassName); }

    // Which stock the list offers; start-up sets it false once every look-up
    // component is connected.
    bool DrugsORCSR() const { return m_drugsOrCsr; }
    void DrugsORCSR(bool value) { m_drugsOrCsr = value; }

private:
    bool m_drugsOrCsr = true;
};

} // namespace components
