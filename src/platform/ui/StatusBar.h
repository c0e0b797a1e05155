#pragma once
#include <QList>
#include <QStatusBar>

class QLabel;
class QTimer;

namespace ui {

// A status bar of panels, addressed 1, 2, 3, ... A text panel shows its Text;
// a date panel shows today's date and a time panel the time of day, whatever
// Text they are given (their Text is kept all the same).
class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    enum PanelStyle { sbrText = 0, sbrTime = 5, sbrDate = 6 };

    explicit StatusBar(QWidget* parent = nullptr);
    StatusBar(const QString& objectName, QWidget* parent);

    int AddPanel(int style, const QString& text = QString(), int widthTwips = 1440); // returns its index
    int PanelCount() const { return int(m_panels.size()); }
    QString PanelText(int index) const;
    void setPanelText(int index, const QString& text);
    int PanelStyle(int index) const;
    // What the panel shows now.
    QString PanelDisplay(int index) const;

private:
    struct Panel { int style; QString text; QLabel* label; };
    const Panel& panel(int index) const;
    void refresh();
    QList<Panel> m_panels;
    QTimer* m_clock = nullptr;
};

} // namespace ui
