#include "RtfText.h"
#include <QSet>
#include <QTextEdit>
#include <QVector>

namespace {

// A stretch of text in one formatting; consecutive characters with the same three flags share a
// Run.
struct Run {
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
using Paragraph = QVector<Run>;

// Formatting in force inside one brace group. Each "{" copies the enclosing group's state, so a
// change made inside a group ends at its "}".
struct GroupState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool skip = false;   // a destination whose text is not shown
    int uc = 1;          // characters that stand in for each \uN
};

// Windows-1252 where it differs from Latin-1.
QChar cp1252(uchar c)
{
    // Indexed by the byte minus 0x80 and used only for bytes 0x80 to 0x9F; every other byte is
    // taken as the Latin-1 character of the same value.
    static const ushort high[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };
    if (c >= 0x80 && c < 0xA0)
        return QChar(high[c - 0x80]);
    return QChar(c);
}

// Consulted only for the first control word of a group (see controlWord), so one of these words
// met later inside running text hides nothing.
bool isDestination(const QString& word)
{
    static const QSet<QString> words = {
        QStringLiteral("fonttbl"),   QStringLiteral("colortbl"),      QStringLiteral("stylesheet"),
        QStringLiteral("info"),      QStringLiteral("pict"),          QStringLiteral("header"),
        QStringLiteral("footer"),    QStringLiteral("headerl"),       QStringLiteral("headerr"),
        QStringLiteral("footerl"),   QStringLiteral("footerr"),       QStringLiteral("object"),
        QStringLiteral("listtable"), QStringLiteral("listoverridetable"), QStringLiteral("generator"),
        QStringLiteral("themedata"), QStringLiteral("latentstyles"),  QStringLiteral("rsidtbl"),
        QStringLiteral("xmlnstbl"),  QStringLiteral("datastore"),     QStringLiteral("filetbl"),
        QStringLiteral("revtbl"),    QStringLiteral("fldinst"),
    };
    return words.contains(word);
}

class Reader {
public:
    // m_in is a reference, so the text passed in must outlive the Reader. Starting with one empty
    // paragraph gives text() a last paragraph to append to even before any \par.
    explicit Reader(const QString& rtf) : m_in(rtf) { m_paragraphs.append(Paragraph()); }

    QVector<Paragraph> read()
    {
        // The base state, which a "}" never pops (see below), so state() always has an entry.
        m_states.append(GroupState());
        while (m_pos < m_in.size()) {
            const QChar c = m_in.at(m_pos++);
            if (c == QLatin1Char('{')) {
                m_states.append(m_states.last());
                // Holds only until the next character, so that a control word right after "{" can
                // mark the group as a destination.
                m_groupStart = true;
                continue;
            }
            // Any character other than "{" ends the group's start, so only the very first control
            // word in a group can make it a skipped destination.
            const bool groupStart = m_groupStart;
            m_groupStart = false;
            if (c == QLatin1Char('}')) {
                // Keeps the outermost state when the text has more closing braces than opening
                // ones.
                if (m_states.size() > 1)
                    m_states.removeLast();
            } else if (c == QLatin1Char('\\')) {
                controlSymbol(groupStart);
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                // line ends of the file carry no meaning
            } else {
                text(c);
            }
        }
        // A closing \par leaves an empty paragraph that was never written.
        if (m_paragraphs.size() > 1 && m_paragraphs.last().isEmpty())
            m_paragraphs.removeLast();
        return m_paragraphs;
    }

private:
    GroupState& state() { return m_states.last(); }

    void text(QChar c)
    {
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        if (state().skip)
            return;
        Paragraph& p = m_paragraphs.last();
        const GroupState& s = state();
        // A new run starts when the paragraph is still empty or when any of the three flags
        // differs from the last run's.
        if (p.isEmpty() || p.last().bold != s.bold || p.last().italic != s.italic || p.last().underline != s.underline)
            p.append(Run{ QString(), s.bold, s.italic, s.underline });
        p.last().text += c;
    }

    void controlSymbol(bool groupStart)
    {
        // A backslash at the very end of the text is dropped.
        if (m_pos >= m_in.size())
            return;
        const QChar c = m_in.at(m_pos);
        // Only ASCII letters begin a control word; any other character after the backslash makes a
        // one-character control symbol.
        if (c.isLetter() && c.unicode() < 128) {
            controlWord(groupStart);
            return;
        }
        ++m_pos;
        switch (c.unicode()) {
        case '\\': case '{': case '}':
            text(c);
            break;
        case '\'': {
            bool ok = false;
            // Exactly two hex digits are read. When they do not parse, nothing is written, but the
            // two characters are still passed over.
            const uint v = m_in.mid(m_pos, 2).toUInt(&ok, 16);
            m_pos += 2;
            if (ok)
                text(cp1252(uchar(v)));
            break;
        }
        case '~':
            text(QChar(0x00A0));
            break;
        case '_':
            text(QChar(0x2011));
            break;
        // Hides the rest of the current group, since only this group's copy of the state is
        // changed; the group's "}" restores the outer state.
        case '*':
            state().skip = true;
            break;
        // A backslash before a line end in the file is a paragraph break, unlike a bare line end,
        // which read() ignores.
        case '\r': case '\n':
            newParagraph();
            break;
        default:
            break;   // \- (optional hyphen) and unknown symbols
        }
    }

