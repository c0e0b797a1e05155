#pragma once
#include <QtGlobal>

class QWidget;

// Window translucency, for the about window's fade.
namespace Flash {

// Results of SetWindowTranslucency.
enum : int { TranslucencyApplied = 0, AlphaOutOfRange = 1, TranslucencyFailed = 2 };

// Sets a window's alpha (0 fully transparent .. 255 opaque). Answers 0 when it
// was applied, 1 when alpha is outside 0..255 (nothing is done), 2 when the
// window system cannot do it. Never lets an error escape.
int SetWindowTranslucency(QWidget* hwnd, const qint16& alpha);

// Whether the window system in use can make a window translucent.
bool TranslucencyAvailable();

} // namespace Flash
