/*
 * Builds SQL text from a printf-style format and a list of typed arguments. The format is first
 * cut into lexemes by the statement scanner, so each %s is escaped according to where it stands:
 * inside a string literal, inside a quoted name, or in plain text. %d takes only integers, and %f
 * takes numbers rounded in decimal. Any mismatch between the format and its arguments throws
 * std::logic_error and nothing is returned.
 */
#include "platform/db/SqlText.h"

#include "platform/db/SqlLexer.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace tj::db {

namespace {

// Every misuse ends here, and the message repeats the whole format so the faulty call can be found
// from the text alone.
[[noreturn]] void fail(const char* fmt, const std::string& why)
{
    throw std::logic_error("SqlText::format(\"" + std::string(fmt) + "\"): " + why);
}

// Rounds on the digit string, not in binary: 2.675 at precision 2 has fraction "675", the digit at
// index 2 is '5', so "267" becomes "268" and the result is "2.68".
QString fixed(double d, int precision, const char* fmt)
{
    if (!std::isfinite(d))
        fail(fmt, "a number that is not finite");
    // Rounded once, half away from zero, on the shortest decimal text of the
    // number, so 2.675 formats as 2.68 as written and 0.884955 as 0.88 (a
    // detour through four decimals would give 0.8850 and then 0.89).
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(d), std::chars_format::fixed);
    if (res.ec != std::errc())
        return QString::number(d, 'f', precision);
    std::string digits(buf, res.ptr);
    const std::size_t point = digits.find('.');
    std::string whole = point == std::string::npos ? digits : digits.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
    // Only the first dropped digit decides: 0.884955 at two decimals looks at '4' and stays 0.88.
    const bool up = fraction.size() > std::size_t(precision) && fraction[std::size_t(precision)] >= '5';
    // Short fractions are padded with zeros, so 1.5 at precision 3 becomes fraction "500".
    fraction.resize(std::size_t(precision), '0');
    std::string all = whole + fraction;
    // The carry turns trailing nines into zeros: 9.995 at precision 2 gives "999", which becomes
    // "000"; a '1' is then put in front, giving "1000" and so "10.00".
    if (up) {
        int i = int(all.size()) - 1;
        for (; i >= 0 && all[std::size_t(i)] == '9'; --i)
            all[std::size_t(i)] = '0';
        if (i < 0)
            all.insert(all.begin(), '1');
        else
            ++all[std::size_t(i)];
    }
    // The last precision characters are the fraction again, so a carry that added a digit
    // lengthens only the whole part.
    whole = all.substr(0, all.size() - std::size_t(precision));
    fraction = all.substr(all.size() - std::size_t(precision));
    std::string out = whole;
    if (precision > 0)
        out += '.' + fraction;
    // The minus sign is added only when a nonzero digit remains, so -0.001 at two decimals prints
    // "0.00".
    if (std::signbit(d) && out.find_first_not_of("0.") != std::string::npos)
        out.insert(out.begin(), '-');
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

}  // namespace

// Doubles each single quote so the text can stand between quotes: it's becomes it''s.
QString SqlText::escaped(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return s;
}

QString SqlText::quoted(const QString& text)
{
    return QLatin1Char('\'') + escaped(text) + QLatin1Char('\'');
}

