#include "laboratory/LisSession.h"

namespace tj::laboratory {

namespace {

// No message of an analyser comes near this; a sender that goes on without
// ending its message is cut off rather than filling the memory.
constexpr qsizetype MaxMessageBytes = 16 * 1024 * 1024;

bool isLineEnd(char c)
{
    return c == ctl::CR || c == ctl::LF;
}

// A record of the given type at the start of a line: the letter, then the
// field delimiter or the end of the line.
bool isRecord(const QByteArray& line, char type)
{
    return !line.isEmpty() && line[0] == type
           && (line.size() == 1 || !QChar::isLetterOrNumber(uchar(line[1])));
}

}  // namespace

LisSession::LisSession(Hooks hooks) : h_(std::move(hooks)) {}

bool LisSession::busy() const
{
    switch (mode_) {
    case Mode::Mllp: return inMessage_;
    case Mode::Astm: return transfer_;
    case Mode::AstmPlain: return !plain_.trimmed().isEmpty();
    case Mode::Unknown: break;
    }
    return false;
}

bool LisSession::storeOne(const QByteArray& bytes, Format format, QString* reason)
{
    if (!h_.store) {
        *reason = QStringLiteral("没有收件箱");
        return false;
    }
    if (!h_.store(bytes, format, reason))
        return false;
    ++stored_;
    return true;
}

void LisSession::receive(const QByteArray& bytes)
{
    for (const char c : bytes) {
        if (mode_ == Mode::Unknown) {
            if (c == ctl::VT)
                mode_ = Mode::Mllp;
            else if (c == ctl::ENQ || c == ctl::STX)
                mode_ = Mode::Astm;
            else if (c == 'H')
                mode_ = Mode::AstmPlain;
            else
                continue;  // blanks or stray bytes before the first message
        }
        switch (mode_) {
        case Mode::Mllp: mllpByte(c); break;
        case Mode::Astm: astmByte(c); break;
        case Mode::AstmPlain: astmPlainByte(c); break;
        case Mode::Unknown: break;
        }
    }
}

void LisSession::timeout()
{
    if (mode_ == Mode::Astm && transfer_) {
        if (h_.note)
            h_.note(QStringLiteral("ASTM 传输超时，未完成的消息已丢弃"));
        transfer_ = false;
        inFrame_ = false;
        frame_.clear();
        records_.clear();
    }
    if (mode_ == Mode::Mllp && inMessage_) {
        inMessage_ = false;
        message_.clear();
    }
}

// ---------------------------------------------------------------- MLLP

void LisSession::mllpByte(char c)
{
    if (c == ctl::VT) {
        inMessage_ = true;
        message_.clear();
        return;
    }
    if (!inMessage_)
        return;  // the CR after FS, or bytes between messages
    if (c == ctl::FS) {
        inMessage_ = false;
        mllpMessage();
        return;
    }
    message_.append(c);
    if (message_.size() > MaxMessageBytes) {
        if (h_.note)
            h_.note(QStringLiteral("消息超过 %1 字节，已丢弃").arg(MaxMessageBytes));
        inMessage_ = false;
        message_.clear();
    }
}

void LisSession::mllpMessage()
{
    const std::vector<LabMessage> read = ReadMessages(message_);
    LabMessage m = read.empty() ? LabMessage() : read.front();
    if (read.empty())
        m.error = QStringLiteral("空消息");
    bool accepted = m.error.isEmpty() && m.format == Format::Hl7;
    QString reason = m.error.isEmpty() && m.format != Format::Hl7 ? QStringLiteral("不是HL7消息") : m.error;
    QString why;
    if (!storeOne(message_, Format::Hl7, &why)) {
        accepted = false;
        reason = why;
    }
    const QString now = h_.now ? h_.now() : QString();
    const QString id = QStringLiteral("ACK%1%2").arg(now).arg(++acks_);
    QByteArray ack;
    ack.append(ctl::VT);
    ack.append(m.format == Format::Hl7 && !m.delimiters.isEmpty() ? MakeHl7Ack(m, accepted, reason, now, id)
                                                                  : MakeHl7Ack(message_, accepted, reason, now, id));
    ack.append(ctl::FS);
    ack.append(ctl::CR);
    if (h_.send)
        h_.send(ack);
    message_.clear();
}

// ---------------------------------------------------------------- LIS1-A

void LisSession::astmByte(char c)
{
    if (inFrame_) {
        if (c == ctl::STX) {
            frame_.clear();  // a frame broken off: the sender starts it again
            trailer_ = -1;
            return;
        }
        frame_.append(c);
        if (frame_.size() > MaxMessageBytes) {
            inFrame_ = false;
            frame_.clear();
            if (h_.send)
                h_.send(QByteArray(1, ctl::NAK));
            return;
        }
        if (trailer_ < 0) {
            if (c == ctl::ETB || c == ctl::ETX)
                trailer_ = 2;
            return;
        }
        if (--trailer_ == 0) {
            inFrame_ = false;
            astmFrame();
        }
        return;
    }
    switch (c) {
    case ctl::ENQ:
        // A new transfer; one broken off before it is dropped.
        transfer_ = true;
        records_.clear();
        last_ = -1;
        lastText_.clear();
        if (h_.send)
            h_.send(QByteArray(1, ctl::ACK));
        break;
    case ctl::STX:
        if (!transfer_) {
            // Frames without ENQ: taken as a transfer of their own.
            transfer_ = true;
            records_.clear();
            last_ = -1;
            lastText_.clear();
        }
        inFrame_ = true;
        frame_.clear();
        trailer_ = -1;
        break;
    case ctl::EOT: {
        // The transfer is over: the sender holds every frame as delivered,
        // so what is left (a message without its L record) is stored too.
        if (!records_.trimmed().isEmpty()) {
            QString why;
            if (!storeOne(records_, Format::Astm, &why) && h_.note)
                h_.note(QStringLiteral("ASTM 消息无法保存：") + why);
        }
        records_.clear();
        transfer_ = false;
        break;
    }
    default:
        break;  // CR LF after a checksum, or stray bytes
    }
}

void LisSession::astmFrame()
{
    // frame_: number, text, ETB or ETX, two checksum characters.
    const QByteArray body = frame_.left(frame_.size() - 2);
    const QByteArray sent = frame_.right(2).toUpper();
    const char digit = body.isEmpty() ? 0 : body[0];
    const int number = digit >= '0' && digit <= '7' ? digit - '0' : -1;
    const QByteArray text = body.mid(1, body.size() - 2);
    auto reply = [this](char b) {
        if (h_.send)
            h_.send(QByteArray(1, b));
    };
    if (number < 0 || sent != FrameChecksum(body)) {
        reply(ctl::NAK);
        return;
    }
    if (number == last_ && text == lastText_) {
        reply(ctl::ACK);  // our ACK was lost and the frame came again
        return;
    }
    if (last_ >= 0 && number != (last_ + 1) % 8) {
        reply(ctl::NAK);
        return;
    }
    if (records_.size() + text.size() > MaxMessageBytes) {
        reply(ctl::NAK);
        records_.clear();
        transfer_ = false;
        return;
    }
    QByteArray pending = records_ + text;
    if (!storeCompleteAstm(pending)) {
        reply(ctl::NAK);  // the sender tries the frame again
        return;
    }
    records_ = pending;
    last_ = number;
    lastText_ = text;
    reply(ctl::ACK);
}

bool LisSession::storeCompleteAstm(QByteArray& text)
{
    qsizetype lineStart = 0;
    qsizetype messageStart = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isLineEnd(text[i]))
            continue;
        const QByteArray line = text.mid(lineStart, i - lineStart).trimmed();
        if (isRecord(line, 'H') && messageStart < 0)
            messageStart = lineStart;
        if (isRecord(line, 'L')) {
            qsizetype end = i + 1;
            if (text[i] == ctl::CR && end < text.size() && text[end] == ctl::LF)
                ++end;
            const qsizetype from = messageStart < 0 ? 0 : messageStart;
            QString why;
            if (!storeOne(text.mid(from, end - from), Format::Astm, &why)) {
                if (h_.note)
                    h_.note(QStringLiteral("ASTM 消息无法保存：") + why);
                return false;
            }
            text.remove(0, end);
            i = -1;
            lineStart = 0;
            messageStart = -1;
            continue;
        }
        lineStart = i + 1;
    }
    return true;
}

// ---------------------------------------------------------------- plain ASTM

void LisSession::astmPlainByte(char c)
{
    plain_.append(c);
    if (isLineEnd(c))
        storeCompleteAstm(plain_);
    if (plain_.size() > MaxMessageBytes)
        plain_.clear();
}

}  // namespace tj::laboratory
