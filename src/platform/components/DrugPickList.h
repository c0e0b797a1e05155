#pragma once
#include "Component.h"

namespace components {

class SessionConnection;

// A drug and supply pick list: the plain list or the generic-name one, which the
// program holds alike.
class DrugPickList : public Component {
public:
    // Connects to the database named by a connection string (the session
    // connection of that string). True when it is open.
    virtual bool InitConnection(const QString& connectionString);

    SessionConnection* connection() const { return m_session; }

private:
    SessionConnection* m_session = nullptr;
};

} // namespace components
