// How grid columns share a grid's width, and how a dialog laid out in twips
// that is larger than the screen is brought onto it.
#include "platform/ui/ColumnFit.h"
#include "platform/ui/ScreenFit.h"
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

class TestScreenFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void columnWidths_data();
    void columnWidths();
    void largeDialogScaledOntoTheScreen();
    void dialogThatFitsLeftAlone();
    void dialogWithALayoutLeftAlone();
};

namespace {

// "width/need", "width/need/f" (a filler: no heading, no text) or "width/need/b"
// (a blank column: a heading, no text), one per column.
QVector<ui::ColumnNeed> needsOf(const QStringList& columns)
{
    // Each field is read with QStringList::value, which gives an empty string past the end, so a
    // missing part becomes 0 or false: "100/0/f" gives width 100, need 0, filler and blank, while
    // "100/50/b" gives blank only.
    QVector<ui::ColumnNeed> needs;
    for (const QString& c : columns) {
        const QStringList p = c.split(QLatin1Char('/'));
        ui::ColumnNeed n;
        n.width = p.value(0).toInt();
        n.need = p.value(1).toInt();
        n.filler = p.value(2) == QLatin1String("f");
        // A filler always counts as blank, so any rule that lets blank columns give room also
        // applies to fillers.
        n.blank = n.filler || p.value(2) == QLatin1String("b");
        needs << n;
    }
    return needs;
}

QSize screenRoom()
{
    // availableGeometry leaves out the parts of the primary screen that the desktop reserves, so
    // the tests compare against the room a window can really use.
    return QGuiApplication::primaryScreen()->availableGeometry().size();
}

} // namespace

void TestScreenFit::columnWidths_data()
{
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<int>("available");
    QTest::addColumn<bool>("mayShrink");
    QTest::addColumn<QVector<int>>("widths");
    // Each row lists the columns, the grid's width, whether typed columns may shrink, and the
    // expected widths. For example, two 50-wide columns that need 100 each, with 140 available,
    // share the spare 40 equally and end at 70 each.
    QTest::newRow("they fit and their texts fit: as the window set them")
        << QStringList{ "100/80", "50/40" } << 200 << true << QVector<int>{ 100, 50 };
    QTest::newRow("spare room goes to the cut column, up to its need")
        << QStringList{ "100/80", "50/90" } << 200 << true << QVector<int>{ 100, 90 };
    QTest::newRow("spare room shared between cut columns")
        << QStringList{ "50/100", "50/100" } << 140 << true << QVector<int>{ 70, 70 };
    QTest::newRow("too wide: the filler gives way first")
        << QStringList{ "100/80", "100/0/f", "50/40" } << 180 << false << QVector<int>{ 100, 30, 50 };
    QTest::newRow("a filler gives way to a cut column")
        << QStringList{ "100/120", "100/0/f" } << 200 << false << QVector<int>{ 120, 80 };
    QTest::newRow("too wide with a cut column: the filler gives way to both")
        << QStringList{ "100/120", "100/0/f" } << 180 << false << QVector<int>{ 120, 60 };
    // The total is 200, so 30 must go, and the first column is 40 wider than its text. It gives 30
    // and ends at 70, while the other keeps 100.
    QTest::newRow("too wide: columns wider than their texts give the difference")
        << QStringList{ "100/60", "100/100" } << 170 << true << QVector<int>{ 70, 100 };
    QTest::newRow("still too wide: all narrow alike")
        << QStringList{ "100/100", "100/100" } << 100 << true << QVector<int>{ 50, 50 };
    QTest::newRow("no free room: a column wider than its text gives to a cut one")
        << QStringList{ "100/60", "50/80" } << 150 << true << QVector<int>{ 70, 80 };
    // The total is 340 against 280. The 72-wide date gets all it needs, and the two other columns
    // share the remaining 208 equally, 104 each.
    QTest::newRow("too wide after the spare room: a date stays whole, the long text is cut")
        << QStringList{ "60/140", "60/72", "220/400" } << 280 << true << QVector<int>{ 104, 72, 104 };
    // The sum is exactly 500. The middle column lacks 38: the third column gives the 10 it has
    // over its text, and the long first column gives the other 28.
    QTest::newRow("filled to the pixel with a cut date: the long text gives what it lacks")
        << QStringList{ "300/430", "100/138", "100/90" } << 500 << true << QVector<int>{ 272, 138, 90 };
    QTest::newRow("too wide with room to spare in one column: it gives, the long texts share alike")
        << QStringList{ "67/72", "220/120", "67/120" } << 300 << true << QVector<int>{ 72, 114, 114 };
    QTest::newRow("an entry grid keeps its columns when only fillers can give way")
        << QStringList{ "100/60", "100/100" } << 170 << false << QVector<int>{ 100, 100 };
    // The blank column needs only 50 for its heading, so it lends 30 of its 100 to the first
    // column, which reaches its need of 130. The blank column keeps 70.
    QTest::newRow("an entry grid: an empty column lends what its heading leaves to a cut one")
        << QStringList{ "100/130", "40/30", "100/50/b" } << 240 << false << QVector<int>{ 130, 40, 70 };
    // The blank column gives 50, down to its heading width of 50. The first column stops at 150
    // even though it needs 200.
    QTest::newRow("an entry grid: an empty column keeps its heading whole")
        << QStringList{ "100/200", "100/50/b" } << 200 << false << QVector<int>{ 150, 50 };
    QTest::newRow("an entry grid: a typed column lends nothing")
        << QStringList{ "100/130", "100/50" } << 200 << false << QVector<int>{ 100, 100 };
}

