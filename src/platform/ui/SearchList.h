#pragma once
#include <functional>

class QAbstractItemView;
class QLabel;
class QLineEdit;
class QString;
class QWidget;

namespace ui {

// Where Down from a search box leaves the list's current row.
enum class DownTo {
    NextRow,     // on in the list, as Down in the list does: the row after the
                 // current one (the top row, current after a search, gives the
                 // second), or the first row when none is current
    TopRow,      // the top row in sight
    FirstRow,    // the list's first row
    CurrentRow,  // the row current now (the first when none is): only the focus moves
};

// A search box with the list of what it found under it: Down in the box (no
// Alt, Ctrl or Shift) moves the focus into the list and makes the row `to`
// names current there. The box keeps every other key. `enterable`, when given,
// says whether the list may be entered now; otherwise a list with at least one
// row may.
void DownIntoList(QLineEdit* box, QAbstractItemView* list, DownTo to, std::function<bool()> enterable = {});
// The same, going on in the list (DownTo::NextRow).
void DownIntoList(QLineEdit* box, QAbstractItemView* list, std::function<bool()> enterable = {});

// Whether a character typed on a list opens (picks) its chosen row: Return and
// Space do, as a double click does. A letter or digit typed there is a name
// meant for the search box, and Escape is a way out: neither opens anything.
bool OpensRow(int KeyAscii);

// The note under a search window's list that says its search found nothing,
// so that an empty list is never taken for one still loading: hidden, named
// "lblFound".
QLabel* NewFoundNote(QWidget* parent);
// Shows the note when the search for `typed` (the search box's text) found
// nothing: "No patient was found for "DELA"." for `what` "patient", "No patient
// was found." for an empty text; hides it when something was found.
void ShowFoundNote(QLabel* note, bool found, const QString& what, const QString& typed);

} // namespace ui
