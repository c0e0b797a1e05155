#include "TextFolding.h"
#include <QChar>
#include <sqlite3.h>
#include <cstring>

namespace db {

namespace {

// The next code point of a UTF-8 text at `*i` (an invalid byte reads as itself).
char32_t nextCodePoint(const unsigned char* s, int n, int* i)
{
    const unsigned char c = s[(*i)++];
    if (c < 0x80)
        return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : c & 0x1F;
    if (extra == 0)
        return c;
    while (extra-- > 0 && *i < n && (s[*i] & 0xC0) == 0x80)
        cp = (cp << 6) | (s[(*i)++] & 0x3F);
    return cp;
}

inline char32_t fold(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

int compareFolded(void*, int n1, const void* p1, int n2, const void* p2)
{
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    int i = 0, j = 0;
    while (i < n1 && j < n2) {
        // the same ASCII byte (keys of an index share long prefixes): no folding
        if (a[i] == b[j] && a[i] < 0x80) {
            ++i;
            ++j;
            continue;
        }
        // ASCII on both sides, the most of every name: byte by byte
        if (a[i] < 0x80 && b[j] < 0x80) {
            const char32_t x = fold(a[i++]), y = fold(b[j++]);
            if (x != y)
                return x < y ? -1 : 1;
            continue;
        }
        const char32_t x = fold(nextCodePoint(a, n1, &i)), y = fold(nextCodePoint(b, n2, &j));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return (i < n1) - (j < n2);
}

QString textArg(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void upperFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]).toUpper());
}

void lowerFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]).toLower());
}

// The escape character of a LIKE, or 0 for none; false for an escape that is
// not one character (as SQLite refuses it).
bool escapeOf(sqlite3_value* v, char32_t* esc)
{
    *esc = 0;
    if (!v || sqlite3_value_type(v) == SQLITE_NULL)
        return true;
    const QString e = textArg(v);
    const QList<uint> cps = e.toUcs4();
    if (cps.size() != 1)
        return false;
    *esc = cps[0];
    return true;
}

// A text of ASCII bytes read as its code points, without a copy.
struct AsciiText {
    const unsigned char* d;
    qsizetype n;
    qsizetype size() const { return n; }
    char32_t operator[](qsizetype i) const { return d[i]; }
};

bool isAscii(const unsigned char* d, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (d[i] >= 0x80)
            return false;
    return true;
}

// LIKE on folded code points: % any run, _ one character, the escape taking
// the next character as itself.
template <typename Text>
bool likeMatch(const Text& p, qsizetype pi, const Text& s, qsizetype si, char32_t esc)
{
    while (pi < p.size()) {
        const char32_t c = p[pi];
        if (c == '%') {
            while (pi < p.size() && (p[pi] == '%' || p[pi] == '_')) {
                if (p[pi] == '_') {
                    if (si >= s.size())
                        return false;
                    ++si;
                }
                ++pi;
            }
            if (pi == p.size())
                return true;
            for (qsizetype k = si; k <= s.size(); ++k)
                if (likeMatch(p, pi, s, k, esc))
                    return true;
            return false;
        }
        if (c == '_') {
            if (si >= s.size())
                return false;
            ++pi;
            ++si;
            continue;
        }
        char32_t lit = c;
        if (esc && c == esc) {
            if (++pi >= p.size())
                return false;
            lit = p[pi];
        }
        if (si >= s.size() || fold(s[si]) != fold(lit))
            return false;
        ++pi;
        ++si;
    }
    return si == s.size();
}

void likeFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    char32_t esc = 0;
    if (!escapeOf(argc == 3 ? argv[2] : nullptr, &esc))
        return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
    // ASCII on both sides (slip numbers, codes, most names): matched on the
    // bytes as they are, with no text made of them for every row
    const auto* value = sqlite3_value_text(argv[0]);
    const qsizetype valueBytes = sqlite3_value_bytes(argv[0]);
    const auto* pattern = sqlite3_value_text(argv[1]);
    const qsizetype patternBytes = sqlite3_value_bytes(argv[1]);
    if (isAscii(value, valueBytes) && isAscii(pattern, patternBytes))
        return sqlite3_result_int(
            ctx, likeMatch(AsciiText{ pattern, patternBytes }, 0, AsciiText{ value, valueBytes }, 0, esc) ? 1 : 0);
    sqlite3_result_int(ctx, likeMatch(textArg(argv[1]).toUcs4(), 0, textArg(argv[0]).toUcs4(), 0, esc) ? 1 : 0);
}

// The pattern's text before its first wildcard, escapes taken out.
QString likePrefix(int argc, sqlite3_value** argv, bool* ok)
{
    char32_t esc = 0;
    *ok = escapeOf(argc == 2 ? argv[1] : nullptr, &esc);
    QString prefix;
    const QList<uint> p = textArg(argv[0]).toUcs4();
    for (qsizetype i = 0; i < p.size(); ++i) {
        char32_t c = p[i];
        if (c == '%' || c == '_')
            break;
        if (esc && c == esc) {
            if (++i >= p.size())
                break;
            c = p[i];
        }
        const char32_t one[1] = { c };
        prefix += QString::fromUcs4(one, 1);
    }
    return prefix;
}

// The pattern's prefix into `prefix`; false when the call's result is given
// already (a null pattern, a bad escape).
bool prefixArg(sqlite3_context* ctx, int argc, sqlite3_value** argv, QString* prefix)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return false;
    }
    bool ok = true;
    *prefix = likePrefix(argc, argv, &ok);
    if (!ok)
        sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
    return ok;
}

void likeFromFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    QString prefix;
    if (prefixArg(ctx, argc, argv, &prefix))
        resultText(ctx, prefix);
}

// Above every text the prefix begins: the prefix and the last code point. With
// no prefix, a blob, which sorts after every text.
void likeToFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    QString prefix;
    if (!prefixArg(ctx, argc, argv, &prefix))
        return;
    if (prefix.isEmpty())
        return sqlite3_result_zeroblob(ctx, 0);
    const char32_t last[1] = { 0x10FFFF };
    resultText(ctx, prefix + QString::fromUcs4(last, 1));
}

} // namespace

QString foldedCase(const QString& text)
{
    QList<uint> cps = text.toUcs4();
    for (uint& c : cps)
        c = fold(c);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData()), cps.size());
}

void installTextFolding(sqlite3* h)
{
    if (!h)
        return;
    sqlite3_create_collation_v2(h, "NOCASE", SQLITE_UTF8, nullptr, &compareFolded, nullptr);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(h, "upper", 1, flags, nullptr, &upperFn, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "lower", 1, flags, nullptr, &lowerFn, nullptr, nullptr, nullptr);
    for (int n : { 2, 3 })
        sqlite3_create_function_v2(h, "tq_like", n, flags, nullptr, &likeFn, nullptr, nullptr, nullptr);
    for (int n : { 1, 2 }) {
        sqlite3_create_function_v2(h, "tq_likefrom", n, flags, nullptr, &likeFromFn, nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(h, "tq_liketo", n, flags, nullptr, &likeToFn, nullptr, nullptr, nullptr);
    }
}

} // namespace db
