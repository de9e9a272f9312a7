/*
 * Reads analyser messages from raw bytes and builds the replies to them. ReadMessages looks at the
 * first byte of content to choose between LIS1-A frames, HL7 with or without MLLP bytes, and plain
 * ASTM records. It cuts the text into messages at each header line and hands each one to
 * ReadAstmMessage or ReadHl7Message. RemoveFrames checks each frame's checksum and number with
 * FrameChecksum, the same function MakeFrame uses to build frames. MakeHl7Ack answers a message
 * with its own delimiters and encoding. The remaining functions turn charset names, field
 * addresses and specimen ids into the forms the importer matches on.
 */
#include "laboratory/LabMessage.h"

#include "laboratory/MessageText.h"

#include <QRegularExpression>

namespace tj::laboratory {

using namespace detail;

std::optional<Charset> CharsetFromName(const QString& name)
{
    // Upper-casing and removing blanks, dashes and underscores lets spellings meet. GB 18030-2000
    // becomes GB180302000, which starts with GB18030, and ISO-8859-1 becomes ISO88591.
    QString n = name.trimmed().toUpper();
    n.remove(QLatin1Char(' '));
    n.remove(QLatin1Char('-'));
    n.remove(QLatin1Char('_'));
    // An empty name means Auto, so a source with no charset set is read by detection.
    if (n.isEmpty() || n == QLatin1String("AUTO") || n == QStringLiteral("自动"))
        return Charset::Auto;
    if (n == QLatin1String("UTF8") || n == QLatin1String("UNICODEUTF8") || n == QLatin1String("UNICODE")
        || n == QLatin1String("ASCII") || n == QLatin1String("USASCII"))
        return Charset::Utf8;
    if (n.startsWith(QLatin1String("GB18030")) || n == QLatin1String("GBK") || n == QLatin1String("GB2312")
        || n == QLatin1String("CP936") || n == QLatin1String("CHINESE"))
        return Charset::Gb18030;
    if (n == QLatin1String("WINDOWS1252") || n == QLatin1String("CP1252") || n == QLatin1String("8859/1")
        || n == QLatin1String("ISO88591") || n == QLatin1String("LATIN1"))
        return Charset::Windows1252;
    return std::nullopt;
}

QString CharsetName(Charset c)
{
    switch (c) {
    case Charset::Utf8: return QStringLiteral("UTF-8");
    case Charset::Gb18030: return QStringLiteral("GB18030");
    case Charset::Windows1252: return QStringLiteral("Windows-1252");
    case Charset::Auto: break;
    }
    // Auto gives the name that CharsetFromName maps back to Auto, so all four names round-trip.
    return QStringLiteral("自动");
}

QStringList CharsetNames()
{
    return {CharsetName(Charset::Auto), CharsetName(Charset::Utf8), CharsetName(Charset::Gb18030),
            CharsetName(Charset::Windows1252)};
}

QString FieldPath::text() const
{
    // Component 0 is left out of the text: {PID,3,1} gives PID-3.1 and {OBR,3,0} gives OBR-3.
    QString t = segment + QLatin1Char('-') + QString::number(field);
    if (component > 0)
        t += QLatin1Char('.') + QString::number(component);
    return t;
}

std::optional<std::vector<FieldPath>> ParseFieldPaths(const QString& text)
{
    // One address is a letter plus up to two more letters or digits, a field of one to three
    // digits, and an optional component of one or two digits.
    static const QRegularExpression one(QStringLiteral("^([A-Za-z][A-Za-z0-9]{0,2})-(\\d{1,3})(?:\\.(\\d{1,2}))?$"));
    std::vector<FieldPath> out;
    QString t = text;
    // Full-width commas, enumeration commas and semicolons separate addresses just as a plain
    // comma does.
    t.replace(QStringLiteral("，"), QStringLiteral(","));
    t.replace(QStringLiteral("、"), QStringLiteral(","));
    t.replace(QLatin1Char(';'), QLatin1Char(','));
    for (const QString& part : t.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        if (p.isEmpty())
            continue;
        const QRegularExpressionMatch m = one.match(p);
        // Field 0 is refused, and a missing component reads as 0, meaning any component. So o-4.3;
        // PID-3 gives {O,4,3} and {PID,3,0}. Text with no address at all gives an empty list, not
        // nullopt.
        if (!m.hasMatch() || m.captured(2).toInt() < 1)
            return std::nullopt;
        out.push_back({m.captured(1).toUpper(), m.captured(2).toInt(), m.captured(3).toInt()});
    }
    return out;
}

const std::vector<FieldPath>& DefaultSpecimenFields(Format f)
{
    // HL7: the filler's order number, the placer's, the specimen's id, the
    // patient ids. ASTM: the specimen id, then the instrument's specimen id.
    static const std::vector<FieldPath> hl7 = {{QStringLiteral("OBR"), 3, 0}, {QStringLiteral("OBR"), 2, 0},
                                               {QStringLiteral("SPM"), 2, 0}, {QStringLiteral("PID"), 3, 0},
                                               {QStringLiteral("PID"), 2, 0}};
    static const std::vector<FieldPath> astm = {{QStringLiteral("O"), 3, 0}, {QStringLiteral("O"), 4, 0}};
    // The lists are static, so the returned reference stays valid for the life of the program.
    return f == Format::Hl7 ? hl7 : astm;
}

// ---------------------------------------------------------------- frames

QByteArray FrameChecksum(const QByteArray& numberTextAndEnd)
{
    unsigned sum = 0;
    for (const char c : numberTextAndEnd)
        sum += static_cast<unsigned char>(c);
    // Example: the body 1AB followed by ETX sums to 0x31+0x41+0x42+0x03 = 0xB7, giving B7. A sum
    // of 0x105 keeps only 0x05 and is padded to 05.
    return QByteArray::number(sum & 0xFF, 16).toUpper().rightJustified(2, '0');
}

QByteArray MakeFrame(int number, const QByteArray& text, bool last)
{
    QByteArray body;
    // Frame numbers run modulo 8, so number 9 is sent as 1. The checksum covers the digit, the
    // text and the terminator, but not STX.
    body.append(char('0' + (number % 8)));
    body.append(text);
    body.append(last ? ctl::ETX : ctl::ETB);
    QByteArray frame;
    frame.append(ctl::STX);
    frame.append(body);
    frame.append(FrameChecksum(body));
    frame.append(ctl::CR);
    frame.append(ctl::LF);
    return frame;
}

Deframed RemoveFrames(const QByteArray& bytes)
{
    Deframed out;
    int last = -1;          // number of the last frame taken
    QByteArray lastText;
    int badNumber = -1;     // number of a frame refused for its checksum, awaiting its repetition
    QString badReason;
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = bytes[i];
        // ENQ starts a new transfer. Every other byte outside a frame is skipped, including ACK,
        // EOT and the CR LF after a checksum.
        if (c == ctl::ENQ) {
            last = -1;  // a new transfer numbers its frames from 1 again
            ++i;
            continue;
        }
        if (c != ctl::STX) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        // A frame ends at its ETX or ETB. Reaching another STX or the end of the bytes first means
        // the frame was cut off, and the whole capture is refused.
        while (end < n && bytes[end] != ctl::ETX && bytes[end] != ctl::ETB && bytes[end] != ctl::STX)
            ++end;
        if (end >= n || bytes[end] == ctl::STX) {
            out.error = QStringLiteral("帧不完整：缺少ETX或ETB");
            return out;
        }
        const QByteArray body = bytes.mid(i + 1, end - i);  // number, text, ETB/ETX
        // The two bytes after the terminator are the checksum as sent. At the end of a capture
        // fewer may remain, and those compare unequal.
        const QByteArray sent = bytes.mid(end + 1, 2);
        const char digit = body.isEmpty() ? 0 : body[0];
        const int number = digit >= '0' && digit <= '7' ? digit - '0' : -1;
        const QByteArray text = body.mid(1, body.size() - 2);
        i = end + 1 + sent.size();
        const QByteArray expected = FrameChecksum(body);
        // An STX followed straight by ETX leaves the terminator in the digit's place, which is
        // refused here because it is not 0 to 7.
        if (number < 0) {
            out.error = QStringLiteral("帧序号无效");
            return out;
        }
        // A frame with a bad checksum is dropped, and only the first such frame is remembered.
        // toUpper() lets lower-case hex digits match.
        if (sent.toUpper() != expected) {
            if (badReason.isEmpty()) {
                badReason = QStringLiteral("第 %1 帧校验和错误（收到 %2，应为 %3）")
                                .arg(number)
                                .arg(sent.isEmpty() ? QStringLiteral("无") : QString::fromLatin1(sent),
                                     QString::fromLatin1(expected));
                badNumber = number;
            }
            continue;
        }
        if (number == badNumber) {
            // The frame sent again after a refused one.
            badNumber = -1;
            badReason.clear();
        }
        if (number == last && text == lastText)
            continue;  // a repetition of a frame already taken
        // After 7 comes 0, and the first frame after ENQ may have any number. So frames 1, 2, 2
        // (same text again), 3 add the texts of 1, 2 and 3 once each.
        if (last >= 0 && number != (last + 1) % 8) {
            out.error = QStringLiteral("帧序号错误：第 %1 帧之后是第 %2 帧").arg(last).arg(number);
            return out;
        }
        out.text.append(text);
        last = number;
        lastText = text;
    }
    // A refused frame that is never repeated leaves its reason as the error, while the text of the
    // good frames is still returned.
    if (!badReason.isEmpty())
        out.error = badReason;
    return out;
}

