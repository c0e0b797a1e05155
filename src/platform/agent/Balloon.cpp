/*
 * Draws the word balloon as a frameless, translucent, non-activating top-level window. setText
 * sizes the window to the wrapped text. placeOver then positions it against the character's
 * rectangle, chooses the side the tail points to and masks the window. outline gives the rounded
 * body with its tail, used both for painting and for the mask. placeOver must follow setText,
 * because it works from the current window size.
 */
#include "Balloon.h"
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace agent {

static constexpr int kTail = 14;
static constexpr int kPad = 10;
static constexpr int kTextWidth = 220;

Balloon::Balloon()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("AgentBalloon"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    QFont f = font();
    f.setPointSizeF(10);
    setFont(f);
}

void Balloon::setText(const QString& text)
{
    m_text = text;
    // Wraps at 220 pixels, and the text area is at least 60 wide. A text measuring 100×30 gives a
    // 121×65 window: 10 of padding on each side, 14 for the tail, and 1 so the half-pixel-offset
    // outline fits.
    const QRect r = QFontMetrics(font()).boundingRect(QRect(0, 0, kTextWidth, 400), Qt::TextWordWrap, text);
    m_textRect = QRect(kPad, kPad, qMax(r.width(), 60), r.height());
    resize(m_textRect.width() + 2 * kPad + 1, m_textRect.height() + 2 * kPad + kTail + 1);
    update();
}

void Balloon::placeOver(const QRect& character)
{
    // With no screen under the character's center, a very large area stands in for the screen's
    // free space.
    QRect avail(0, 0, 1 << 15, 1 << 15);
    if (QScreen* s = QGuiApplication::screenAt(character.center()))
        avail = s->availableGeometry();
    // The tail points down, with the balloon above the character, only when the balloon's full
    // height fits above the character within the screen. Otherwise the balloon goes below with the
    // tail up.
    m_tailDown = character.top() - height() >= avail.top();
    int x = character.center().x() - width() / 2;
    // The qMax keeps the upper bound from falling below the left edge when the balloon is wider
    // than the screen.
    x = qBound(avail.left(), x, qMax(avail.left(), avail.right() - width()));
    const int y = m_tailDown ? character.top() - height() + 4 : character.bottom() - 4;
    // The tail's x is relative to the balloon and kept at least 14 pixels from either side, so it
    // leaves the body on its straight edge rather than on a rounded corner.
    m_tailX = qBound(kPad + 4, character.center().x() - x, width() - kPad - 4);
    // With the tail on top, the body, and the text with it, starts below the tail's 14 pixels.
    if (!m_tailDown)
        m_textRect.moveTop(kPad + kTail);
    else
        m_textRect.moveTop(kPad);
    move(x, y);
    // cut to the balloon's outline where translucent windows cannot be shown
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    // The stroke widens the mask by the outline's pen, so the antialiased border is not cut off.
    QPainterPath grown = outline();
    grown.addPath(QPainterPathStroker().createStroke(outline()));
    setMask(QRegion(grown.toFillPolygon().toPolygon()));
}

QPainterPath Balloon::outline() const
{
    const int bodyTop = m_tailDown ? 0 : kTail;
    const QRectF body(0.5, bodyTop + 0.5, width() - 1.0, height() - kTail - 1.0);
    QPainterPath path;
    path.addRoundedRect(body, 8, 8);
    QPainterPath tail;
    if (m_tailDown) {
        tail.moveTo(m_tailX - 7, body.bottom() - 1);
        tail.lineTo(m_tailX, height() - 1);
        tail.lineTo(m_tailX + 7, body.bottom() - 1);
    } else {
        tail.moveTo(m_tailX - 7, body.top() + 1);
        tail.lineTo(m_tailX, 0.5);
        tail.lineTo(m_tailX + 7, body.top() + 1);
    }
    tail.closeSubpath();
    return path.united(tail);
}

void Balloon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = outline();
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(0xff, 0xff, 0xe1));
    p.drawPath(path);
    p.setPen(Qt::black);
    p.drawText(m_textRect, Qt::TextWordWrap, m_text);
}

} // namespace agent
