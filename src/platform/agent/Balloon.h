#pragma once
#include <QPainterPath>
#include <QWidget>

namespace agent {

// The word balloon a character speaks in: a small always-on-top window above it.
class Balloon : public QWidget {
    Q_OBJECT
public:
    Balloon();
    void setText(const QString& text);
    QString text() const { return m_text; }
    // Places the balloon above (or, near the top of the screen, below) a character.
    void placeOver(const QRect& character);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPainterPath outline() const;
    QString m_text;
    QRect m_textRect;
    bool m_tailDown = true;
    int m_tailX = 40;
};

} // namespace agent
