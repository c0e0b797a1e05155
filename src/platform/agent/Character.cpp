/*
 * Implements a character that draws itself and carries out its requests one at a time. Each public
 * command is logged and queued, and pump starts requests until one leaves the character busy with
 * an animation or speech; the done timer's finishCurrent then clears that state and pumps again.
 * The frame timer advances m_frame, and draw poses the figure from the animation name, the frame
 * and the speaking flag; updateShape reuses draw to mask the window. keepClear places the window
 * at m_home, or at a spot from clearSpot around the window at work. An application-wide event
 * filter schedules keepClear again whenever other widgets change.
 */
#include "Character.h"
#include "Balloon.h"
#include "KeepClear.h"
#include <QApplication>
#include <QBitmap>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace agent {

Character::Character(const QString& id, const CharacterLook& look)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_id(id), m_look(look)
{
    setObjectName(QStringLiteral("AgentCharacter_") + id);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(look.name.isEmpty() ? id : look.name);
    setFixedSize(look.size);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Double-click me to see the discharge notices."));
    // This interval is only a default; each animation and each speech sets its own before starting
    // the timer.
    m_frameTimer.setInterval(80);
    connect(&m_frameTimer, &QTimer::timeout, this, &Character::tick);
    m_doneTimer.setSingleShot(true);
    connect(&m_doneTimer, &QTimer::timeout, this, &Character::finishCurrent);
    // an occasional blink while the character rests
    updateShape();
    // Until the first MoveTo, the home spot is wherever the new window starts.
    m_home = pos();
    m_clearTimer.setSingleShot(true);
    m_clearTimer.setInterval(30);
    connect(&m_clearTimer, &QTimer::timeout, this, &Character::keepClear);
    // Filtering every object of the application lets eventFilter see other windows open, move or
    // change.
    qApp->installEventFilter(this);
    m_blinkTimer.setInterval(4200);
    // Every 4.2 seconds, only while no animation plays and no speech runs, the eyes close for 140
    // ms. The single shot has this as its context, so it is dropped if the character is destroyed
    // first.
    connect(&m_blinkTimer, &QTimer::timeout, this, [this] {
        if (m_anim.isEmpty() && !m_speaking) {
            m_blink = true;
            update();
            QTimer::singleShot(140, this, [this] { m_blink = false; update(); });
        }
    });
}

Character::~Character()
{
    // The balloon is a top-level window without a parent, so the character deletes it itself. The
    // QPointer is null if the balloon is already gone, and deleting null does nothing.
    delete m_balloon.data();
}

// Every request is logged, even one that later has no effect, such as Play of an animation the
// character lacks.
void Character::enqueue(Request r, const QString& logText)
{
    m_log << logText;
    m_queue.push_back(std::move(r));
    pump();
}

void Character::Show() { enqueue({ Kind::Show }, QStringLiteral("Show")); }
void Character::Hide() { enqueue({ Kind::Hide }, QStringLiteral("Hide")); }
void Character::MoveTo(int x, int y)
{
    enqueue({ Kind::Move, QString(), x, y }, QStringLiteral("MoveTo %1,%2").arg(x).arg(y));
}
void Character::Play(const QString& animation)
{
    enqueue({ Kind::Play, animation }, QStringLiteral("Play ") + animation);
}
void Character::Speak(const QString& text) { enqueue({ Kind::Speak, text }, QStringLiteral("Speak ") + text); }
void Character::setBalloonStyle(int style)
{
    enqueue({ Kind::BalloonStyle, QString(), style }, QStringLiteral("Balloon.Style %1").arg(style));
}
void Character::setBalloonVisible(bool visible)
{
    enqueue({ Kind::BalloonVisible, QString(), visible ? 1 : 0 },
            QStringLiteral("Balloon.Visible %1").arg(visible ? QStringLiteral("true") : QStringLiteral("false")));
}

// Acts at once instead of being queued. It leaves m_shown and the balloon as they are.
void Character::Stop()
{
    m_log << QStringLiteral("Stop");
    m_queue.clear();
    m_doneTimer.stop();
    m_frameTimer.stop();
    m_busy = false;
    m_speaking = false;
    m_anim.clear();
    updateShape();
    update();
}