// ---------------------------------------------------------------- reading

namespace {

qsizetype firstContent(const QByteArray& b)
{
    qsizetype i = 0;
    // A UTF-8 byte order mark, leading blanks, line ends and MLLP's VT are passed over, so a
    // stream that starts with VT is still recognised by its MSH.
    if (b.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < b.size() && (b[i] == ' ' || b[i] == '\t' || b[i] == '\r' || b[i] == '\n' || b[i] == ctl::VT))
        ++i;
    return i;
}

bool lineStart(const QByteArray& b, qsizetype i)
{
    return i == 0 || b[i - 1] == '\r' || b[i - 1] == '\n';
}

// Byte offsets where a message starts: "MSH" + field separator (HL7) or "H"
// + field delimiter (ASTM) at the start of a line.
std::vector<qsizetype> messageStarts(const QByteArray& b, bool hl7)
{
    std::vector<qsizetype> out;
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (!lineStart(b, i))
            continue;
        // MSH must be followed by a non-alphanumeric byte, its field separator: MSH| starts a
        // message and MSHX does not. For ASTM, H| starts one, while Hello, H followed by a blank
        // and a bare H at a line end do not.
        if (hl7) {
            if (b.mid(i, 3) == "MSH" && i + 3 < b.size() && !QChar::isLetterOrNumber(uchar(b[i + 3])))
                out.push_back(i);
        } else if (b[i] == 'H' && i + 1 < b.size() && !QChar::isLetterOrNumber(uchar(b[i + 1]))
                   && b[i + 1] != ' ' && b[i + 1] != '\r' && b[i + 1] != '\n') {
            out.push_back(i);
        }
    }
    return out;
}

