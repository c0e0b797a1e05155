#pragma once

namespace ui {

// While a statement waits for another workstation's save, the pointer is an
// hourglass and the main window's status bar says why; both go when the wait
// ends. Installed once; calling it again does nothing.
void installBusyFeedback();

// The status-bar note shown meanwhile.
extern const char* const BusyNote;

} // namespace ui
