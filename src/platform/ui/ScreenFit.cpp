#include "ScreenFit.h"
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace ui {

namespace {

// Room a window's frame takes (title bar and borders) before it has one.
constexpr int kFitFrameWidth = 8;
constexpr int kFitFrameHeight = 32;

// Whether the window placed `w` itself: not a layout, nor a control that
// places its own parts (a tab control's bar and pages, a list's viewport, a
// combo box's or date box's editor).
bool placedByWindow(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    if (!parent || w->isWindow() || w->objectName().startsWith(QLatin1String("qt_")))
        return false;
    if (parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(w)) >= 0)
        return false;
    for (const QWidget* p = parent; p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QComboBox*>(p)
            || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QLineEdit*>(p)
            || qobject_cast<const QTabBar*>(p))
            return false;
    return !qobject_cast<const QTabWidget*>(parent);
}

class TwipsScaler : public QObject {
public:
    TwipsScaler(QWidget* window, QSize design) : QObject(window), m_window(window), m_design(design)
    {
        setObjectName(QStringLiteral("twipsScaler"));
        const auto all = window->findChildren<QWidget*>();
        for (QWidget* w : all)
            if (!w->isHidden() && placedByWindow(w))
                m_rects.insert(w, w->geometry());
        window->installEventFilter(this);
    }

    void apply()
    {
        const double sx = double(m_window->width()) / m_design.width();
        const double sy = double(m_window->height()) / m_design.height();
        for (auto it = m_rects.cbegin(); it != m_rects.cend(); ++it) {
            QWidget* w = it.key();
            const QRect r = it.value();
            // edges scaled, so that controls side by side stay side by side
            const int left = qRound(r.left() * sx), top = qRound(r.top() * sy);
            const int right = qRound((r.left() + r.width()) * sx), bottom = qRound((r.top() + r.height()) * sy);
            w->setGeometry(left, top, right - left, bottom - top);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == m_window && e->type() == QEvent::Resize)
            apply();
        return false;
    }

private:
    QWidget* m_window;
    QSize m_design;
    QHash<QWidget*, QRect> m_rects;
};

} // namespace

void fitToScreen(QWidget* window)
{
    if (!window || window->layout() || window->findChild<TwipsScaler*>(QStringLiteral("twipsScaler"),
                                                                       Qt::FindDirectChildrenOnly))
        return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // a frame read while the window manager is still fitting it can come out negative
    const QSize frame = window->isVisible()
        ? (window->frameGeometry().size() - window->size()).expandedTo(QSize(0, 0))
        : QSize(kFitFrameWidth, kFitFrameHeight);
    const QSize room = screen->availableGeometry().size() - frame;
    const QSize design = window->size();
    if (design.width() <= room.width() && design.height() <= room.height())
        return;
    auto* scaler = new TwipsScaler(window, design);
    // Maximised, it takes the work area; otherwise it shrinks to it.
    if (!(window->windowState() & Qt::WindowMaximized)) {
        if (window->minimumSize() == window->maximumSize())
            window->setFixedSize(design.boundedTo(room));
        else
            window->resize(design.boundedTo(room));
    }
    scaler->apply();
}

} // namespace ui
