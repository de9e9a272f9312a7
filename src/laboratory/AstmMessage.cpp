// ASTM E1394 (LIS2-A2): a message from H to L; the results (R) of each order
// (O) with the specimen ids of the order.
#include "laboratory/MessageText.h"

namespace tj::laboratory::detail {

namespace {

// The value of R-4: the non-empty components of each repetition (senders
// put text in the first component and numbers in the second, "NOT
// DETECTED^" or "^24.7").
QString valueText(const QString& field, const Delimiters& d)
{
    QStringList parts;
    for (const QString& rep : Repetitions(field, d))
        for (const QString& c : Components(rep, d)) {
            const QString t = Unescape(c, d).trimmed();
            if (!t.isEmpty())
                parts << t;
        }
    return parts.join(QLatin1Char(' '));
}

// Test code candidates of R-3 (universal test id ^ name ^ type ^ local
// code ^ ...): the local code (component 4, or the first non-empty one
// after it: senders shift it by one), or the whole field when the first
// components are used too and the code alone would not tell tests apart.
QStringList codeCandidates(const QString& field, const Delimiters& d)
{
    const QStringList comps = Components(Repetitions(field, d).value(0), d);
    QStringList texts;
    for (const QString& c : comps)
        texts << Unescape(c, d).trimmed();
    const QString whole = FieldText(field, d);
    QString local;
    for (int i = 3; i < texts.size() && local.isEmpty(); ++i)
        local = texts[i];
    const bool leadingUsed = !texts.value(0).isEmpty() || !texts.value(1).isEmpty() || !texts.value(2).isEmpty();
    QStringList out;
    if (!local.isEmpty() && !leadingUsed)
        AddCandidate(out, local);
    else if (local.isEmpty() && texts.size() <= 1)
        AddCandidate(out, texts.value(0));
    AddCandidate(out, whole);
    for (int i = 3; i < texts.size(); ++i)
        AddCandidate(out, texts[i]);
    for (int i = 0; i < 3 && i < texts.size(); ++i)
        AddCandidate(out, texts[i]);
    return out;
}

}  // namespace

LabMessage ReadAstmMessage(const QByteArray& bytes, const SettingsLookup& settings)
{
    LabMessage m;
    m.format = Format::Astm;
    m.bytes = bytes;
    m.charset = IsValidUtf8(bytes) ? Charset::Utf8 : Charset::Gb18030;

    Delimiters d;
    std::vector<Segment> records;
    auto parse = [&](const QString& text) -> QString {
        records.clear();
        const QStringList lines = Lines(text);
        const QString h = lines.value(0).trimmed();
        if (!h.startsWith(QLatin1Char('H')) || h.size() < 5)
            return QStringLiteral("不是ASTM消息：第一条记录不是H记录");
        d = Delimiters();
        d.field = h[1];
        d.repetition = h[2];
        d.component = h[3];
        d.escape = h[4];
        d.subcomponent = QChar();
        for (const QString& line : lines) {
            // Records may keep blanks before them where frames were cut.
            QString l = line;
            while (!l.isEmpty() && (l[0] == QLatin1Char(' ') || l[0] == QLatin1Char('\t')))
                l.remove(0, 1);
            records.push_back(SplitSegment(l, d, false));
        }
        return QString();
    };
    auto sourcesOf = [&] {
        m.sources.clear();
        const QString sender = records.front().field(5);
        AddCandidate(m.sources, FieldText(sender, d));
        AddCandidate(m.sources, ComponentText(sender, 1, d));
    };

    m.error = parse(Decode(bytes, m.charset));
    if (!m.error.isEmpty())
        return m;
    sourcesOf();
    SourceSettings s;
    if (settings)
        s = settings(m.sources);
    if (s.charset != Charset::Auto && s.charset != m.charset) {
        m.charset = s.charset;
        m.error = parse(Decode(bytes, m.charset));
        if (!m.error.isEmpty())
            return m;
        sourcesOf();
    }
    m.controlId = FieldText(records.front().field(3), d);
    m.version = FieldText(records.front().field(13), d);
    const std::vector<FieldPath>& paths = s.specimenFields.empty() ? DefaultSpecimenFields(Format::Astm) : s.specimenFields;

    int patient = -1, order = -1, group = 0;
    for (int i = 1; i < int(records.size()); ++i) {
        const Segment& rec = records[i];
        const QString t = rec.type.left(1);
        if (t == QLatin1String("P")) {
            patient = i;
            order = -1;
        } else if (t == QLatin1String("O")) {
            order = i;
            ++group;
        } else if (t == QLatin1String("L")) {
            break;
        } else if (t == QLatin1String("R")) {
            LabResult r;
            r.group = std::max(group, 1);
            r.sequence = FieldText(rec.field(2), d).toInt();
            r.codes = codeCandidates(rec.field(3), d);
            r.value = valueText(rec.field(4), d);
            r.units = FieldText(rec.field(5), d);
            r.range = FieldText(rec.field(6), d);
            r.flag = RepetitionsText(rec.field(7), d);
            r.statusCode = FieldText(rec.field(9), d).toUpper();
            r.status = StatusOf(r.statusCode, Format::Astm);
            AddSpecimenCandidates(r, paths, [&](const QString& type) -> const Segment* {
                const int at = type == QLatin1String("O")   ? order
                               : type == QLatin1String("P") ? patient
                               : type == QLatin1String("H") ? 0
                               : type == QLatin1String("R") ? i
                                                            : -1;
                return at < 0 ? nullptr : &records[at];
            }, d);
            m.results.push_back(std::move(r));
        }
    }
    return m;
}

}  // namespace tj::laboratory::detail
