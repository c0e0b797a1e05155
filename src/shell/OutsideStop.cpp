/*
 * Routes SIGTERM and SIGHUP through a non-blocking pipe into the Qt event loop, so that the stop
 * callback runs as ordinary program code rather than inside a signal handler. install needs a
 * QCoreApplication, and the notifier it makes is parented to it; endProgram is the callback the
 * program gives it, choosing between an immediate exit and E&xit.
 */
#include "OutsideStop.h"
#include "Global.h"
#include "frmMain.h"
#include "platform/db/Connection.h"
#include "platform/ui/Forms.h"
#include <QApplication>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace OutsideStop {

namespace {

// The signal handler only writes the signal's number into a pipe; the event
// loop reads it and acts where the program's code may run.
int g_stopPipe[2] = { -1, -1 };
std::function<void(int)> g_stop;
QSocketNotifier* g_stopNotifier = nullptr;

extern "C" void onStopSignal(int signal)
{
    // write may change errno, and the interrupted code may be about to read errno.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    (void)!::write(g_stopPipe[1], &number, 1);
    errno = saved;
}

} // namespace

void install(std::function<void(int)> stop)
{
    g_stop = std::move(stop);
    if (g_stopNotifier || !QCoreApplication::instance())
        return;
    // Without the pipe the signals keep their default: the program ends at once.
    if (::pipe2(g_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_stopNotifier = new QSocketNotifier(g_stopPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    // Drains every pending byte so that the notifier does not fire again, and acts on the first
    // signal only. A SIGTERM followed by a SIGHUP calls `stop` once, with SIGTERM.
    QObject::connect(g_stopNotifier, &QSocketNotifier::activated, [] {
        unsigned char number = 0;
        int first = 0;
        while (::read(g_stopPipe[0], &number, 1) == 1)
            if (!first)
                first = number;
        if (first && g_stop)
            g_stop(first);
    });
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART resumes system calls that the signal interrupts instead of failing them with
    // EINTR.
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
}

void endProgram(int signal)
{
    std::fflush(stderr);
    // Exit code 128 plus the signal: SIGTERM (15) ends with 143.
    if (Global::DbConnection && Global::DbConnection->InTransaction())
        ::_exit(128 + signal);
    frmMain* main = ui::Forms::isLoaded<frmMain>() ? ui::Forms::get<frmMain>() : nullptr;
    // A loop level above 1 means a nested event loop is running, such as the one of a dialog's
    // exec.
    const bool answerAwaited = QThread::currentThread()->loopLevel() > 1 || QApplication::activeModalWidget()
                               || QApplication::activePopupWidget();
    if (main && main->isVisible() && !main->isUnloaded() && !answerAwaited) {
        main->mnuExit_Click();
        return;
    }
    if (main)
        main->releaseInstanceLock();
    ::_exit(0);
}

} // namespace OutsideStop
