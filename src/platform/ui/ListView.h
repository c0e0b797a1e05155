#pragma once
#include "platform/db/Recordset.h"
#include <QIcon>
#include <QTreeView>
#include <QTreeWidgetItem>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

class ListViewModel;

// A list view in report mode: column headers with widths in twips, one line per
// item with its text in column 1 and sub-items in the next columns, an optional
// small icon taken by key from the view's image list. The view does not sort by
// itself: a click on a column header raises ColumnClick, and the window decides
// (Sorted, SortKey, SortOrder). Lines compare as text, without regard to case.
//
// The lines live in the view's own model as plain texts; only the lines on the
// screen are ever drawn, so a list of tens of thousands of lines fills at the
// cost of its texts. A QTreeWidgetItem handed out for a line is a handle onto it:
// its text, setText and setData read and write the line itself, and deleting it
// removes the line. Handles are made only when asked for (ListItem,
// SelectedItem, the signals) and belong to the view.
//
// Columns never get narrower than the width they were given and widen to their
// content when lines are added.
class ListView : public QTreeView {
    Q_OBJECT
public:
    enum SortOrderValue { lvwAscending = 0, lvwDescending = 1 };
    // The line's tag (any value the window keeps with it).
    static constexpr int TagRole = Qt::UserRole + 2;

    explicit ListView(QWidget* parent = nullptr);
    ListView(const QString& objectName, QWidget* parent);
    ~ListView() override;

    // column headers
    void ColumnHeadersClear();
    int AddColumnHeader(const QString& text, int widthTwips); // returns the 1-based index
    int ColumnHeaderCount() const;
    QString ColumnHeaderText(int index) const;                 // 1-based
    int ColumnHeaderWidth(int index) const;                    // 1-based, twips

    // the image list of small icons
    void setSmallIcon(const QString& key, const QIcon& icon);

    // items
    QTreeWidgetItem* AddItem(const QString& text, const QString& smallIconKey = QString());
    // A whole line built before it joins the view (no change signals per cell),
    // then added in its sorted place.
    QTreeWidgetItem* NewItem(const QStringList& texts, const QString& smallIconKey = QString()) const;
    QTreeWidgetItem* InsertItem(QTreeWidgetItem* item);
    // A whole line added without a handle.
    void AddLine(const QStringList& texts, const QString& smallIconKey = QString(), const QVariant& tag = QVariant());
    // `count` lines whose texts are made only when the view (or a window) first
    // needs them: texts(i) gives the texts of the i-th, 0-based. The way to fill
    // tens of thousands of lines; whatever texts() reads must outlive the lines.
    void AddLines(int count, std::function<QStringList(int)> texts, const QString& smallIconKey = QString(),
                  const QVariant& tag = QVariant());
    // One line per row of `rows`, whose texts texts(rows, i) makes when they are
    // first needed. A lazy result (db::Connection::ExecuteLazy) shows its first
    // screen at once; the rest of its rows is read in small steps while the
    // user does nothing, and at once when he scrolls or moves past the lines
    // read, sorts, or a window asks for the lines (ListItemCount, ListItem).
    void AddLinesFrom(const db::Recordset& rows, std::function<QStringList(const db::Recordset&, int)> texts,
                      const QString& smallIconKey = QString(), const QVariant& tag = QVariant());
    // As above, each line with the small icon iconKey(rows, i) names.
    void AddLinesFrom(const db::Recordset& rows, std::function<QStringList(const db::Recordset&, int)> texts,
                      std::function<QString(const db::Recordset&, int)> iconKey);
    // One line per row of a stream (db::Connection::ExecuteStream), with the
    // texts and small icon that texts(page, i) and iconKey(page, i) make of the
    // i-th row of the page it came in; the lines the list had go first. The
    // rows are read as a lazy result's are (the first screen at once, the rest
    // in small steps while the user does nothing, or at once when he moves past
    // them or a window asks for them), but the view holds only the lines of a
    // few pages: the others wait in a spool file until they are shown again, so
    // a list of a million rows costs no more memory than one of a thousand. The
    // lines keep the stream's order until the list is sorted and are for
    // reading: a handle's setText changes the handle alone. The handles a
    // window asks for are kept until the list is cleared. Every line carries
    // `tag`. Sorting reads every row first and keeps the lines in the spool
    // (a sorted list shows its first line once every row is read).
    void AddLinesPaged(std::unique_ptr<db::RowStream> rows,
                       std::function<QStringList(const db::Recordset&, int)> texts,
                       std::function<QString(const db::Recordset&, int)> iconKey, const QVariant& tag = QVariant());
    // Whether every row of the results given to AddLinesFrom or AddLinesPaged
    // has its line.
    bool AllLinesRead() const;
    static void setSubItem(QTreeWidgetItem* item, int index, const QString& text); // index 1.. = column 2..
    static QString SubItem(const QTreeWidgetItem* item, int index);
    static QString SmallIconKey(const QTreeWidgetItem* item);
    static QVariant Tag(const QTreeWidgetItem* item);
    int ListItemCount() const;
    QTreeWidgetItem* ListItem(int index) const; // 1-based, in the order shown
    void ListItemsClear();
    QTreeWidgetItem* SelectedItem() const { return currentItem(); }
    void setSelectedItem(QTreeWidgetItem* item) { setCurrentItem(item); }

