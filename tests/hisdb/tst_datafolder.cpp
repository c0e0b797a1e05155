// The data folder at start-up: filled only when empty, refused when a database file
// is missing, empty or damaged (nothing created or changed), the password command,
// leftover super-journals and the network file-system warning.
#include "TestSupport.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/components/PasswordHash.h"
#include "platform/db/DbError.h"
#include "shell/Startup.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

class TestDataFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void emptyFolderIsFilled();
    void missingFolder_data();
    void missingFolder();
    void badFileIsRefusedAndNothingChanges_data();
    void badFileIsRefusedAndNothingChanges();
    void fileAddedByANewerVersionIsCreated();
    void startupErrorIsShownInABox();
    void demoFillsANewFolderOnly();
    void setPassword_data();
    void setPassword();
    void setPasswordCreatesNothing();
    void staleSuperJournalsAreRemoved();
    void networkFileSystems_data();
    void networkFileSystems();

private:
    QString m_template; // a filled folder copied by the tests that change one
    QTemporaryDir m_templateDir;
};

static QMap<QString, QByteArray> snapshot(const QString& dir)
{
    QMap<QString, QByteArray> files;
    for (const QString& n : QDir(dir).entryList(QDir::Files | QDir::Hidden)) {
        QFile f(QDir(dir).filePath(n));
        f.open(QIODevice::ReadOnly);
        files.insert(n, f.readAll());
    }
    return files;
}

static void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& n : QDir(from).entryList({ QStringLiteral("*.db") }, QDir::Files))
        QFile::copy(QDir(from).filePath(n), QDir(to).filePath(n));
}

void TestDataFolder::initTestCase()
{
    QVERIFY(m_templateDir.isValid());
    m_template = m_templateDir.path();
    QVERIFY(hisdb::prepareDataFolder(m_template).filled);
}

void TestDataFolder::emptyFolderIsFilled()
{
    QTemporaryDir dir;
    const hisdb::FolderResult r = hisdb::prepareDataFolder(dir.path());
    QVERIFY(r.filled);
    for (const QString& n : hisdb::databaseNames())
        QVERIFY(QFileInfo(hisdb::databaseFile(dir.path(), n)).size() > 0);
    // the second start finds a filled folder and leaves it as it is
    const auto before = snapshot(dir.path());
    QVERIFY(!hisdb::prepareDataFolder(dir.path()).filled);
    QCOMPARE(snapshot(dir.path()), before);
}

void TestDataFolder::missingFolder_data()
{
    QTest::addColumn<bool>("createFolder");
    QTest::addColumn<bool>("created");
    QTest::newRow("--data with a mistyped path") << false << false;
    QTest::newRow("--demo or the default folder") << true << true;
}

void TestDataFolder::missingFolder()
{
    QFETCH(bool, createFolder);
    QFETCH(bool, created);
    QTemporaryDir parent;
    const QString dir = parent.filePath(QStringLiteral("typo/data"));
    hisdb::FolderOptions o;
    o.createFolder = createFolder;
    if (created) {
        QVERIFY(hisdb::prepareDataFolder(dir, o).filled);
    } else {
        try {
            hisdb::prepareDataFolder(dir, o);
            QFAIL("a folder that does not exist was opened");
        } catch (const db::DbError& e) {
            QCOMPARE(e.description(), QStringLiteral("No data folder at %1.").arg(QDir::toNativeSeparators(dir)));
        }
    }
    QCOMPARE(QFileInfo::exists(dir), created);
}

void TestDataFolder::badFileIsRefusedAndNothingChanges_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content"); // "-": the file is removed
    QTest::addColumn<QString>("message");
    QTest::newRow("employee master gone") << "PASSWORD" << QByteArray("-") << "has no PASSWORD.db";
    QTest::newRow("main database gone") << "Velmora" << QByteArray("-") << "has no Velmora.db";
    QTest::newRow("requests emptied") << "STATION" << QByteArray() << "STATION.db is empty";
    QTest::newRow("not a database") << "BILLING" << QByteArray("this is not a database at all, just text")
                                    << "BILLING.db is damaged or is not a database";
    QTest::newRow("damaged after the header") << "STATION" << QByteArray("SQLite format 3\0garbage-garbage-garbage", 40)
                                              << "STATION.db cannot be read";
}