std::vector<QByteArray> splitMessages(const QByteArray& b, bool hl7)
{
    std::vector<QByteArray> out;
    const std::vector<qsizetype> starts = messageStarts(b, hl7);
    for (size_t k = 0; k < starts.size(); ++k) {
        // Each message runs to the next start or to the end of the bytes; bytes before the first
        // start belong to no message.
        const qsizetype end = k + 1 < starts.size() ? starts[k + 1] : b.size();
        out.push_back(b.mid(starts[k], end - starts[k]));
    }
    return out;
}

LabMessage unreadable(Format f, const QByteArray& bytes, const QString& why)
{
    // An unreadable message keeps its bytes along with the reason, so it can be logged and
    // answered like any other.
    LabMessage m;
    m.format = f;
    m.bytes = bytes;
    m.error = why;
    return m;
}

}  // namespace

std::vector<LabMessage> ReadMessages(const QByteArray& bytes, const SettingsLookup& settings)
{
    std::vector<LabMessage> out;
    const qsizetype at = firstContent(bytes);
    // Empty or blank bytes still give one unreadable message, so the caller always has something
    // to report.
    if (at >= bytes.size())
        return {unreadable(Format::Hl7, bytes, QStringLiteral("文件为空"))};
    const char first = bytes[at];
    // A capture that starts with a low-level control byte is taken as LIS1-A frames.
    const bool framed = first == ctl::STX || first == ctl::ENQ || first == ctl::ACK || first == ctl::EOT;
    if (framed) {
        const Deframed d = RemoveFrames(bytes);
        // A frame error turns the whole capture into one unreadable ASTM message that carries that
        // error.
        if (!d.error.isEmpty())
            return {unreadable(Format::Astm, bytes, d.error)};
        const std::vector<QByteArray> parts = splitMessages(d.text, false);
        if (parts.empty())
            return {unreadable(Format::Astm, d.text, QStringLiteral("帧中没有ASTM记录"))};
        for (const QByteArray& p : parts)
            out.push_back(ReadAstmMessage(p, settings));
        return out;
    }
    if (bytes.mid(at, 3) == "MSH") {
        // MLLP frame bytes (VT before, FS after a message) are not part of it.
        QByteArray b = bytes;
        // VT bytes are dropped and each FS becomes a segment end, so back-to-back MLLP blocks
        // split at each MSH line.
        b.replace(ctl::VT, QByteArray());
        b.replace(ctl::FS, QByteArrayLiteral("\r"));
        for (const QByteArray& p : splitMessages(b, true))
            out.push_back(ReadHl7Message(p, settings));
        return out;
    }
    if (first == 'H') {
        // Plain records are read from the first content. When no H line opens a record, the result
        // falls through to the final error.
        for (const QByteArray& p : splitMessages(bytes.mid(at), false))
            out.push_back(ReadAstmMessage(p, settings));
        if (!out.empty())
            return out;
    }
    return {unreadable(Format::Hl7, bytes, QStringLiteral("不是HL7或ASTM消息"))};
}

