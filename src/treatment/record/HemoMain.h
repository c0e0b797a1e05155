#pragma once
#include "clsGlobal.h"
#include "platform/components/Component.h"
#include <QString>

namespace db { class Connection; }

// The dialysis main component: the package being built, then the dialysis
// context shared by the dialysis screens and a few other windows (clsGlobal,
// whose members follow the package members in the component's interface).
// Members are added in their place, never at the end. A property is a reader and
// a writer of the same name (reader first); writing only stores the value.
class HemoMain : public components::Component, public clsGlobal {
public:
    static constexpr const char* ClassName = "Halvern.clshemomain";
    QString className() const override { return QString::fromLatin1(ClassName); }

    // ---- package members ----
    // The program's database connection, given once at start-up; every statement
    // of the component runs on it.
    void SQLConnection(db::Connection* conn) { m_conn = conn; }

    // ---- dialysis context ----
    // The members of clsGlobal (clsGlobal.h), in their order.
};
