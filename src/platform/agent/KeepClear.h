#pragma once
#include <QPoint>
#include <QRect>
#include <QVector>

class QWidget;

namespace agent {

// Where a character stands so that it covers no control of the window the user
// works in. The character keeps the spot it was sent to (`home`) while that spot
// covers none of `controls`; otherwise it stays where it stands (`now`) while
// that covers none, and else takes the nearest spot on `screen` that lies
// outside `window` (the window at work, as the screen shows it), or the nearest
// one inside it that still covers no control. `size` is the character's (with
// its word balloon, when `balloonHeight` > 0: the balloon stands above the
// spot, or below it where the screen's top leaves no room). Not found when every
// spot on the screen covers a control.
struct Spot {
    bool found = false;
    QPoint at;
};
Spot clearSpot(const QPoint& home, const QPoint& now, const QSize& size, int balloonHeight,
               const QVector<QRect>& controls, const QRect& window, const QRect& screen);

// The window the user works in: the active modal dialog, else the active
// window, or the active child window of a main window's MDI area; null when the
// program has no active window.
QWidget* windowAtWork();

// The rectangle `w` takes on the screen, its frame included.
QRect screenRect(const QWidget* w);

// The shown controls of `window` (buttons, boxes, labels, lists, tab bars,
// menu and status bars), each as it lies on the screen. Of a main window, the
// child windows of its MDI area are not among them: they are windows of their own.
QVector<QRect> controlsOf(const QWidget* window);

} // namespace agent
