#include "PatientCodeList.h"
#include <QComboBox>
#include <QKeyEvent>

namespace PatientCodeList {

bool HandleKey(QComboBox* list, QWidget* numberBox, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        numberBox->setFocus();
        return true;
    }
    // Qt gives one key code for either case.
    if (key == Qt::Key_I || key == Qt::Key_O) {
        list->setCurrentIndex(key == Qt::Key_I ? 0 : 1);
        numberBox->setFocus();
        return true;
    }
    return false;
}

} // namespace PatientCodeList
