// The data folder at start-up: filled only when empty, a fill cut off started over
// or refused, refused when a database file is missing, empty, damaged or not
// writable (nothing created or changed), the damage check after an unclean
// shutdown, the password command, leftover super-journals and the network
// file-system warning.
#include "ChildProcess.h"
#include "Session.h"
#include "TestSupport.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/PasswordHash.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "shell/Startup.h"
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <climits>
#include <cstdio>
#include <sqlite3.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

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
    void demoFillCutOffIsStartedOverOrRefused();
    void fillGoingOnElsewhereIsLeftAlone();
    void filesTheUserCannotWriteAreRefused_data();
    void filesTheUserCannotWriteAreRefused();
    void startOnAFullDiskSaysSo();
    void logInOnADiskFilledSinceTheStartSaysSo();
    void folderTurnedUnwritableNamesItsCause();
    void damageIsFoundAfterAnUncleanShutdown_data();
    void damageIsFoundAfterAnUncleanShutdown();
    void onlyAJournalToRollBackMeansACrash_data();
    void onlyAJournalToRollBackMeansACrash();
    void instanceLockTakesTheDatabasesPermissions();
    void crashOfAnotherUserOfTheGroupIsSeen();
    void checkCommand();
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

// An SQLite database of another program: a valid file with tables of its own.
static QByteArray anotherProgramsDatabase()
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("other.db"));
    sqlite3* h = nullptr;
    sqlite3_open(path.toUtf8().constData(), &h);
    sqlite3_exec(h, "CREATE TABLE recipes (name TEXT, steps TEXT); INSERT INTO recipes VALUES ('bread', 'knead')",
                 nullptr, nullptr, nullptr);
    sqlite3_close(h);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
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
                                              << "STATION.db is damaged or is not a database";
    QTest::newRow("another program's database") << "Velmora" << anotherProgramsDatabase()
                                                << "Velmora.db is not the Velmora database of this program";
    QFile station(hisdb::databaseFile(m_template, QStringLiteral("STATION")));
    QVERIFY(station.open(QIODevice::ReadOnly));
    const QByteArray stationFile = station.readAll();
    QTest::newRow("another of the folder's databases") << "BILLING" << stationFile
                                                       << "BILLING.db holds this program's STATION database, not its "
                                                          "BILLING database: STATION.db was copied";
    QTest::newRow("another of the folder's databases as the main one")
        << "Velmora" << stationFile << "Velmora.db holds this program's STATION database, not its Velmora database";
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
    // the program's start, its checks before the folder's included, creates nothing either
    Startup::Options start;
    start.dataDir = dir.path();
    start.dataGiven = true;
    QVERIFY(!Startup::PrepareDataFolder(start));
    QCOMPARE(snapshot(dir.path()), before);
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

// A start with --data `dir` (and --demo), its messages shown in a box when `display`.
static Startup::Options startWithData(const QString& dir, bool demo, bool display)
{
    Startup::Options o;
    o.dataDir = dir;
    o.dataGiven = true;
    o.demo = demo;
    o.display = display;
    return o;
}

void TestDataFolder::startupErrorIsShownInABox()
{
    QTemporaryDir parent;
    Startup::Options o = startWithData(parent.filePath(QStringLiteral("mistyped")), false, true);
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
    const Startup::Options o = startWithData(parent.filePath(QStringLiteral("demo")), true, false);
    QVERIFY(Startup::PrepareDataFolder(o));
    auto conn = hisdb::openEmbedded(o.dataDir);
    const qint64 patients
        = testsupport::exec(*conn, QStringLiteral("SELECT count(*) AS n FROM PATIENT_DATA..tbMaster")).Int(QStringLiteral("n"));
    QVERIFY(patients > 0);
    conn.reset();
    // a second --demo on the filled folder adds nothing
    QVERIFY(Startup::PrepareDataFolder(o));
    conn = hisdb::openEmbedded(o.dataDir);
    QCOMPARE(testsupport::exec(*conn, QStringLiteral("SELECT count(*) AS n FROM PATIENT_DATA..tbMaster")).Int(QStringLiteral("n")),
             patients);
}

