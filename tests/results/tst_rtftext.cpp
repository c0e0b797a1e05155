// The reader of the rich-text interpretations: what it shows of a stored text.
#include "platform/format/RtfText.h"
#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

class TestRtfText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void html_data();
    void html();
    void plainText_data();
    void plainText();
    void recognisesRichText_data();
    void recognisesRichText();
    void boxKeepsFormatting();
    void boxShowsPlainTextAsItStands();
};

void TestRtfText::html_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("html");
    // Every expected paragraph opens with this tag and closes with </p>, so each row builds its
    // expected HTML by prefixing p once per paragraph.
    const QString p = QStringLiteral("<p style=\"white-space:pre-wrap\">");
    // The first blank after \b0 only ends the control word; the second blank is text, which is why
    // the output reads "</b> clear".
    QTest::newRow("bold and back") << R"({\rtf1\ansi \b CHEST\b0  clear\par })"
                                   << p + "<b>CHEST</b> clear</p>";
    QTest::newRow("italic by group") << R"({\rtf1 plain {\i slanted} plain\par })"
                                     << p + "plain <i>slanted</i> plain</p>";
    // All three switches are on for "all", and the expected HTML nests them as b, then i, then u,
    // with each closed before " none".
    QTest::newRow("bold italic underline") << R"({\rtf1\b\i\ul all\ulnone\i0\b0  none})"
                                           << p + "<b><i><u>all</u></i></b> none</p>";
    QTest::newRow("plain resets") << R"({\rtf1\b bold\plain  normal})" << p + "<b>bold</b> normal</p>";
    // \pard starts no paragraph of its own: three \par give exactly three paragraphs.
    QTest::newRow("paragraphs") << R"({\rtf1 one\par two\par\pard three\par })"
                                << p + "one</p>" + p + "two</p>" + p + "three</p>";
    QTest::newRow("line break and tab") << R"({\rtf1 a\line b\tab c})" << p + "a<br>b\tc</p>";
    QTest::newRow("escaped braces and backslash") << R"({\rtf1 \{x\} a\\b})" << p + "{x} a\\b</p>";
    // Each \'hh escape is one byte read through code page 1252, and each becomes the matching
    // character in the expected text, in order.
    QTest::newRow("hex in code page 1252") << R"({\rtf1\ansi caf\'e9 \'93q\'94 5\'b0C})"
                                           << p + QString::fromUtf8("café “q” 5°C</p>");
    QTest::newRow("unicode with replacement") << R"({\rtf1\uc1 \u8805?x \u-3913?})"
                                              << p + QString::fromUtf8("≥x ") + QChar(0xF0B7) + "</p>";
    QTest::newRow("html characters escaped") << R"({\rtf1 a < b & c > d})" << p + "a &lt; b &amp; c &gt; d</p>";
    // The font and colour tables give no text, and \deff0, \f0 and \fs20 leave no mark in the
    // HTML.
    QTest::newRow("font and colour tables skipped")
        << R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}{\f1 Courier;}}{\colortbl ;\red255\green0\blue0;}\f0\fs20 text})"
        << p + "text</p>";
    // A group opened with \* is dropped whole, whether its destination is known (generator) or not
    // (unknown).
    QTest::newRow("starred destination skipped") << R"({\rtf1{\*\generator Riched20 10.0;}{\*\unknown hidden}shown})"
                                                 << p + "shown</p>";
    QTest::newRow("unknown control words ignored") << R"({\rtf1\viewkind4\sa200\sl276\slmult1\lang9\foo42 kept})"
                                                   << p + "kept</p>";
    QTest::newRow("dashes and quotes words") << R"({\rtf1 a\endash b\emdash c\lquote d\rquote})"
                                             << p + QString::fromUtf8("a–b—c‘d’</p>");
    QTest::newRow("non-breaking space") << R"({\rtf1 a\~b})" << p + QString::fromUtf8("a\u00A0b</p>");
    // Raw CR/LF in the source carry no text, so "one" and "two" join; the single \par gives the
    // only paragraph.
    QTest::newRow("file line ends carry nothing") << "{\\rtf1 one\r\ntwo\\par\r\n}" << p + "onetwo</p>";
    // An extra closing brace does not stop reading: " b" after it still appears, giving "a b".
    QTest::newRow("unbalanced closing brace") << R"({\rtf1 a}} b)" << p + "a b</p>";
}

// The comparison is exact, so tag spelling, attribute quoting and blanks must all match.
void TestRtfText::html()
{
    QFETCH(QString, rtf);
    QFETCH(QString, html);
    QCOMPARE(RtfText::toHtml(rtf), html);
}

void TestRtfText::plainText_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("text");
    // The font table and bold switches vanish; the trailing \par leaves no trailing newline.
    QTest::newRow("formatting dropped") << R"({\rtf1{\fonttbl{\f0 Arial;}}\b Impression:\b0  normal\par })"
                                        << "Impression: normal";
    // Paragraphs are joined by one '\n', with nothing after the last.
    QTest::newRow("paragraphs on lines") << R"({\rtf1 one\par two\par })" << "one\ntwo";
    QTest::newRow("empty text") << R"({\rtf1 })" << "";
}

void TestRtfText::plainText()
{
    QFETCH(QString, rtf);
    QFETCH(QString, text);
    QCOMPARE(RtfText::toPlainText(rtf), text);
}

void TestRtfText::recognisesRichText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rich");
    QTest::newRow("rich") << R"({\rtf1 x})" << true;
    // Blanks and line ends before the opening {\rtf are skipped.
    QTest::newRow("rich after blanks") << "  \r\n{\\rtf1 x}" << true;
    QTest::newRow("plain") << "Normal chest." << false;
    // An opening brace without \rtf is not rich text.
    QTest::newRow("brace but not rtf") << "{note} x" << false;
    QTest::newRow("empty") << "" << false;
}

void TestRtfText::recognisesRichText()
{
    QFETCH(QString, text);
    QFETCH(bool, rich);
    QCOMPARE(RtfText::isRtf(text), rich);
}

void TestRtfText::boxKeepsFormatting()
{
    QTextEdit box;
    RtfText::setTextRTF(&box, R"({\rtf1 \b Bold\b0  and {\i italic}\par next})");
    QCOMPARE(box.toPlainText(), QStringLiteral("Bold and italic\nnext"));
    QTextCursor c(box.document());
    // charFormat() reports the character before the cursor, so position 1 reads the "B" of "Bold".
    c.setPosition(1);
    QVERIFY(c.charFormat().fontWeight() >= QFont::Bold);
    // Position 12 reads the "a" at index 11, inside "italic".
    c.setPosition(12);
    QVERIFY(c.charFormat().fontItalic());
    // Bold ended at \b0 before the italic group, so the weight there is below Bold.
    QVERIFY(c.charFormat().fontWeight() < QFont::Bold);
}

void TestRtfText::boxShowsPlainTextAsItStands()
{
    QTextEdit box;
    // Text without an RTF header is shown literally: the tag, ampersand, braces and newline all
    // stay as typed.
    const QString text = QStringLiteral("Cardiomegaly <b>not</b> bold & {braces}\nsecond line");
    RtfText::setTextRTF(&box, text);
    QCOMPARE(box.toPlainText(), text);
}

QTEST_MAIN(TestRtfText)
#include "tst_rtftext.moc"
