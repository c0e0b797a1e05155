/*
 * Runs seeded random walks over an entry grid window and reports the shortest failing sequence.
 * `walk` picks the seeds, either one from the environment or a run counting up from `firstSeed`.
 * `draw` turns each seed into steps. `replay` opens a fresh window through the opener and takes
 * each step with `take`, checking `rulesAfter` after it and `saved` at the end. While the window
 * is open, an `Answers` object routes every message box and dialog to the adapter's replies. A
 * failing walk is shrunk by removing chunks of steps and replaying each trial from a fresh window.
 */
#include "GridWalk.h"
#include "Keyboard.h"
#include "Roads.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include <QAbstractButton>
#include <QRandomGenerator>
#include <QTest>
#include <QDebug>
#include <QWidget>
#include <cmath>

namespace GridWalk {

namespace {

// Uses the variable only when it parses as a positive integer; unset, non-numeric, zero or
// negative values all give `fallback`.
int envNumber(const char* name, int fallback)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(name, &ok);
    return ok && n > 0 ? n : fallback;
}

// The grid's columns a click can land on (shown, beyond the row number).
QVector<int> shownColumns(ui::FlexGrid* g)
{
    // Column 0 is skipped, and a column whose row-1 cell is at most 2 pixels wide counts as
    // hidden, so clicks never land on collapsed columns.
    QVector<int> cols;
    for (int c = 1; c < g->Cols(); ++c)
        if (g->CellRect(1, c, true).width() > 2)
            cols << c;
    return cols;
}

void clickCell(ui::FlexGrid* g, int row, int col)
{
    // CellRect is in grid coordinates while the click goes to the viewport, so the cell's centre
    // is mapped into the viewport first.
    testsupport::clickAt(g->viewport(), g->viewport()->mapFrom(g, g->CellRect(row, col, true).center()));
}

// The object name, plus any button text with its '&' markers removed; the class name is used only
// when both are empty. For example, objectName "cmdSave" with text "&Save" gives cmdSave "Save".
QString widgetName(QWidget* w)
{
    if (!w)
        return QStringLiteral("nothing");
    QString name = w->objectName();
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty())
        name += QStringLiteral(" \"%1\"").arg(b->text().remove(QLatin1Char('&')));
    return name.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : name;
}

// The boxes and dialogs of a walk, answered by the grid's replies; what no
// reply takes is noted as not expected.
class Answers {
public:
    // Installs both handlers for this object's lifetime and keeps the previous ones for the
    // destructor. The lambdas capture `this` and `g`, so the object must not outlive `g`, and
    // copying is deleted.
    explicit Answers(Grid& g)
        : m_prevMessage(ui::setMessageHandler([this, &g](const ui::Message& m) {
              // Every box text is recorded, matched or not. Replies are tried in order and the
              // first match answers.
              heard << m.text;
              for (const Reply& r : g.replies)
                  if (r.words.match(m.text).hasMatch())
                      return r.answer;
              unexpected << QStringLiteral("the box \"%1\"").arg(m.text);
              // Not expected: the answer that changes the least.
              switch (m.buttons()) {
              case ui::vbOKCancel:
              case ui::vbRetryCancel:
              case ui::vbYesNoCancel: return int(ui::vbCancel);
              case ui::vbYesNo: return int(ui::vbNo);
              default: return int(ui::vbOK);
              }
          }))
        , m_prevModal(ui::setModalHandler([this, &g](QDialog* d) {
              // An unset dialog callback counts as -1, which fails the walk like a dialog the
              // adapter declines.
              const int result = g.dialog ? g.dialog(d) : -1;
              if (result >= 0) {
                  heard << QStringLiteral("[dialog %1]").arg(d->metaObject()->className());
                  return result;
              }
              unexpected << QStringLiteral("the dialog %1 \"%2\"").arg(d->metaObject()->className(), d->windowTitle());
              return int(QDialog::Rejected);
          }))
    {
    }
    ~Answers()
    {
        // Puts back the handlers that were in place before, so nested or later walks see their
        // own.
        ui::setMessageHandler(std::move(m_prevMessage));
        ui::setModalHandler(std::move(m_prevModal));
    }
    Answers(const Answers&) = delete;
    Answers& operator=(const Answers&) = delete;

