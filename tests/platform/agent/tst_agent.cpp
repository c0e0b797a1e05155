// The agent: loading a character, its queued requests, the word balloon and the clicks.
#include "platform/agent/Agent.h"
#include "platform/agent/Character.h"
#include "platform/agent/KeepClear.h"
#include <QFile>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Each test builds its own agent::Agent; only the loading test uses the temporary folder, for the
// character files it writes.
class TestAgent : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loading_data();
    void loading();
    void requestsPlayInOrder();
    void stopDropsWhatIsQueued();
    void balloonFollowsItsStyle_data();
    void balloonFollowsItsStyle();
    void unknownAnimationIsSkipped();
    void clicks();
    void spotKeepsClearOfControls_data();
    void spotKeepsClearOfControls();
    void scrolledPageIsAControl();

private:
    // Lives for the whole run, so every loading row writes into the same folder; the data tag
    // keeps their file names apart.
    QTemporaryDir m_dir;
};

// A Qt resource path, so the character that five tests load is read from the built-in resources,
// not from the disk.
static const char* kBuiltIn = ":/assets/merlin.acs";

void TestAgent::loading_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<bool>("loads");
    QTest::newRow("missing file") << QByteArray() << false;
    QTest::newRow("not a character") << QByteArray("hello") << false;
    QTest::newRow("other format") << QByteArray(R"({"format":"something/2"})") << false;
    // Only this format value with a name makes a character; a JSON object of another format fails
    // just as plain text does.
    QTest::newRow("minimal character") << QByteArray(R"({"format":"tarquel-agent/1","name":"Pip"})") << true;
}

void TestAgent::loading()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, loads);
    // The data tag with its blanks removed names the file, so "missing file" gives
    // cmissingfile.acs; that row's content is empty, so the file is never written and Load meets
    // no file.
    const QString file = m_dir.filePath(QStringLiteral("c%1.acs").arg(QTest::currentDataTag()).remove(' '));
    if (!content.isEmpty()) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    agent::Agent a;
    QString why;
    // Loaded as "merlin" but looked up as "MERLIN", so Characters must match the name whatever its
    // case; why stays empty exactly when loading succeeds.
    QCOMPARE(a.Load(QStringLiteral("merlin"), file, &why), loads);
    QCOMPARE(a.Characters(QStringLiteral("MERLIN")) != nullptr, loads);
    QCOMPARE(why.isEmpty(), loads);
}

void TestAgent::requestsPlayInOrder()
{
    agent::Agent a;
    QVERIFY(a.Load(QStringLiteral("merlin"), QString::fromLatin1(kBuiltIn)));
    agent::Character* c = a.Characters(QStringLiteral("merlin"));
    // A loaded character starts hidden until Show.
    QVERIFY(!c->isShown());
    c->Show();
    c->MoveTo(650, 450);
    c->Play(QStringLiteral("announce"));
    c->MoveTo(10, 20); // waits for the animation
    c->Speak(QStringLiteral("Hello."));
    // Show and the first move happen at once; the animation holds the rest
    QVERIFY(c->isShown());
    QCOMPARE(c->pos(), QPoint(650, 450));
    QCOMPARE(c->currentAnimation(), QStringLiteral("announce"));
    // Of the five requests, Show and the first move are done, leaving three: the running Play
    // still counts, with the second move and the Speak behind it.
    QCOMPARE(c->pendingRequests(), 3);
    // the queue plays on by itself
    QTRY_COMPARE_WITH_TIMEOUT(c->pos(), QPoint(10, 20), 5000);
    // The Speak follows the last move straight away, so its balloon is up by the time the new
    // position is seen.
    QVERIFY(c->isBalloonShown());
    QTRY_COMPARE_WITH_TIMEOUT(c->pendingRequests(), 0, 5000);
    // requestLog keeps every request with its arguments in the order given, including the two done
    // at once.
    QCOMPARE(c->requestLog(), (QStringList{ "Show", "MoveTo 650,450", "Play announce", "MoveTo 10,20", "Speak Hello." }));
}

