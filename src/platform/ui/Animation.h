#pragma once
#include <QWidget>

class QTimer;

namespace ui {

// The "searching" animation: a small painted spinner. Open shows its first
// frame (the clip named is not read: the picture is our own), Play turns it,
// Stop holds it on the frame it reached, Close blanks it.
class Animation : public QWidget {
    Q_OBJECT
public:
    explicit Animation(QWidget* parent = nullptr);
    Animation(const QString& objectName, QWidget* parent);

    void Open(const QString& clip);
    void Play();
    void Stop();
    void Close();
    bool IsOpen() const { return m_open; }
    bool IsPlaying() const;
    int Frame() const { return m_frame; }
    QSize sizeHint() const override { return { 37, 37 }; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QTimer* m_timer;
    bool m_open = false;
    int m_frame = 0;
};

} // namespace ui
