#include "DrugPickList.h"
#include "SessionConnection.h"

namespace components {

bool DrugPickList::InitConnection(const QString& connectionString)
{
    m_session = SessionConnection::findOpen(connectionString);
    return m_session != nullptr;
}

} // namespace components
