/*
 * Text helpers for reading HL7 and ASTM. They decode bytes by charset, where Auto takes UTF-8 when
 * the bytes are valid UTF-8 and GBK otherwise. They split text into non-blank lines and delimited
 * segments, resolve HL7 escape sequences and produce them, and pick out repetitions, components
 * and subcomponents of a field. Field access composes as Repetitions, then Components, then
 * FirstSubcomponent, then Unescape, then trim. They also collect de-duplicated specimen
 * identifiers and map result-status codes of either format to a Status.
 */
#include "laboratory/MessageText.h"

#include "common/Gbk.h"

#include <QStringDecoder>

namespace tj::laboratory::detail {

namespace {

// Windows-1252 in 0x80..0x9F (0 where the code page has no character);
// 0xA0..0xFF are the Latin-1 characters of the same codes.
constexpr char16_t Cp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Bytes below 0x80 and from 0xA0 to 0xFF keep their own code point. Bytes from 0x80 to 0x9F go
// through the table, where a 0 entry becomes U+FFFD.
QString fromCp1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0)
            out.append(QChar(Cp1252High[b - 0x80] ? Cp1252High[b - 0x80] : char16_t(0xFFFD)));
        else
            out.append(QChar(char16_t(b)));
    }
    return out;
}

// Characters without a byte in the code page become '?'. The zero entries of the table never
// match, because u == 0 is already taken by the first test.
QByteArray toCp1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i)
            if (Cp1252High[i] == u)
                b = char(0x80 + i);
        out.append(b);
    }
    return out;
}

// Strips the three-byte UTF-8 byte order mark when present.
QByteArray withoutBom(const QByteArray& bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
}

}  // namespace

// A stateless decoder judges only these bytes. The decoded text is thrown away; hasError() tells
// whether any sequence was invalid.
bool IsValidUtf8(const QByteArray& bytes)
{
    QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString s = d.decode(bytes);
    Q_UNUSED(s);
    return !d.hasError();
}

// The byte order mark is removed whatever the charset.
QString Decode(const QByteArray& raw, Charset charset)
{
    const QByteArray bytes = withoutBom(raw);
    switch (charset) {
    case Charset::Utf8:
        return QString::fromUtf8(bytes);
    case Charset::Gb18030:
        return common::fromGbk(bytes);
    case Charset::Windows1252:
        return fromCp1252(bytes);
    case Charset::Auto:
        break;
    }
    // Pure ASCII is valid UTF-8, so it decodes as UTF-8; only bytes with an invalid UTF-8 sequence
    // fall to GBK.
    return IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : common::fromGbk(bytes);
}

// No byte order mark is written; Auto encodes as UTF-8.
QByteArray Encode(const QString& text, Charset charset)
{
    switch (charset) {
    case Charset::Gb18030:
        return common::toGbk(text);
    case Charset::Windows1252:
        return toCp1252(text);
    case Charset::Utf8:
    case Charset::Auto:
        break;
    }
    return text.toUtf8();
}

Segment SplitSegment(const QString& text, const Delimiters& d, bool hl7)
{
    Segment s;
    const QStringList parts = text.split(d.field);
    s.type = parts.value(0).trimmed().toUpper();
    s.fields.reserve(parts.size() + 2);
    // fields[0] stays empty so that fields[n] is field n.
    s.fields.append(QString());
    if (hl7) {
        if (s.type == QLatin1String("MSH")) {
            // MSH-1 is the field separator itself, MSH-2 the encoding characters.
            s.fields.append(QString(d.field));
            for (int i = 1; i < parts.size(); ++i)
                s.fields.append(parts[i]);
        } else {
            for (int i = 1; i < parts.size(); ++i)
                s.fields.append(parts[i]);
        }
    } else {
        // ASTM counts the record type as field 1.
        s.fields.append(parts);
    }
    return s;
}

