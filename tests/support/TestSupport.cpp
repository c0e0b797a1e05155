#include "TestSupport.h"
#include <QFile>
#include <QDir>
#include <QSet>
#include <QMultiMap>
#include <QKeySequence>
#include <QTabBar>
#include <QLabel>
#include <QAbstractButton>
#include "hisdb/EmbeddedDatabases.h"
#include "platform/components/PickListDialog.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "common/GridEntry.h"
#include "Keyboard.h"
#include "Roads.h"
#include <QElapsedTimer>
#include <QHash>
#include <QTimer>
#include "hisdb/HospitalContract.h"
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QApplication>
#include <QLineEdit>
#include <QFileInfo>
#include <dlfcn.h>
#include <cerrno>
#include <sys/file.h>

namespace {
// Every test runs with the entry grids' check on: lines read while an
// editor holds untaken text stop the test where it happens.
const bool kStrictGridReading = (GridEntry::StrictReading = true);
} // namespace

namespace testsupport {

// Outside a script a message box or a modal dialog would wait for a user who
// is not there: it fails the running test at once instead.
static const bool g_unscriptedFail = [] {
    ui::setMessageHandler([](const ui::Message& m) {
        QTest::qFail(qPrintable(QStringLiteral("message box shown without a MessageScript: \"%1\"").arg(m.text)),
                     __FILE__, __LINE__);
        return int(ui::vbCancel);
    });
    ui::setInputHandler([](const ui::Message& m, const QString&) {
        QTest::qFail(qPrintable(QStringLiteral("input box shown without a MessageScript: \"%1\"").arg(m.text)),
                     __FILE__, __LINE__);
        return QString();
    });
    ui::setModalHandler([](QDialog* d) {
        QTest::qFail(qPrintable(QStringLiteral("modal dialog %1 shown without a ModalScript").arg(d->objectName())),
                     __FILE__, __LINE__);
        return int(QDialog::Rejected);
    });
    return true;
}();

// Every statement of the program is checked against the hospital's contract; a
// statement that breaks it fails the running test function, and only that one.
static const bool g_contractChecked = [] {
    hisdb::checkAgainstHospitalContract();
    // The test has failed with the text; a refusal thrown from here would unwind
    // through Qt Test and end the whole program, so the statement runs on.
    db::contract::setReceiver({ [](const QString& text) { QTest::qFail(qPrintable(text), __FILE__, __LINE__); },
                                db::contract::Then::RunOn });
    return true;
}();

// A test program run by itself (not through CTest, which names the folder)
// reads the report files from the source tree, as CTest has it do.
static const bool g_reportsFolder = [] {
    if (qEnvironmentVariableIsEmpty("TARQUEL_REPORTS_DIR"))
        qputenv("TARQUEL_REPORTS_DIR", TARQUEL_SOURCE_REPORTS_DIR);
    return true;
}();

namespace {

// The libraries that make a folder of databases (the schema, the demo), as the
// files this program loaded: a folder made by an earlier build of them is made again.
QString makersStamp()
{
    QStringList stamp;
    for (const void* symbol : { reinterpret_cast<const void*>(&hisdb::seedDemoData),
                                reinterpret_cast<const void*>(&db::noRoomForSaves) }) {
        Dl_info info{};
        const QFileInfo file(::dladdr(symbol, &info) != 0 && info.dli_fname ? QFile::decodeName(info.dli_fname)
                                                                              : QString());
        stamp << QStringLiteral("%1 %2 %3").arg(file.absoluteFilePath()).arg(file.size())
                     .arg(file.lastModified().toMSecsSinceEpoch());
    }
    return stamp.join(QLatin1Char('|'));
}

void copyDatabases(const QString& from, const QString& to)
{
    const QDir source(from);
    for (const QString& f : source.entryList({ QStringLiteral("*.db") }, QDir::Files))
        if (!QFile::copy(source.filePath(f), QDir(to).filePath(f)))
            qFatal("cannot copy the test databases from %s to %s", qPrintable(from), qPrintable(to));
}

void makeFolder(const QString& dir, bool demo, const QDateTime& madeAt)
{
    std::unique_ptr<db::Connection> conn = hisdb::openEmbedded(dir);
    if (demo)
        hisdb::seedDemoData(*conn, madeAt);
}

// Whether a demo made at `madeAt` is the demo a program starting now would
// make: the same working day (it turns at 20:00) and made within the half hour,
// so that what the demo dates from its making stands where the tests expect it.
bool demoStillFresh(const QDateTime& madeAt, const QDateTime& now)
{
    const QTime dayTurns(20, 0);
    return madeAt.isValid() && madeAt <= now && madeAt.secsTo(now) < 30 * 60 && madeAt.date() == now.date()
        && (madeAt.time() >= dayTurns) == (now.time() >= dayTurns);
}

// The folders of databases shared by the test programs of one build (one
// clone), under the build's test folder: the schema alone and the demo, each
// made by the first program that needs it and copied by the others. Making the
// demo costs seconds (its employees' passwords are hashed as slowly as any),
// which every program would pay again on a machine that runs many at once.
// A program run with TARQUEL_TEST_SHARED_FOLDERS empty makes its own.
QString sharedFoldersRoot()
{
    if (qEnvironmentVariableIsSet("TARQUEL_TEST_SHARED_FOLDERS"))
        return qEnvironmentVariable("TARQUEL_TEST_SHARED_FOLDERS");
#ifdef TARQUEL_TEST_SHARED_FOLDERS
    return QStringLiteral(TARQUEL_TEST_SHARED_FOLDERS);
#else
    return QString();
#endif
}

// Copies the shared folder of its kind to `to`, made again first when it is
// missing, made by other libraries or (the demo) no longer fresh. The folder's
// lock keeps programs started together from making it twice or copying it
// half made. False when there is no shared folder to be had.
bool copySharedFolder(bool demo, const QString& to)
{
    const QString root = sharedFoldersRoot();
    if (root.isEmpty() || !QDir().mkpath(root))
        return false;
    QFile lockFile(QDir(root).filePath(QStringLiteral("lock")));
    if (!lockFile.open(QIODevice::ReadWrite))
        return false;
    while (::flock(lockFile.handle(), LOCK_EX) != 0)
        if (errno != EINTR)
            return false;
    const QString folder = QDir(root).filePath(demo ? QStringLiteral("demo") : QStringLiteral("schema"));
    const QString markName = QStringLiteral("made-by");
    const QString stamp = makersStamp();
    const QDateTime now = QDateTime::currentDateTime();
    QFile mark(QDir(folder).filePath(markName));
    const QStringList made = mark.open(QIODevice::ReadOnly) ? QString::fromUtf8(mark.readAll()).split(QLatin1Char('\n'))
                                                            : QStringList();
    mark.close();
    const bool usable = made.value(0) == stamp
        && (!demo || demoStillFresh(QDateTime::fromString(made.value(1), Qt::ISODateWithMs), now));
    if (!usable) {
        const QString fresh = folder + QStringLiteral(".new");
        QDir(fresh).removeRecursively();
        QDir(folder).removeRecursively();
        if (!QDir().mkpath(fresh))
            return false;
        makeFolder(fresh, demo, now);
        QFile newMark(QDir(fresh).filePath(markName));
        if (!newMark.open(QIODevice::WriteOnly)
            || newMark.write((stamp + QLatin1Char('\n') + now.toString(Qt::ISODateWithMs)).toUtf8()) < 0)
            return false;
        newMark.close();
        if (!QDir().rename(fresh, folder))
            return false;
    }
    copyDatabases(folder, to);
    return true;
}

// A folder of databases (schema only, or the demo made now) copied once per
// test program, from the shared one where there is one, and copied again for
// every test that asks for one: copying the files costs a few milliseconds.
class FolderTemplate {
public:
    explicit FolderTemplate(bool demo)
    {
        if (!copySharedFolder(demo, m_dir.path()))
            makeFolder(m_dir.path(), demo, QDateTime::currentDateTime());
    }
    void copyTo(const QString& to) const { copyDatabases(m_dir.path(), to); }

private:
    QTemporaryDir m_dir;
};

// The answer of a message's first button.
int firstAnswer(int buttons)
{
    switch (buttons) {
    case ui::vbAbortRetryIgnore: return ui::vbAbort;
    case ui::vbYesNoCancel: case ui::vbYesNo: return ui::vbYes;
    case ui::vbRetryCancel: return ui::vbRetry;
    default: return ui::vbOK;
    }
}

// The answer of an on-screen box that is Return pressed on it.
constexpr int kPressReturn = -1;

} // namespace

TestDb::TestDb(bool demo, const QDateTime& demoMadeAt)
{
    if (demoMadeAt.isValid()) {
        m_conn = hisdb::openEmbedded(m_dir.path());
        hisdb::seedDemoData(*m_conn, demoMadeAt);
        return;
    }
    if (demo) {
        static const FolderTemplate demoData(true);
        demoData.copyTo(m_dir.path());
    } else {
        static const FolderTemplate schemaOnly(false);
        schemaOnly.copyTo(m_dir.path());
    }
    m_conn = hisdb::openEmbedded(m_dir.path());
}

TestDb::~TestDb() = default;

std::unique_ptr<db::Connection> TestDb::openAnother() const { return hisdb::openEmbedded(m_dir.path()); }

QVariant TestDb::scalar(const QString& sql, const QVariantList& params)
{
    const db::contract::HospitalSide test;
    db::Recordset rs = m_conn->Execute(sql, params);
    return rs.EOF_() ? QVariant() : rs.Value(0);
}

MessageScript::MessageScript()
{
    m_prev = ui::setMessageHandler([this](const ui::Message& m) {
        m_seen << m;
        if (!m_expected.isEmpty() && m.text.contains(m_expected.first().contains)) {
            const Expect e = m_expected.takeFirst();
            return e.onScreen ? showOnScreen(m, e) : e.answer;
        }
        if (m_acceptAll)
            return m_default;
        if (m_agreeToAll)
            return firstAnswer(m.buttons());
        if (m_returnOnScreen)
            return showOnScreen(m, Expect{ QString(), kPressReturn, true, {} });
        QTest::qFail(qPrintable(QStringLiteral("unexpected message: \"%1\" (title \"%2\")%3")
                                    .arg(m.text, m.title,
                                         m_expected.isEmpty() ? QString()
                                                              : QStringLiteral(", expected one with \"%1\"")
                                                                    .arg(m_expected.first().contains))),
                     __FILE__, __LINE__);
        return int(ui::vbCancel);
    });
    m_prevInput = ui::setInputHandler([this](const ui::Message& m, const QString&) {
        m_seen << m;
        if (!m_inputs.isEmpty())
            return m_inputs.takeFirst();
        QTest::qFail(qPrintable(QStringLiteral("unexpected input box: \"%1\"").arg(m.text)), __FILE__, __LINE__);
        return QString();
    });
}

MessageScript::~MessageScript()
{
    ui::setMessageHandler(std::move(m_prev));
    ui::setInputHandler(std::move(m_prevInput));
}

MessageScript& MessageScript::expect(const QString& contains, int answer)
{
    m_expected.append({ contains, answer });
    return *this;
}

MessageScript& MessageScript::expectOnScreen(const QString& contains, int answer,
                                             std::function<void(QMessageBox*)> whileShown)
{
    m_expected.append({ contains, answer, true, std::move(whileShown) });
    return *this;
}

int MessageScript::showOnScreen(const ui::Message& m, const Expect& e)
{
    static const QHash<int, QMessageBox::StandardButton> buttons = {
        { ui::vbOK, QMessageBox::Ok },       { ui::vbCancel, QMessageBox::Cancel }, { ui::vbAbort, QMessageBox::Abort },
        { ui::vbRetry, QMessageBox::Retry }, { ui::vbIgnore, QMessageBox::Ignore }, { ui::vbYes, QMessageBox::Yes },
        { ui::vbNo, QMessageBox::No },
    };
    // The real box, while this script's handler steps aside.
    ui::MessageHandler mine = ui::setMessageHandler({});
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isActiveWindow()) {
            if (waited.elapsed() > kWaitLimitMs) {
                poll.stop();
                QTest::qFail(qPrintable(QStringLiteral("the message box \"%1\" did not come up").arg(m.text)),
                             __FILE__, __LINE__);
                if (box)
                    box->reject();
            }
            return;
        }
        poll.stop();
        settle(50);
        if (e.whileShown)
            e.whileShown(box);
        if (e.answer == kPressReturn) {
            typeKeys(QStringLiteral("<Enter>"));
            if (box && box->isVisible())
                box->reject();
            return;
        }
        QAbstractButton* answer = box->button(buttons.value(e.answer, QMessageBox::Ok));
        if (!answer || !pressByKeys(answer))
            box->reject();
    });
    poll.start();
    const int r = ui::MsgBox(m.text, m.style, m.title);
    ui::setMessageHandler(std::move(mine));
    return r;
}

