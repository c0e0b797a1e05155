#pragma once

class QWidget;

namespace ui {

// The users' conventions in every window and dialog: Return or Enter on a
// focused push button presses it, as Space does; a key held with Alt or Ctrl
// never types its character into a box (it still reaches the key handlers);
// a shortcut of the window's menus works whatever control has the focus, a
// text box or a grid's editor included. Installed once on the application;
// calling it again does nothing.
void installButtonKeys();

// The first control inside `box` that takes the focus by Tab (shown and
// enabled); null when none does.
QWidget* firstFocusable(QWidget* box);

} // namespace ui
