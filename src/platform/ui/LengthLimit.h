#pragma once
#include <QString>

class QLineEdit;

namespace ui {

// Says so when a one-line box refuses what is typed or pasted because it is
// full (its maxLength): a beep and a tip under the box naming the limit, so
// that no key is dropped without a sign. The box keeps its own limit.
void showLengthLimit(QLineEdit* box);

// The tip's text for a box of `maxLength` characters.
QString lengthLimitText(int maxLength);

} // namespace ui
