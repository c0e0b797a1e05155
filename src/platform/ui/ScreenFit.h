#pragma once

class QWidget;

namespace ui {

// A window whose controls are placed in twips (it has no layout of its own) and
// that is larger than the screen's work area is scaled to fit it: from then on
// every control keeps its place and size relative to the window, each axis
// scaled by the window's size over the size it was laid out for, so that the
// window shows all of it in the size it gets (maximised: the whole work area).
// Fonts stay as they are. A window that fits, or that lays out its controls
// itself, is left alone. Modal dialogs pass here before they are shown.
void fitToScreen(QWidget* window);

} // namespace ui
