#pragma once
// Shared fixtures of the tests: a temporary data folder with the hospital
// databases, and scripts for the message-box and modal-dialog seams.
#include "platform/db/Connection.h"
#include "platform/db/Contract.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include <QDateTime>
#include <QDialog>
#include <QMessageBox>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace testsupport {

// How long a test waits at most for what the window system or a timer brings (a
// window shown, activated or given the focus, a box up): each wait ends as soon
// as it comes, so the limit only decides when a test gives up, generous enough
// that a machine busy with other work slows the tests down instead of failing them.
constexpr int kWaitLimitMs = 30000;
// The first window a test program shows waits on its screen's start as well
// (the window manager's first frame, its caches on a new machine, beside the
// programs started with it): as long as the screen itself is given to start.
constexpr int kScreenStartLimitMs = 120000;

// A fresh data folder; `demo` fills it with the demo data, made at `demoMadeAt`
// (now when invalid).
class TestDb {
public:
    explicit TestDb(bool demo = false, const QDateTime& demoMadeAt = {});
    ~TestDb();
    db::Connection& conn() { return *m_conn; }
    QString dir() const { return m_dir.path(); }
    // Opens a second connection on the same folder.
    std::unique_ptr<db::Connection> openAnother() const;
    // One value of the first row of `sql` (bound `params`).
    QVariant scalar(const QString& sql, const QVariantList& params = {});

private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::Connection> m_conn;
};

// Runs a statement of the test's own (fixture rows, reading back what was
// stored): it stands on the hospital's side and is not checked against the
// contract the way the program's statements are.
inline db::Recordset exec(db::Connection& conn, const QString& sql, const QVariantList& params = {})
{
    const db::contract::HospitalSide test;
    return conn.Execute(sql, params);
}
inline db::Recordset exec(db::Connection& conn, const db::SpCall& call)
{
    const db::contract::HospitalSide test;
    return conn.Execute(call);
}

// Whether a step of a query plan (EXPLAIN QUERY PLAN's detail) reads one of
// `tables` from end to end instead of looking its rows up.
template <typename Names>
bool scansTable(const QString& step, const Names& tables)
{
    if (!step.startsWith(QLatin1String("SCAN ")))
        return false;
    const QString object = step.mid(5).section(QLatin1Char(' '), 0, 0).section(QLatin1Char('.'), -1);
    for (const char* t : tables)
        if (object.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The same for a step of the plan of `sql`: a table read under an alias (the
// plan says "SCAN d") is the table the statement names with that alias (any of
// them, when the statement gives one alias to several tables).
template <typename Names>
bool scansTable(const QString& step, const QString& sql, const Names& tables)
{
    if (scansTable(step, tables))
        return true;
    if (!step.startsWith(QLatin1String("SCAN ")))
        return false;
    const QString alias = step.mid(5).section(QLatin1Char(' '), 0, 0);
    static const QRegularExpression named(QStringLiteral(R"(\b(?:FROM|JOIN)\s+((?:\w+\.+)*\w+)\s+(?:AS\s+)?(\w+))"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (auto it = named.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(2).compare(alias, Qt::CaseInsensitive) == 0
            && scansTable(QStringLiteral("SCAN ") + m.captured(1).section(QLatin1Char('.'), -1), tables))
            return true;
    }
    return false;
}

// While one lives, a statement of the program that breaks the contract is still
// refused but does not fail the running test: the test expects the refusal and
// may read what was reported.
class ExpectedViolations {
public:
    ExpectedViolations()
        : m_saved(db::contract::setReceiver({ [this](const QString& text) { m_reported << text; },
                                              db::contract::Then::Refuse }))
    {
    }
    ~ExpectedViolations() { db::contract::setReceiver(std::move(m_saved)); }
    ExpectedViolations(const ExpectedViolations&) = delete;
    ExpectedViolations& operator=(const ExpectedViolations&) = delete;
    const QStringList& reported() const { return m_reported; }

private:
    QStringList m_reported;
    db::contract::Receiver m_saved;
};

// The text of a PDF file as pdftotext lays it out; empty when the file cannot
// be read. pdfReaderMissing() is true where poppler's pdftotext is not installed.
QString pdfText(const QString& pdfFile);
bool pdfReaderMissing();

// The letters that two controls shown in `scope` share as their mnemonic (buttons,
// check and option boxes, labels of a buddy, tabs of the tab bars shown), each as
// "S: &Save, &Send Requests". A tab may share its letter with a button of its own
// page (the button wins there); `tabsYield` leaves those out.
QStringList sharedMnemonics(QWidget* scope, bool tabsYield = true);

// A modal-script step for a pick list (components::PickListDialog): takes its
// first item by its Select button; Rejected when it offers none or another
// dialog came.
int pickFirstOffered(QDialog* d);

// Plays a nurse's keys on the focused widget (on `target` while nothing has the
// focus): "<Enter>", "<Home>", "<End>", "<Up>", "<Down>", "<F3>", "<Back>",
// "<Clear>" (empties `target`, a line edit), or text typed key by key.
void playKeys(QWidget* target, const QStringList& keys);

// Scripts the message boxes: each expected message is matched (text contains
// `contains`) and answered in order; every message is recorded. A message that
// was not expected fails the running test.
class MessageScript {
public:
    MessageScript();
    ~MessageScript();
    MessageScript& expect(const QString& contains, int answer = ui::vbOK);
    // The same message shown as the program's real message box, on the real
    // screen of an on-screen test: once it is up and active, `whileShown` looks
    // at the screen (the box, the windows behind it), then the answer's button
    // is pressed by keys.
    MessageScript& expectOnScreen(const QString& contains, int answer,
                                  std::function<void(QMessageBox*)> whileShown = {});
    // Answers every message with `answer` and records them all (no expectations).
    MessageScript& acceptAll(int answer = ui::vbOK);
    // Answers every message with its first button (OK, Yes, Abort, Retry): the
    // user agrees to whatever is asked.
    MessageScript& agreeToAll();
    // Shows every message that no expectation takes as the program's real box
    // on the screen and presses Return on it, as a hurried user does: the
    // box's default button answers (on-screen tests).
    MessageScript& returnOnScreen();
    // Input boxes: answered in order.
    MessageScript& input(const QString& answer);
    const QList<ui::Message>& seen() const { return m_seen; }
    QStringList texts() const;
    bool allConsumed() const { return m_expected.isEmpty() && m_inputs.isEmpty(); }

private:
    struct Expect {
        QString contains;
        int answer;
        bool onScreen = false;
        std::function<void(QMessageBox*)> whileShown;
    };
    int showOnScreen(const ui::Message& m, const Expect& e);
    QList<Expect> m_expected;
    QStringList m_inputs;
    QList<ui::Message> m_seen;
    bool m_acceptAll = false;
    bool m_agreeToAll = false;
    bool m_returnOnScreen = false;
    int m_default = ui::vbOK;
    ui::MessageHandler m_prev;
    ui::InputHandler m_prevInput;
};

// Scripts modal dialogs: each dialog shown is handed to the next step in order,
// which works its controls and returns the dialog's result.
class ModalScript {
public:
    using Step = std::function<int(QDialog*)>;
    ModalScript();
    ~ModalScript();
    ModalScript& then(Step step);
    int shown() const { return m_shown; }
    bool allConsumed() const { return m_steps.isEmpty(); }

private:
    QList<Step> m_steps;
    int m_shown = 0;
    ui::ModalHandler m_prev;
};

} // namespace testsupport
