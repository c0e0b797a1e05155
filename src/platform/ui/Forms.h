#pragma once
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <typeindex>

class QMdiArea;

namespace ui {

// Default instances: one window per class, created on first use (its
// initialisation runs then) and kept until unloaded. Report windows are created
// anew for each report and do not pass here.
class Forms {
public:
    template <class T> static T* get()
    {
        QPointer<QWidget>& p = slot(typeid(T));
        if (!p)
            p = new T();
        return static_cast<T*>(p.data());
    }
    template <class T> static bool isLoaded() { return !slot(typeid(T)).isNull(); }
    template <class T> static void unload() { unloadSlot(typeid(T)); }
    // Unloads a window from inside one of its own handlers: it is no longer the
    // default instance at once, and is deleted when the handler has returned.
    template <class T> static void unloadLater() { unloadSlotLater(typeid(T)); }
    static void unloadAll();

    // Child windows of the main window live in its MDI area.
    static void setMdiArea(QMdiArea* area);
    static QMdiArea* mdiArea();

private:
    static QPointer<QWidget>& slot(std::type_index t);
    static void unloadSlot(std::type_index t);
    static void unloadSlotLater(std::type_index t);
};

// Shows a window as a child of the main window (or on its own when there is none).
void showChild(QWidget* w);
// Brings a shown child window to the front.
void activateChild(QWidget* w);
// The control a child window's focus goes to when it is at work again after
// the window over it closed, in place of the one it had: the work it had there
// is over (the patient list's last-name box once the workstation has closed).
void focusOnReturn(QWidget* control);

// Every modal dialog is shown here. Tests install a handler that receives the
// dialog, works its controls and returns the result, with no event loop.
int ShowModal(QDialog* dlg);
using ModalHandler = std::function<int(QDialog*)>;
ModalHandler setModalHandler(ModalHandler handler);

// Hourglass pointer for the length of a scope.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
// The classic on/off form, for handlers that set and reset it themselves.
void setHourglass(bool on);

// Runs a handler body; a database or report error that escapes it is shown with
// its description and the window stays usable. Returns false when it caught one.
bool guarded(const std::function<void()>& body);
// Shows an escaped error the same way (used by the application's event guard).
void reportError(const QString& description);

} // namespace ui