void Character::pump()
{
    // Requests that finish at once (Show, Hide, MoveTo, the balloon settings, or a Play with an
    // unknown name) all run in this loop. The loop stops at the first request that sets m_busy and
    // leaves the rest for finishCurrent. While flushing, a busy request is ended at once, so the
    // loop drains the whole queue.
    while (!m_busy && !m_queue.empty()) {
        // Copied before pop_front, which destroys the front element.
        Request r = m_queue.front();
        m_queue.pop_front();
        start(r);
        if (m_busy && m_flushing)
            finishCurrent();
    }
}

void Character::start(const Request& r)
{
    switch (r.kind) {
    case Kind::Show:
        m_shown = true;
        m_blinkTimer.start();
        keepClear();
        break;
    case Kind::Hide:
        m_shown = false;
        hideBalloon();
        hide();
        m_blinkTimer.stop();
        break;
    case Kind::Move:
        m_home = QPoint(r.a, r.b);
        keepClear();
        break;
    case Kind::BalloonStyle:
        m_balloonStyle = r.a;
        break;
    case Kind::BalloonVisible:
        if (r.a)
            showBalloon(balloonText());
        else
            hideBalloon();
        break;
    case Kind::Play: {
        // Names are looked up lower case, the way CharacterLook::read stores them, so
        // Play("Announce") plays "announce".
        const auto it = m_look.animations.constFind(r.text.toLower());
        if (it == m_look.animations.constEnd())
            break; // a character plays only the animations it has
        m_anim = r.text.toLower();
        m_frame = 0;
        m_frames = it->frames;
        m_frameTimer.setInterval(it->msPerFrame);
        m_busy = true;
        m_frameTimer.start();
        // The done timer ends the animation after frames × ms; for example, 30 frames at 70 ms end
        // after 2100 ms.
        m_doneTimer.start(it->durationMs());
        update();
        break;
    }
    case Kind::Speak:
        // Without the BalloonOn bit no balloon appears, but the speech still moves the mouth and
        // takes its full time.
        if (m_balloonStyle & BalloonOn)
            showBalloon(r.text);
        m_speaking = true;
        m_frame = 0;
        m_frameTimer.setInterval(120);
        m_frameTimer.start();
        m_busy = true;
        // long enough to be read
        m_doneTimer.start(1200 + 55 * int(r.text.size()));
        break;
    }
}

// The balloon is not hidden here, so a spoken text stays in its balloon after the speech ends.
// While flushing, the pump is left to flush's own loop rather than being called again from here.
void Character::finishCurrent()
{
    m_doneTimer.stop();
    m_frameTimer.stop();
    m_anim.clear();
    m_speaking = false;
    m_busy = false;
    updateShape();
    update();
    if (!m_flushing)
        pump();
}

// While m_flushing is set, finishCurrent does not pump, and pump ends each busy request as soon as
// it starts. A queued Play followed by a Speak thus both end before flush returns, with every
// timer stopped.
void Character::flush()
{
    m_flushing = true;
    if (m_busy)
        finishCurrent();
    pump();
    m_flushing = false;
}

void Character::tick()
{
    ++m_frame;
    // An animation holds its last frame until the done timer ends it. Speech keeps counting
    // frames, since the parity of the frame opens and shuts the mouth every 120 ms.
    if (!m_anim.isEmpty() && m_frame >= m_frames)
        m_frame = m_frames - 1;
    updateShape();
    update();
}

void Character::showBalloon(const QString& text)
{
    if (!m_balloon)
        m_balloon = new Balloon();
    m_balloon->setText(text);
    // The balloon is only meant to be on screen while the character is shown. For a hidden
    // character the text is set, but keepClear is not run.
    m_balloonWanted = m_shown;
    // the spot is taken for the character and its balloon together
    if (m_shown)
        keepClear();
}

