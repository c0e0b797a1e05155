/*
 * Keeps a process-wide list of live SessionConnection objects so findOpen can match one by
 * connection string. A session owns its connection (open) or borrows one (attach), and both call
 * close first.
 */
#include "SessionConnection.h"
#include "platform/db/DbError.h"
#include <QList>

namespace components {

// A function-local static exists from first use, whatever the order of static initialisation.
static QList<SessionConnection*>& sessions()
{
    static QList<SessionConnection*> s;
    return s;
}

SessionConnection::SessionConnection() { sessions().append(this); }

SessionConnection::~SessionConnection()
{
    // Unlisted before closing, so findOpen cannot return a session being destroyed.
    sessions().removeAll(this);
    close();
}

db::Connection* SessionConnection::operator->() const
{
    if (!m_conn)
        throw db::DbError(QStringLiteral("The database connection is not open."));
    return m_conn;
}

QString SessionConnection::ConnectionString() const { return m_conn ? m_conn->ConnectionString() : QString(); }

void SessionConnection::open(std::unique_ptr<db::Connection> conn)
{
    close();
    m_owned = std::move(conn);
    m_conn = m_owned.get();
}

void SessionConnection::attach(db::Connection* conn)
{
    close();
    m_conn = conn;
}

void SessionConnection::close()
{
    m_conn = nullptr;
    m_owned.reset();
}

SessionConnection* SessionConnection::findOpen(const QString& connectionString)
{
    // An empty string never matches, not even a closed session's empty connection string.
    if (connectionString.isEmpty())
        return nullptr;
    // The first open match in creation order wins.
    for (SessionConnection* s : sessions())
        if (s->IsOpen() && s->ConnectionString() == connectionString)
            return s;
    return nullptr;
}

db::Connection& componentConnection(db::Connection* attached, const SessionConnection* session,
                                    const QString& component)
{
    // An attached connection wins even when the session is open too.
    if (attached)
        return *attached;
    if (!session || !session->IsOpen())
        throw db::DbError(QStringLiteral("The %1 is not connected to the database.").arg(component));
    return *session->get();
}

} // namespace components