// ---------------------------------------------------------------- acknowledgement

namespace {

QByteArray ack(const Delimiters& d, const QString& encodingChars, const QString& sendingApp, const QString& sendingFac,
               const QString& receivingApp, const QString& receivingFac, const QString& trigger,
               const QString& processingId, const QString& version, const QString& receivedId, bool accepted,
               const QString& reason, const QString& now, const QString& controlId, Charset charset)
{
    const QString f(d.field);
    // The reply swaps the parties: its MSH-3/4 are the received message's receiving application
    // and facility, and its MSH-5/6 are the sender's. MSH-8 stays empty and MSH-9 is
    // ACK^trigger^ACK, using R01 when no trigger was read. MSH-11 defaults to P and MSH-12 to
    // 2.3.1.
    QString msh = QStringLiteral("MSH") + f + encodingChars + f + receivingApp + f + receivingFac + f + sendingApp
                  + f + sendingFac + f + now + f + f + QStringLiteral("ACK") + d.component
                  + (trigger.isEmpty() ? QStringLiteral("R01") : Escape(trigger, d)) + d.component
                  + QStringLiteral("ACK") + f + Escape(controlId, d) + f
                  + (processingId.isEmpty() ? QStringLiteral("P") : processingId) + f
                  + (version.isEmpty() ? QStringLiteral("2.3.1") : Escape(version, d));
    QString msa = QStringLiteral("MSA") + f + (accepted ? QStringLiteral("AA") : QStringLiteral("AE")) + f
                  + Escape(receivedId, d);
    // MSA-3 is added only when there is a reason, so an accepted reply with no reason ends at
    // MSA-2.
    if (!reason.isEmpty())
        msa += f + Escape(reason, d);
    return Encode(msh + QLatin1Char('\r') + msa + QLatin1Char('\r'), charset);
}

}  // namespace

QByteArray MakeHl7Ack(const LabMessage& received, bool accepted, const QString& reason, const QString& now,
                      const QString& controlId)
{
    Delimiters d;
    QString enc = QStringLiteral("^~\\&");
    if (received.delimiters.size() >= 3) {
        d.field = received.delimiters[0];
        enc = received.delimiters.mid(1);
        d.component = enc[0];
        d.repetition = enc[1];
        d.escape = enc.size() > 2 ? enc[2] : QChar();
        d.subcomponent = enc.size() > 3 ? enc[3] : QChar();
    }
    // A message read with Auto is answered in UTF-8.
    const Charset cs = received.charset == Charset::Auto ? Charset::Utf8 : received.charset;
    return ack(d, enc, received.sendingApplication, received.sendingFacility, received.receivingApplication,
               received.receivingFacility, received.triggerEvent, received.processingId, received.version,
               received.controlId, accepted, reason, now, controlId, cs);
}

QByteArray MakeHl7Ack(const QByteArray& received, bool accepted, const QString& reason, const QString& now,
                      const QString& controlId)
{
    // The bytes are read with no source settings, and only the first message is answered.
    const std::vector<LabMessage> ms = ReadMessages(received);
    if (!ms.empty() && ms.front().format == Format::Hl7 && !ms.front().delimiters.isEmpty())
        return MakeHl7Ack(ms.front(), accepted, reason, now, controlId);
    const Delimiters d;
    // The sender fields and MSA-2 are left empty, and the reply uses UTF-8 and the standard
    // encoding characters.
    return ack(d, QStringLiteral("^~\\&"), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
               QString(), accepted, reason, now, controlId, Charset::Utf8);
}

// ---------------------------------------------------------------- examination numbers

QString ExamNumberOfSpecimen(const QString& specimen)
{
    // The three forms are tried in order, and both numbers lose their leading zeros. 0012-00345,
    // 00012 00345 and 0001200345 all give 12-345. The bare form must be exactly ten digits, and
    // any other text gives an empty string.
    static const QRegularExpression printed(QStringLiteral("^0*(\\d{1,9})-0*(\\d{1,9})$"));
    static const QRegularExpression code(QStringLiteral("^(\\d{5,10})\\s+(\\d{5,10})$"));
    static const QRegularExpression bare(QStringLiteral("^(\\d{5})(\\d{5})$"));
    const QString s = specimen.trimmed();
    for (const QRegularExpression* re : {&printed, &code, &bare}) {
        const QRegularExpressionMatch m = re->match(s);
        if (m.hasMatch())
            return QStringLiteral("%1-%2").arg(m.captured(1).toLongLong()).arg(m.captured(2).toLongLong());
    }
    return QString();
}

}  // namespace tj::laboratory
