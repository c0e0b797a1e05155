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

// A folder of databases made once per test program (schema only, or the demo
// made now) and copied for every test that asks for one: making the schema
// and the demo costs seconds, copying their files a few milliseconds.
class FolderTemplate {
public:
    explicit FolderTemplate(bool demo)
    {
        std::unique_ptr<db::Connection> conn = hisdb::openEmbedded(m_dir.path());
        if (demo)
            hisdb::seedDemoData(*conn, QDateTime::currentDateTime());
    }
    void copyTo(const QString& to) const
    {
        const QDir from(m_dir.path());
        for (const QString& f : from.entryList({ QStringLiteral("*.db") }, QDir::Files))
            if (!QFile::copy(from.filePath(f), QDir(to).filePath(f)))
                qFatal("cannot copy the test databases to %s", qPrintable(to));
    }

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
            if (waited.elapsed() > 5000) {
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
