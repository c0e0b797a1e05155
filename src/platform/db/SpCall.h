#pragma once
#include <QString>
#include <QStringList>

namespace db {

// A stored-procedure call as a value: the database-qualified name and its values.
// commandText() renders the classic text form (`Name 'v1','v2'`) for display, logs
// and tests; the connection executes the call with the values bound as parameters.
struct SpCall {
    QString name;
    QStringList values;

    SpCall() = default;
    SpCall(QString procName, QStringList vals = {}) : name(std::move(procName)), values(std::move(vals)) {}

    SpCall& arg(const QString& v) { values << v; return *this; }

    // `Name 'v1','v2',...`; apostrophes inside values are doubled so the text stays one value each.
    QString commandText() const;

    // Parses a command text of the form `[EXEC ]Name 'v1','v2'` (or a bare name).
    // Returns false when the text is not a plain procedure call.
    static bool parse(const QString& text, SpCall* out);

    bool operator==(const SpCall& o) const { return name == o.name && values == o.values; }
};

// Normalised registry key of a database-qualified name: "station..nurse_getexamamount".
// Accepts `DB..name`, `DB.dbo.name`, `DB.name` and `[DB]..[name]`; case-insensitive.
QString normaliseObjectName(const QString& name);

} // namespace db
