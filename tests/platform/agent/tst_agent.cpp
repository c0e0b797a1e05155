// The agent: loading a character, its queued requests, the word balloon and the clicks.
#include "platform/agent/Agent.h"
#include "platform/agent/Character.h"
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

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

private:
    QTemporaryDir m_dir;
};

static const char* kBuiltIn = ":/assets/merlin.acs";

void TestAgent::loading_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<bool>("loads");
    QTest::newRow("missing file") << QByteArray() << false;
    QTest::newRow("not a character") << QByteArray("hello") << false;
    QTest::newRow("other format") << QByteArray(R"({"format":"something/2"})") << false;
    QTest::newRow("minimal character") << QByteArray(R"({"format":"tarquel-agent/1","name":"Pip"})") << true;
}

void TestAgent::loading()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, loads);
    const QString file = m_dir.filePath(QStringLiteral("c%1.acs").arg(QTest::currentDataTag()).remove(' '));
    if (!content.isEmpty()) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    agent::Agent a;
    QString why;
    QCOMPARE(a.Load(QStringLiteral("merlin"), file, &why), loads);
    QCOMPARE(a.Characters(QStringLiteral("MERLIN")) != nullptr, loads);
    QCOMPARE(why.isEmpty(), loads);
}

void TestAgent::requestsPlayInOrder()
{
    agent::Agent a;
    QVERIFY(a.Load(QStringLiteral("merlin"), QString::fromLatin1(kBuiltIn)));
    agent::Character* c = a.Characters(QStringLiteral("merlin"));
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
    QCOMPARE(c->pendingRequests(), 3);
    // the queue plays on by itself
    QTRY_COMPARE_WITH_TIMEOUT(c->pos(), QPoint(10, 20), 5000);
    QVERIFY(c->isBalloonShown());
    QTRY_COMPARE_WITH_TIMEOUT(c->pendingRequests(), 0, 5000);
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
    c->Stop();
    QCOMPARE(c->pendingRequests(), 0);
    QVERIFY(c->currentAnimation().isEmpty());
    c->Hide();
    QVERIFY(!c->isShown());
    QVERIFY(!c->isBalloonShown());
    QVERIFY(c->balloonText().isEmpty());
}

void TestAgent::balloonFollowsItsStyle_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("balloon");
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
    c->setBalloonStyle(style);
    c->Speak(QStringLiteral("You have discharge notice."));
    QCOMPARE(c->isBalloonShown(), balloon);
    c->flush();
    c->setBalloonVisible(false);
    QVERIFY(!c->isBalloonShown());
}

void TestAgent::unknownAnimationIsSkipped()
{
    agent::Agent a;
    QVERIFY(a.Load(QStringLiteral("merlin"), QString::fromLatin1(kBuiltIn)));
    agent::Character* c = a.Characters(QStringLiteral("merlin"));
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
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(40, 60));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(doubled.count(), 0);
    QTest::mouseDClick(c, Qt::LeftButton, {}, QPoint(40, 60));
    QCOMPARE(doubled.count(), 1);
    QCOMPARE(doubled.first().first().toString(), QStringLiteral("merlin"));
}

QTEST_MAIN(TestAgent)
#include "tst_agent.moc"