    QStringList heard;
    QStringList unexpected;

private:
    ui::MessageHandler m_prevMessage;
    ui::ModalHandler m_prevModal;
};

// Whether the open editor holds text its cell does not show: typed and not
// taken yet.
bool holdsUntaken(const Grid& g)
{
    // Compared with sameText, so an editor holding "3.00" over a cell showing "3" counts as taken.
    return g.editor->isVisible() && !sameText(g.editor->text(), g.grid->TextMatrix(g.grid->Row(), g.grid->Col()));
}

// Takes one step; answers it in words.
QString take(Grid& g, const Step& s)
{
    using testsupport::keyTarget;
    using testsupport::typeKeys;
    QString said;
    QWidget* target = keyTarget();
    // Steps that send keys need the focus on the editor or the grid; letters and clicks go
    // wherever the focus is.
    const bool typing = s.kind == Step::Key || s.kind == Step::Type || s.kind == Step::Erase;
    if (typing && target != g.editor && target != g.grid) {
        // The keys are the grid's: back to it by a click on its current cell.
        const int row = qMax(1, g.grid->Row());
        int col = g.grid->Col();
        const QVector<int> cols = shownColumns(g.grid);
        if (!cols.contains(col))
            col = cols.isEmpty() ? 1 : cols.first();
        clickCell(g.grid, row, col);
        said = QStringLiteral("click cell %1,%2, then ").arg(row).arg(col);
    }
    switch (s.kind) {
    case Step::Key: {
        // `a` modulo the list size picks the key: a = 10 with 4 keys picks index 2.
        const QString key = g.keys.at(int(s.a % quint32(g.keys.size())));
        typeKeys(key);
        return said + key;
    }
    case Step::Type: {
        const QString text = g.typed.at(int(s.a % quint32(g.typed.size())));
        typeKeys(text);
        return said + QStringLiteral("\"%1\"").arg(text);
    }
    case Step::Erase: {
        ui::TextBox* e = g.editor;
        // The focus is read again because the click above may have moved it into the editor.
        if (keyTarget() != e || e->text().isEmpty())
            return said + QStringLiteral("erase (nothing to erase)");
        // With all text selected, one backspace clears it. Otherwise, backspaces remove the text
        // before the cursor and deletes remove the text after it: "1234" with the cursor at 1
        // gives one <Back> and three <Del>.
        if (e->hasSelectedText() && e->selectedText() == e->text())
            typeKeys(QStringLiteral("<Back>"));
        else
            typeKeys(QStringLiteral("<Back>").repeated(e->cursorPosition())
                     + QStringLiteral("<Del>").repeated(e->text().size() - e->cursorPosition()));
        return said + QStringLiteral("erase");
    }
    case Step::Letter: {
        if (g.letters.isEmpty())
            return QStringLiteral("(no letter)");
        const QString letter = g.letters.at(int(s.a % quint32(g.letters.size())));
        typeKeys(letter);
        return letter;
    }
    case Step::ClickCell: {
        const QVector<int> cols = shownColumns(g.grid);
        // Rows run from 1 to Rows()-1: with Rows() = 5, `a` modulo 4 plus 1 gives 1 to 4. A grid
        // of one row still yields row 1.
        const int rows = qMax(1, g.grid->Rows() - 1);
        const int row = 1 + int(s.a % quint32(rows));
        const int col = cols.isEmpty() ? 1 : cols.at(int(s.b % quint32(cols.size())));
        clickCell(g.grid, row, col);
        return QStringLiteral("click cell %1,%2").arg(row).arg(col);
    }
    case Step::ClickControl: {
        QList<QWidget*> shown;
        // Controls deleted since the adapter listed them drop out through their QPointer, and
        // hidden or disabled ones are skipped.
        for (const QPointer<QWidget>& w : g.controls)
            if (w && w->isVisible() && w->isEnabled())
                shown << w;
        if (shown.isEmpty())
            return QStringLiteral("(no control to click)");
        QWidget* w = shown.at(int(s.a % quint32(shown.size())));
        testsupport::clickAt(w, w->rect().center());
        return QStringLiteral("click %1").arg(widgetName(w));
    }
    }
    return {};
}