void TestDataFolder::badFileIsRefusedAndNothingChanges()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QTemporaryDir dir;
    copyFolder(m_template, dir.path());
    const QString path = hisdb::databaseFile(dir.path(), file);
    QFile::remove(path);
    if (content != "-") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const auto before = snapshot(dir.path());
    for (bool viaOpen : { false, true }) {
        try {
            if (viaOpen)
                hisdb::openEmbedded(dir.path());
            else
                hisdb::prepareDataFolder(dir.path());
            QFAIL("a folder with a bad database file was opened");
        } catch (const db::DbError& e) {
            QVERIFY2(e.description().contains(message), qPrintable(e.description()));
        }
        QCOMPARE(snapshot(dir.path()), before);
    }
}

void TestDataFolder::fileAddedByANewerVersionIsCreated()
{
    QTemporaryDir dir;
    copyFolder(m_template, dir.path());
    hisdb::FolderOptions newer;
    newer.firstSet = hisdb::databaseNames();
    newer.databases = hisdb::databaseNames() << QStringLiteral("PHARMACY");
    const hisdb::FolderResult r = hisdb::prepareDataFolder(dir.path(), newer);
    QVERIFY(!r.filled);
    QCOMPARE(r.notes.size(), 1);
    QVERIFY(r.notes.first().contains(QStringLiteral("PHARMACY.db was added")));
    QVERIFY(QFileInfo(hisdb::databaseFile(dir.path(), QStringLiteral("PHARMACY"))).size() > 0);
    // once the folder has had it, losing it is refused like any other file
    QFile::remove(hisdb::databaseFile(dir.path(), QStringLiteral("PHARMACY")));
    QVERIFY_THROWS_EXCEPTION(db::DbError, hisdb::prepareDataFolder(dir.path(), newer));
    QVERIFY(!QFileInfo::exists(hisdb::databaseFile(dir.path(), QStringLiteral("PHARMACY"))));
}

void TestDataFolder::startupErrorIsShownInABox()
{
    QTemporaryDir parent;
    Startup::Options o;
    o.dataDir = parent.filePath(QStringLiteral("mistyped"));
    o.dataGiven = true;
    o.display = true;
    MessageScript msgs;
    msgs.expect(QStringLiteral("No data folder at"));
    QVERIFY(!Startup::PrepareDataFolder(o));
    QVERIFY(msgs.allConsumed());
    QCOMPARE(msgs.seen().first().icon(), int(ui::vbCritical));
    QVERIFY(!QFileInfo::exists(o.dataDir));

    // without a display the message goes to standard error only
    MessageScript none;
    o.display = false;
    QVERIFY(!Startup::PrepareDataFolder(o));
    QVERIFY(none.seen().isEmpty());
}

void TestDataFolder::demoFillsANewFolderOnly()
{
    QTemporaryDir parent;
    Startup::Options o;
    o.dataDir = parent.filePath(QStringLiteral("demo"));
    o.dataGiven = true;
    o.demo = true;
    QVERIFY(Startup::PrepareDataFolder(o));
    auto conn = hisdb::openEmbedded(o.dataDir);
    const qint64 patients
        = conn->Execute(QStringLiteral("SELECT count(*) AS n FROM PATIENT_DATA..tbMaster")).Int(QStringLiteral("n"));
    QVERIFY(patients > 0);
    conn.reset();
    // a second --demo on the filled folder adds nothing
    QVERIFY(Startup::PrepareDataFolder(o));
    conn = hisdb::openEmbedded(o.dataDir);
    QCOMPARE(conn->Execute(QStringLiteral("SELECT count(*) AS n FROM PATIENT_DATA..tbMaster")).Int(QStringLiteral("n")),
             patients);
}

void TestDataFolder::setPassword_data()
{
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("rc");
    QTest::newRow("typed twice on a terminal") << "1002" << QStringList{ "n3w-Pass", "n3w-Pass" } << true << 0;
    QTest::newRow("piped in once") << "1002" << QStringList{ "n3w-Pass" } << false << 0;
    QTest::newRow("two entries differ") << "1002" << QStringList{ "n3w-Pass", "n3w-Pas" } << true << 1;
    QTest::newRow("blanks only") << "1002" << QStringList{ "    ", "    " } << true << 1;
    QTest::newRow("empty") << "1002" << QStringList{ "" } << false << 1;
    QTest::newRow("unknown employee") << "4711" << QStringList{ "n3w-Pass", "n3w-Pass" } << true << 1;
}

