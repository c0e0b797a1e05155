#include "Contract.h"
#include "SpCall.h"
#include <QRegularExpression>
#include <stdexcept>
#include <utility>

namespace db {

Contract Contract::parse(const QString& text)
{
    Contract c;
    QString database;
    bool storage = false; // in a storage or known section
    bool known = false;   // in a known section
    enum class In { Nothing, Table, Procedure } in = In::Nothing;
    const QStringList lines = text.split(QLatin1Char('\n'));
    auto fail = [](int line, const QString& why) {
        throw std::runtime_error(QStringLiteral("hospital objects, line %1: %2").arg(line).arg(why).toStdString());
    };
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QSet<QString> tablesOfSection;
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines[i];
        const int hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line.truncate(hash);
        if (line.trimmed().isEmpty())
            continue;
        const bool indented = line.front().isSpace();
        const QStringList words = line.simplified().split(QLatin1Char(' '));
        const QString& word = words.first();
        if (!indented) {
            if ((word == QLatin1String("database") || word == QLatin1String("storage") || word == QLatin1String("known"))
                && words.size() == 2) {
                database = words[1];
                storage = word != QLatin1String("database");
                known = word == QLatin1String("known");
                tablesOfSection.clear();
                in = In::Nothing;
            } else if (word == QLatin1String("table") && words.size() >= 2 && !database.isEmpty()) {
                if (!name.match(words[1]).hasMatch())
                    fail(lineNo, QStringLiteral("bad table name"));
                const QString k = key(database, words[1]);
                if (tablesOfSection.contains(k))
                    fail(lineNo, QStringLiteral("table %1 listed twice").arg(words[1]));
                tablesOfSection.insert(k);
                if (!c.m_tables.contains(k)) {
                    c.m_tables.insert(k, int(c.m_tableList.size()));
                    c.m_tableList.append(Table{ database, words[1] });
                }
                c.m_current = c.m_tables.value(k);
                Table& t = c.m_tableList[c.m_current];
                if (!storage)
                    t.named = true;
                if (known)
                    t.known = true;
                for (int w = 2; w < words.size(); ++w) {
                    t.writesListed = true;
                    if (words[w] == QLatin1String("read")) {
                    } else if (words[w] == QLatin1String("delete")) {
                        t.deletes = true;
                    } else if (words[w] == QLatin1String("through") && w + 1 < words.size()) {
                        for (const QString& proc : words.mid(w + 1).join(QLatin1Char(' ')).split(QLatin1Char(','), Qt::SkipEmptyParts))
                            t.through << proc.trimmed();
                        break;
                    } else {
                        fail(lineNo, QStringLiteral("expected read, delete or through PROCEDURE after the table's name"));
                    }
                }
                in = In::Table;
            } else if ((word == QLatin1String("procedure") || word == QLatin1String("function")) && words.size() == 3
                       && !database.isEmpty() && !storage) {
                Procedure p{ database, words[1], {}, {} };
                for (const QString& n : words[2].split(QLatin1Char('|'))) {
                    bool ok = false;
                    const int v = n.toInt(&ok);
                    if (!ok || v < 0)
                        fail(lineNo, QStringLiteral("bad value count"));
                    p.valueCounts << v;
                }
                if (c.m_procs.contains(key(database, words[1])))
                    fail(lineNo, QStringLiteral("procedure %1 listed twice").arg(words[1]));
                c.m_procs.insert(key(database, words[1]), int(c.m_procList.size()));
                c.m_procList.append(p);
                in = In::Procedure;
            } else {
                fail(lineNo, QStringLiteral("expected database, storage, known, table, procedure or function"));
            }
            continue;
        }
        if (in == In::Table && name.match(word).hasMatch()) {
            Table& t = c.m_tableList[c.m_current];
            QSet<QString>& set = storage ? t.storageColumns : t.columns;
            if (set.contains(word.toLower()) || (storage && t.columns.contains(word.toLower())))
                fail(lineNo, QStringLiteral("column %1 listed twice").arg(word));
            set.insert(word.toLower());
            (storage ? t.storageColumnNames : t.columnNames) << word;
            for (int w = 1; w < words.size(); ++w) {
                if (words[w] == QLatin1String("insert"))
                    t.inserts.insert(word.toLower());
                else if (words[w] == QLatin1String("update"))
                    t.updates.insert(word.toLower());
                else
                    fail(lineNo, QStringLiteral("expected insert or update after the column's name"));
            }
        } else if (in == In::Procedure && word == QLatin1String("returns")) {
            const QString list = line.simplified().mid(8);
            for (const QString& col : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
                c.m_procList.last().returns << col.trimmed();
        } else {
            fail(lineNo, QStringLiteral("unexpected line"));
        }
    }
    return c;
}

QString Contract::writeRefusal(const Table& t, const QString& verb, const QString& column)
{
    if (!t.writesListed)
        return QString();
    if (!t.through.isEmpty())
        return QStringLiteral("which the program changes only through %1").arg(t.through.join(QStringLiteral(" or ")));
    const QString c = column.toLower();
    if (column.isEmpty() ? t.deletes : (verb == QLatin1String("insert") ? t.inserts : t.updates).contains(c))
        return QString();
    if (column.isEmpty())
        return QStringLiteral("whose rows the program may not delete");
    return verb == QLatin1String("insert") ? QStringLiteral("which the program may not insert")
                                           : QStringLiteral("which the program may only read");
}

void Contract::readOwnObjects(const QString& script, const QString& role)
{
    static const QRegularExpression statement(
        QStringLiteral(R"(\bUSE\s+(?<use>\w+)\s*;)"
                       R"(|\b(?<made>CREATE|ALTER)\s+(?<kind>TABLE|PROCEDURE)\s+dbo\.(?<object>\w+))"
                       R"(|\bCREATE\s+USER\s+(?<user>\w+)\s+(?:FROM|FOR)\s+CERTIFICATE\s+(?<userCertificate>\w+))"
                       R"(|\b(?<signing>ADD|DROP)\s+SIGNATURE\s+(?:TO|FROM)\s+(?:OBJECT::)?dbo\.(?<signed>\w+))"
                       R"(\s+BY\s+CERTIFICATE\s+(?<certificate>\w+))"
                       R"(|\bGRANT\b(?<grant>[^;]*);)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression grant(QStringLiteral(R"(^\s*(\w[\w\s,()]*?)\s+ON\s+dbo\.(\w+)\s+TO\s+(\w+)\s*$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    // One right of the list, with the columns it is given on.
    static const QRegularExpression oneRight(QStringLiteral(R"(\G\s*(\w+)\s*(?:\(([\w\s,]+)\))?\s*(,|$))"));
    static const QSet<QString> rights = { "SELECT", "INSERT", "UPDATE", "DELETE", "EXECUTE" };
    auto fail = [](const QString& what, const QString& why) {
        throw std::runtime_error(QStringLiteral("the script's \"GRANT%1;\": %2").arg(what, why).toStdString());
    };
    static const QRegularExpression comment(QStringLiteral(R"(--[^\n]*|/\*.*?\*/)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QString database;
    for (auto it = statement.globalMatch(QString(script).remove(comment)); it.hasNext();) {
        const auto m = it.next();
        const QString db = database.isEmpty() ? m_main : database;
        if (m.hasCaptured(QStringLiteral("use"))) {
            database = m.captured(QStringLiteral("use"));
        } else if (m.hasCaptured(QStringLiteral("object"))) {
            const bool procedure = m.captured(QStringLiteral("kind")).compare(QLatin1String("PROCEDURE"), Qt::CaseInsensitive) == 0;
            const QString k = key(db, m.captured(QStringLiteral("object")));
            const bool create = m.captured(QStringLiteral("made")).compare(QLatin1String("CREATE"), Qt::CaseInsensitive) == 0;
            if (create && !m_own.contains(k)) {
                m_own.insert(k, int(m_ownList.size()));
                m_ownList.append(OwnObject{ db, m.captured(QStringLiteral("object")), procedure, {}, {}, {} });
            }
            // a procedure made or altered carries no signature
            if (procedure && m_own.contains(k))
                m_ownList[m_own.value(k)].signedBy.clear();
        } else if (m.hasCaptured(QStringLiteral("user"))) {
            m_certificateUsers.insert(key(db, m.captured(QStringLiteral("user"))),
                                      m.captured(QStringLiteral("userCertificate")).toLower());
        } else if (m.hasCaptured(QStringLiteral("signed"))) {
            const auto own = m_own.constFind(key(db, m.captured(QStringLiteral("signed"))));
            if (own == m_own.constEnd())
                continue;
            QStringList& signedBy = m_ownList[own.value()].signedBy;
            const QString certificate = m.captured(QStringLiteral("certificate")).toLower();
            signedBy.removeAll(certificate);
            if (m.captured(QStringLiteral("signing")).compare(QLatin1String("ADD"), Qt::CaseInsensitive) == 0)
                signedBy << certificate;
        } else {
            const QString text = m.captured(QStringLiteral("grant"));
            const auto g = grant.match(text);
            if (!g.hasMatch())
                fail(text, QStringLiteral("not a grant of rights on one object of dbo to one principal"));
            const bool toRole = g.captured(3).compare(role, Qt::CaseInsensitive) == 0;
            const auto certificateUser = m_certificateUsers.constFind(key(db, g.captured(3)));
            if (!toRole && certificateUser == m_certificateUsers.constEnd())
                fail(text, QStringLiteral("granted to %1, not to %2 or to a user of a certificate").arg(g.captured(3), role));
            const auto own = m_own.constFind(key(db, g.captured(2)));
            const bool hospitals = !isOwnObject(g.captured(2));
            if (own == m_own.constEnd() && !hospitals)
                fail(text, QStringLiteral("on an object the script does not make"));
            QSet<QString>* apart = nullptr; // the rights of a grant kept apart
            if (!toRole) {
                for (CertificateGrant& c : m_certificateGrants)
                    if (key(c.database, c.name) == key(db, g.captured(2)) && c.user.compare(g.captured(3), Qt::CaseInsensitive) == 0)
                        apart = &c.grants;
                if (!apart) {
                    m_certificateGrants.append(CertificateGrant{ db, g.captured(2), g.captured(3), certificateUser.value(), {} });
                    apart = &m_certificateGrants.last().grants;
                }
            } else if (hospitals) {
                for (HospitalGrant& h : m_hospitalGrants)
                    if (key(h.database, h.name) == key(db, g.captured(2)))
                        apart = &h.grants;
                if (!apart) {
                    m_hospitalGrants.append(HospitalGrant{ db, g.captured(2), {} });
                    apart = &m_hospitalGrants.last().grants;
                }
            }
            const QString list = g.captured(1);
            qsizetype at = 0;
            while (at < list.size()) {
                const auto r = oneRight.match(list, at);
                if (!r.hasMatch() || r.capturedLength() == 0)
                    fail(text, QStringLiteral("not a grant of rights on one object of dbo to one principal"));
                at = r.capturedEnd();
                const QString right = r.captured(1).toUpper();
                if (!rights.contains(right) || (hospitals && right == QLatin1String("EXECUTE")))
                    fail(text, QStringLiteral("the right %1, which %2").arg(right, toRole ? QStringLiteral("the program's role is not to hold")
                                                                                         : QStringLiteral("the script is not to grant")));
                if (apart) {
                    if (!r.captured(2).isEmpty())
                        fail(text, hospitals ? QStringLiteral("a right on some columns of a table of the hospital's")
                                             : QStringLiteral("a right on some columns, to a user of a certificate"));
                    apart->insert(right);
                    continue;
                }
                OwnObject& o = m_ownList[own.value()];
                o.grants.insert(right);
                if (!r.captured(2).isEmpty())
                    for (const QString& col : r.captured(2).split(QLatin1Char(','), Qt::SkipEmptyParts))
                        o.columns[right].insert(col.trimmed().toLower());
            }
        }
    }
}

const Contract::OwnObject* Contract::ownObject(const QString& database, const QString& name) const
{
    const auto it = m_own.constFind(key(database.isEmpty() ? m_main : database, name));
    return it == m_own.constEnd() ? nullptr : &m_ownList[it.value()];
}

QString Contract::ownRefusal(const QString& database, const QString& name, const QString& right,
                             const QString& column) const
{
    const OwnObject* o = ownObject(database, name);
    const QString r = right.toUpper();
    if (!o)
        return QString();
    if (o->grants.contains(r)) {
        const auto cols = o->columns.constFind(r);
        if (column.isEmpty() || cols == o->columns.constEnd() || cols->contains(column.toLower()))
            return QString();
        QStringList granted(cols->cbegin(), cols->cend());
        granted.sort();
        return QStringLiteral("on which the server's script grants the program %1 only on %2")
            .arg(r, granted.join(QStringLiteral(", ")));
    }
    QStringList granted(o->grants.cbegin(), o->grants.cend());
    granted.sort();
    return QStringLiteral("on which the server's script grants the program no %1 (%2)")
        .arg(r, granted.isEmpty() ? QStringLiteral("nothing granted")
                                  : QStringLiteral("granted: ") + granted.join(QStringLiteral(", ")));
}

const Contract::Table* Contract::table(const QString& database, const QString& name) const
{
    const auto it = m_tables.constFind(key(database.isEmpty() ? m_main : database, name));
    return it == m_tables.constEnd() ? nullptr : &m_tableList[it.value()];
}

const Contract::Procedure* Contract::procedure(const QString& database, const QString& name) const
{
    const auto it = m_procs.constFind(key(database.isEmpty() ? m_main : database, name));
    return it == m_procs.constEnd() ? nullptr : &m_procList[it.value()];
}

const Contract::Procedure* Contract::procedureByName(const QString& qualifiedName) const
{
    const QString n = normaliseObjectName(qualifiedName);
    const int dots = n.indexOf(QLatin1String(".."));
    return dots < 0 ? procedure(QString(), n) : procedure(n.left(dots), n.mid(dots + 2));
}

namespace contract {

static std::shared_ptr<const Contract>& activeContract()
{
    static std::shared_ptr<const Contract> c;
    return c;
}

void enable(std::shared_ptr<const Contract> c) { activeContract() = std::move(c); }
const Contract* active() { return activeContract().get(); }

static Receiver& receiver()
{
    static Receiver r;
    return r;
}

Receiver setReceiver(Receiver r) { return std::exchange(receiver(), std::move(r)); }

bool report(const QString& text)
{
    // a copy: the receiver may replace itself while it runs
    const Receiver r = receiver();
    if (r.reporter)
        r.reporter(text);
    return !r.reporter || r.then == Then::Refuse;
}

static thread_local int tlHospitalSide = 0;
static thread_local int tlComponentSide = 0;

ComponentSide::ComponentSide() { ++tlComponentSide; }
ComponentSide::~ComponentSide() { --tlComponentSide; }
bool ComponentSide::active() { return tlComponentSide > 0; }

HospitalSide::HospitalSide() { ++tlHospitalSide; }
HospitalSide::~HospitalSide() { --tlHospitalSide; }
bool HospitalSide::active() { return tlHospitalSide > 0; }

} // namespace contract
} // namespace db