// The rules after a step: "" when they hold.
QString rulesAfter(Grid& g, Answers& answers)
{
    using testsupport::keyTarget;
    // An unexpected box or dialog fails the step before any screen state is looked at.
    if (!answers.unexpected.isEmpty())
        return QStringLiteral("not expected: ") + answers.unexpected.join(QStringLiteral("; "));
    if (!g.window || !g.window->isVisible())
        return QStringLiteral("the window closed");
    ui::FlexGrid* grid = g.grid;
    QWidget* target = keyTarget();
    const int row = grid->Row(), col = grid->Col();
    // The focus and cell context is built once and appended to each failure below, so a report
    // shows where the keys went.
    const QString where = QStringLiteral(" (cell %1,%2 shows \"%3\", the editor \"%4\"%5, the keys go to %6)")
                              .arg(row)
                              .arg(col)
                              .arg(grid->TextMatrix(row, col), g.editor->text(),
                                   g.editor->isVisible() ? QString() : QStringLiteral(" hidden"), widgetName(target));
    if (!target)
        return QStringLiteral("nothing has the focus") + where;
    if (target == g.editor) {
        if (!g.editor->isVisible())
            return QStringLiteral("the keys go to the editor, which is hidden") + where;
        // The editor's geometry is in its parent's coordinates, so the cell rectangle is mapped
        // there before the overlap test.
        const QRect cell = grid->CellRect(row, col);
        if (cell.width() <= 2 || cell.height() <= 2)
            return QStringLiteral("the editor stands on a cell the grid does not show") + where;
        const QRect over(grid->mapTo(g.editor->parentWidget(), cell.topLeft()), cell.size());
        if (!g.editor->geometry().intersects(over))
            return QStringLiteral("the editor does not lie over the current cell") + where;
    } else {
        if (!target->isVisible())
            return QStringLiteral("the keys go to a control not shown") + where;
        if (holdsUntaken(g))
            return QStringLiteral("the editor holds text its cell does not show while the keys go elsewhere") + where;
    }
    // The adapter's rules are asked only when nothing is left untaken, since mid-edit the screen's
    // lines legitimately differ from the model.
    if (!holdsUntaken(g) && g.agree)
        if (const QString why = g.agree(); !why.isEmpty())
            return why;
    return {};
}

// The save at the end: what the screen showed is what was stored.
QString saved(Grid& g, Answers& answers)
{
    using testsupport::keyTarget;
    using testsupport::typeKeys;
    // Text still typed is dropped first, so that the screen shows all that is
    // to be saved.
    if (holdsUntaken(g) && keyTarget() == g.editor)
        typeKeys(QStringLiteral("<Esc>"));
    // The step rules must still hold once the Escape is taken, before the save is tried.
    if (const QString why = rulesAfter(g, answers); !why.isEmpty())
        return why;
    QStringList shown = g.shown();
    shown.sort();
    // The count of boxes heard before the save tells whether the save itself brought a box.
    const int heard = int(answers.heard.size());
    bool stored = false;
    QStringList lines = g.save(&stored);
    lines.sort();
    if (!answers.unexpected.isEmpty())
        return QStringLiteral("not expected at the save: ") + answers.unexpected.join(QStringLiteral("; "));
    // A refused save passes when it either brought a box or returned words naming why.
    if (!stored) {
        // Refused without a box: the adapter names what the screen shows
        // instead (a save button disabled).
        if (answers.heard.size() == heard && lines.isEmpty())
            return QStringLiteral("the save neither saved nor said why");
        return {};
    }
    // Both lists are sorted above, so only the content is compared, not the order.
    if (lines != shown)
        return QStringLiteral("the screen showed [%1], the save stored [%2]")
            .arg(shown.join(QStringLiteral(", ")), lines.join(QStringLiteral(", ")));
    return {};
}

} // namespace

