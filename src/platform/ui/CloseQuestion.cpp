/*
 * Builds the program's close questions on MsgBox and keeps a list of entry windows, each with a
 * callback telling whether it holds unsaved entries. Registering replaces an earlier entry for the
 * same window and drops deleted ones. The end-of-program check asks each listed window on show and
 * names those with unsaved entries in one question.
 */
#include "CloseQuestion.h"
#include "MsgBox.h"
#include <QList>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {

const QString kCloseQuestion = QStringLiteral("Are you sure to close this program?");

struct Watched {
    QPointer<QWidget> window;
    std::function<bool()> hasUnsavedEntries;
};

QList<Watched>& watched()
{
    static QList<Watched> list;
    return list;
}

// A child window of the main window is on show while its frame is, minimised
// included; any other window while it is visible itself.
bool onShow(const QWidget* w)
{
    // A window placed in a child-window frame counts as on show through its frame, even minimised;
    // the widget() check makes sure it is the frame's content itself.
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(w->parentWidget()))
        return sub->isVisible() && sub->widget() == w;
    return w->isVisible();
}

} // namespace

int keepsWork(bool holdsWork) { return holdsWork ? vbDefaultButton2 : vbDefaultButton1; }

bool askToClose(const QString& title, bool holdsWork)
{
    return MsgBox(kCloseQuestion, vbQuestion + vbOKCancel + keepsWork(holdsWork), title) == vbOK;
}

bool mayDropTypedWork(const QWidget* window, bool holdsWork)
{
    if (!holdsWork)
        return true;
    return askToClose(window->windowTitle(), true);
}

void watchUnsavedEntries(QWidget* window, std::function<bool()> hasUnsavedEntries)
{
    QList<Watched>& list = watched();
    // QPointer turns null when a window is deleted, so each registration sweeps dead entries and
    // any earlier entry for this window, keeping one per window.
    list.removeIf([window](const Watched& w) { return !w.window || w.window == window; });
    list.append({ window, std::move(hasUnsavedEntries) });
}

QStringList windowsWithUnsavedEntries()
{
    QStringList captions;
    // a copy: a window asked may be deleted meanwhile
    const QList<Watched> list = watched();
    for (const Watched& w : list)
        if (w.window && onShow(w.window) && w.hasUnsavedEntries())
            captions << w.window->windowTitle().trimmed();
    return captions;
}

QString endProgramQuestion(const QStringList& captions)
{
    return QStringLiteral("Entries that are not saved will be lost in:\n\n%1\n\n%2")
        .arg(captions.join(QLatin1Char('\n')), kCloseQuestion);
}

bool mayEndProgram(const QString& title)
{
    const QStringList captions = windowsWithUnsavedEntries();
    if (captions.isEmpty())
        return true;
    return MsgBox(endProgramQuestion(captions), vbQuestion + vbOKCancel + keepsWork(true), title) == vbOK;
}

} // namespace ui
