#include "PatientSearch.h"
#include "SessionConnection.h"

namespace components {

TQ_COMPONENT(PatientSearch, "Quillon.clsPatientSearch");

bool PatientSearch::InitConnection(SessionConnection& conn, QString& reserved)
{
    Q_UNUSED(reserved);
    m_session = conn.IsOpen() ? &conn : nullptr;
    return m_session != nullptr;
}

} // namespace components
