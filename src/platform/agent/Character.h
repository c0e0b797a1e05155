#pragma once
#include "CharacterFile.h"
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <deque>

class QPainter;

namespace agent {

class Balloon;

// One loaded character: a small always-on-top window of its own drawing with a
// word balloon. Show, Hide, MoveTo, Play, Speak and the balloon settings are
// requests queued in order and played one after another while the program goes
// on; Stop drops what is queued and ends the animation at once.
//
// Standing above every window, it keeps clear of the window the user works in:
// where the spot it was sent to would cover a control of that window, it stands
// on the nearest spot that covers none (beside the window when there is room),
// and goes back when the window has gone. With no such spot on the screen it
// waits out of sight.
class Character : public QWidget {
    Q_OBJECT
public:
    // Word-balloon style bit: the balloon is shown when the character speaks.
    static constexpr int BalloonOn = 1;

    Character(const QString& id, const CharacterLook& look);
    ~Character() override;

    QString id() const { return m_id; }
    const CharacterLook& look() const { return m_look; }

    void Show();
    void Hide();
    void MoveTo(int x, int y);
    void Play(const QString& animation);
    void Speak(const QString& text);
    void setBalloonStyle(int style);
    void setBalloonVisible(bool visible);
    void Stop();

    // Where the character stands as its requests have left it.
    bool isShown() const { return m_shown; }
    int balloonStyle() const { return m_balloonStyle; }
    bool isBalloonShown() const;
    QString balloonText() const;
    QString currentAnimation() const { return m_anim; }
    int pendingRequests() const { return int(m_queue.size()) + (m_busy ? 1 : 0); }
    // Every request made since the last clear, in order ("Show", "MoveTo 650,450", ...).
    const QStringList& requestLog() const { return m_log; }
    void clearRequestLog() { m_log.clear(); }
    // Plays every queued request to its end at once.
    void flush();
    // The spot the last MoveTo sent it to (it may stand elsewhere to keep clear).
    QPoint home() const { return m_home; }
    // Takes its spot for the window at work now (it does so by itself shortly
    // after windows open, move or change).
    void keepClear();

Q_SIGNALS:
    void clicked(const QString& id);
    void doubleClicked(const QString& id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    enum class Kind { Show, Hide, Move, Play, Speak, BalloonStyle, BalloonVisible };
    struct Request {
        Kind kind;
        QString text;
        int a = 0;
        int b = 0;
    };
    void enqueue(Request r, const QString& logText);
    void pump();
    void start(const Request& r);
    void finishCurrent();
    void tick();
    void showBalloon(const QString& text);
    void hideBalloon();
    void draw(QPainter& p);
    // Cuts the window to the figure, so that it stands free also where the
    // window system cannot show translucent windows.
    void updateShape();

    QString m_id;
    CharacterLook m_look;
    std::deque<Request> m_queue;
    bool m_busy = false;
    bool m_flushing = false;
    bool m_shown = false;
    int m_balloonStyle = BalloonOn;
    QStringList m_log;

    QString m_anim;      // the animation playing ("" when none)
    int m_frame = 0;
    int m_frames = 0;
    bool m_speaking = false;
    QTimer m_frameTimer;
    QTimer m_doneTimer;
    QTimer m_blinkTimer;
    bool m_blink = false;
    QPointer<Balloon> m_balloon;
    QPoint m_home;
    bool m_balloonWanted = false;   // the balloon is shown while the character is
    QTimer m_clearTimer;   // gathers the window changes of a moment into one look
};

} // namespace agent
