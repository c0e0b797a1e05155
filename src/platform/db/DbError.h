#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// An error raised by the database or by a stored procedure. description() is the
// text the windows append to their own message ("Error While Saving Request  ...").
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& description)
        : std::runtime_error(description.toStdString()), m_description(description) {}
    const QString& description() const { return m_description; }

private:
    QString m_description;
};

} // namespace db
