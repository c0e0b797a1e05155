#pragma once
// How one band's items land on paper once their values are known: a text too
// long for its field first takes the free room of its line, then wraps; a text
// that wraps grows and pushes down what stands below it (the boxes around it
// grow with it), so the band grows. A band taller than the room left on a page
// is split between two lines of text.
#include "ReportRenderer.h"
#include <QImage>
#include <QStringList>
#include <memory>
#include <vector>

namespace reports {

// Text measured as it prints, in mm: at 600 dots per inch, where the widths no
// longer depend on the screen's hinting.
class TextMeasure {
public:
    TextMeasure();
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;
    double width(const FontSpec& font, const QString& text);
    double lineHeight(const FontSpec& font);
    // The lines the text takes in `width` mm: broken between words, and inside a
    // word only when the word alone is wider than the field. A line broken between
    // words ends with one blank, so that the lines joined give the text again.
    QStringList wrap(const FontSpec& font, const QString& text, double width);

private:
    struct Entry;
    Entry& entry(const FontSpec& font);
    QImage m_device;
    std::vector<std::unique_ptr<Entry>> m_fonts;
};

// An item of a band and, for a text, its value already put in.
struct BandItem {
    const ItemDef* def = nullptr;
    QString text;
};

// A band laid out: operations relative to its top-left corner.
struct LaidBand {
    std::vector<DrawOp> ops;
    double height = 0;
};

// `contentWidth`: the room between the page's margins. Every band grows with its
// texts, the page header and footer too: no value is ever shortened.
LaidBand layBand(const std::vector<BandItem>& items, double height, double contentWidth, TextMeasure& measure);

// Splits a laid band at `cut` mm from its top, moved up above a text it would go
// through (a text taller than `page`, the room of a whole page, is split between
// two of its lines): `first` holds what lies above, `rest` what lies below, moved
// up to start at 0 (boxes and vertical lines are cut in two).
struct SplitBand {
    LaidBand first;
    LaidBand rest;
};
SplitBand splitBand(const LaidBand& band, double cut, double page);

// Moves an operation by `offset` mm.
void translate(DrawOp& op, QPointF offset);

} // namespace reports
