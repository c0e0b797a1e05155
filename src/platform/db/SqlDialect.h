#pragma once
#include <QString>
#include <QStringList>

namespace db {

// Rewrites the SQL Server forms the program writes into SQLite's, for the embedded
// backend only. Text inside string literals is never touched.
//   DB..name          -> DB.name  (the main database's name -> main.name)
//   DB.dbo.name       -> DB.name
//   DB.dbo.fn(        -> db__fn(  (a function registered on the connection)
//   isnull(           -> ifnull(
//   getdate()         -> datetime('now','localtime')
//   DELETE table      -> DELETE FROM table
//   SELECT TOP n ...  -> SELECT ... LIMIT n
class SqlDialect {
public:
    explicit SqlDialect(QString mainDatabase = QStringLiteral("Velmora"));
    QString toSqlite(const QString& sql) const;
    const QString& mainDatabase() const { return m_main; }

private:
    QString rewriteCode(const QString& code, bool* topSeen, QString* topCount) const;
    QString m_main;
};

} // namespace db
