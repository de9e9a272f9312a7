/*
 * Implements the one text and value order by first folding each code point (full-width forms and
 * the ideographic space to ASCII, and a–z to upper case unless case counts), then mapping it to a
 * sort key. ASCII keeps its code, a character with a GBK code takes that code, and any other
 * character sorts after all of these by its code point. One comparison loop runs over either a
 * UTF-16 cursor (QString) or a UTF-8 cursor (SQLite's bytes), so both sides order text alike, and
 * trailing spaces are cut before comparing. LIKE runs a recursive matcher over fully folded UTF-32
 * strings, and value comparison ranks types before comparing within a type.
 */
#include "platform/db/TextOrder.h"

#include "platform/db/GbkText.h"

#include <cstring>

namespace tj::db {

namespace {

// Only ASCII a–z change case, so letters outside ASCII keep theirs. For example, full-width ａ
// (0xFF41) minus 0xFEE0 gives 'a' (0x61), which becomes 'A' when case is ignored.
inline char32_t fold(char32_t c, bool caseSensitive)
{
    if (c >= 0xFF01 && c <= 0xFF5E)
        c -= 0xFEE0;  // full-width forms compare as their ASCII originals
    else if (c == 0x3000)
        c = 0x20;
    if (!caseSensitive && c >= 'a' && c <= 'z')
        c -= 32;
    return c;
}

// A zero from gbk::code is taken as "no GBK code". Such characters key at 0x10000 plus their code
// point, which places them after every key below 0x10000.
inline quint32 sortKey(char32_t c)
{
    if (c < 0x80)
        return c;
    const quint16 g = gbk::code(c);
    return g ? g : 0x10000 + c;
}

// Code points of UTF-8 bytes.
struct Utf8Cursor {
    const unsigned char* p;
    const unsigned char* end;
    bool atEnd() const { return p >= end; }
    // gbk::next decodes one code point and moves p past its bytes.
    char32_t next() { return gbk::next(p, end); }
};

// Code points of UTF-16 text.
struct Utf16Cursor {
    const char16_t* p;
    const char16_t* end;
    bool atEnd() const { return p >= end; }
    char32_t next()
    {
        const char16_t u = *p++;
        // A high surrogate joins a following low one into one code point; an unpaired surrogate is
        // returned as it stands.
        if (QChar::isHighSurrogate(u) && p < end && QChar::isLowSurrogate(*p))
            return QChar::surrogateToUcs4(u, *p++);
        return u;
    }
};

template <typename Cursor>
int compareCursors(Cursor a, Cursor b, bool caseSensitive)
{
    // The first differing key decides. When one side runs out first, the longer text follows, so
    // 'AB' comes before 'ABC'.
    while (!a.atEnd() && !b.atEnd()) {
        const quint32 x = sortKey(fold(a.next(), caseSensitive));
        const quint32 y = sortKey(fold(b.next(), caseSensitive));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (!a.atEnd())
        return 1;
    if (!b.atEnd())
        return -1;
    return 0;
}

Utf16Cursor trimmedCursor(const QString& s)
{
    const char16_t* p = reinterpret_cast<const char16_t*>(s.utf16());
    const char16_t* end = p + s.size();
    // Only U+0020 is cut, and only at the end: 'ab  ' equals 'ab', but ' ab' does not.
    while (end > p && end[-1] == u' ')
        --end;
    return {p, end};
}

// Integers and reals share one rank so that they compare with each other by value.
int rankOf(const Value& v)
{
    switch (v.type()) {
    case Value::Type::Null: return 0;
    case Value::Type::Integer:
    case Value::Type::Real: return 1;
    case Value::Type::Text: return 2;
    case Value::Type::Blob: return 3;
    }
    return 0;
}

// Pattern and text arrive already folded, so plain equality here is the collation's equality. An
// escape with a following character matches exactly that character; an escape as the last pattern
// character is matched as itself.
bool likeMatch(const char32_t* p, const char32_t* pe, const char32_t* s, const char32_t* se, char32_t esc)
{
    while (p < pe) {
        char32_t c = *p;
        if (c == esc && p + 1 < pe) {
            if (s >= se || *s != p[1])
                return false;
            p += 2;
            ++s;
            continue;
        }
        // A run of % counts as one, and a trailing % accepts the rest. Otherwise every split point
        // is tried, including the empty rest (s == se): 'A%C' against 'ABC' tries 'BC' and then
        // 'C', which matches.
        if (c == U'%') {
            while (p < pe && *p == U'%')
                ++p;
            if (p == pe)
                return true;
            for (; s <= se; ++s)
                if (likeMatch(p, pe, s, se, esc))
                    return true;
            return false;
        }
        if (s >= se)
            return false;
        if (c == U'_') {
            ++p;
            ++s;
            continue;
        }
        // A '[' with no closing ']' falls through and matches a literal '['. Since the pattern is
        // folded too, [a-c] arrives as [A-C] and matches text 'b', which arrives as 'B'. In `in ==
        // negate`, a member fails a negated set and a non-member fails a plain one.
        if (c == U'[') {
            const char32_t* q = p + 1;
            bool negate = false;
            if (q < pe && *q == U'^') {
                negate = true;
                ++q;
            }
            const char32_t* close = q;
            while (close < pe && *close != U']')
                ++close;
            if (close < pe) {
                bool in = false;
                for (const char32_t* r = q; r < close; ++r) {
                    if (r + 2 < close && r[1] == U'-') {
                        if (*s >= r[0] && *s <= r[2])
                            in = true;
                        r += 2;
                    } else if (*r == *s) {
                        in = true;
                    }
                }
                if (in == negate)
                    return false;
                p = close + 1;
                ++s;
                continue;
            }
        }
        if (c != *s)
            return false;
        ++p;
        ++s;
    }
    // The pattern is used up, so the match holds only if the text is used up too.
    return s == se;
}

// Always folds ignoring case, as LIKE compares.
std::u32string folded(const QString& s)
{
    std::u32string out;
    out.reserve(std::size_t(s.size()));
    Utf16Cursor c{reinterpret_cast<const char16_t*>(s.utf16()), reinterpret_cast<const char16_t*>(s.utf16()) + s.size()};
    while (!c.atEnd())
        out.push_back(fold(c.next(), false));
    return out;
}

}  // namespace

int compareText(const QString& a, const QString& b)
{
    return compareCursors(trimmedCursor(a), trimmedCursor(b), false);
}

// Trailing spaces are cut from the byte lengths before any comparison, as trimmedCursor does for
// QString.
int compareTextUtf8(const char* a, int alen, const char* b, int blen, bool caseSensitive)
{
    while (alen > 0 && a[alen - 1] == ' ')
        --alen;
    while (blen > 0 && b[blen - 1] == ' ')
        --blen;
    // Equal bytes are equal text; grouping and distinct counts compare equal
    // texts again and again.
    if (alen == blen && std::memcmp(a, b, std::size_t(alen)) == 0)
        return 0;
    const auto* pa = reinterpret_cast<const unsigned char*>(a);
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    const auto* ea = pa + alen;
    const auto* eb = pb + blen;
    // ASCII characters weigh their own (folded) code: compared directly up to
    // the first other character, from where the cursors go on.
    while (pa < ea && pb < eb && *pa < 0x80 && *pb < 0x80) {
        const char32_t x = fold(*pa, caseSensitive), y = fold(*pb, caseSensitive);
        if (x != y)
            return x < y ? -1 : 1;
        ++pa;
        ++pb;
    }
    // Only whole ASCII bytes have been consumed, so both pointers sit on character boundaries
    // where the decoding cursors can take over.
    return compareCursors(Utf8Cursor{pa, ea}, Utf8Cursor{pb, eb}, caseSensitive);
}

// Only ASCII digits form number runs; full-width or other digits compare as text.
int compareNumberedText(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = a[i].isDigit() && a[i].unicode() < 128, digitB = b[j].isDigit() && b[j].unicode() < 128;
        if (digitA && digitB) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit() && a[ei].unicode() < 128)
                ++ei;
            while (ej < b.size() && b[ej].isDigit() && b[ej].unicode() < 128)
                ++ej;
            // Leading zeros aside, the longer run is the larger number.
            QStringView ra = QStringView(a).mid(i, ei - i), rb = QStringView(b).mid(j, ej - j);
            while (ra.size() > 1 && ra.front() == u'0')
                ra = ra.mid(1);
            while (rb.size() > 1 && rb.front() == u'0')
                rb = rb.mid(1);
            // '1-10' against '1-2' compares the runs '10' and '2'. The longer run wins, so '1-10'
            // follows.
            if (ra.size() != rb.size())
                return ra.size() < rb.size() ? -1 : 1;
            // Runs of equal length compare digit by digit, which for digits is numeric order.
            if (const int c = ra.compare(rb); c != 0)
                return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        // Up to the next digit on either side, the texts compare as text.
        qsizetype ei = i, ej = j;
        while (ei < a.size() && !(a[ei].isDigit() && a[ei].unicode() < 128))
            ++ei;
        while (ej < b.size() && !(b[ej].isDigit() && b[ej].unicode() < 128))
            ++ej;
        if (const int c = compareText(a.mid(i, ei - i), b.mid(j, ej - j)); c != 0)
            return c;
        i = ei;
        j = ej;
    }
    // When one side is left over, the longer text follows. When all parts tie, as '01' and '1' do,
    // the whole texts break the tie, and '0' before '1' puts '01' first.
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return compareText(a, b);
}

