// HL7 v2 (2.3 to 2.5.1) ORU^R01: the results (OBX) of each order (OBR) with
// the specimen ids of the order, its specimen (SPM) and the patient (PID).
#include "laboratory/MessageText.h"

namespace tj::laboratory::detail {

namespace {

// MSH-18 read before the text is decoded: the bytes as Latin-1.
QString declaredCharset(const QByteArray& bytes)
{
    const QString latin = QString::fromLatin1(bytes.left(bytes.indexOf('\r') < 0 ? 2048 : bytes.indexOf('\r')));
    if (latin.size() < 8)
        return QString();
    Delimiters d;
    d.field = latin[3];
    const Segment msh = SplitSegment(Lines(latin).value(0), d, true);
    return msh.field(18).trimmed();
}

Charset autoCharset(const QByteArray& bytes)
{
    if (IsValidUtf8(bytes))
        return Charset::Utf8;
    // Not UTF-8: what MSH-18 names, GB18030 otherwise (the Chinese senders'
    // other encoding).
    const QString declared = declaredCharset(bytes);
    const std::optional<Charset> named = CharsetFromName(declared.section(QLatin1Char('^'), 0, 0));
    if (named && *named != Charset::Utf8)
        return *named;
    return Charset::Gb18030;
}

// The value of OBX-5 as text, by the value type of OBX-2.
QString valueText(const QString& field, const QString& type, const Delimiters& d)
{
    QStringList parts;
    for (const QString& rep : Repetitions(field, d)) {
        const QStringList c = Components(rep, d);
        auto comp = [&](int i) { return Unescape(FirstSubcomponent(c.value(i - 1), d), d).trimmed(); };
        QString text;
        if (type == QLatin1String("SN")) {
            // comparator ^ number ^ separator or suffix ^ number: "<^0.5", "^100^-^200", "^1^:^128"
            QString comparator = comp(1);
            if (comparator == QLatin1String("="))
                comparator.clear();
            text = comparator + comp(2) + comp(3) + comp(4);
        } else if (type == QLatin1String("CE") || type == QLatin1String("CWE") || type == QLatin1String("CNE")
                   || type == QLatin1String("CF")) {
            text = comp(2);
            if (text.isEmpty())
                text = comp(1);
            if (text.isEmpty())
                text = comp(9);
        } else {
            text = Unescape(rep, d).trimmed();
        }
        if (!text.isEmpty())
            parts << text;
    }
    return parts.join(QLatin1Char(' '));
}

QString unitsText(const QString& field, const Delimiters& d)
{
    for (int c : {1, 2, 9}) {
        const QString t = ComponentText(field, c, d);
        if (!t.isEmpty())
            return t;
    }
    return QString();
}

// Test code candidates: OBX-3's identifier first, the field as sent, the
// alternate identifier and the texts; OBX-4 when OBX-3 is empty (senders
// that put their code in the sub-id).
QStringList codeCandidates(const Segment& obx, const Delimiters& d)
{
    QStringList out;
    const QString id = obx.field(3);
    const QString first = ComponentText(id, 1, d);
    if (first.isEmpty())
        AddCandidate(out, FieldText(obx.field(4), d));
    AddCandidate(out, first);
    AddCandidate(out, FieldText(id, d));
    for (int c : {4, 2, 5})
        AddCandidate(out, ComponentText(id, c, d));
    return out;
}

struct Group {
    int number = 0;
    int obr = -1;  // index of the OBR segment
    int orc = -1;
    int spm = -1;
    int pid = -1;
    int pv1 = -1;
};

}  // namespace

LabMessage ReadHl7Message(const QByteArray& bytes, const SettingsLookup& settings)
{
    LabMessage m;
    m.format = Format::Hl7;
    m.bytes = bytes;
    m.charset = autoCharset(bytes);
    QString text = Decode(bytes, m.charset);

    auto parse = [&](const QString& t, Delimiters& d, std::vector<Segment>& segments) -> QString {
        segments.clear();
        const QStringList lines = Lines(t);
        const QString first = lines.value(0);
        if (!first.startsWith(QLatin1String("MSH")) || first.size() < 8)
            return QStringLiteral("不是HL7消息：第一段不是MSH");
        d = Delimiters();
        d.field = first[3];
        const QString enc = first.mid(4).section(d.field, 0, 0);
        if (enc.size() < 2)
            return QStringLiteral("MSH-2编码字符不完整");
        d.component = enc[0];
        d.repetition = enc[1];
        d.escape = enc.size() > 2 ? enc[2] : QChar();
        d.subcomponent = enc.size() > 3 ? enc[3] : QChar();
        for (const QString& line : lines)
            segments.push_back(SplitSegment(line, d, true));
        return QString();
    };

    Delimiters d;
    std::vector<Segment> segs;
    m.error = parse(text, d, segs);
    if (!m.error.isEmpty())
        return m;
    // The sender: the sending application as sent and its first component,
    // then the sending facility the same way.
    auto sourcesOf = [&](const Segment& msh) {
        m.sources.clear();
        for (int f : {3, 4}) {
            AddCandidate(m.sources, FieldText(msh.field(f), d));
            AddCandidate(m.sources, ComponentText(msh.field(f), 1, d));
        }
    };
    sourcesOf(segs.front());

    SourceSettings s;
    if (settings)
        s = settings(m.sources);
    if (s.charset != Charset::Auto && s.charset != m.charset) {
        m.charset = s.charset;
        text = Decode(bytes, m.charset);
        m.error = parse(text, d, segs);
        if (!m.error.isEmpty())
            return m;
        sourcesOf(segs.front());
    }
    const Segment& header = segs.front();
    m.controlId = FieldText(header.field(10), d);
    m.version = ComponentText(header.field(12), 1, d);
    m.sendingApplication = header.field(3);
    m.sendingFacility = header.field(4);
    m.receivingApplication = header.field(5);
    m.receivingFacility = header.field(6);
    m.processingId = header.field(11);
    m.triggerEvent = ComponentText(header.field(9), 2, d);
    m.delimiters = QString(d.field) + header.field(2);

    const std::vector<FieldPath>& paths = s.specimenFields.empty() ? DefaultSpecimenFields(Format::Hl7) : s.specimenFields;

    // The groups: every OBR opens one; ORC, SPM, PID and PV1 belong to the
    // group they stand in (SPM after the OBXs of its order in 2.5).
    std::vector<Group> groups;
    std::vector<int> groupOf(segs.size(), -1);
    Group current;
    int pid = -1, pv1 = -1, orc = -1;
    for (int i = 1; i < int(segs.size()); ++i) {
        const QString& t = segs[i].type;
        if (t == QLatin1String("PID")) {
            pid = i;
            pv1 = -1;
            orc = -1;
        } else if (t == QLatin1String("PV1")) {
            pv1 = i;
        } else if (t == QLatin1String("ORC")) {
            orc = i;
        } else if (t == QLatin1String("OBR")) {
            Group g;
            g.number = int(groups.size()) + 1;
            g.obr = i;
            g.orc = orc;
            g.pid = pid;
            g.pv1 = pv1;
            groups.push_back(g);
            orc = -1;
        } else if (t == QLatin1String("SPM") && !groups.empty() && groups.back().spm < 0) {
            groups.back().spm = i;
        }
        if (t == QLatin1String("OBX")) {
            if (groups.empty()) {
                // Results without an order: one group of their own.
                Group g;
                g.number = 1;
                g.orc = orc;
                g.pid = pid;
                g.pv1 = pv1;
                groups.push_back(g);
            }
            groupOf[i] = int(groups.size()) - 1;
        }
    }

    for (int i = 1; i < int(segs.size()); ++i) {
        if (groupOf[i] < 0)
            continue;
        const Segment& obx = segs[i];
        const Group& g = groups[groupOf[i]];
        LabResult r;
        r.group = g.number;
        r.sequence = FieldText(obx.field(1), d).toInt();
        // A sender that put the value two or one fields late (OBX-5 empty,
        // the status letter after OBX-11): every later field read as late.
        int shift = 0;
        if (obx.field(5).trimmed().isEmpty() && obx.field(11).trimmed().isEmpty()) {
            for (int k = 1; k <= 2; ++k) {
                if (!obx.field(5 + k).trimmed().isEmpty() && IsHl7StatusLetter(obx.field(11 + k))) {
                    shift = k;
                    break;
                }
            }
        }
        const QString type = ComponentText(obx.field(2), 1, d).toUpper();
        r.value = valueText(obx.field(5 + shift), type, d);
        r.units = unitsText(obx.field(6 + shift), d);
        r.range = FieldText(obx.field(7 + shift), d);
        r.flag = RepetitionsText(obx.field(8 + shift), d);
        r.statusCode = FieldText(obx.field(11 + shift), d).toUpper();
        r.status = StatusOf(r.statusCode, Format::Hl7);
        r.codes = codeCandidates(obx, d);

        AddSpecimenCandidates(r, paths, [&](const QString& type) -> const Segment* {
            const int at = type == QLatin1String("OBR")   ? g.obr
                           : type == QLatin1String("ORC") ? g.orc
                           : type == QLatin1String("SPM") ? g.spm
                           : type == QLatin1String("PID") ? g.pid
                           : type == QLatin1String("PV1") ? g.pv1
                           : type == QLatin1String("OBX") ? i
                           : type == QLatin1String("MSH") ? 0
                                                          : -1;
            return at < 0 ? nullptr : &segs[at];
        }, d);
        m.results.push_back(std::move(r));
    }
    return m;
}

}  // namespace tj::laboratory::detail
