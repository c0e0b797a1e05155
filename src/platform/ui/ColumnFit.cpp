#include "ColumnFit.h"
#include <QAbstractItemView>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <numeric>

namespace ui {

namespace {

// Takes `amount` pixels from (or gives them to) the columns, each at most its
// capacity, as evenly as the capacities allow; answers what could not be placed.
int shareEvenly(QVector<int>& widths, const QVector<int>& capacity, int amount, int sign)
{
    QVector<int> order;
    for (int i = 0; i < capacity.size(); ++i)
        if (capacity[i] > 0)
            order << i;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return capacity[a] < capacity[b]; });
    for (int k = 0; k < order.size() && amount > 0; ++k) {
        const int left = int(order.size()) - k;
        const int share = (amount + left - 1) / left;
        const int take = qMin(capacity[order[k]], share);
        widths[order[k]] += sign * take;
        amount -= take;
    }
    return amount;
}

} // namespace

QVector<int> fitColumnWidths(const QVector<ColumnNeed>& columns, int available, bool mayShrink)
{
    QVector<int> widths;
    QVector<int> missing;
    for (const ColumnNeed& c : columns) {
        widths << qMax(0, c.width);
        missing << (c.filler || c.width <= 0 ? 0 : qMax(0, c.need - c.width));
    }
    const int total = std::accumulate(widths.begin(), widths.end(), 0);
    const int missingTotal = std::accumulate(missing.begin(), missing.end(), 0);
    int free = qMax(0, available) - total;
    // Columns that show nothing give way, from the right: first to bring the
    // grid within its room, then to the columns that cut their texts.
    int wanted = free < 0 ? missingTotal - free : qMax(0, missingTotal - free);
    for (int i = int(widths.size()) - 1; i >= 0 && wanted > 0; --i) {
        if (!columns[i].filler)
            continue;
        const int take = qMin(widths[i], wanted);
        widths[i] -= take;
        wanted -= take;
        free += take;
    }
    if (!mayShrink) {
        // An entry grid keeps its columns, but one with nothing typed in it yet
        // lends what its heading leaves to a text that is cut beside it.
        int lacking = std::accumulate(missing.begin(), missing.end(), 0) - qMax(0, free);
        for (int i = int(widths.size()) - 1; i >= 0 && lacking > 0; --i) {
            if (!columns[i].blank || columns[i].filler)
                continue;
            const int take = qMin(qMax(0, widths[i] - columns[i].need), lacking);
            widths[i] -= take;
            lacking -= take;
            free += take;
        }
        if (free > 0)
            shareEvenly(widths, missing, free, 1);
        return widths;
    }
    // Columns wider than their texts give the difference: to bring the grid
    // within its room, then to the columns that cut their texts.
    QVector<int> slack;
    for (int i = 0; i < widths.size(); ++i)
        slack << (columns[i].filler ? 0 : qMax(0, widths[i] - columns[i].need));
    const int slackTotal = std::accumulate(slack.begin(), slack.end(), 0);
    const int owed = std::accumulate(missing.begin(), missing.end(), 0) - free;
    if (owed > 0) {
        const int take = qMin(slackTotal, owed);
        shareEvenly(widths, slack, take, -1);
        free += take;
    }
    if (free >= std::accumulate(missing.begin(), missing.end(), 0)) {
        shareEvenly(widths, missing, free, 1);
        return widths;
    }
    // The texts together are wider than the room: every column gets what it
    // needs up to one common width, so the long texts are the ones cut and the
    // short ones (dates, numbers, headings) stay whole.
    const int room = qMax(0, available);
    QVector<int> needs;
    for (int i = 0; i < widths.size(); ++i)
        needs << (columns[i].filler || widths[i] <= 0 ? 0 : qMax(widths[i], columns[i].need));
    QVector<int> order;
    for (int i = 0; i < needs.size(); ++i)
        if (needs[i] > 0)
            order << i;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return needs[a] < needs[b]; });
    int left = room;
    for (int k = 0; k < order.size(); ++k) {
        const int i = order[k];
        const int count = int(order.size()) - k;
        const int cap = left / count;
        if (needs[i] <= cap) {
            widths[i] = needs[i];
        } else {
            // this one and every wider one share what is left alike; the
            // rounding's remainder goes to the last (widest) ones
            int rest = left - cap * count;
            for (int j = k; j < order.size(); ++j) {
                const int extra = j >= int(order.size()) - rest ? 1 : 0;
                widths[order[j]] = cap + extra;
            }
            return widths;
        }
        left -= widths[i];
    }
    for (int i = 0; i < widths.size(); ++i)
        if (needs[i] == 0)
            widths[i] = 0;
    return widths;
}

int cellWidthNeeded(const QAbstractItemView* view, const QStyleOptionViewItem& base, const QString& text,
                    const QFont& font, bool icon)
{
    QStyleOptionViewItem opt = base;
    opt.text = text;
    opt.font = font;
    opt.fontMetrics = QFontMetrics(font);
    opt.features |= QStyleOptionViewItem::HasDisplay;
    opt.features &= ~QStyleOptionViewItem::WrapText;
    if (icon)
        opt.features |= QStyleOptionViewItem::HasDecoration;
    else
        opt.features &= ~QStyleOptionViewItem::HasDecoration;
    opt.rect = QRect();
    return view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), view).width();
}

int headingWidthNeeded(const QHeaderView* header, int section)
{
    QStyleOptionHeader opt;
    opt.initFrom(header);
    opt.section = section;
    opt.orientation = header->orientation();
    opt.text = header->model() ? header->model()->headerData(section, header->orientation()).toString() : QString();
    opt.fontMetrics = QFontMetrics(header->font());
    opt.textAlignment = header->defaultAlignment();
    if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
        opt.sortIndicator = header->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                               : QStyleOptionHeader::SortUp;
    if (header->model())
        opt.icon = qvariant_cast<QIcon>(header->model()->headerData(section, header->orientation(), Qt::DecorationRole));
    return header->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), header).width();
}

} // namespace ui