// Trims both texts and, if they differ, compares them as numbers with commas removed and a
// tolerance of 0.005: "3,000.00" and "3000" match, "3.01" and "3" do not.
bool sameText(const QString& a, const QString& b)
{
    const QString x = a.trimmed(), y = b.trimmed();
    if (x == y)
        return true;
    bool okX = false, okY = false;
    const double u = QString(x).remove(QLatin1Char(',')).toDouble(&okX);
    const double v = QString(y).remove(QLatin1Char(',')).toDouble(&okY);
    return okX && okY && std::abs(u - v) < 0.005;
}

QVector<Step> draw(quint32 seed, int count)
{
    // A seeded generator gives the same steps for the same seed. Both `a` and `b` are drawn for
    // every step, whatever its kind.
    QRandomGenerator r(seed);
    // Keys and texts most, then clicks and erasures, letters and other
    // controls now and then.
    static const struct { Step::Kind kind; int weight; } kinds[] = {
        { Step::Key, 34 },      { Step::Type, 22 },  { Step::Erase, 12 },
        { Step::ClickCell, 14 }, { Step::Letter, 10 }, { Step::ClickControl, 8 },
    };
    int total = 0;
    for (const auto& k : kinds)
        total += k.weight;
    QVector<Step> steps;
    for (int i = 0; i < count; ++i) {
        // The weights total 100. A pick of 40 is not below 34, so 6 is left, which is below 22 and
        // gives Type.
        int pick = int(r.bounded(quint32(total)));
        Step s;
        for (const auto& k : kinds) {
            if (pick < k.weight) {
                s.kind = k.kind;
                break;
            }
            pick -= k.weight;
        }
        s.a = r.generate();
        s.b = r.generate();
        steps << s;
    }
    return steps;
}

QString replay(const Opener& open, const QVector<Step>& steps, int* failedAt, QStringList* done)
{
    // Stays the answer only if the opener never calls the walk.
    QString why = QStringLiteral("the window did not open");
    int at = -1;
    QStringList words;
    open([&](Grid& g) {
        why.clear();
        Answers answers(g);
        const QPointer<QWidget> window = g.window;
        for (int i = 0; i < steps.size(); ++i) {
            // Asked before the step, because afterwards the window may already be gone.
            const bool mayClose = g.mayClose && g.mayClose();
            words << take(g, steps[i]);
            // The QPointer turns null when a closed window is deleted, which counts as closed.
            if (mayClose && (!window || !window->isVisible()) && answers.unexpected.isEmpty()) {
                // Closed holding nothing: the walk ends there, nothing to save.
                words.last() += QStringLiteral(" (the window closed, nothing entered)");
                at = i;
                return;
            }
            if (!answers.heard.isEmpty())
                words.last() += QStringLiteral(" {") + answers.heard.join(QStringLiteral(" | ")) + QLatin1Char('}');
            // Cleared for each step, so the braces show only that step's boxes.
            answers.heard.clear();
            why = rulesAfter(g, answers);
            // Also stops on a QTest check failed during the step, such as an unknown key name or a
            // dialog that stayed open.
            if (!why.isEmpty() || QTest::currentTestFailed()) {
                at = i;
                if (why.isEmpty())
                    why = QStringLiteral("a check of the test failed");
                return;
            }
        }
        words << QStringLiteral("save");
        why = saved(g, answers);
        if (!answers.heard.isEmpty())
            words.last() += QStringLiteral(" {") + answers.heard.join(QStringLiteral(" | ")) + QLatin1Char('}');
        // The save's position is the step count, one past the last step.
        at = int(steps.size());
    });
    if (failedAt)
        *failedAt = at;
    if (done)
        *done = words;
    return why;
}