void TestScreenFit::columnWidths()
{
    QFETCH(QStringList, columns);
    QFETCH(int, available);
    QFETCH(bool, mayShrink);
    QFETCH(QVector<int>, widths);
    // fitColumnWidths receives the parsed needs, the available width and the shrink flag, and its
    // whole result vector must equal the expected widths.
    QCOMPARE(ui::fitColumnWidths(needsOf(columns), available, mayShrink), widths);
}

void TestScreenFit::largeDialogScaledOntoTheScreen()
{
    const QSize room = screenRoom();
    QDialog dlg;
    // The dialog is made 400 pixels wider and 300 taller than the screen's free area, so
    // fitToScreen has to shrink it to fit.
    dlg.setFixedSize(room.width() + 400, room.height() + 300);
    auto* left = new QLabel(QStringLiteral("Left"), &dlg);
    left->setGeometry(10, 10, 100, 20);
    auto* right = new QLabel(QStringLiteral("Right"), &dlg);
    right->setGeometry(120, 10, 100, 20);
    auto* exit = new QPushButton(QStringLiteral("Exit"), &dlg);
    // The button is placed from the dialog's own bottom-right corner, so after fitting its
    // position shows whether it moved with the corner.
    exit->setGeometry(dlg.width() - 110, dlg.height() - 40, 100, 30);

    ui::fitToScreen(&dlg);

    QVERIFY(dlg.width() <= room.width());
    QVERIFY(dlg.height() <= room.height());
    // the button at the bottom right stays there, inside the window
    QVERIFY(dlg.rect().contains(exit->geometry()));
    // Being past three quarters of the new width and height shows that the button was scaled with
    // the dialog, not just clipped by it.
    QVERIFY(exit->geometry().right() > dlg.width() * 3 / 4);
    QVERIFY(exit->geometry().bottom() > dlg.height() * 3 / 4);
    // controls side by side stay side by side, in their order, without overlapping
    QVERIFY(left->geometry().right() < right->geometry().left());
    QCOMPARE(left->y(), right->y());
    // fitting twice changes nothing
    const QRect was = exit->geometry();
    ui::fitToScreen(&dlg);
    QCOMPARE(exit->geometry(), was);
}

void TestScreenFit::dialogThatFitsLeftAlone()
{
    QDialog dlg;
    // The dialog is small enough for any screen, so both its size and the button's exact rectangle
    // must come out unchanged.
    dlg.setFixedSize(300, 200);
    auto* b = new QPushButton(QStringLiteral("OK"), &dlg);
    b->setGeometry(190, 160, 100, 30);
    ui::fitToScreen(&dlg);
    QCOMPARE(dlg.size(), QSize(300, 200));
    QCOMPARE(b->geometry(), QRect(190, 160, 100, 30));
}

void TestScreenFit::dialogWithALayoutLeftAlone()
{
    // a window that lays its controls out itself is sized by its layout
    QDialog dlg;
    auto* v = new QVBoxLayout(&dlg);
    v->addWidget(new QPushButton(QStringLiteral("OK"), &dlg));
    // The dialog is resized past the screen on purpose, and it must keep that size because a
    // layout, not fitToScreen, owns its geometry.
    dlg.resize(screenRoom() + QSize(200, 200));
    const QSize was = dlg.size();
    ui::fitToScreen(&dlg);
    QCOMPARE(dlg.size(), was);
}

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
