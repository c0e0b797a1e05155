#pragma once
#include <QApplication>

namespace ui {

// The application object: every event handler runs under its guard, so an error
// that escapes a handler is shown with its description instead of ending the program.
class TarquelApplication : public QApplication {
public:
    TarquelApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace ui
