#include "KeepClear.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTextEdit>
#include <limits>

namespace agent {

namespace {

// Spots are tried this many pixels apart.
constexpr int kStep = 8;

// The character at `at`, with its balloon above it (below it when the screen's
// top leaves no room).
QRect footprint(const QPoint& at, const QSize& size, int balloonHeight, const QRect& screen)
{
    QRect r(at, size);
    if (balloonHeight <= 0)
        return r;
    if (r.top() - balloonHeight >= screen.top())
        r.setTop(r.top() - balloonHeight);
    else
        r.setBottom(r.bottom() + balloonHeight);
    return r;
}

bool coversAny(const QRect& r, const QVector<QRect>& controls)
{
    for (const QRect& c : controls)
        if (r.intersects(c))
            return true;
    return false;
}

bool isControl(const QWidget* w)
{
    if (qobject_cast<const QMdiArea*>(w))
        return false;
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return !l->text().isEmpty() || !l->pixmap().isNull();
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
        || qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTabBar*>(w)
        || qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QProgressBar*>(w)
        || qobject_cast<const QMenuBar*>(w) || qobject_cast<const QStatusBar*>(w)
        // a scrolled page, such as the report viewer's, is read as a whole
        || qobject_cast<const QScrollArea*>(w);
}

void gather(const QWidget* parent, QVector<QRect>* out)
{
    for (const QObject* o : parent->children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        // Windows of their own (dialogs, pick lists, child windows of an MDI
        // area) are not this window's controls.
        if (!w || !w->isVisible() || w->isWindow() || qobject_cast<const QMdiSubWindow*>(w))
            continue;
        if (isControl(w)) {
            out->append(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
            continue;   // a control's own parts lie within it
        }
        gather(w, out);
    }
}

} // namespace

Spot clearSpot(const QPoint& home, const QPoint& now, const QSize& size, int balloonHeight,
               const QVector<QRect>& controls, const QRect& window, const QRect& screen)
{
    if (!coversAny(footprint(home, size, balloonHeight, screen), controls))
        return { true, home };
    // Where it stands already, it does not jump about as the window changes.
    const QRect standing = footprint(now, size, balloonHeight, screen);
    if (screen.contains(standing) && !coversAny(standing, controls))
        return { true, now };
    // The nearest spot beside the window, else the nearest one within it
    // between its controls; the spots lie whole on the screen.
    Spot best;
    bool bestOutside = false;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    const int right = screen.right() + 1 - size.width();
    const int bottom = screen.bottom() + 1 - size.height();
    for (int y = screen.top(); y <= bottom; y += kStep) {
        for (int x = screen.left(); x <= right; x += kStep) {
            const QRect r = footprint(QPoint(x, y), size, balloonHeight, screen);
            if (!screen.contains(r) || coversAny(r, controls))
                continue;
            const bool outside = !r.intersects(window);
            const qint64 dx = x - home.x(), dy = y - home.y();
            const qint64 distance = dx * dx + dy * dy;
            if (best.found && (bestOutside && !outside))
                continue;
            if (best.found && bestOutside == outside && distance >= bestDistance)
                continue;
            best = { true, QPoint(x, y) };
            bestOutside = outside;
            bestDistance = distance;
        }
    }
    return best;
}

QWidget* windowAtWork()
{
    QWidget* w = QApplication::activeModalWidget();
    if (!w)
        w = QApplication::activeWindow();
    if (!w)
        return nullptr;
    // A main window's work is in its active child window, when it shows one.
    if (!w->isModal())
        if (const auto* area = w->findChild<QMdiArea*>())
            if (QMdiSubWindow* sub = area->activeSubWindow(); sub && sub->isVisible() && !sub->isMinimized())
                return sub;
    return w;
}

QRect screenRect(const QWidget* w)
{
    if (w->isWindow())
        return w->frameGeometry();
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

QVector<QRect> controlsOf(const QWidget* window)
{
    QVector<QRect> out;
    if (window)
        gather(window, &out);
    return out;
}

} // namespace agent