void Character::keepClear()
{
    // A direct call cancels a pending scheduled one, so a burst of window changes ends in a single
    // placement.
    m_clearTimer.stop();
    // A hidden character only has its window moved to the home spot. Show later calls this
    // function again with m_shown set.
    if (!m_shown) {
        move(m_home);
        return;
    }
    const bool withBalloon = m_balloon && m_balloonWanted;
    // Falls back to the primary screen's free area, and to a very large area when there is no
    // screen at all.
    QRect screen(QPoint(0, 0), QSize(1 << 15, 1 << 15));
    if (const QScreen* s = QGuiApplication::screenAt(QRect(m_home, size()).center()))
        screen = s->availableGeometry();
    else if (const QScreen* primary = QGuiApplication::primaryScreen())
        screen = primary->availableGeometry();
    QWidget* work = windowAtWork();
    // A window at work that is the character itself or its own balloon gives nothing to keep clear
    // of.
    if (work == this || work == m_balloon)
        work = nullptr;
    // clearSpot gets the home spot, the current position (or the home spot while hidden), the
    // character's size, the balloon's height when the balloon goes along, and the controls and
    // rectangle of the window at work within the screen's free area. With no window at work, the
    // character stands at home.
    const Spot spot = work ? clearSpot(m_home, isVisible() ? pos() : m_home, size(),
                                       withBalloon ? m_balloon->height() : 0, controlsOf(work), screenRect(work), screen)
                           : Spot{ true, m_home };
    // With no spot, the character and balloon are hidden but m_shown stays true, so a later
    // scheduled keepClear can bring them back.
    if (!spot.found) {
        hide();
        if (m_balloon)
            m_balloon->hide();
        return;
    }
    move(spot.at);
    if (!isVisible())
        show();
    // The balloon is placed after the move, so placeOver works from the character's new geometry.
    if (withBalloon) {
        m_balloon->placeOver(geometry());
        m_balloon->show();
    }
}

// Windows opening, closing, moving or changing size, and the activation
// passing between them, may bring a control of the window at work under the
// character: it looks again once they have settled.
bool Character::eventFilter(QObject* watched, QEvent* event)
{
    // Only acts while the character is shown, and ignores the character's own events and its
    // balloon's, whose moves would otherwise schedule themselves again. A timer already running is
    // not restarted, so a burst of events leads to one keepClear 30 ms after the first.
    if (m_shown && watched != this && watched != m_balloon && watched->isWidgetType()) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::WindowStateChange:
            if (!m_clearTimer.isActive())
                m_clearTimer.start();
            break;
        default:
            break;
        }
    }
    // The event is never consumed, so every watched object still receives it.
    return QWidget::eventFilter(watched, event);
}

void Character::hideBalloon()
{
    m_balloonWanted = false;
    if (m_balloon)
        m_balloon->hide();
}

bool Character::isBalloonShown() const { return m_balloon && m_balloon->isVisible(); }
QString Character::balloonText() const { return m_balloon ? m_balloon->text() : QString(); }

void Character::mousePressEvent(QMouseEvent* e)
{
    // Only the left button counts. A double click is preceded by its first press, so clicked is
    // emitted before doubleClicked.
    if (e->button() == Qt::LeftButton)
        Q_EMIT clicked(m_id);
}

void Character::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        Q_EMIT doubleClicked(m_id);
}

// The character: a round little nurse with a cap. Announcing, it hops and waves;
// idling, it blinks and looks about; speaking, it moves its mouth.
void Character::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    draw(p);
}

// Headless platforms have no window shapes (nor anyone to see them).
static bool shapesShown()
{
    const QString p = QGuiApplication::platformName();
    return p != QLatin1String("offscreen") && p != QLatin1String("minimal");
}

