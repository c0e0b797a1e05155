#pragma once

namespace ui {

// When a window of its own closes (a dialog, a message box, a window beside
// the main window) while it was at work, the window under it is at work
// again: activated, with its focus where it was, unless the window manager
// has put another window at work meanwhile. Without it, a dialog made without
// an owner leaves the choice to the window manager, which may give the focus
// to no window at all, so that no key works until a click.
// Installed once on the application; calling it again does nothing.
void installFocusReturn();

} // namespace ui
