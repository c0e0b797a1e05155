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
};

// The widths the columns get in `available` pixels. Columns that fit keep the
// widths they were given. When they are wider together than the room, the
// filler columns give up theirs first (the last first); then, where `mayShrink`,
// the columns wider than their texts give up the difference, and at last every
// column in proportion to its width. When there is room left, the columns whose
// texts are cut share it, each up to what it needs.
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
