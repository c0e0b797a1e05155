#pragma once
#include <QHash>
#include <QIcon>
#include <QTreeWidget>

namespace ui {

// A list view in report mode: column headers with widths in twips, one line per
// item with its text in column 1 and sub-items in the next columns, an optional
// small icon taken by key from the view's image list. The view does not sort by
// itself: a click on a column header raises ColumnClick, and the window decides
// (Sorted, SortKey, SortOrder). Lines compare as text, without regard to case.
class ListView : public QTreeWidget {
    Q_OBJECT
public:
    enum SortOrderValue { lvwAscending = 0, lvwDescending = 1 };

    explicit ListView(QWidget* parent = nullptr);
    ListView(const QString& objectName, QWidget* parent);

    // column headers
    void ColumnHeadersClear();
    int AddColumnHeader(const QString& text, int widthTwips); // returns the 1-based index
    int ColumnHeaderCount() const { return columnCount(); }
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
    static void setSubItem(QTreeWidgetItem* item, int index, const QString& text); // index 1.. = column 2..
    static QString SubItem(const QTreeWidgetItem* item, int index);
    static QString SmallIconKey(const QTreeWidgetItem* item);
    int ListItemCount() const { return topLevelItemCount(); }
    QTreeWidgetItem* ListItem(int index) const { return topLevelItem(index - 1); } // 1-based
    void ListItemsClear();
    QTreeWidgetItem* SelectedItem() const { return currentItem(); }
    void setSelectedItem(QTreeWidgetItem* item);

    // sorting
    bool Sorted() const { return m_sorted; }
    void setSorted(bool on);
    int SortKey() const { return m_sortKey; }       // 0-based column
    void setSortKey(int column);
    int SortOrder() const { return m_sortOrder; }
    void setSortOrder(int order);

    // Filling many lines: a sorted view sorts once at endFill() instead of after
    // every line. Screen updates are held for the same span.
    void beginFill();
    void endFill();

Q_SIGNALS:
    void Click();
    void DblClick();
    void KeyPress(int& KeyAscii);
    void KeyDown(int& KeyCode, int Shift);
    void ColumnClick(int ColumnHeaderIndex);        // 1-based
    void ItemClick(QTreeWidgetItem* Item);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyboardSearch(const QString&) override {}

private:
    void resort();
    QHash<QString, QIcon> m_icons;
    bool m_sorted = false;
    int m_filling = 0;
    bool m_resortPending = false;
    int m_sortKey = 0;
    int m_sortOrder = lvwAscending;
};

} // namespace ui
