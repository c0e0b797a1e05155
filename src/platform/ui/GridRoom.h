#pragma once

class QWidget;

namespace ui {

class FlexGrid;

// A window whose controls are placed in twips (it has no layout of its own)
// grows sideways, as far as its screen's work area allows, whenever `grid`'s
// texts need more width than the grid has: the grid and what spans it (the
// frames around it, a grid of the same width above or below it) widen, the
// controls on its right half move along, and the window stays on the screen.
// It never narrows again while it is open, so the window does not jump as
// lines come and go. Looks at once, and again whenever the grid's rows change.
void growForGrid(QWidget* window, FlexGrid* grid);

} // namespace ui
