#include "TarquelApplication.h"
#include "BusyFeedback.h"
#include "ButtonKeys.h"
#include "FocusReturn.h"
#include "Forms.h"
#include "platform/db/DbError.h"

namespace ui {

TarquelApplication::TarquelApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    installButtonKeys();
    installBusyFeedback();
    installFocusReturn();
}

bool TarquelApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const db::DbError& e) {
        reportError(e.description());
    } catch (const std::exception& e) {
        reportError(QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace ui
