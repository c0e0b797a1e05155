#include "DrugMaster.h"
#include "SessionConnection.h"

namespace components {

TQ_COMPONENT(DrugMaster, "Maravex.clsDrug");

bool DrugMaster::InitConnect(const QString& connectionString)
{
    m_session = SessionConnection::findOpen(connectionString);
    return m_session != nullptr;
}

} // namespace components
