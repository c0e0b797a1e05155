#include "SuperJournals.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace db {

// Whether a journal still names the super-journal at its end (a rollback needs it).
static bool journalNamesSuperJournal(const QString& journal, const QByteArray& superName)
{
    QFile f(journal);
    if (!f.open(QIODevice::ReadOnly))
        return QFileInfo::exists(journal); // cannot tell: keep the super-journal
    const qint64 tail = superName.size() + 64;
    if (f.size() > tail)
        f.seek(f.size() - tail);
    return f.readAll().contains(superName);
}

int removeStaleSuperJournals(const QStringList& databaseFiles)
{
    int removed = 0;
    for (const QString& database : databaseFiles) {
        const QFileInfo db(database);
        const QDir dir = db.absoluteDir();
        const QStringList supers = dir.entryList({ db.fileName() + QStringLiteral("-mj*") }, QDir::Files | QDir::Hidden);
        for (const QString& s : supers) {
            const QString path = dir.filePath(s);
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QList<QByteArray> children = f.readAll().split('\0');
            f.close();
            // Matched by its own name: the journals hold SQLite's full path of it,
            // which may spell the folder otherwise (links); the name is random.
            const QByteArray superName = QFile::encodeName(s);
            bool needed = false;
            for (const QByteArray& child : children)
                if (!child.isEmpty() && journalNamesSuperJournal(QFile::decodeName(child), superName))
                    needed = true;
            if (!needed && QFile::remove(path))
                ++removed;
        }
    }
    return removed;
}

} // namespace db