// Both CR and LF end a line, so CRLF yields no empty line. Blank lines are dropped, and kept lines
// are not trimmed.
QStringList Lines(const QString& text)
{
    QStringList out;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // Running i up to n flushes the last line, which has no line end.
    for (qsizetype i = 0; i <= n; ++i) {
        if (i == n || text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\n')) {
            if (i > start) {
                const QString line = text.mid(start, i - start);
                if (!line.trimmed().isEmpty())
                    out.append(line);
            }
            start = i + 1;
        }
    }
    return out;
}

QString Unescape(const QString& text, const Delimiters& d)
{
    // Without an escape character, or with none in the text, the text is returned as it is.
    if (d.escape.isNull() || !text.contains(d.escape))
        return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != d.escape) {
            out.append(c);
            continue;
        }
        // A sequence runs to the next escape character; an escape without a partner is copied with
        // the rest of the text verbatim.
        const qsizetype end = text.indexOf(d.escape, i + 1);
        if (end < 0) {
            out.append(text.mid(i));
            break;
        }
        const QString seq = text.mid(i + 1, end - i - 1);
        bool known = true;
        if (seq == QLatin1String("F"))
            out.append(d.field);
        else if (seq == QLatin1String("S"))
            out.append(d.component);
        else if (seq == QLatin1String("T") && !d.subcomponent.isNull())
            out.append(d.subcomponent);
        else if (seq == QLatin1String("R"))
            out.append(d.repetition);
        else if (seq == QLatin1String("E"))
            out.append(d.escape);
        else if (seq == QLatin1String(".br"))
            out.append(QLatin1Char('\n'));
        else if (seq == QLatin1String("H") || seq == QLatin1String("N") || seq.startsWith(QLatin1Char('.'))
                 || ((seq.startsWith(QLatin1Char('C')) || seq.startsWith(QLatin1Char('M'))) && seq.size() >= 5))
            ;  // highlighting, formatting and character-set switches: nothing to keep
        else if (seq.startsWith(QLatin1Char('X')) && seq.size() >= 3 && (seq.size() - 1) % 2 == 0) {
            // fromHex skips characters that are not hex, so the length check rejects digit strings
            // that do not give one byte per two digits. With escape '\', "\X41\" yields one byte,
            // decoded with Auto to "A".
            const QByteArray bytes = QByteArray::fromHex(seq.mid(1).toLatin1());
            if (bytes.size() * 2 == seq.size() - 1)
                out.append(Decode(bytes, Charset::Auto));
            else
                known = false;
        } else
            known = false;
        if (!known)
            out.append(text.mid(i, end - i + 1));
        // Moves past the closing escape character.
        i = end;
    }
    return out;
}

QString Escape(const QString& text, const Delimiters& d)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        QString seq;
        // The escape character is tested first, so it is written as its own sequence rather than
        // passed through.
        if (c == d.escape)
            seq = QStringLiteral("E");
        else if (c == d.field)
            seq = QStringLiteral("F");
        else if (c == d.component)
            seq = QStringLiteral("S");
        else if (c == d.repetition)
            seq = QStringLiteral("R");
        else if (!d.subcomponent.isNull() && c == d.subcomponent)
            seq = QStringLiteral("T");
        else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // Line ends become a space, not \.br\, so escaped text never breaks a segment.
            out.append(QLatin1Char(' '));
            continue;
        }
        if (seq.isEmpty())
            out.append(c);
        else
            out.append(d.escape + seq + d.escape);
    }
    return out;
}

QStringList Repetitions(const QString& field, const Delimiters& d)
{
    if (d.repetition.isNull())
        return {field};
    return field.split(d.repetition);
}

QStringList Components(const QString& repetition, const Delimiters& d)
{
    return repetition.split(d.component);
}

QString FirstSubcomponent(const QString& component, const Delimiters& d)
{
    if (d.subcomponent.isNull())
        return component;
    const qsizetype at = component.indexOf(d.subcomponent);
    return at < 0 ? component : component.left(at);
}

