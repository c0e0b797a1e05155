#include "LineChoice.h"
#include "FlexGrid.h"
#include "Keys.h"
#include <QFocusEvent>

namespace ui {

LineChoice::LineChoice(FlexGrid* grid) : QObject(grid), m_grid(grid)
{
    connect(grid, &FlexGrid::RowColChange, this, [this] { m_chosen = true; });
    connect(grid, &FlexGrid::Click, this, [this] { chooseAtMouse(); });
    connect(grid, &FlexGrid::KeyDown, this, [this](int& keyCode, int) {
        if (keyCode == vbKeyReturn)
            m_chosen = true;
    });
    grid->installEventFilter(this);
}

void LineChoice::chooseAtMouse()
{
    if (m_grid->MouseOnCell())
        m_chosen = true;
}

bool LineChoice::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_grid && e->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
            || reason == Qt::ShortcutFocusReason)
            m_chosen = true;
    }
    return QObject::eventFilter(watched, e);
}

} // namespace ui
