#pragma once
#include <QTabWidget>

namespace ui {

// A tabbed control: one page per tab, the current one in Tab (0-based). Click
// (with the previous tab) runs on every change of the current tab, whether the
// user clicked a tab or the window set Tab. A disabled tab cannot be chosen by
// the user; the window can still set it.
class TabControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TabControl(QWidget* parent = nullptr);
    TabControl(const QString& objectName, QWidget* parent);

    // Adds a tab with an empty page and returns the page.
    QWidget* AddTab(const QString& caption);
    QWidget* Page(int index) const { return widget(index); }
    int Tabs() const { return count(); }
    int Tab() const { return currentIndex(); }
    void setTab(int index);
    QString TabCaption(int index) const { return tabText(index); }
    void setTabCaption(int index, const QString& caption) { setTabText(index, caption); }
    bool TabEnabled(int index) const { return isTabEnabled(index); }

Q_SIGNALS:
    void Click(int PreviousTab);

private:
    int m_previous = -1;
};

} // namespace ui
