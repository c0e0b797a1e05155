#include "TarquelApplication.h"
#include "BusyFeedback.h"
#include "ButtonKeys.h"
#include "FocusReturn.h"
#include "Forms.h"
#include "platform/db/DbError.h"
#include <malloc.h>

namespace ui {

void keepFreedMemory()
{
    // (set, the thresholds no longer follow the sizes freed: blocks under
    // 16 MB come from the heap, and up to 64 MB free at its top is kept)
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

TarquelApplication::TarquelApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    keepFreedMemory();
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
