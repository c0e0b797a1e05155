#pragma once
// Random walks over an entry grid, for the rules that must hold after any
// sequence of keys and clicks: the screen bills what it shows, the keys land
// where the screen says, a slip never goes below zero and a package stays
// whole. The cases known beforehand are EntryLineTable's; a walk draws its
// steps at random from a fixed seed (every key the grid takes, the window's
// access letters and buttons, clicks on cells and on other controls, codes
// found and not found, figures, erasures), checks the rules after every step,
// saves at the end and compares what was stored with what the screen showed.
// A walk that fails is shrunk (steps taken out, replayed from a fresh window)
// and reported with its seed and the shortest sequence that still fails.
//
// A test gives one adapter per grid (GridWalk::Grid: how to read its lines and
// total, its letters, its save) and an opener that opens a fresh window on it.
// The number of walks and steps is fixed; TARQUEL_WALKS=<n> runs n walks per
// grid, TARQUEL_WALK_STEPS=<n> makes each that long, and TARQUEL_WALK_SEED=<s>
// replays the one walk of seed s.
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QWidget;
namespace ui {
class FlexGrid;
class TextBox;
} // namespace ui

namespace GridWalk {

// A message box a step may bring (its text matched by `words`) and the
// answer given to it. A box no reply matches fails the walk.
struct Reply {
    QRegularExpression words;
    int answer;
};

// What the walker needs of one grid while its window is open.
struct Grid {
    QString name;
    QPointer<QWidget> window;             // must stay open through the steps (one that unloads is deleted)
    ui::FlexGrid* grid = nullptr;
    ui::TextBox* editor = nullptr;
    QStringList keys;                     // every key the grid takes: "<Enter>", "<Shift+Tab>", ...
    QStringList letters;                  // the window's letters that leave it open: "<Alt+Q>"
    QList<QPointer<QWidget>> controls;    // other controls a click may land on (buttons pressed so)
    QStringList typed;                    // codes found and not found, figures
    QList<Reply> replies;                 // every box a step or the save may bring
    // Every dialog a step may open, worked and closed: its result; -1 for a
    // dialog the window does not open so (the walk fails).
    std::function<int(QDialog*)> dialog;
    // The rules over the lines: "" when the line model, the screen's lines
    // and its total agree and the slip's rules hold, else what is wrong. Asked
    // only while the editor holds nothing left untaken.
    std::function<QString()> agree;
    // Whether the window may close at the next step without a word (nothing
    // entered: Escape on its grid closes it); unset, it never may.
    std::function<bool()> mayClose;
    // What the screen shows of the lines, as the save should store them.
    std::function<QStringList()> shown;
    // Saves by the window's own letter or button; answers the lines stored
    // (in the form of `shown`) with `saved` set. A save refused says why in a
    // box; one the screen shows refused without a box (its button disabled)
    // answers that in words.
    std::function<QStringList(bool* saved)> save;
};

// Opens a fresh window on the grid, calls `walk` with its adapter while it is
// open, and closes it again (dropping what it holds) whatever the walk left.
using Opener = std::function<void(const std::function<void(Grid&)>& walk)>;

// One step, drawn from the seed before the window opens: a kind and two
// numbers the step picks its key, letter, text, cell or control by.
struct Step {
    enum Kind { Key, Letter, ClickCell, ClickControl, Type, Erase };
    Kind kind = Key;
    quint32 a = 0, b = 0;
};

// `count` steps from `seed`.
QVector<Step> draw(quint32 seed, int count);

// Runs the steps on a fresh window; answers "" when every rule held after
// every step and at the save, else what failed, `failedAt` the step (the
// step count for the save) and `done` the steps as taken, in words.
QString replay(const Opener& open, const QVector<Step>& steps, int* failedAt = nullptr, QStringList* done = nullptr);

// The walks of one grid: the fixed number (or TARQUEL_WALKS, or the one of
// TARQUEL_WALK_SEED), each `steps` long (or TARQUEL_WALK_STEPS), seeds from
// `firstSeed`. Answers "" when all passed, else the report of the first that
// failed: its seed, what failed, and the shortest sequence that still fails.
QString walk(const QString& name, const Opener& open, quint32 firstSeed, int walks, int steps);

// Whether two texts of a cell say the same: equal, or the same figure
// ("3", "3.00", "3,000.00" against "3000").
bool sameText(const QString& a, const QString& b);

} // namespace GridWalk
