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
    if (free < 0) {
        int excess = -free;
        if (mayShrink) {
            QVector<int> slack;
            for (int i = 0; i < widths.size(); ++i)
                slack << qMax(0, widths[i] - columns[i].need);
            excess = shareEvenly(widths, slack, excess, -1);
        }
        if (excess > 0 && mayShrink) {
            const int left = std::accumulate(widths.begin(), widths.end(), 0);
            if (left > 0) {
                const double keep = double(left - excess) / left;
                int given = 0;
                int last = -1;
                for (int i = 0; i < widths.size(); ++i) {
                    if (widths[i] == 0)
                        continue;
                    widths[i] = int(widths[i] * keep);
                    given += widths[i];
                    last = i;
                }
                // what the rounding down left over goes to the last column
                if (last >= 0)
                    widths[last] += qMax(0, (left - excess) - given);
            }
        }
        return widths;
    }
    shareEvenly(widths, missing, free, 1);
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
