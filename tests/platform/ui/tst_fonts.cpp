// The windows' fonts: resolved at start-up, every face drawn as asked, and text
// measured as it is drawn.
#include "platform/ui/Fonts.h"
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

// Qt Test runs each private slot as a test, and each slot ending in _data fills the rows that its
// namesake then runs once per row.
class TestFonts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startUpDrawsTheWindowsInTheirFamily();
    void everyFaceIsDrawnAsAsked_data();
    void everyFaceIsDrawnAsAsked();
    void missingFaces_data();
    void missingFaces();
    void aLabelAsWideAsTheDrawnWidthShowsItAll_data();
    void aLabelAsWideAsTheDrawnWidthShowsItAll();
};

void TestFonts::startUpDrawsTheWindowsInTheirFamily()
{
    QCOMPARE(ui::windowFamily(), QString::fromLatin1(ui::kWindowFamilyName));
    QCOMPARE(QApplication::font().family(), ui::windowFamily());
    QCOMPARE(QApplication::font().pointSizeF(), ui::kWindowPoints);
    // a plain label and the windows' Arial alike
    QCOMPARE(QFontInfo(QLabel().font()).family(), ui::windowFamily());
    // QFontInfo reports the family the font system actually matched, so this passes only if the
    // bold 12-point Arial request lands on the windows' family.
    QCOMPARE(QFontInfo(ui::arial(12, true)).family(), ui::windowFamily());
}

void TestFonts::everyFaceIsDrawnAsAsked_data()
{
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::newRow("regular") << false << false;
    QTest::newRow("bold") << true << false;
    QTest::newRow("italic") << false << true;
    QTest::newRow("bold italic") << true << true;
}

void TestFonts::everyFaceIsDrawnAsAsked()
{
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFont f = ui::arial(9, bold);
    f.setItalic(italic);
    // Any shortfall text fails the row here, before the drawn face is looked at.
    QCOMPARE(ui::windowFontShortfall(f), QString());
    // QFontInfo describes the face that is drawn, not the flags set on f, so a missing italic or
    // bold face shows up as a false here.
    const QFontInfo drawn(f);
    QCOMPARE(drawn.bold(), bold);
    QCOMPARE(drawn.italic(), italic);
}

void TestFonts::missingFaces_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("missing");
    QTest::newRow("all four") << QStringList{ "Bold Italic", "Italic", "Bold", "Regular" } << QStringList{};
    // Faces not installed come back in the order kWindowFaces lists them, which is why the "none"
    // row expects that list unchanged.
    QTest::newRow("upright only") << QStringList{ "Regular", "Bold" } << QStringList{ "Italic", "Bold Italic" };
    // Matching ignores case, so lower-case names still count as all four faces.
    QTest::newRow("names in another case") << QStringList{ "regular", "bold", "italic", "bold italic" }
                                           << QStringList{};
    QTest::newRow("none") << QStringList{} << ui::kWindowFaces;
}

void TestFonts::missingFaces()
{
    QFETCH(QStringList, installed);
    QFETCH(QStringList, missing);
    QCOMPARE(ui::missingFaces(installed), missing);
}

void TestFonts::aLabelAsWideAsTheDrawnWidthShowsItAll_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("text");
    const QString legend = QStringLiteral("HY-HEMODIALYSIS MEDICINES");
    // The window family and DejaVu Sans each get four rows, eight in all.
    for (const QString& family : { ui::windowFamily(), QStringLiteral("DejaVu Sans") }) {
        QTest::addRow("%s upright", qPrintable(family)) << family << false << false << legend;
        QTest::addRow("%s italic legend", qPrintable(family)) << family << false << true << legend;
        QTest::addRow("%s bold italic legend", qPrintable(family)) << family << true << true << legend;
        // a slanted last letter reaches past its advance
        QTest::addRow("%s italic f", qPrintable(family)) << family << false << true << QStringLiteral("Staff");
    }
}

void TestFonts::aLabelAsWideAsTheDrawnWidthShowsItAll()
{
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QString, text);
    QFont f(family);
    f.setPointSizeF(9);
    f.setBold(bold);
    f.setItalic(italic);
    QLabel label(text);
    label.setFont(f);
    const QFontMetrics fm(f);
    // The label's size hint and the plain advance are both lower bounds, because a slanted last
    // glyph can reach past its advance.
    const int drawn = ui::drawnWidth(fm, text);
    QVERIFY2(drawn >= label.sizeHint().width(),
             qPrintable(QStringLiteral("drawn width %1, the label needs %2").arg(drawn).arg(label.sizeHint().width())));
    QVERIFY(drawn >= fm.horizontalAdvance(text));
}

// QTEST_MAIN supplies main, which makes the QApplication and runs every test slot.
QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
