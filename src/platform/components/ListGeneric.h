#pragma once
#include "DrugPickList.h"

namespace components {

// The drug pick list by generic name: it offers the active generic entries
// (INVENTORY..tbInvGeneric) whose name or code begins with the typed text and
// answers the picked entry's generic code. The location is not used.
class ListGeneric : public DrugPickList {
public:
    static constexpr const char* ClassName = "Cindral.clsListGeneric";
    QString className() const override { return QString::fromLatin1(ClassName); }

    // GenericID, GenericName, ClassificationName.
    db::Recordset genericsFor(const QString& text) const;

protected:
    db::Recordset pickRows(const QString&, const QString& text) const override { return genericsFor(text); }
    QString defaultTitle() const override { return QStringLiteral("Generic Names"); }
};

} // namespace components