void TestAgent::stopDropsWhatIsQueued()
{
    agent::Agent a;
    QVERIFY(a.Load(QStringLiteral("merlin"), QString::fromLatin1(kBuiltIn)));
    agent::Character* c = a.Characters(QStringLiteral("merlin"));
    c->Show();
    c->Play(QStringLiteral("announce"));
    c->Speak(QStringLiteral("Never said."));
    // Stop empties the queue and ends the running animation at once, so the Speak never runs.
    c->Stop();
    QCOMPARE(c->pendingRequests(), 0);
    QVERIFY(c->currentAnimation().isEmpty());
    // Hiding also takes the balloon down and clears its text.
    c->Hide();
    QVERIFY(!c->isShown());
    QVERIFY(!c->isBalloonShown());
    QVERIFY(c->balloonText().isEmpty());
}

void TestAgent::balloonFollowsItsStyle_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("balloon");
    // Style 1 shows a balloon when the character speaks, style 0 shows none.
    QTest::newRow("balloon on") << 1 << true;
    QTest::newRow("balloon off") << 0 << false;
}

void TestAgent::balloonFollowsItsStyle()
{
    QFETCH(int, style);
    QFETCH(bool, balloon);
    agent::Agent a;
    QVERIFY(a.Load(QStringLiteral("merlin"), QString::fromLatin1(kBuiltIn)));
    agent::Character* c = a.Characters(QStringLiteral("merlin"));
    c->Show();
    // Set before the Speak, so it governs that Speak.
    c->setBalloonStyle(style);
    c->Speak(QStringLiteral("You have discharge notice."));
    QCOMPARE(c->isBalloonShown(), balloon);
    // After flush, setBalloonVisible(false) must hide the balloon under either style.
    c->flush();
    c->setBalloonVisible(false);
    QVERIFY(!c->isBalloonShown());
}

void TestAgent::unknownAnimationIsSkipped()
{
    agent::Agent a;
    QVERIFY(a.Load(QStringLiteral("merlin"), QString::fromLatin1(kBuiltIn)));
    agent::Character* c = a.Characters(QStringLiteral("merlin"));
    // The character is never shown and "juggle" is not one of its animations: the Play is dropped
    // and the move applies at once, leaving nothing queued.
    c->Play(QStringLiteral("juggle"));
    c->MoveTo(5, 6);
    QCOMPARE(c->pendingRequests(), 0);
    QCOMPARE(c->pos(), QPoint(5, 6));
}

void TestAgent::clicks()
{
    agent::Agent a;
    QVERIFY(a.Load(QStringLiteral("merlin"), QString::fromLatin1(kBuiltIn)));
    agent::Character* c = a.Characters(QStringLiteral("merlin"));
    c->Show();
    QSignalSpy clicked(&a, &agent::Agent::Click);
    QSignalSpy doubled(&a, &agent::Agent::DblClick);
    // Both signals come from the Agent, not the character; (40, 60) lies inside its 100 by 100
    // box.
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(40, 60));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(doubled.count(), 0);
    QTest::mouseDClick(c, Qt::LeftButton, {}, QPoint(40, 60));
    QCOMPARE(doubled.count(), 1);
    QCOMPARE(doubled.first().first().toString(), QStringLiteral("merlin"));
}

