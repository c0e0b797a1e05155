#pragma once

class QWidget;

namespace ui {

// Escape on an entry window that holds typed work asks first: "Are you sure to
// close this program?" (question, OK and Cancel, the window's title). True when
// the window may close: it holds nothing typed, or the user answered OK.
bool mayDropTypedWork(const QWidget* window, bool holdsWork);

} // namespace ui
