#pragma once
#include <QString>

namespace ui { class FlexGrid; }

// The admission package picker's item list (columns 2 code, 3 revenue code,
// 4 description, 5 quantity, 6 amount for the whole quantity, 7 stock
// location, 8 selection flag "1" selected / "2" left out) and what Accept
// copies into a charge entry grid.
namespace PackagePicking {

constexpr int ColPicture = 1, ColCode = 2, ColRevenue = 3, ColDescription = 4, ColQty = 5, ColAmount = 6,
              ColLocation = 7, ColFlag = 8;

// True when every item row is marked left out ("2"); rows with another flag
// do not count either way.
bool AllItemsUnused(const ui::FlexGrid& items);

// Flips an item between selected and left out; the new flag.
QString ToggleItem(ui::FlexGrid& items, int row);

// Copies the selected items into the charge entry grid as ordinary lines:
// into row 1 when it is empty, else after the last row, each numbered with a
// leading blank in column 0. The unit price is the amount over the quantity;
// an item whose quantity is 0, empty or not a number is one unit at its
// amount. Answers the number of lines copied.
int CopySelectedItems(const ui::FlexGrid& items, ui::FlexGrid& target);

} // namespace PackagePicking
