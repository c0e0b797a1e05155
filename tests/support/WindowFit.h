#pragma once
// What a user cannot reach or read of a shown window on the screen it is on:
// every fault names the window and the control.
#include "Session.h"
#include "TestSupport.h"
#include <QString>
#include <QStringList>
#include <QSet>
#include <functional>

class QDialog;
class QWidget;

namespace testsupport {

// The faults of `window` (a top-level window, or a child window of the main
// window's MDI area) as it is shown now, each as "window: control: what is wrong":
// - the window or one of its visible controls (buttons, boxes, labels, grids, tab
//   bars, status bars ...) lies outside the screen or outside what its parents
//   show, or a scroll area, the MDI area or a grid's columns need scrolling;
// - text is cut off: a label, a button's, check box's or group box's caption, a
//   tab, a grid's heading or cell, or a status bar panel that is narrower than its
//   text, where the grid or the window beside it has the room the text lacks (a
//   list beside it that shows nothing yet lends what its headings leave, and a
//   window of its own may grow to the screen's width: for a grid's columns even
//   one of a fixed size, which the program sizes); text is measured as drawn,
//   slant included;
// - the top frame line of a titled group box runs through the caption of one of
//   its option buttons or check boxes;
// - a control's text in the windows' family is drawn in another family, or with
//   its italic or bold imitated for want of the face (the program's fonts are
//   missing on this machine);
// - the window carries no caption of its own (the window system then shows the
//   program's file name).
// Every page of the window's tab controls is looked at in turn; the page shown
// when it was called is shown again at the end.
QStringList windowFaults(QWidget* window);

// Waits until the window manager has placed and sized the window.
void settleGeometry(QWidget* window);

// The name a fault gives a window or control: its object name, else its class.
QString controlName(const QWidget* w);

// Gathers the faults of the windows a test looks at on its way through the
// program, to be reported together at the end.
class FitWalk {
public:
    // Looks at a shown window now; every fault found is logged at once.
    void look(QWidget* window);
    // A modal-script step: the dialog is shown and activated as the modal window
    // it is (maximised when the program asks so), looked at, then `act` works it
    // (it may open further windows); the dialog is closed when `act` leaves it open.
    ModalScript::Step lookInto(std::function<void(QDialog*)> act = {});
    // The same for a dialog of one kind; another kind is a fault.
    template <class D> ModalScript::Step lookInto(std::function<void(D*)> act)
    {
        return lookInto([this, act](QDialog* d) {
            if (auto* w = qobject_cast<D*>(d))
                act(w);
            else
                faults << QStringLiteral("another dialog came: %1 (%2)")
                              .arg(QString::fromLatin1(d->metaObject()->className()), d->windowTitle());
        });
    }
    // Looks at the message boxes `messages` has answered so far, each as the
    // box the program shows for it: a box narrower than its title bar needs
    // shows its title cut. Called by report() for the walk's own script.
    void lookAtMessages(const MessageScript& messages);
    // True when every window of `expected` (object names) was looked at and no
    // fault was found; a window not looked at is logged.
    bool report(const QStringList& expected);
    // The script whose messages report() looks at (none: no messages looked at).
    const MessageScript* messages = nullptr;
    // The windows looked at (their object names) and what was found.
    QStringList seen;
    QStringList faults;

private:
    QSet<QString> m_messagesLooked;
};

// A fit walk from the real start-up on a fresh demo folder. The walk looks at
// windows, not at what they say: every message box on its way is answered OK.
struct DemoFitWalk {
    DemoRun run;
    FitWalk walk;
    MessageScript messages;
    DemoFitWalk()
    {
        messages.acceptAll();
        walk.messages = &messages;
    }
};

} // namespace testsupport
