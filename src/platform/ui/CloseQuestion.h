#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace ui {

// The default button of a question whose other answer drops typed work: the
// second one (Cancel, No) while `holdsWork`, so that a hurried Return keeps
// the work; the first one otherwise. Added to the question's style.
int keepsWork(bool holdsWork);

// The close question of a window whose Close always asks: "Are you sure to
// close this program?" (question, OK and Cancel, `title`, or the program's
// title when empty), defaulting to Cancel while the window holds typed work.
// True on OK.
bool askToClose(const QString& title, bool holdsWork);

// Any other way out of an entry window (Escape, its close box, a Close that
// does not ask of itself) asks the same question only while the window holds
// typed work, under the window's title. True when the window may close: it
// holds nothing typed, or the user answered OK.
bool mayDropTypedWork(const QWidget* window, bool holdsWork);

// ---- the program as a whole ----

// An entry window tells here, once, how to know whether it holds entries that
// are not saved. It is asked while it is on show; it leaves the list when it
// is deleted.
void watchUnsavedEntries(QWidget* window, std::function<bool()> hasUnsavedEntries);

// The captions of the windows on show that hold unsaved entries, in the order
// they were made.
QStringList windowsWithUnsavedEntries();

// Before the program ends: true at once while no window holds unsaved
// entries; otherwise "Are you sure to close this program?" naming those
// windows (question, OK and Cancel, `title`), with Cancel the default. True
// on OK.
bool mayEndProgram(const QString& title);

// The text of that question for the windows `captions`.
QString endProgramQuestion(const QStringList& captions);

} // namespace ui