void Character::updateShape()
{
    // The offscreen and minimal platforms get no mask.
    if (!shapesShown())
        return;
    QImage img(size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    draw(p);
    p.end();
    // The mask follows the figure's alpha. It is rebuilt on each frame tick, on finishCurrent and
    // on Stop, so hops and the waving arm stay inside it.
    setMask(QBitmap::fromImage(img.createAlphaMask()));
}

void Character::draw(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The figure is designed in a 96×112 space and scaled to the window; a 144×168 window, for
    // example, scales by 1.5 both ways.
    const qreal sx = width() / 96.0;
    const qreal sy = height() / 112.0;
    p.scale(sx, sy);

    const bool announcing = m_anim == QLatin1String("announce");
    const bool idling = m_anim.startsWith(QLatin1String("idle"));
    // phase runs from 0 toward 1 across the animation's frames, and stays 0 when no animation has
    // been started.
    const qreal phase = m_frames > 0 ? qreal(m_frame) / m_frames : 0;
    // |sin(4π·phase)| has period 0.25, so an announcement makes four hops of up to 7 units; at
    // phase 0.125 the figure is a full 7 units up.
    const qreal hop = announcing ? -qAbs(qSin(phase * M_PI * 4)) * 7 : 0;
    p.translate(0, hop);

    const QPen outline(m_look.outline, 2);
    // shadow
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    // The shadow is shifted back by the hop, so it stays on the ground while the figure rises.
    p.drawEllipse(QRectF(24, 102 - hop, 48, 7));
    // feet
    p.setPen(outline);
    p.setBrush(m_look.body.darker(115));
    p.drawEllipse(QRectF(30, 96, 14, 9));
    p.drawEllipse(QRectF(52, 96, 14, 9));
    // arms: the right one waves while announcing
    p.setBrush(m_look.body);
    p.save();
    p.translate(18, 72);
    p.rotate(20);
    p.drawEllipse(QRectF(-6, -4, 12, 22));
    p.restore();
    p.save();
    p.translate(78, 70);
    // While announcing, the arm is raised to about -150 degrees and swings ±25 degrees with
    // sin(8π·phase), four swings in all. Otherwise it rests at -20 degrees.
    const qreal wave = announcing ? -150 + 25 * qSin(phase * M_PI * 8) : -20;
    p.rotate(wave);
    p.drawEllipse(QRectF(-6, -4, 12, 22));
    p.restore();
    // body
    QLinearGradient g(0, 34, 0, 100);
    g.setColorAt(0, m_look.body.lighter(125));
    g.setColorAt(1, m_look.body);
    p.setBrush(g);
    p.drawEllipse(QRectF(14, 34, 68, 66));
    p.setPen(Qt::NoPen);
    p.setBrush(m_look.belly);
    p.drawEllipse(QRectF(32, 72, 32, 24));
    // cap with its cross
    p.setPen(QPen(m_look.outline, 1.5));
    p.setBrush(m_look.cap);
    QPainterPath cap;
    cap.moveTo(28, 42);
    cap.lineTo(68, 42);
    cap.lineTo(62, 20);
    cap.quadTo(48, 14, 34, 20);
    cap.closeSubpath();
    p.drawPath(cap);
    p.setPen(Qt::NoPen);
    p.setBrush(m_look.cross);
    p.drawRect(QRectF(45.5, 23, 5, 14));
    p.drawRect(QRectF(41, 27.5, 14, 5));
    // eyes
    const bool blink = m_blink || (idling && (m_frame == m_frames / 2 || m_frame == m_frames / 2 + 1));
    // While idling, the pupils look left for the first 35% of the animation, right until 70%, and
    // then straight ahead.
    const qreal look = idling ? (phase < 0.35 ? -2.5 : phase < 0.7 ? 2.5 : 0) : 0;
    p.setPen(QPen(m_look.outline, 1.5));
    for (qreal ex : { 38.0, 58.0 }) {
        if (blink) {
            p.drawLine(QPointF(ex - 5, 58), QPointF(ex + 5, 58));
            continue;
        }
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(ex, 57), 6, 7.5);
        p.setBrush(QColor(25, 30, 45));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(ex + look, 58.5), 3, 3.5);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(ex + look + 1, 57), 1, 1);
        // The outline pen is put back because the pupils and their highlight were drawn without
        // one.
        p.setPen(QPen(m_look.outline, 1.5));
    }
    // cheeks
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 120, 130, 110));
    p.drawEllipse(QPointF(29, 67), 4, 2.5);
    p.drawEllipse(QPointF(67, 67), 4, 2.5);
    // mouth: open while announcing or speaking, a smile otherwise
    const bool open = (announcing && phase < 0.6) || (m_speaking && (m_frame % 2 == 0));
    p.setPen(QPen(QColor(90, 30, 30), 1.8, Qt::SolidLine, Qt::RoundCap));
    if (open) {
        p.setBrush(QColor(150, 40, 50));
        p.drawEllipse(QPointF(48, 70), 5, 4);
    } else {
        p.setBrush(Qt::NoBrush);
        // Qt takes arc angles in sixteenths of a degree: the arc starts at 200 degrees and spans
        // 140, which gives the lower curve of a smile.
        p.drawArc(QRectF(41, 63, 14, 10), 200 * 16, 140 * 16);
    }
}

} // namespace agent
