/*
 * Builds the in-memory report from a parsed definition and answers lookups on it. open finds the
 * file through resolvePath, reads it, hands the bytes to parseDefinition and wraps the result
 * through fromDefinition. The private constructor copies each table, parameter and formula
 * definition into its own settable object and builds one child Report per sub-report definition,
 * sharing the parent's file name and pointing back to it. Lookups by name compare without regard
 * to case and return the first match in definition order, and keepsRows asks up the parent chain.
 */
#include "Report.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace reports {

void Table::setLogOnInfo(const QString& server, const QString& database, const QString& user, db::Connection* session)
{
    // The session is checked before anything is stored, so a refused call leaves the earlier
    // log-on in place.
    if (!session)
        throw ReportError(QStringLiteral("Logon failed for table %1: there is no open database session.").arg(m_name));
    m_logOn = LogOnInfo{ server, database, user, session };
}

// Only open, fromDefinition and this constructor (for sub-reports) build reports, so each
// sub-report is owned by its parent's m_subreports and its m_parent stays valid for as long as it
// lives.
Report::Report(std::shared_ptr<const ReportDef> def, QString fileName, Report* parent)
    : m_def(std::move(def)), m_fileName(std::move(fileName)), m_parent(parent)
{
    for (const TableDef& t : m_def->tables)
        m_tables.push_back(std::make_unique<Table>(t));
    for (const ParameterDef& p : m_def->parameters)
        m_params.push_back(std::make_unique<ParameterField>(p));
    for (const FormulaDef& f : m_def->formulas)
        m_formulas.push_back(std::make_unique<FormulaField>(f));
    for (const auto& s : m_def->subreports)
        m_subreports.push_back(std::unique_ptr<Report>(new Report(s, m_fileName, this)));
}

Report::~Report() = default;

QString Report::resolvePath(const QString& path)
{
    QString p = path;
    // Backslashes become slashes first, so "Reports\Audit.rpt" and "Reports/Audit.rpt" are looked
    // up alike.
    p.replace('\\', '/');
    // An exact hit returns at once, with its slashes already turned.
    if (QFileInfo(p).isFile())
        return p;
    // Walk the path from its root, taking each part as it stands or, failing
    // that, the one entry of that folder whose name differs only in case.
    const bool absolute = p.startsWith('/');
    // Empty parts are skipped, so doubled or trailing slashes add no step.
    const QStringList parts = p.split('/', Qt::SkipEmptyParts);
    // A relative path is walked from the working directory.
    QString cur = absolute ? QStringLiteral("/") : QStringLiteral(".");
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const bool last = i == parts.size() - 1;
        QDir dir(cur);
        QString next = dir.filePath(part);
        if (!QFileInfo::exists(next)) {
            next.clear();
            // "." and ".." have no other spelling, so when they do not exist the walk ends with
            // nothing found.
            if (part != "." && part != "..") {
                const QStringList entries =
                    dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
                QStringList alike;
                for (const QString& e : entries)
                    if (e.compare(part, Qt::CaseInsensitive) == 0)
                        alike << e;
                // Two entries that differ only in case are two files: neither is
                // taken for the other.
                if (alike.size() > 1)
                    throw ReportError(QStringLiteral("The folder %1 holds %2, whose names differ from \"%3\" only in "
                                                     "case: name the one meant exactly.")
                                          .arg(QDir::toNativeSeparators(dir.absolutePath()),
                                               alike.join(QStringLiteral(" and ")), part));
                // For example, "audit.rpt" in a folder holding only "Audit.rpt" becomes that
                // folder's "Audit.rpt".
                if (alike.size() == 1)
                    next = dir.filePath(alike.first());
            }
            if (next.isEmpty())
                return QString();
        }
        // A part before the last must be a folder; a file met midway ends the walk with nothing
        // found.
        if (!last && !QFileInfo(next).isDir())
            return QString();
        cur = next;
    }
    // The last part may have resolved to a folder, which does not count as a report file.
    return QFileInfo(cur).isFile() ? cur : QString();
}

std::shared_ptr<Report> Report::open(const QString& path)
{
    const QString file = resolvePath(path);
    // The message shows the path as asked, not as resolved, since nothing was resolved.
    QString shown = path;
    shown.replace('\\', '/');
    const QFileInfo asked(shown);
    if (file.isEmpty())
        throw ReportError(QStringLiteral("The report file \"%1\" was not found in the folder %2.")
                              .arg(asked.fileName(), QDir::toNativeSeparators(asked.absolutePath())));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("The report file \"%1\" cannot be read: %2").arg(file, f.errorString()));
    // The parser gets the found file's own name, so its messages name the file as it is on disk.
    auto def = parseDefinition(f.readAll(), QFileInfo(file).fileName());
    return fromDefinition(std::move(def), file);
}

std::shared_ptr<Report> Report::fromDefinition(std::shared_ptr<const ReportDef> def, const QString& fileName)
{
    return std::shared_ptr<Report>(new Report(std::move(def), fileName, nullptr));
}

Table* Report::table(const QString& name) const
{
    for (const auto& t : m_tables)
        if (t->name().compare(name, Qt::CaseInsensitive) == 0)
            return t.get();
    return nullptr;
}

ParameterField* Report::parameterField(const QString& name) const
{
    for (const auto& p : m_params)
        if (p->name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

FormulaField* Report::formulaField(const QString& name) const
{
    for (const auto& f : m_formulas)
        if (f->name().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Report* Report::openSubreport(const QString& name)
{
    for (const auto& s : m_subreports)
        if (s->name().compare(name, Qt::CaseInsensitive) == 0)
            return s.get();
    // Unlike the other lookups, a missing sub-report raises instead of returning null.
    throw ReportError(QStringLiteral("The report %1 has no sub-report named \"%2\".")
                          .arg(QFileInfo(m_fileName).fileName(), name));
}

const db::Recordset* Report::keptRows(const QString& query) const
{
    const auto it = m_kept.constFind(query);
    return it == m_kept.constEnd() ? nullptr : &it.value();
}

// True when this report or any report above it keeps rows, so turning it on at the top covers
// every sub-report.
bool Report::keepsRows() const { return m_keepsRows || (m_parent && m_parent->keepsRows()); }

QStringList Report::subreportNames() const
{
    QStringList n;
    for (const auto& s : m_subreports)
        n << s->name();
    return n;
}

} // namespace reports
