#pragma once
#include <QApplication>

namespace ui {

// The heap as the program keeps it: the memory a long list or report gives
// back stays with the program for the next one (up to 64 MB of it), instead
// of going back to the system at once and being faulted in again page by
// page, which on a loaded virtual machine costs more than the list itself.
// The application object sets it; a process without one calls it first.
void keepFreedMemory();

// The application object: every event handler runs under its guard, so an error
// that escapes a handler is shown with its description instead of ending the program.
class TarquelApplication : public QApplication {
public:
    TarquelApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace ui