// The last demo seeder: while it is set, the program stops dead here, as a kill
// does, with the demo rows written and not committed.
static bool s_stopWhileFilling = false;
static const bool s_stopRegistered = hisdb::registerDemoSeeder(INT_MAX, QStringLiteral("the program killed"), [](db::Connection&) {
    if (s_stopWhileFilling)
        ::_exit(9);
});

static qint64 count(const QString& dataDir, const QString& sql)
{
    return hisdb::openEmbedded(dataDir)->Execute(sql).Value(0).toLongLong();
}

void TestDataFolder::demoFillCutOffIsStartedOverOrRefused()
{
    QTemporaryDir parent;
    const Startup::Options demo = startWithData(parent.filePath(QStringLiteral("demo")), true, true);
    int status = 0;
    inChildProcess([&] {
        s_stopWhileFilling = true;
        Startup::PrepareDataFolder(demo);
        return QStringLiteral("filled");
    }, nullptr, &status);
    QCOMPARE(status, 9);
    QVERIFY(QFileInfo::exists(hisdb::databaseFile(demo.dataDir, QStringLiteral("PASSWORD"))));
    QVERIFY(!Startup::UncleanShutdown(demo.dataDir)); // its journals go with it: no damage check

    // a start without --demo says what happened and what to do, and changes nothing
    const Startup::Options plain = startWithData(demo.dataDir, false, true);
    const auto before = snapshot(demo.dataDir);
    {
        MessageScript msgs;
        msgs.expect(QStringLiteral("was being filled with the demo data when the program stopped"));
        QVERIFY(!Startup::PrepareDataFolder(plain));
        QVERIFY(msgs.allConsumed());
        QVERIFY(msgs.seen().first().text.contains(QStringLiteral("--demo")));
    }
    QCOMPARE(snapshot(demo.dataDir), before);

    // --demo fills it again, from the start
    {
        MessageScript msgs;
        msgs.expect(QStringLiteral("it has been started over"));
        QVERIFY(Startup::PrepareDataFolder(demo));
        QVERIFY(msgs.allConsumed());
    }
    QVERIFY(count(demo.dataDir, QStringLiteral("SELECT count(*) FROM PASSWORD..tbPasswordMaster")) > 0);
    QVERIFY(count(demo.dataDir, QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbMaster")) > 0);
    // ... and is a hospital like any other from then on
    MessageScript none;
    QVERIFY(Startup::PrepareDataFolder(plain));
    QVERIFY(none.seen().isEmpty());
}

void TestDataFolder::fillGoingOnElsewhereIsLeftAlone()
{
    QTemporaryDir dir;
    // another start is filling the folder: it holds the mark of its fill
    QFile mark(QDir(dir.path()).filePath(QStringLiteral("tarquel-filling")));
    QVERIFY(mark.open(QIODevice::ReadWrite));
    mark.write("demo");
    mark.flush();
    QVERIFY(::flock(mark.handle(), LOCK_EX | LOCK_NB) == 0);
    hisdb::FolderOptions o;
    o.demo = true;
    try {
        hisdb::prepareDataFolder(dir.path(), o);
        QFAIL("a folder being filled was filled again");
    } catch (const db::DbError& e) {
        QVERIFY2(e.description().contains(QStringLiteral("is being filled by another start")), qPrintable(e.description()));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{ QStringLiteral("tarquel-filling") });
}

void TestDataFolder::filesTheUserCannotWriteAreRefused_data()
{
    QTest::addColumn<bool>("folder"); // the folder (else STATION.db) is the user's to read only
    QTest::addColumn<QString>("message");
    QTest::newRow("a database file") << false << "STATION.db cannot be written by the user";
    QTest::newRow("the folder of the journals") << true << "cannot be written by the user";
}

void TestDataFolder::filesTheUserCannotWriteAreRefused()
{
    QFETCH(bool, folder);
    QFETCH(QString, message);
    QTemporaryDir dir;
    copyFolder(m_template, dir.path());
    const QString station = hisdb::databaseFile(dir.path(), QStringLiteral("STATION"));
    // Run as root, the test signs in as a user of its own, who owns what the
    // case leaves him; otherwise the test's user loses the right himself.
    const OtherUser user{ 40201, 40200 };
    const bool other = canActAsOtherUsers();
    const QByteArray d = QFile::encodeName(dir.path());
    if (other) {
        for (const QString& n : QDir(dir.path()).entryList(QDir::Files))
            QVERIFY(::chown(QFile::encodeName(QDir(dir.path()).filePath(n)).constData(), user.uid, user.gid) == 0);
        QVERIFY(::chown(d.constData(), folder ? 0 : user.uid, user.gid) == 0);
        if (!folder)
            QVERIFY(::chown(QFile::encodeName(station).constData(), 0, 0) == 0);
    }
    QVERIFY(::chmod(d.constData(), folder ? 0555 : 0755) == 0);
    if (!folder)
        QVERIFY(::chmod(QFile::encodeName(station).constData(), 0444) == 0);
    const auto before = snapshot(dir.path());
    auto start = [&] {
        try {
            hisdb::prepareDataFolder(dir.path());
            return QStringLiteral("accepted");
        } catch (const db::DbError& e) {
            return e.description();
        }
    };
    const QString answer = other ? inChildProcess(start, &user) : start();
    ::chmod(d.constData(), 0755);
    QVERIFY2(answer.contains(message), qPrintable(answer));
    QVERIFY2(answer.contains(folder ? QDir::toNativeSeparators(dir.path()) : station), qPrintable(answer));
    QVERIFY2(answer.contains(QStringLiteral("Permission denied")), qPrintable(answer));
    QVERIFY2(answer.contains(QStringLiteral("Nothing was changed")), qPrintable(answer));
    QCOMPARE(snapshot(dir.path()), before);
}

// A file system of the calling (child) process alone, gone with it, mounted
// on `dir`: small enough to be filled by a test. Empty, or why it could not be had.
static QString mountSmallDisk(const QString& dir)
{
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount("tarquel-test", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=64m") != 0)
        return QStringLiteral("no file system: ") + QString::fromLocal8Bit(strerror(errno));
    return QString();
}

// Fills the disk of `dir` to the last block it will give.
static bool fillDisk(const QString& dir)
{
    QFile filler(QDir(dir).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    for (const qint64 chunk : { 1 << 20, 4096, 512 })
        while (filler.write(QByteArray(int(chunk), '\0')) == chunk) {
        }
    return true;
}

// A start on a disk with less room left than a large save needs (a small file
// system of its own, filled up) says that space is low, naming the data folder
// and what is left there, and that saves may fail when it runs out (smaller
// ones still fit), and starts: reading works. (It said nothing, and every save
// was refused.)
void TestDataFolder::startOnAFullDiskSaysSo()
{
    if (::geteuid() != 0)
        QSKIP("the full disk is a file system of the test's own, which only root can mount");
    QTemporaryDir disk;
    const QString dir = QDir(disk.path()).filePath(QStringLiteral("data"));
    const QString answer = inChildProcess([&] {
        if (const QString no = mountSmallDisk(disk.path()); !no.isEmpty())
            return no;
        copyFolder(m_template, dir);
        if (!fillDisk(disk.path()))
            return QStringLiteral("no filler");
        MessageScript messages;
        messages.acceptAll();
        Startup::Options o;
        o.dataDir = dir;
        o.dataGiven = true;
        o.display = true;
        const bool started = Startup::PrepareDataFolder(o);
        return (started ? QStringLiteral("started: ") : QStringLiteral("refused: ")) + messages.texts().join(QLatin1Char('|'));
    });
    if (answer.startsWith(QLatin1String("no file system")))
        QSKIP(qPrintable(answer));
    QVERIFY2(answer.startsWith(QStringLiteral("started: Space is low for saves in the data folder %1 (")
                                   .arg(QDir::toNativeSeparators(dir))),
             qPrintable(answer));
    QVERIFY2(answer.contains(QStringLiteral(" free on its disk). The program starts, but saves may fail when it runs "
                                            "out: free some space on that disk.")),
             qPrintable(answer));
}

// A disk that fills after a quiet start: the log-in says it as the start would
// have, and the user is logged in, reading the hospital's data. (The log-in said
// nothing, and the first save of the day was refused.)
void TestDataFolder::logInOnADiskFilledSinceTheStartSaysSo()
{
    if (::geteuid() != 0)
        QSKIP("the full disk is a file system of the test's own, which only root can mount");
    QTemporaryDir disk;
    const QString dir = QDir(disk.path()).filePath(QStringLiteral("data"));
    const QString answer = inChildProcess([&] {
        if (const QString no = mountSmallDisk(disk.path()); !no.isEmpty())
            return no;
        Startup::Options o; // --demo: a hospital to log in to
        o.dataDir = dir;
        o.dataGiven = true;
        o.demo = true;
        o.display = true;
        QString started;
        {
            MessageScript messages;
            messages.acceptAll();
            started = (Startup::PrepareDataFolder(o) ? QStringLiteral("started: ") : QStringLiteral("refused: "))
                + messages.texts().join(QLatin1Char('|'));
        }
        if (!fillDisk(disk.path()))
            return QStringLiteral("no filler");
        components::CurrentUser user;
        user.DataFolder(dir);
        ModalScript modal;
        modal.then(logIn(QString::fromLatin1(hisdb::kDemoEmployee), QString::fromLatin1(hisdb::kDemoPassword)));
        MessageScript messages;
        messages.acceptAll();
        user.ShowMain();
        QString reads;
        if (user.Connected())
            reads = QString::number(testsupport::exec(*user.SQLConnection(),
                                                      QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbhospitalInfo"))
                                        .Value(0)
                                        .toLongLong());
        return started + QStringLiteral(" / ") + (user.Connected() ? QStringLiteral("logged in, reading %1 hospital: ").arg(reads)
                                                                   : QStringLiteral("not logged in: "))
            + messages.texts().join(QLatin1Char('|'));
    });
    if (answer.startsWith(QLatin1String("no file system")))
        QSKIP(qPrintable(answer));
    QVERIFY2(answer.startsWith(QStringLiteral("started:  / logged in, reading 1 hospital: Space is low for saves in "
                                              "the data folder %1 (")
                                   .arg(QDir::toNativeSeparators(dir))),
             qPrintable(answer));
    QVERIFY2(answer.contains(QStringLiteral(" free on its disk). You are logged in, but saves may fail when it runs out")),
             qPrintable(answer));
}

// A data folder that the user can no longer write while the program works
// (its rights taken away): a save is refused naming the folder, the user and
// the cause, not with SQLite's bare "disk I/O error".
void TestDataFolder::folderTurnedUnwritableNamesItsCause()
{
    QTemporaryDir dir;
    copyFolder(m_template, dir.path());
    const OtherUser user{ 40211, 40210 };
    const bool other = canActAsOtherUsers();
    const QByteArray d = QFile::encodeName(dir.path());
    if (other) {
        for (const QString& n : QDir(dir.path()).entryList(QDir::Files))
            QVERIFY(::chown(QFile::encodeName(QDir(dir.path()).filePath(n)).constData(), user.uid, user.gid) == 0);
        QVERIFY(::chown(d.constData(), user.uid, user.gid) == 0);
    } else if (::geteuid() == 0) {
        QSKIP("root writes any folder, and no other user can be acted as here");
    }
    auto work = [&] {
        Startup::Options o;
        o.dataDir = dir.path();
        o.dataGiven = true;
        if (!Startup::PrepareDataFolder(o))
            return QStringLiteral("the start was refused");
        auto conn = hisdb::openEmbedded(dir.path());
        const QString save = QStringLiteral("INSERT INTO Velmora..tq_SlipNumber (RefNum, Road) VALUES (?, 'test')");
        conn->BeginTrans();
        conn->Execute(save, { QStringLiteral("C1K") });
        conn->CommitTrans();
        ::chmod(d.constData(), 0555); // the rights taken away while the program works
        try {
            conn->BeginTrans();
            conn->Execute(save, { QStringLiteral("C2K") });
            conn->CommitTrans();
            return QStringLiteral("saved");
        } catch (const db::DbError& e) {
            conn->RollbackTrans();
            return e.description();
        }
    };
    const QString answer = other ? inChildProcess(work, &user) : work();
    ::chmod(d.constData(), 0755);
    QVERIFY2(answer.startsWith(QStringLiteral("The data folder %1 cannot be written by the user ")
                                   .arg(QDir::toNativeSeparators(dir.path()))),
             qPrintable(answer));
    QVERIFY2(answer.contains(QStringLiteral(": Permission denied (")), qPrintable(answer));
    QVERIFY2(answer.contains(QStringLiteral("Nothing of this work was stored.")), qPrintable(answer));
}

// Random bytes over a page in the middle of a file, one that holds a table (the
// catalogue on the first page reads as before).
static void damageInTheMiddle(const QString& file)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT (SELECT page_size FROM pragma_page_size), rootpage FROM sqlite_master "
                          "WHERE type = 'table' AND rootpage > 1 ORDER BY rootpage", -1, &st, nullptr);
    QList<QPair<qint64, qint64>> pages;
    while (sqlite3_step(st) == SQLITE_ROW)
        pages.append({ sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1) });
    sqlite3_finalize(st);
    sqlite3_close(h);
    QVERIFY(!pages.isEmpty());
    const auto [pageSize, page] = pages.at(pages.size() / 2);
    QByteArray noise(int(pageSize), '\0');
    QRandomGenerator random(35);
    for (char& c : noise)
        c = char(random.bounded(256));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek((page - 1) * pageSize));
    QCOMPARE(f.write(noise), qint64(noise.size()));
}

static QMap<QString, QByteArray> databases(const QString& dir)
{
    QMap<QString, QByteArray> files = snapshot(dir);
    for (const QString& n : files.keys())
        if (!n.endsWith(QLatin1String(".db")))
            files.remove(n);
    return files;
}

void TestDataFolder::damageIsFoundAfterAnUncleanShutdown_data()
{
    QTest::addColumn<QString>("left"); // what the last program left behind
    QTest::addColumn<QStringList>("damaged");
    QTest::addColumn<QString>("named");
    const QStringList station{ QStringLiteral("STATION") };
    QTest::newRow("a journal to roll back, of a file after the damaged one") << "BILLING journal" << station << "STATION";
    // the files no save was writing are checked before any journal is rolled back
    QTest::newRow("a journal to roll back, of a file before the damaged one") << "Velmora journal" << station << "STATION";
    QTest::newRow("its instance lock") << "instance lock" << station << "STATION";
    // checked several at once, the largest first: the first of the folder's order is named
    QTest::newRow("two damaged files") << "instance lock" << QStringList{ "STATION", "PATIENT_DATA" } << "PATIENT_DATA";
}

void TestDataFolder::damageIsFoundAfterAnUncleanShutdown()
{
    QFETCH(QString, left);
    QFETCH(QStringList, damaged);
    QFETCH(QString, named);
    QTemporaryDir dir;
    copyFolder(m_template, dir.path());
    for (const QString& n : damaged)
        damageInTheMiddle(hisdb::databaseFile(dir.path(), n));
    const Startup::Options o = startWithData(dir.path(), false, true);
    QVERIFY(!Startup::UncleanShutdown(dir.path()));
    if (left.endsWith(QLatin1String(" journal"))) {
        // refused before it is rolled back
        killSaveOf(hisdb::databaseFile(dir.path(), left.section(QLatin1Char(' '), 0, 0)), true);
    } else {
        // the program ended without releasing it
        inChildProcess([&] {
            auto* lock = new QLockFile(Startup::InstanceLockFile(dir.path()));
            return lock->tryLock(0) ? QStringLiteral("held") : QStringLiteral("not held");
        });
        QVERIFY(QFileInfo::exists(Startup::InstanceLockFile(dir.path())));
    }
    QVERIFY(Startup::UncleanShutdown(dir.path()));
    const auto before = databases(dir.path());
    MessageScript msgs;
    msgs.expect(QStringLiteral("The database file %1 is damaged").arg(hisdb::databaseFile(dir.path(), named)));
    QVERIFY(!Startup::PrepareDataFolder(o));
    QVERIFY(msgs.allConsumed());
    QVERIFY(msgs.seen().first().text.contains(QStringLiteral("Nothing was changed")));
    QCOMPARE(databases(dir.path()), before);
}

// The journal of a commit of several files as it is synced (its magic in the
// header), with the record appended: the super-journal's name, its length, a
// checksum and the magic.
static void nameSuperJournal(const QString& journal, const QString& superJournal)
{
    const QByteArray magic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    QFile f(journal);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QCOMPARE(f.write(magic), qint64(8));
    QVERIFY(f.seek(f.size()));
    const QByteArray name = QFile::encodeName(superJournal);
    auto be32 = [](quint32 v) {
        const char b[4] = { char(v >> 24), char(v >> 16), char(v >> 8), char(v) };
        return QByteArray(b, 4);
    };
    quint32 sum = 0;
    for (char c : name)
        sum += quint32(c);
    f.write(be32(0) + name + be32(quint32(name.size())) + be32(sum) + magic);
}

void TestDataFolder::onlyAJournalToRollBackMeansACrash_data()
{
    QTest::addColumn<QString>("left"); // what the last program left behind
    QTest::addColumn<bool>("unclean");
    QTest::newRow("a save killed before it wrote the file") << "zeroed journal" << false;
    QTest::newRow("a save killed while it wrote the file") << "journal" << true;
    QTest::newRow("a commit of several files killed before its end") << "journal, super-journal there" << true;
    QTest::newRow("a commit of several files killed after its end") << "journal, super-journal gone" << false;
    QTest::newRow("a super-journal alone") << "super-journal" << false;
}

void TestDataFolder::onlyAJournalToRollBackMeansACrash()
{
    QFETCH(QString, left);
    QFETCH(bool, unclean);
    QTemporaryDir dir;
    copyFolder(m_template, dir.path());
    const QString station = hisdb::databaseFile(dir.path(), QStringLiteral("STATION"));
    const QString superJournal = hisdb::databaseFile(dir.path(), QStringLiteral("Velmora")) + QStringLiteral("-mj0A1B2C3D");
    const bool journal = left != QLatin1String("super-journal");
    if (journal)
        killSaveOf(station, left == QLatin1String("journal"));
    if (journal && left.contains(QLatin1String("super-journal")))
        nameSuperJournal(station + QStringLiteral("-journal"), superJournal);
    if (!journal || left.endsWith(QLatin1String("there"))) {
        QFile mj(superJournal);
        QVERIFY(mj.open(QIODevice::WriteOnly));
        mj.write(QFile::encodeName(station + QStringLiteral("-journal")) + '\0');
    }
    QCOMPARE(Startup::UncleanShutdown(dir.path()), unclean);
    // the start opens the folder all the same, without the killed save's rows
    QVERIFY(Startup::PrepareDataFolder(startWithData(dir.path(), false, false)));
    QVERIFY(!hisdb::openEmbedded(dir.path())->tableExists(QStringLiteral("STATION..spill")));
}

static mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

void TestDataFolder::instanceLockTakesTheDatabasesPermissions()
{
    QTemporaryDir dir;
    copyFolder(m_template, dir.path());
    const QString mainFile = hisdb::databaseFile(dir.path(), QStringLiteral("Velmora"));
    QVERIFY(::chmod(QFile::encodeName(mainFile).constData(), 0660) == 0);
    const mode_t before = ::umask(077); // a log-in that shares nothing
    QLockFile lock(Startup::InstanceLockFile(dir.path()));
    const bool taken = Startup::TakeInstanceLock(lock, dir.path());
    ::umask(before);
    QVERIFY(taken);
    QCOMPARE(modeOf(Startup::InstanceLockFile(dir.path())), mode_t(0660));
    // a second copy on the folder does not take it
    QLockFile second(Startup::InstanceLockFile(dir.path()));
    QVERIFY(!Startup::TakeInstanceLock(second, dir.path()));
    QCOMPARE(second.error(), QLockFile::LockFailedError);
}

// Two users of one group share a folder whose databases the group may write; the
// first one's log-in gives nobody else any permission on the files it makes.
void TestDataFolder::crashOfAnotherUserOfTheGroupIsSeen()
{
    if (!canActAsOtherUsers())
        QSKIP("acting as two operating-system users needs root");
    QTemporaryDir dir;
    copyFolder(m_template, dir.path());
    const gid_t group = 40300;
    const OtherUser first{ 40301, group, 077 }, second{ 40302, group, 077 };
    const QByteArray folder = QFile::encodeName(dir.path());
    QVERIFY(::chown(folder.constData(), 0, group) == 0 && ::chmod(folder.constData(), 0770) == 0);
    for (const QString& n : QDir(dir.path()).entryList(QDir::Files)) {
        const QByteArray f = QFile::encodeName(QDir(dir.path()).filePath(n));
        QVERIFY(::chown(f.constData(), 0, group) == 0 && ::chmod(f.constData(), 0660) == 0);
    }
    // the first one's program ends without releasing its lock
    QCOMPARE(inChildProcess([&] {
                 auto* lock = new QLockFile(Startup::InstanceLockFile(dir.path()));
                 return Startup::TakeInstanceLock(*lock, dir.path()) ? QStringLiteral("held") : QStringLiteral("not held");
             }, &first),
             QStringLiteral("held"));
    QCOMPARE(inChildProcess([&] {
                 return Startup::UncleanShutdown(dir.path()) ? QStringLiteral("unclean") : QStringLiteral("clean");
             }, &second),
             QStringLiteral("unclean"));
}

// The check command run as the program runs it: its exit code and what it says
// on standard error.
static QPair<int, QString> runCheckCommand(const QString& dataDir)
{
    QTemporaryDir out;
    const QString said = QDir(out.path()).filePath(QStringLiteral("stderr.txt"));
    const QString code = inChildProcess([&] {
        if (!std::freopen(QFile::encodeName(said).constData(), "w", stderr))
            return QStringLiteral("no output file");
        const int rc = Startup::CheckData(dataDir);
        std::fflush(stderr);
        return QString::number(rc);
    });
    QFile f(said);
    f.open(QIODevice::ReadOnly);
    return { code.toInt(), QString::fromLocal8Bit(f.readAll()) };
}

// --check-data checks every page without changing anything, and ends.
void TestDataFolder::checkCommand()
{
    QTemporaryDir dir;
    copyFolder(m_template, dir.path());
    const auto sound = runCheckCommand(dir.path());
    QVERIFY2(sound.first == 0, qPrintable(sound.second));
    QVERIFY2(sound.second.contains(QStringLiteral("are sound")), qPrintable(sound.second));

    const QString station = hisdb::databaseFile(dir.path(), QStringLiteral("STATION"));
    damageInTheMiddle(station);
    const auto before = databases(dir.path());
    const auto damaged = runCheckCommand(dir.path());
    QCOMPARE(damaged.first, 1);
    QVERIFY2(damaged.second.contains(QStringLiteral("The database file %1 is damaged").arg(station)),
             qPrintable(damaged.second));
    QCOMPARE(databases(dir.path()), before);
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