QString SqlText::formatList(const char* fmt, const std::vector<Arg>& args)
{
    if (!fmt)
        fail("", "no format");
    // Where each conversion stands is read with the statement scanner, so a
    // quote inside a comment or a [bracketed name] does not change what
    // follows it.
    const QString f = QString::fromUtf8(fmt);
    std::vector<sql::Lexeme> lexemes;
    {
        sql::Lexer lexer(f);
        sql::Lexeme l;
        while (lexer.next(l))
            lexemes.push_back(l);
    }
    std::size_t at = 0;  // the lexeme holding position i
    // This lookup only moves forward, which works because conversions are visited in increasing
    // position. It returns the first lexeme ending after i, or the last lexeme.
    auto lexemeAt = [&](int i) -> const sql::Lexeme& {
        while (at + 1 < lexemes.size() && lexemes[at].end <= i)
            ++at;
        return lexemes[at];
    };

    QString out;
    const int n = int(f.size());
    out.reserve(n + 32 * int(args.size()));
    std::size_t next = 0;
    // Literal text is copied in runs, from chunk up to the next '%'.
    int chunk = 0;  // start of the literal text not yet copied
    for (int i = 0; i < n; ++i) {
        if (f[i] != QLatin1Char('%'))
            continue;
        out += QStringView(f).mid(chunk, i - chunk);
        int j = i + 1;
        // "%%" writes one percent sign and uses no argument.
        if (j < n && f[j] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            chunk = i = j;
            ++chunk;
            continue;
        }
        const sql::Lexeme& where = lexemeAt(i);
        if (where.kind == sql::Lexeme::Comment)
            fail(fmt, "a conversion inside a comment");
        int precision = -1;
        // The digits after '.' give the precision, so "%.2f" gives 2.
        if (j < n && f[j] == QLatin1Char('.')) {
            ++j;
            precision = 0;
            while (j < n && f[j] >= QLatin1Char('0') && f[j] <= QLatin1Char('9'))
                precision = precision * 10 + (f[j++].unicode() - '0');
            if (precision > 15)
                fail(fmt, "precision too large");
        }
        // 'l' modifiers, as in %ld, are skipped; the argument's own type decides how it is
        // written.
        while (j < n && f[j] == QLatin1Char('l'))
            ++j;
        if (j >= n)
            fail(fmt, "a '%' at the end of the format");
        const char conv = char(f[j].unicode());
        if (next >= args.size())
            fail(fmt, "fewer arguments than conversions");
        const Arg& a = args[next++];
        switch (conv) {
        case 'd':
        case 'i':
        case 'u':
            if (precision >= 0)
                fail(fmt, "precision given to %d");
            if (!std::holds_alternative<qint64>(a.v))
                fail(fmt, "argument " + std::to_string(next) + " of %d is not an integer");
            out += QString::number(std::get<qint64>(a.v));
            break;
        case 's':
            if (const auto* s = std::get_if<QString>(&a.v)) {
                // The lexeme holding the conversion decides the escaping: in a literal, quotes are
                // doubled; in [a] or "a", the closing mark is doubled, so x]y inside brackets
                // becomes x]]y; elsewhere the text is inserted as given.
                if (where.kind == sql::Lexeme::String) {
                    out += escaped(*s);
                } else if (where.kind == sql::Lexeme::Name) {
                    // Inside a quoted name its closing mark is doubled.
                    const QChar open = f[where.begin];
                    const QChar close = open == QLatin1Char('[') ? QLatin1Char(']') : open;
                    QString name = *s;
                    out += name.replace(close, QString(2, close));
                } else {
                    out += *s;
                }
            } else if (const auto* v = std::get_if<qint64>(&a.v)) {
                out += QString::number(*v);
            } else {
                fail(fmt, "argument " + std::to_string(next) + " of %s is not text");
            }
            break;
        case 'f': {
            // With no precision, %f writes six decimals, as printf does. A Currency with at most
            // four decimals is written by its own toString; beyond that it goes through its double
            // value.
            const int p = precision < 0 ? 6 : precision;
            if (const auto* d = std::get_if<double>(&a.v))
                out += fixed(*d, p, fmt);
            else if (const auto* c2 = std::get_if<Currency>(&a.v))
                out += p <= 4 ? c2->toString(p) : QString::number(c2->toDouble(), 'f', p);
            else if (const auto* v = std::get_if<qint64>(&a.v))
                out += fixed(double(*v), p, fmt);
            else
                fail(fmt, "argument " + std::to_string(next) + " of %f is not a number");
            break;
        }
        default:
            fail(fmt, std::string("unsupported conversion '%") + conv + "'");
        }
        // Scanning resumes after the conversion letter.
        i = j;
        chunk = j + 1;
    }
    out += QStringView(f).mid(chunk);
    // Arguments must match conversions exactly, in both directions.
    if (next != args.size())
        fail(fmt, "more arguments than conversions");
    return out;
}

}  // namespace tj::db
