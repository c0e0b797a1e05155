#include "Flash.h"
#include <QGuiApplication>
#include <QWidget>

namespace Flash {

bool TranslucencyAvailable()
{
    // The desktop window systems keep a window's opacity; the headless and
    // frame-buffer ones have no windows of their own to make translucent.
    const QString p = QGuiApplication::platformName();
    return p == QLatin1String("xcb") || p == QLatin1String("wayland") || p.startsWith(QLatin1String("wayland-"))
           || p == QLatin1String("windows") || p == QLatin1String("cocoa");
}

int SetWindowTranslucency(QWidget* hwnd, const qint16& alpha)
{
    if (alpha < 0 || alpha > 255)
        return AlphaOutOfRange;
    try {
        if (!hwnd || !TranslucencyAvailable())
            return TranslucencyFailed;
        hwnd->setWindowOpacity(alpha / 255.0);
        return TranslucencyApplied;
    } catch (...) {
        return TranslucencyFailed;
    }
}

} // namespace Flash
