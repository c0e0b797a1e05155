#pragma once
#include "Component.h"
#include <QString>

namespace components {

class SessionConnection;

// The patient record component: one current admission, patient master and
// out-patient visit; each load replaces the one before.
class PatientSearch : public Component {
public:
    static constexpr const char* ClassName = "Quillon.clsPatientSearch";
    QString className() const override { return QString::fromLatin1(ClassName); }

    // Connects to the session connection; `reserved` is not used. True when it is open.
    virtual bool InitConnection(SessionConnection& conn, QString& reserved);

    SessionConnection* connection() const { return m_session; }

private:
    SessionConnection* m_session = nullptr;
};

} // namespace components
