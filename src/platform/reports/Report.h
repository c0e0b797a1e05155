#pragma once
// An opened report: its definition plus what the program sets before it is shown
// (each table's location and log-on, each parameter field's current value, the
// formula texts, the sub-reports' own settings).
#include "ReportDefinition.h"
#include "platform/db/Recordset.h"
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace db { class Connection; }

namespace reports {

// A table's log-on. Reading always goes through an open session connection; the
// log-on never carries a password.
struct LogOnInfo {
    QString server;
    QString database;
    QString user;
    db::Connection* connection = nullptr;
};

class Table {
public:
    explicit Table(const TableDef& def)
        : m_name(def.name), m_location(def.location), m_source(def.source), m_gather(def.gather)
    {
    }
    const QString& name() const { return m_name; }
    // The source the table reads (ReportSources.h); empty for a table at a location.
    const QString& source() const { return m_source; }
    // The query that gathers the table's rows, a span of days at a time; empty
    // for a table at a location or of a source.
    const GatherDef& gather() const { return m_gather; }
    bool gathered() const { return !m_gather.query.isEmpty(); }
    // "database.owner.table"
    const QString& location() const { return m_location; }
    void setLocation(const QString& location) { m_location = location; }
    const LogOnInfo& logOnInfo() const { return m_logOn; }
    bool isLoggedOn() const { return m_logOn.connection != nullptr; }
    // Refused (ReportError) without a connection.
    void setLogOnInfo(const QString& server, const QString& database, const QString& user, db::Connection* session);

private:
    QString m_name;
    QString m_location;
    QString m_source;
    GatherDef m_gather;
    LogOnInfo m_logOn;
};

class ParameterField {
public:
    explicit ParameterField(const ParameterDef& def) : m_def(def) {}
    const QString& name() const { return m_def.name; }
    ValueType valueType() const { return m_def.type; }
    int valueTypeCode() const { return int(m_def.type); }
    void addCurrentValue(const QVariant& value) { m_values << value; }
    void clearCurrentValues() { m_values.clear(); }
    const QVariantList& currentValues() const { return m_values; }
    bool hasCurrentValue() const { return !m_values.isEmpty(); }
    // The value last given; null when none was.
    QVariant currentValue() const { return m_values.isEmpty() ? QVariant() : m_values.last(); }

private:
    ParameterDef m_def;
    QVariantList m_values;
};

class FormulaField {
public:
    explicit FormulaField(const FormulaDef& def) : m_name(def.name), m_text(def.text) {}
    const QString& name() const { return m_name; }
    const QString& text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

private:
    QString m_name;
    QString m_text;
};

class Report {
public:
    // Opens a definition file. The name is looked up without regard to case, and
    // "\" counts as "/". A missing or unreadable file raises a ReportError that
    // names the file.
    static std::shared_ptr<Report> open(const QString& path);
    // From a definition already read (tests, benchmarks).
    static std::shared_ptr<Report> fromDefinition(std::shared_ptr<const ReportDef> def, const QString& fileName = {});
    // The file a path names, found without regard to case where no name matches
    // exactly; empty when there is none. Raises a ReportError when two names match
    // apart from case and neither exactly.
    static QString resolvePath(const QString& path);

    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;
    ~Report();

    const ReportDef& definition() const { return *m_def; }
    const QString& fileName() const { return m_fileName; }
    QString name() const { return m_def->name; }
    bool isSubreport() const { return m_parent != nullptr; }
    Report* parent() const { return m_parent; }

    // In the definition's order.
    const std::vector<std::unique_ptr<Table>>& tables() const { return m_tables; }
    Table* table(const QString& name) const;
    const std::vector<std::unique_ptr<ParameterField>>& parameterFields() const { return m_params; }
    ParameterField* parameterField(const QString& name) const;
    const std::vector<std::unique_ptr<FormulaField>>& formulaFields() const { return m_formulas; }
    FormulaField* formulaField(const QString& name) const;

    // A named sub-report of this report (found without regard to case); it keeps
    // its settings for as long as the report lives. Raises a ReportError when the
    // report holds no sub-report of that name.
    Report* openSubreport(const QString& name);
    QStringList subreportNames() const;

    // The rows its queries read while the report (or the report it belongs to)
    // kept them (see prefetch, ReportRenderer.h); null when none were kept.
    const db::Recordset* keptRows(const QString& query) const;
    bool keepsRows() const;
    void setKeepsRows(bool on) { m_keepsRows = on; }
    void keepRows(const QString& query, const db::Recordset& rows) { m_kept.insert(query, rows); }

private:
    Report(std::shared_ptr<const ReportDef> def, QString fileName, Report* parent);

    std::shared_ptr<const ReportDef> m_def;
    QString m_fileName;
    Report* m_parent = nullptr;
    std::vector<std::unique_ptr<Table>> m_tables;
    std::vector<std::unique_ptr<ParameterField>> m_params;
    std::vector<std::unique_ptr<FormulaField>> m_formulas;
    std::vector<std::unique_ptr<Report>> m_subreports;
    bool m_keepsRows = false;
    QHash<QString, db::Recordset> m_kept;
};

} // namespace reports