// c counts from 1, and only the first repetition is read; a missing component gives an empty
// string. Field "a^b~c" with c = 2 gives "b".
QString ComponentText(const QString& field, int c, const Delimiters& d)
{
    const QStringList comps = Components(Repetitions(field, d).value(0), d);
    return Unescape(FirstSubcomponent(comps.value(c - 1), d), d).trimmed();
}

QString FieldText(const QString& field, const Delimiters& d)
{
    return Unescape(field, d).trimmed();
}

QString RepetitionsText(const QString& field, const Delimiters& d)
{
    QStringList parts;
    for (const QString& r : Repetitions(field, d)) {
        const QString t = Unescape(r, d).trimmed();
        if (!t.isEmpty())
            parts << t;
    }
    // Non-empty repetitions are joined with '~' whatever the message's own repetition character.
    return parts.join(QLatin1Char('~'));
}

void AddCandidate(QStringList& list, const QString& text)
{
    if (!text.isEmpty() && !list.contains(text))
        list.append(text);
}

QStringList SpecimenCandidates(const QString& field, int component, const Delimiters& d)
{
    QStringList out;
    for (const QString& rep : Repetitions(field, d)) {
        const QStringList comps = Components(rep, d);
        // A positive component takes only that component of each repetition. Otherwise every
        // component and the whole repetition are candidates: "123^A" yields "123", "A" and
        // "123^A", skipping empties and duplicates.
        if (component > 0) {
            AddCandidate(out, Unescape(FirstSubcomponent(comps.value(component - 1), d), d).trimmed());
            continue;
        }
        for (const QString& c : comps)
            AddCandidate(out, Unescape(FirstSubcomponent(c, d), d).trimmed());
        AddCandidate(out, Unescape(rep, d).trimmed());
    }
    return out;
}

void AddSpecimenCandidates(LabResult& r, const std::vector<FieldPath>& paths,
                           const std::function<const Segment*(const QString& type)>& segmentOf, const Delimiters& d)
{
    for (const FieldPath& p : paths)
        if (const Segment* s = segmentOf(p.segment))
            for (const QString& c : SpecimenCandidates(s->field(p.field), p.component, d))
                AddCandidate(r.specimen, c);
    // The first candidate is shown; with none, specimenShown is empty.
    r.specimenShown = r.specimen.value(0);
}

bool IsHl7StatusLetter(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    return t.size() == 1 && QStringLiteral("ACDFINOPRSUWX").contains(t[0]);
}

Status StatusOf(const QString& code, Format format)
{
    const QString c = code.trimmed().toUpper();
    // An empty code counts as final, and C means corrected in both formats.
    if (c.isEmpty())
        return Status::Final;
    if (c == QLatin1String("C"))
        return Status::Corrected;
    if (format == Format::Hl7) {
        // Table 0085: F final, U changed to final; P, R, S, I, A not yet
        // final; X cannot be obtained, D deleted, W wrong, N not asked,
        // O order detail only.
        if (c == QLatin1String("F") || c == QLatin1String("U"))
            return Status::Final;
        if (c == QLatin1String("X") || c == QLatin1String("D") || c == QLatin1String("W") || c == QLatin1String("N")
            || c == QLatin1String("O"))
            return Status::Cancelled;
        return Status::Preliminary;
    }
    // E1394 R-9: F final, V verified, R previously transmitted, N new, Q
    // response to a query, M MIC level, W a warning on a final result;
    // P preliminary, S partial, I pending; X cannot be done.
    if (QStringLiteral("FVRNQMW").contains(c[0]) && c.size() == 1)
        return Status::Final;
    if (c == QLatin1String("X") || c == QLatin1String("D"))
        return Status::Cancelled;
    return Status::Preliminary;
}

}  // namespace tj::laboratory::detail
