/*
 * Ties the database busy notification to the interface: when a wait starts, a wait cursor is
 * pushed and the note is posted on every visible main window's status bar; when it ends, the note
 * is cleared and the cursor is popped.
 */
#include "BusyFeedback.h"
#include "platform/db/BusyWait.h"
#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>

namespace ui {

const char* const BusyNote = "Waiting for the database: another workstation is saving...";

namespace {

void showNote(bool on)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<QMainWindow*>(w);
        if (!main || !main->isVisible())
            continue;
        QStatusBar* bar = main->statusBar();
        // On the way out, the message is cleared only while the bar still shows the note, so a
        // message posted during the wait stays.
        if (on)
            bar->showMessage(QString::fromLatin1(BusyNote));
        else if (bar->currentMessage() == QLatin1String(BusyNote))
            bar->clearMessage();
        // The wait blocks the event loop: paint the note now.
        bar->repaint();
    }
}

} // namespace

void installBusyFeedback()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    db::setBusyObserver([](bool waiting) {
        if (waiting) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            showNote(true);
        } else {
            showNote(false);
            QApplication::restoreOverrideCursor();
        }
    });
}

} // namespace ui
