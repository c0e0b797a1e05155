/*
 * A painted spinner widget: a timer steps a frame counter round twelve spokes every 80 ms and asks
 * for a repaint, and paintEvent draws a magnifier with spokes faded by their distance behind that
 * frame. Open resets to frame 0 and shows the picture, Play opens first when needed, Stop freezes
 * the frame and Close blanks the widget.
 */
#include "Animation.h"
#include <QPainter>
#include <QTimer>

namespace ui {

static constexpr int kSpokes = 12;

Animation::Animation(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_frame = (m_frame + 1) % kSpokes;
        update();
    });
}

Animation::Animation(const QString& objectName, QWidget* parent) : Animation(parent) { setObjectName(objectName); }

void Animation::Open(const QString&)
{
    m_timer->stop();
    m_open = true;
    m_frame = 0;
    update();
}

void Animation::Play()
{
    if (!m_open)
        Open(QString());
    m_timer->start();
}

void Animation::Stop() { m_timer->stop(); }

void Animation::Close()
{
    m_timer->stop();
    m_open = false;
    update();
}

bool Animation::IsPlaying() const { return m_timer->isActive(); }

void Animation::paintEvent(QPaintEvent*)
{
    if (!m_open)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    p.translate(width() / 2.0, height() / 2.0);
    // a magnifying glass in the middle, spokes fading around it
    p.setPen(QPen(QColor(60, 60, 60), side / 14.0));
    p.setBrush(QColor(200, 225, 255));
    p.drawEllipse(QPointF(-side * 0.05, -side * 0.05), side * 0.14, side * 0.14);
    p.drawLine(QPointF(side * 0.05, side * 0.05), QPointF(side * 0.16, side * 0.16));
    for (int i = 0; i < kSpokes; ++i) {
        // Age is how many steps spoke i lies behind the current frame, and adding kSpokes keeps
        // the remainder non-negative: frame 2 and spoke 5 give (2-5+12)%12 = 9, so alpha is 1-9/12
        // = 0.25, while the current spoke has age 0 and full opacity.
        const int age = (m_frame - i + kSpokes) % kSpokes;
        QColor c(30, 90, 180);
        c.setAlphaF(1.0 - age / double(kSpokes));
        p.save();
        p.rotate(i * 360.0 / kSpokes);
        p.setPen(QPen(c, side / 12.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -side * 0.32), QPointF(0, -side * 0.44));
        p.restore();
    }
}

} // namespace ui