int compareValues(const Value& a, const Value& b)
{
    const int ra = rankOf(a), rb = rankOf(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (a.type()) {
    case Value::Type::Null:
        return 0;
    case Value::Type::Integer:
    case Value::Type::Real:
        // Two integers compare exactly; a mix with a real compares as doubles.
        if (a.type() == Value::Type::Integer && b.type() == Value::Type::Integer)
            return a.toInteger() < b.toInteger() ? -1 : a.toInteger() > b.toInteger() ? 1 : 0;
        return a.toDouble() < b.toDouble() ? -1 : a.toDouble() > b.toDouble() ? 1 : 0;
    case Value::Type::Text:
        return compareText(a.toString(), b.toString());
    case Value::Type::Blob: {
        const QByteArray x = a.toBlob(), y = b.toBlob();
        // The common prefix is compared by bytes, then the shorter blob comes first.
        const int r = std::memcmp(x.constData(), y.constData(), std::size_t(std::min(x.size(), y.size())));
        if (r != 0)
            return r < 0 ? -1 : 1;
        return x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
    }
    }
    return 0;
}

int compareNumberedValues(const Value& a, const Value& b)
{
    // A null keeps its place first; values of any other type compare by their text.
    if (a.isNull() || b.isNull())
        return compareValues(a, b);
    return compareNumberedText(a.toString(), b.toString());
}

std::u32string foldedUtf8(const char* utf8, int len)
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    Utf8Cursor c{p, p + len};
    std::u32string s;
    s.reserve(std::size_t(len));
    while (!c.atEnd())
        s.push_back(fold(c.next(), false));
    return s;
}

bool likeFolded(const std::u32string& text, const std::u32string& pattern, char32_t escape)
{
    return likeMatch(pattern.data(), pattern.data() + pattern.size(), text.data(), text.data() + text.size(), escape);
}

bool likeText(const QString& text, const QString& pattern, QChar escape)
{
    // With no escape, 0xFFFFFFFF is passed, which no folded character equals. A given escape is
    // folded like the pattern, so it is still recognised after folding.
    const char32_t esc = escape.isNull() ? 0xFFFFFFFF : fold(escape.unicode(), false);
    return likeFolded(folded(text), folded(pattern), esc);
}

}  // namespace tj::db
