/*
 * Turns QTabWidget's currentChanged into Click carrying the tab just left, by remembering the last
 * current index in m_previous.
 */
#include "TabControl.h"
#include <QTabBar>
#include <stdexcept>

namespace ui {

TabControl::TabControl(QWidget* parent) : QTabWidget(parent)
{
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        const int previous = m_previous;
        m_previous = index;
        // No Click is sent when the first tab becomes current (previous is -1), nor when the
        // control empties (index is -1).
        if (previous >= 0 && index >= 0 && previous != index)
            Q_EMIT Click(previous);
    });
}

TabControl::TabControl(const QString& objectName, QWidget* parent) : TabControl(parent) { setObjectName(objectName); }

QWidget* TabControl::AddTab(const QString& caption)
{
    auto* page = new QWidget(this);
    addTab(page, caption);
    // Sets m_previous once a first tab exists, so the next change can report it.
    if (m_previous < 0)
        m_previous = currentIndex();
    return page;
}

void TabControl::setTab(int index)
{
    // An index outside 0 to count()-1 throws std::out_of_range.
    if (index < 0 || index >= count())
        throw std::out_of_range("Invalid property value (Tab " + std::to_string(index) + ")");
    setCurrentIndex(index);
}

} // namespace ui