    // The 1-based place, in the order shown, of the first line whose texts and
    // tag `match` accepts; 0 for none. Every row is read first; no line gets a
    // handle on the way.
    int FindLine(const std::function<bool(const QStringList& texts, const QVariant& tag)>& match) const;

    // sorting
    // The key and direction set and the list sorted by them, once (a list of
    // a hundred thousand lines is not sorted by the old key on the way).
    void SortBy(int column, int order);
    bool Sorted() const { return m_sorted; }
    void setSorted(bool on);
    int SortKey() const { return m_sortKey; }       // 0-based column
    void setSortKey(int column);
    int SortOrder() const { return m_sortOrder; }
    void setSortOrder(int order);

    // Filling many lines: the lines join the view at endFill(), a sorted view
    // sorts once then, and the columns widen once. Screen updates are held for
    // the same span.
    void beginFill();
    void endFill();

    // The item-view calls the windows use, as a tree widget has them.
    int topLevelItemCount() const { return ListItemCount(); }
    QTreeWidgetItem* topLevelItem(int index) const { return ListItem(index + 1); } // 0-based
    QTreeWidgetItem* currentItem() const;
    void setCurrentItem(QTreeWidgetItem* item);
    QTreeWidgetItem* itemAt(const QPoint& viewportPos) const;
    QRect visualItemRect(const QTreeWidgetItem* item) const;
    void scrollToItem(const QTreeWidgetItem* item);
    void clear() { ListItemsClear(); }

Q_SIGNALS:
    void Click();
    void DblClick();
    void KeyPress(int& KeyAscii);
    void KeyDown(int& KeyCode, int Shift);
    void ColumnClick(int ColumnHeaderIndex);        // 1-based
    void ItemClick(QTreeWidgetItem* Item);
    void currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyboardSearch(const QString&) override {}

private:
    friend class ListViewModel;
    struct Pending;
    // Lines for the next `rows` rows of the lazy result (all of them: -1).
    void readPending(int rows);
    Pending& startPending(const db::Recordset& rows, std::function<QStringList(const db::Recordset&, int)> texts);
    void completePending() const { const_cast<ListView*>(this)->readPending(-1); }
    // The paged list's next `lines` lines (all of them: -1); "" or what failed.
    // `idle`: read while the user does nothing.
    QString readPages(int lines, bool idle = false);
    void schedulePages();
    QModelIndex indexOfItem(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* itemOfIndex(const QModelIndex& index) const;
    void resort();
    void widenColumns(int onlyId = -1);
    void widenTo(const std::vector<QStringList>& lines, bool anyIcon);

    ListViewModel* m_model;
    std::unique_ptr<Pending> m_pending;
    std::vector<int> m_minWidths; // px, per column
    bool m_sorted = false;
    int m_filling = 0;
    bool m_resortPending = false;
    int m_sortKey = 0;
    int m_sortOrder = lvwAscending;
    quint64 m_pageStep = 0; // the paged list's step queued for the idle time
    bool m_readingPages = false;
};

} // namespace ui