    void controlWord(bool groupStart)
    {
        // Reads the letters, then an optional signed number. A lone "-" without digits is no
        // parameter and is put back as text: "\b-x" reads the word b with no parameter and then
        // prints "-x".
        const int start = m_pos;
        while (m_pos < m_in.size() && m_in.at(m_pos).isLetter() && m_in.at(m_pos).unicode() < 128)
            ++m_pos;
        const QString word = m_in.mid(start, m_pos - start);
        bool hasParam = false;
        int param = 0;
        const int numStart = m_pos;
        if (m_pos < m_in.size() && m_in.at(m_pos) == QLatin1Char('-'))
            ++m_pos;
        while (m_pos < m_in.size() && m_in.at(m_pos).isDigit())
            ++m_pos;
        if (m_pos > numStart && !(m_pos == numStart + 1 && m_in.at(numStart) == QLatin1Char('-'))) {
            hasParam = true;
            param = m_in.mid(numStart, m_pos - numStart).toInt();
        } else {
            m_pos = numStart;
        }
        if (m_pos < m_in.size() && m_in.at(m_pos) == QLatin1Char(' '))
            ++m_pos;   // the delimiter belongs to the word

        // A flag word without a number, or with a nonzero one, turns its flag on: \b and \b1 set
        // bold, and \b0 clears it.
        const bool on = !hasParam || param != 0;
        GroupState& s = state();
        // Skipping is set on the current group's copied state, so the whole group, nested groups
        // included, stays hidden until it closes.
        if (groupStart && isDestination(word)) {
            s.skip = true;
        } else if (word == QLatin1String("par")) {
            newParagraph();
        } else if (word == QLatin1String("line")) {
            text(QLatin1Char('\n'));
        } else if (word == QLatin1String("tab")) {
            text(QLatin1Char('\t'));
        } else if (word == QLatin1String("b")) {
            s.bold = on;
        } else if (word == QLatin1String("i")) {
            s.italic = on;
        } else if (word == QLatin1String("ul")) {
            s.underline = on;
        } else if (word == QLatin1String("ulnone")) {
            s.underline = false;
        } else if (word == QLatin1String("plain")) {
            s.bold = s.italic = s.underline = false;
        } else if (word == QLatin1String("uc")) {
            // A negative count is taken as 0.
            s.uc = qMax(0, param);
        } else if (word == QLatin1String("u") && hasParam) {
            text(QChar(ushort(param < 0 ? param + 65536 : param)));
            // Set after the character is written, so the count applies to the characters that
            // follow, using the current group's uc.
            m_pendingSkip = s.uc;
        } else if (word == QLatin1String("emdash")) {
            text(QChar(0x2014));
        } else if (word == QLatin1String("endash")) {
            text(QChar(0x2013));
        } else if (word == QLatin1String("lquote")) {
            text(QChar(0x2018));
        } else if (word == QLatin1String("rquote")) {
            text(QChar(0x2019));
        } else if (word == QLatin1String("ldblquote")) {
            text(QChar(0x201C));
        } else if (word == QLatin1String("rdblquote")) {
            text(QChar(0x201D));
        } else if (word == QLatin1String("bullet")) {
            text(QChar(0x2022));
        }
        // every other control word changes nothing that is shown
    }

    void newParagraph()
    {
        // A \par inside a hidden destination opens no paragraph.
        if (state().skip)
            return;
        m_pendingSkip = 0;
        m_paragraphs.append(Paragraph());
    }

    const QString& m_in;
    int m_pos = 0;
    bool m_groupStart = false;
    int m_pendingSkip = 0;
    QVector<GroupState> m_states;
    QVector<Paragraph> m_paragraphs;
};

// Line breaks from \line become <br> only after HTML escaping, so the escaping leaves the tag
// intact.
QString escaped(const QString& text)
{
    QString out = text.toHtmlEscaped();
    out.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return out;
}

} // namespace

namespace RtfText {

// Leading whitespace of any kind is skipped. The comparison is case-sensitive, so "{\RTF" is not
// taken as rich text.
bool isRtf(const QString& text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return text.mid(i, 5) == QLatin1String("{\\rtf");
}

QString toHtml(const QString& rtf)
{
    QString html;
    for (const Paragraph& p : Reader(rtf).read()) {
        // pre-wrap keeps runs of blanks and tabs as they were, instead of letting HTML collapse
        // them.
        html += QStringLiteral("<p style=\"white-space:pre-wrap\">");
        for (const Run& r : p) {
            QString t = escaped(r.text);
            // Underline is innermost and bold outermost, so the tags of each run nest properly;
            // each run is wrapped on its own.
            if (r.underline)
                t = QStringLiteral("<u>") + t + QStringLiteral("</u>");
            if (r.italic)
                t = QStringLiteral("<i>") + t + QStringLiteral("</i>");
            if (r.bold)
                t = QStringLiteral("<b>") + t + QStringLiteral("</b>");
            html += t;
        }
        html += QStringLiteral("</p>");
    }
    return html;
}

QString toPlainText(const QString& rtf)
{
    QStringList lines;
    for (const Paragraph& p : Reader(rtf).read()) {
        QString line;
        for (const Run& r : p)
            line += r.text;
        lines << line;
    }
    // \line breaks inside a paragraph are already "\n", so in the result they cannot be told apart
    // from paragraph breaks.
    return lines.join(QLatin1Char('\n'));
}

void setTextRTF(QTextEdit* box, const QString& text)
{
    // The choice rests on isRtf alone; any other text, empty text included, is set as plain text.
    if (isRtf(text))
        box->setHtml(toHtml(text));
    else
        box->setPlainText(text);
}

} // namespace RtfText
