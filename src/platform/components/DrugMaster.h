#pragma once
#include "Component.h"

namespace components {

class SessionConnection;

// The drug and supply master.
class DrugMaster : public Component {
public:
    static constexpr const char* ClassName = "Maravex.clsDrug";
    QString className() const override { return QString::fromLatin1(ClassName); }

    // Connects to the database named by a connection string: the component runs
    // on the session connection of that string. True when it is open.
    virtual bool InitConnect(const QString& connectionString);

    SessionConnection* connection() const { return m_session; }

private:
    SessionConnection* m_session = nullptr;
};

} // namespace components
