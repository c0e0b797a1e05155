#pragma once

namespace ui {

// The users' convention in every window and dialog: Return or Enter on a focused
// push button presses it, as Space does. Installed once on the application;
// calling it again does nothing.
void installButtonKeys();

} // namespace ui
