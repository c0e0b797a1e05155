#pragma once
#include "Component.h"

namespace components {

class SessionConnection;

// The diagnosis-code search. It is given the log-in component's connection
// object before the log-in and finds it open afterwards.
class ICDCodeSearch : public Component {
public:
    static constexpr const char* ClassName = "Pellago.ICDCodeSearch";
    QString className() const override { return QString::fromLatin1(ClassName); }

    SessionConnection* ActiveConnection() const { return m_connection; }
    void ActiveConnection(SessionConnection* conn) { m_connection = conn; }

private:
    SessionConnection* m_connection = nullptr;
};

} // namespace components
