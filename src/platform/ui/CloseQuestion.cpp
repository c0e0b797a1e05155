#include "CloseQuestion.h"
#include "MsgBox.h"
#include <QWidget>

namespace ui {

bool mayDropTypedWork(const QWidget* window, bool holdsWork)
{
    if (!holdsWork)
        return true;
    return MsgBox(QStringLiteral("Are you sure to close this program?"), vbQuestion + vbOKCancel, window->windowTitle())
           == vbOK;
}

} // namespace ui
