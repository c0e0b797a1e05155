#pragma once
#include <functional>

class QAbstractItemView;
class QLineEdit;

namespace ui {

// A search box with the list of what it found under it: Down in the box (no
// Alt, Ctrl or Shift) goes on in the list. The focus moves into the list and
// the key moves its current row as Down in the list itself does: to the row
// after the current one (the top row, current after a search, gives the
// second), or to the first row when none is current. The box keeps every other
// key. `enterable`, when given, says whether the list may be entered now;
// otherwise a list with at least one row may.
void DownIntoList(QLineEdit* box, QAbstractItemView* list, std::function<bool()> enterable = {});

// Whether a character typed on a list opens (picks) its chosen row: Return and
// Space do, as a double click does. A letter or digit typed there is a name
// meant for the search box, and Escape is a way out: neither opens anything.
bool OpensRow(int KeyAscii);

} // namespace ui
