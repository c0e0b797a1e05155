#pragma once
#include <QString>
#include <QVector>

class QAbstractItemView;
class QFont;
class QHeaderView;
class QStyleOptionViewItem;

namespace ui {

// One column of a list as its fitting sees it, in pixels.
struct ColumnNeed {
    int width = 0;        // the width the window gave it
    int need = 0;         // what its heading and its widest text take to be drawn whole
    bool filler = false;  // no heading and no text: it shows nothing
    bool blank = false;   // no text under its heading (yet)
};

// The widths the columns get in `available` pixels. Columns that fit keep the
// widths they were given. The filler columns give up theirs first (the last
// first), to bring the grid within its room or to the columns whose texts are
// cut; then, where `mayShrink`, the columns wider than their texts give up the
// difference for the same ends (where not, the blank columns give what their
// headings leave, the last first, to the columns that cut their texts); and
// when the texts together are still wider
// than the room, every column gets what it needs up to one common width, so
// that only the longest texts are cut. Room left goes to the cut columns, each
// up to what it needs.
QVector<int> fitColumnWidths(const QVector<ColumnNeed>& columns, int available, bool mayShrink);

// The width a cell of `view` takes to draw `text` whole in `font` (beside an
// icon when `icon`), as the view's style measures it: `base` is the view's own
// item option.
int cellWidthNeeded(const QAbstractItemView* view, const QStyleOptionViewItem& base, const QString& text,
                    const QFont& font, bool icon);

// The width a section of `header` takes to draw its heading whole (the sort
// arrow counted only where it is drawn).
int headingWidthNeeded(const QHeaderView* header, int section);

} // namespace ui
