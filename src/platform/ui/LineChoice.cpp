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

QString LineChoice::NotChosenMessage(const QString& what)
{
    return QStringLiteral("Choose %1 in the list first: click it, or move to it with the arrow keys.").arg(what);
}

void LineChoice::chooseAtMouse()
{
    if (m_grid->MouseOnCell())
        m_chosen = true;
}

bool LineChoice::eventFilter(QObject* watched, QEvent* e)
{
    // A dialog being shown hands its focus widget a focus event of its own
    // (as if tabbed to) before the list really has the focus: that is no
    // one's choice.
    if (watched == m_grid && e->type() == QEvent::FocusIn && m_grid->hasFocus()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
            || reason == Qt::ShortcutFocusReason)
            m_chosen = true;
    }
    return QObject::eventFilter(watched, e);
}

} // namespace ui
