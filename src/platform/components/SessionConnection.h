#pragma once
#include "platform/db/Connection.h"
#include <memory>

namespace components {

// The session's database connection as the log-in component hands it out: one
// object for the whole run, handed out before the log-in and opened by it, so
// that whoever took it early (the diagnosis-code search) holds the open
// connection afterwards. Use it like a pointer: conn->Execute(...).
class SessionConnection {
public:
    SessionConnection();
    ~SessionConnection();
    SessionConnection(const SessionConnection&) = delete;
    SessionConnection& operator=(const SessionConnection&) = delete;

    bool IsOpen() const { return m_conn != nullptr; }
    db::Connection* get() const { return m_conn; }
    // Throws db::DbError when the connection is not open.
    db::Connection* operator->() const;
    db::Connection& operator*() const { return *operator->(); }
    QString ConnectionString() const;

    // Takes over an opened connection (the log-in).
    void open(std::unique_ptr<db::Connection> conn);
    // Uses a connection owned elsewhere (tools and tests that already hold one).
    void attach(db::Connection* conn);
    void close();

    // The open session connection whose connection string is `connectionString`,
    // or nullptr: components handed a connection string run on that connection.
    static SessionConnection* findOpen(const QString& connectionString);

private:
    std::unique_ptr<db::Connection> m_owned;
    db::Connection* m_conn = nullptr;
};

// The connection a component runs on: the one it was attached to, else its
// open session connection; a database error naming the component when it has
// neither.
db::Connection& componentConnection(db::Connection* attached, const SessionConnection* session,
                                    const QString& component);

} // namespace components
