#include "GridRoom.h"
#include "FlexGrid.h"
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace ui {

namespace {

// A control this close to the grid's edges counts as spanning it.
constexpr int kSpanSlack = 4;

constexpr const char* kGrownWidth = "tqGrownWidth";

// Widens the grid's ancestors and what spans the grid within them, and moves
// the controls on the grid's right half, level by level from `parent` down.
void spread(QWidget* parent, FlexGrid* grid, int extra)
{
    const QRect g(grid->mapTo(parent, QPoint(0, 0)), grid->size());
    for (QObject* o : parent->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (!c || c->isWindow() || c->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QRect r = c->geometry();
        if (c != grid && !c->isAncestorOf(grid) && g.contains(r.center()))
            continue;   // placed over the grid (its cell editor): it follows the cells
        if (c == grid || c->isAncestorOf(grid)) {
            c->resize(r.width() + extra, r.height());
            if (c != grid)
                spread(c, grid, extra);
        } else if (r.left() <= g.left() + kSpanSlack && r.right() >= g.right() - kSpanSlack) {
            c->resize(r.width() + extra, r.height());
        } else if (r.center().x() > g.center().x()) {
            c->move(r.x() + extra, r.y());
        }
    }
}

void grow(QWidget* window, FlexGrid* grid)
{
    if (!grid->isVisibleTo(window))
        return;
    int extra = grid->WidthForContents() - grid->width();
    if (extra <= 0)
        return;
    // A child window of the main window grows within the main window's work
    // area, its frame with it; a window of its own within its screen.
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    QRect area;
    if (sub && sub->parentWidget()) {
        area = QRect(QPoint(0, 0), sub->parentWidget()->size());
    } else {
        const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        area = screen->availableGeometry();
    }
    // The width asked for last: a shown window takes a new width only when the
    // window manager answers, and a second grid growing before that answer
    // would otherwise add its room to the old width and push the window off
    // the screen.
    const bool fixed = window->minimumWidth() == window->maximumWidth();
    const int current = fixed ? window->minimumWidth()
                              : qMax(window->width(), window->property(kGrownWidth).toInt());
    // the window's frame (title bar and borders) before the window manager gives it one;
    // a frame read while the window manager is still fitting it to an earlier
    // width can come out negative, and would let the window past the screen
    const int frame = qMax(0, sub ? sub->width() - window->width()
                                  : window->isVisible() ? window->frameGeometry().width() - window->width() : 8);
    extra = qMin(extra, area.width() - frame - current);
    if (extra <= 0)
        return;
    spread(window, grid, extra);
    window->setProperty(kGrownWidth, current + extra);
    if (fixed)
        window->setFixedWidth(current + extra);
    else
        window->resize(current + extra, window->height());
    if (sub) {
        if (!sub->isMaximized()) {
            sub->resize(current + extra + frame, sub->height());
            sub->move(qBound(0, sub->x(), qMax(0, area.width() - sub->width())), sub->y());
        }
        return;
    }
    if (!window->isVisible())
        return;
    // it grows about its middle, within the screen
    const int width = current + extra + frame;
    int x = window->frameGeometry().x() - extra / 2;
    x = qBound(area.left(), x, qMax(area.left(), area.right() + 1 - width));
    window->move(x, window->frameGeometry().y());
}

} // namespace

void growForGrid(QWidget* window, FlexGrid* grid)
{
    QPointer<QWidget> w(window);
    QPointer<FlexGrid> g(grid);
    auto* pending = new QTimer(grid);
    pending->setSingleShot(true);
    pending->setInterval(0);
    QObject::connect(pending, &QTimer::timeout, grid, [w, g] {
        if (w && g)
            grow(w, g);
    });
    const auto later = [pending] { pending->start(); };
    QAbstractItemModel* model = grid->model();
    QObject::connect(model, &QAbstractItemModel::dataChanged, pending, later);
    QObject::connect(model, &QAbstractItemModel::modelReset, pending, later);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, pending, later);
    QObject::connect(model, &QAbstractItemModel::columnsInserted, pending, later);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, pending, later);
    grow(window, grid);
}

} // namespace ui