MessageScript& MessageScript::acceptAll(int answer)
{
    m_acceptAll = true;
    m_default = answer;
    return *this;
}

MessageScript& MessageScript::agreeToAll()
{
    m_agreeToAll = true;
    return *this;
}

MessageScript& MessageScript::returnOnScreen()
{
    m_returnOnScreen = true;
    return *this;
}

MessageScript& MessageScript::input(const QString& answer)
{
    m_inputs << answer;
    return *this;
}

QStringList MessageScript::texts() const
{
    QStringList t;
    for (const auto& m : m_seen)
        t << m.text;
    return t;
}

ModalScript::ModalScript()
{
    m_prev = ui::setModalHandler([this](QDialog* d) {
        ++m_shown;
        if (m_steps.isEmpty()) {
            QTest::qFail(qPrintable(QStringLiteral("unexpected dialog: %1").arg(d->objectName())), __FILE__, __LINE__);
            return int(QDialog::Rejected);
        }
        return m_steps.takeFirst()(d);
    });
}

ModalScript::~ModalScript() { ui::setModalHandler(std::move(m_prev)); }

ModalScript& ModalScript::then(Step step)
{
    m_steps.append(std::move(step));
    return *this;
}

} // namespace testsupport

namespace testsupport {

QStringList sharedMnemonics(QWidget* scope, bool tabsYield)
{
    QMultiMap<QString, QString> owners;   // letter -> captions
    QSet<QString> tabLetters;
    auto letter = [](const QString& text) {
        const QKeySequence k = QKeySequence::mnemonic(text);
        return k.isEmpty() ? QString() : k.toString().section(QLatin1Char('+'), -1).toUpper();
    };
    for (QAbstractButton* b : scope->findChildren<QAbstractButton*>())
        if (b->isVisible() && !letter(b->text()).isEmpty())
            owners.insert(letter(b->text()), b->text());
    for (QLabel* l : scope->findChildren<QLabel*>())
        if (l->isVisible() && l->buddy() && !letter(l->text()).isEmpty())
            owners.insert(letter(l->text()), l->text());
    for (QTabBar* t : scope->findChildren<QTabBar*>()) {
        if (!t->isVisible())
            continue;
        for (int i = 0; i < t->count(); ++i) {
            const QString k = letter(t->tabText(i));
            if (k.isEmpty())
                continue;
            if (tabsYield)
                tabLetters.insert(k);
            else
                owners.insert(k, t->tabText(i));
        }
    }
    QStringList shared;
    for (const QString& k : owners.uniqueKeys()) {
        const QStringList who = owners.values(k);
        if (who.size() > 1)
            shared << k + QStringLiteral(": ") + who.join(QStringLiteral(", "));
    }
    // a tab letter shared by two tabs is a clash too
    if (tabsYield) {
        QMultiMap<QString, QString> tabs;
        for (QTabBar* t : scope->findChildren<QTabBar*>())
            if (t->isVisible())
                for (int i = 0; i < t->count(); ++i)
                    if (!letter(t->tabText(i)).isEmpty())
                        tabs.insert(letter(t->tabText(i)), t->tabText(i));
        for (const QString& k : tabs.uniqueKeys())
            if (tabs.values(k).size() > 1)
                shared << k + QStringLiteral(": ") + tabs.values(k).join(QStringLiteral(", "));
    }
    return shared;
}

void playKeys(QWidget* target, const QStringList& keys)
{
    static const QHash<QString, Qt::Key> named = {
        { "<Enter>", Qt::Key_Return }, { "<Home>", Qt::Key_Home }, { "<End>", Qt::Key_End },
        { "<Up>", Qt::Key_Up },        { "<Down>", Qt::Key_Down }, { "<F3>", Qt::Key_F3 },
        { "<Back>", Qt::Key_Backspace },
    };
    for (const QString& k : keys) {
        QWidget* w = QApplication::focusWidget() ? QApplication::focusWidget() : target;
        if (k == QLatin1String("<Clear>")) {
            if (auto* edit = qobject_cast<QLineEdit*>(target))
                edit->clear();
        } else if (named.contains(k)) {
            QTest::keyClick(w, named.value(k));
        } else {
            QTest::keyClicks(w, k);
        }
    }
}

} // namespace testsupport

namespace testsupport {

bool pdfReaderMissing()
{
    return QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString pdfText(const QString& pdfFile)
{
    if (pdfReaderMissing())
        return QString();
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
            { QStringLiteral("-layout"), pdfFile, QStringLiteral("-") });
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pickFirstOffered(QDialog* d)
{
    auto* p = qobject_cast<components::PickListDialog*>(d);
    if (!p || p->grdList->Rows() < 2)
        return QDialog::Rejected;
    p->cmdSelect_Click();
    return p->result();
}

} // namespace testsupport