// On a screen of 1000 by 700, a character of 100 by 100 sent to (400, 300).
void TestAgent::spotKeepsClearOfControls_data()
{
    QTest::addColumn<QPoint>("now");              // where it stands
    QTest::addColumn<QRect>("window");            // the window at work
    QTest::addColumn<QList<QRect>>("controls");   // its controls
    QTest::addColumn<int>("balloon");             // the balloon's height, 0 none
    QTest::addColumn<bool>("found");
    QTest::addColumn<QPoint>("at");

    // The window spans x 300 to 700 and y 200 to 500, so the home spot at (400, 300) lies inside
    // it; an answer at x 200 puts the character's right edge on the window's left edge at 300.
    const QRect dialog(300, 200, 400, 300);
    const QPoint home(400, 300);
    QTest::newRow("its spot covers no control")
        << home << dialog << QList<QRect>{ QRect(310, 460, 80, 30) } << 0 << true << home;
    QTest::newRow("no window at work") << home << QRect() << QList<QRect>{} << 0 << true << home;
    // a button under it: beside the window, at the nearest side (the left)
    QTest::newRow("a button under it")
        << home << dialog << QList<QRect>{ QRect(420, 320, 80, 30) } << 0 << true << QPoint(200, 296);
    // the balloon above it would cover a label
    QTest::newRow("a label under its balloon")
        << home << dialog << QList<QRect>{ QRect(420, 250, 80, 20) } << 60 << true << QPoint(200, 296);
    // a window over the whole screen: between its controls
    QTest::newRow("no room beside the window")
        << home << QRect(0, 0, 1000, 700)
        << QList<QRect>{ QRect(0, 0, 1000, 280), QRect(390, 330, 40, 20), QRect(0, 420, 1000, 280) } << 0 << true
        << QPoint(432, 296);
    // standing clear already, away from its spot: it stays
    QTest::newRow("standing clear already")
        << QPoint(720, 40) << dialog << QList<QRect>{ QRect(420, 320, 80, 30) } << 0 << true << QPoint(720, 40);
    // a control came under where it stands: it takes the nearest clear spot (above the window)
    QTest::newRow("a control came under it")
        << QPoint(200, 296) << dialog << QList<QRect>{ QRect(420, 320, 80, 30), QRect(250, 350, 40, 20) } << 0
        << true << QPoint(400, 96);
    // One control filling the whole screen leaves no spot, and the point is then not checked.
    QTest::newRow("no room at all")
        << home << QRect(0, 0, 1000, 700) << QList<QRect>{ QRect(0, 0, 1000, 700) } << 0 << false << QPoint();
}

void TestAgent::spotKeepsClearOfControls()
{
    QFETCH(QPoint, now);
    QFETCH(QRect, window);
    QFETCH(QList<QRect>, controls);
    QFETCH(int, balloon);
    QFETCH(bool, found);
    QFETCH(QPoint, at);
    const QRect screen(0, 0, 1000, 700);
    // The home spot is the same for every row; only the current position, window, controls and
    // balloon vary.
    const agent::Spot spot = agent::clearSpot(QPoint(400, 300), now, QSize(100, 100), balloon, controls, window,
                                                screen);
    QCOMPARE(spot.found, found);
    if (!found)
        return;
    QCOMPARE(spot.at, at);
    // The box taken is the character raised by the balloon's height: at (200, 296) with a 60
    // balloon it runs from y 236 down to 396, and it must stay on the screen and touch no control.
    QRect taken(spot.at, QSize(100, 100));
    if (balloon)
        taken.setTop(taken.top() - balloon);
    QVERIFY(screen.contains(taken));
    for (const QRect& c : controls)
        QVERIFY(!taken.intersects(c));
}

// A report's page in the viewer's scroll area is covered by no character, nor
// is the text on it.
void TestAgent::scrolledPageIsAControl()
{
    QWidget window;
    window.resize(600, 400);
    auto* scroll = new QScrollArea(&window);
    scroll->setGeometry(10, 50, 580, 340);
    auto* page = new QWidget;
    page->resize(560, 900);
    scroll->setWidget(page);
    window.show();
    // The global positions compared below only hold once the window is shown on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The scroll area counts as one control at its own global position and size, not the 900-pixel
    // page inside it.
    const QVector<QRect> controls = agent::controlsOf(&window);
    QCOMPARE(controls.size(), 1);
    QCOMPARE(controls[0], QRect(scroll->mapToGlobal(QPoint(0, 0)), scroll->size()));
}

// QTEST_MAIN builds the application object the widget tests need and runs the private slots in
// order.
QTEST_MAIN(TestAgent)
#include "tst_agent.moc"
