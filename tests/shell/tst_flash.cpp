// Window translucency, as the about window's fade uses it.
#include "shell/Flash.h"
#include "shell/frmAbout.h"
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

class TestFlash : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void results_data();
    void results();
    void aboutFadesWhereItCan();
};

void TestFlash::results_data()
{
    QTest::addColumn<int>("alpha");
    QTest::addColumn<bool>("window");
    QTest::addColumn<int>("expected"); // -1: 0 where the window system can, else 2
    // The range check comes first: an out-of-range alpha gives 1 even without a window.
    QTest::newRow("below range") << -1 << true << 1;
    QTest::newRow("above range") << 256 << true << 1;
    QTest::newRow("out of range, no window") << 300 << false << 1;
    QTest::newRow("transparent") << 0 << true << -1;
    QTest::newRow("opaque") << 255 << true << -1;
    // A valid alpha with no window gives 2.
    QTest::newRow("no window") << 128 << false << 2;
}

void TestFlash::results()
{
    QFETCH(int, alpha);
    QFETCH(bool, window);
    QFETCH(int, expected);
    QWidget w;
    // Starting at 0.5 makes an untouched window distinct from one set to 0 or 255.
    w.setWindowOpacity(0.5);
    const qreal before = w.windowOpacity();
    if (expected < 0)
        expected = Flash::TranslucencyAvailable() ? 0 : 2;
    const qint16 a = qint16(alpha);
    QCOMPARE(Flash::SetWindowTranslucency(window ? &w : nullptr, a), expected);
    QCOMPARE(a, qint16(alpha));
    if (expected == 0)
        QCOMPARE(qRound(w.windowOpacity() * 255), alpha);
    else
        QCOMPARE(w.windowOpacity(), before); // untouched
}

void TestFlash::aboutFadesWhereItCan()
{
    auto* about = new frmAbout();
    // Form_Load returns only after the fade has finished, leaving the window shown, enabled and
    // fully opaque.
    about->Form_Load();
    QVERIFY(about->isVisible());
    QVERIFY(about->isEnabled()); // enabled again once faded in
    QCOMPARE(qRound(about->windowOpacity() * 255), 255);
    QVERIFY(about->close());
    QVERIFY(!about->isVisible());
    // Without translucency the test accepts only the offscreen platform.
    if (!Flash::TranslucencyAvailable())
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
}

QTEST_MAIN(TestFlash)
#include "tst_flash.moc"