QString walk(const QString& name, const Opener& open, quint32 firstSeed, int walks, int steps)
{
    // The environment overrides the counts passed in.
    walks = envNumber("TARQUEL_WALKS", walks);
    steps = envNumber("TARQUEL_WALK_STEPS", steps);
    QVector<quint32> seeds;
    bool ok = false;
    // An unset or non-numeric variable leaves `ok` false, so the seeds count up from `firstSeed`.
    const quint32 only = qEnvironmentVariable("TARQUEL_WALK_SEED").toUInt(&ok);
    if (ok)
        seeds << only;
    else
        for (int w = 0; w < walks; ++w)
            seeds << firstSeed + quint32(w);
    for (quint32 seed : seeds) {
        const QVector<Step> all = draw(seed, steps);
        int at = -1;
        QStringList done;
        const QString why = replay(open, all, &at, &done);
        if (qEnvironmentVariableIsSet("TARQUEL_WALK_VERBOSE"))
            qInfo().noquote() << QStringLiteral("%1, seed %2: %3").arg(name).arg(seed).arg(done.join(QStringLiteral(" / ")));
        if (why.isEmpty())
            continue;
        // A failed QTest check is reported at once without shrinking, since further replays cannot
        // run cleanly after it.
        if (QTest::currentTestFailed())
            return QStringLiteral("%1, seed %2: %3 at step %4: %5").arg(name).arg(seed).arg(why).arg(at + 1).arg(done.join(QStringLiteral(" / ")));
        // Shrunk: chunks of steps taken out while the walk still fails
        // (a failure before the save needs none of the steps after it).
        QVector<Step> seq = all.mid(0, qMin(int(all.size()), at + 1));
        QString lastWhy = why;
        QStringList lastDone = done;
        // Each trial replay spends one unit of the budget, 80 by default.
        int budget = envNumber("TARQUEL_WALK_SHRINK", 80);
        // Chunk sizes halve from half the sequence, for example 5, 2, 1 for ten steps. When a
        // removal still fails, `i` stays put and the sequence is cut after the new failing step;
        // when it passes, the chunk is kept and `i` moves past it.
        for (int chunk = qMax(1, int(seq.size()) / 2); chunk >= 1 && budget > 0; chunk /= 2) {
            for (int i = 0; i + chunk <= seq.size() && budget > 0;) {
                QVector<Step> trial = seq;
                trial.remove(i, chunk);
                int trialAt = -1;
                QStringList trialDone;
                --budget;
                const QString trialWhy = replay(open, trial, &trialAt, &trialDone);
                // A test check that fails during a trial ends the inner loop, keeping the shortest
                // sequence found so far.
                if (QTest::currentTestFailed())
                    break;
                if (!trialWhy.isEmpty()) {
                    seq = trial.mid(0, qMin(int(trial.size()), trialAt + 1));
                    lastWhy = trialWhy;
                    lastDone = trialDone;
                } else {
                    i += chunk;
                }
            }
            if (chunk == 1)
                break;
        }
        // The report includes the environment settings that replay exactly this walk.
        return QStringLiteral("%1, seed %2 (TARQUEL_WALK_SEED=%2 TARQUEL_WALK_STEPS=%3): %4\n  after %5 steps: %6")
            .arg(name)
            .arg(seed)
            .arg(steps)
            .arg(lastWhy)
            .arg(seq.size())
            .arg(lastDone.join(QStringLiteral(" / ")));
    }
    // Every seed passed.
    return {};
}

} // namespace GridWalk
