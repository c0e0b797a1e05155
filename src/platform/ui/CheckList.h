#pragma once
#include <QListWidget>

namespace ui {

// A sorted list with a check box on every line (the catalogue and picker lists).
// Lines stand in ascending order of their whole text (letters compared without
// regard to case); AddItem puts a new line, unticked, at its place.
//
// The user's actions raise Click: a move of the current line (mouse, arrow keys),
// and a change of a tick (a click on the check box, a click on the current line,
// Space), which raises ItemCheck(index) first. The program's own AddItem,
// RemoveItem and Clear raise nothing, which is how a window unticks a line
// without running its handler: it removes the line and adds its text again.
// Setting ListIndex or Selected from code raises the handlers as the user would.
class CheckList : public QListWidget {
    Q_OBJECT
public:
    explicit CheckList(QWidget* parent = nullptr);
    CheckList(const QString& objectName, QWidget* parent);

    void AddItem(const QString& text);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const;
    int NewIndex() const { return m_newIndex; }
    // The current line, -1 when none.
    int ListIndex() const { return currentRow(); }
    void setListIndex(int index);
    // Whether a line is ticked.
    bool Selected(int index) const;
    void setSelected(int index, bool ticked);
    int SelCount() const;
    void Refresh() { viewport()->update(); }

    // Where a line's check box is drawn (viewport coordinates).
    QRect checkRect(int index) const;

Q_SIGNALS:
    void Click();
    void ItemCheck(int Item);
    void DblClick();
    void KeyPress(int& KeyAscii);
    void KeyDown(int& KeyCode, int Shift);
    void GotFocus();
    void LostFocus();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyboardSearch(const QString&) override {}
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void setCurrentQuietly(int index);
    void toggle(int index);
    int m_newIndex = -1;
    bool m_quiet = false;
};

} // namespace ui