void TestDataFolder::setPassword()
{
    QFETCH(QString, employee);
    QFETCH(QStringList, entries);
    QFETCH(bool, confirm);
    QFETCH(int, rc);
    TestDb t(true);
    const QString sql = QStringLiteral("SELECT PasswordHash FROM PASSWORD..tbPasswordMaster WHERE EMPLOYEEID = '1002'");
    const QString before = t.scalar(sql).toString();
    QStringList left = entries;
    auto read = [&](const QString&) { return left.isEmpty() ? QString() : left.takeFirst(); };
    QCOMPARE(Startup::SetPassword(t.dir(), employee, read, confirm), rc);
    const QString after = t.scalar(sql).toString();
    if (rc == 0)
        QVERIFY(components::verifyPassword(after, entries.first()));
    else
        QCOMPARE(after, before);
}

void TestDataFolder::setPasswordCreatesNothing()
{
    QTemporaryDir parent;
    const QString missing = parent.filePath(QStringLiteral("none"));
    const QString empty = parent.filePath(QStringLiteral("empty"));
    QDir().mkpath(empty);
    auto read = [](const QString&) { return QStringLiteral("n3w-Pass"); };
    QCOMPARE(Startup::SetPassword(missing, QStringLiteral("1001"), read, true), 1);
    QCOMPARE(Startup::SetPassword(empty, QStringLiteral("1001"), read, true), 1);
    QVERIFY(!QFileInfo::exists(missing));
    QVERIFY(QDir(empty).isEmpty());
}

void TestDataFolder::staleSuperJournalsAreRemoved()
{
    QTemporaryDir dir;
    copyFolder(m_template, dir.path());
    const QDir d(dir.path());
    const QString mainFile = hisdb::databaseFile(dir.path(), QStringLiteral("Velmora"));
    auto write = [](const QString& path, const QByteArray& data) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(data);
    };
    // the commit finished: its journals are gone, the super-journal was left
    const QString done = mainFile + QStringLiteral("-mj0A1B2C3D4");
    write(done, QFile::encodeName(mainFile + "-journal") + '\0' + QFile::encodeName(d.filePath("STATION.db-journal")) + '\0');
    // crashed while being written: empty
    const QString empty = mainFile + QStringLiteral("-mj5E6F70819");
    write(empty, QByteArray());
    // a rollback still needs this one: the STATION journal names it at its end
    const QString needed = mainFile + QStringLiteral("-mj9ABCDEF01");
    const QString stationJournal = d.filePath(QStringLiteral("STATION.db-journal"));
    write(needed, QFile::encodeName(stationJournal) + '\0');
    write(stationJournal, QByteArray(512, '\x01') + QFile::encodeName(needed) + QByteArray(16, '\0'));

    QCOMPARE(hisdb::removeStaleSuperJournals(dir.path()), 2);
    QVERIFY(!QFileInfo::exists(done));
    QVERIFY(!QFileInfo::exists(empty));
    QVERIFY(QFileInfo::exists(needed));
}

void TestDataFolder::networkFileSystems_data()
{
    QTest::addColumn<quint64>("type");
    QTest::addColumn<bool>("network");
    QTest::addColumn<QString>("name");
    QTest::newRow("NFS") << quint64(0x6969) << true << "NFS";
    QTest::newRow("CIFS") << quint64(0xFF534D42) << true << "CIFS";
    QTest::newRow("SMB2") << quint64(0xFE534D42) << true << "SMB2";
    QTest::newRow("ext4") << quint64(0xEF53) << false << "";
    QTest::newRow("tmpfs") << quint64(0x01021994) << false << "";
}

void TestDataFolder::networkFileSystems()
{
    QFETCH(quint64, type);
    QFETCH(bool, network);
    QFETCH(QString, name);
    QString got;
    QCOMPARE(hisdb::isNetworkFileSystemType(type, &got), network);
    QCOMPARE(got, name);
    // the test folder is local
    QTemporaryDir dir;
    QVERIFY(!hisdb::onNetworkFileSystem(dir.path()));
}

QTEST_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
