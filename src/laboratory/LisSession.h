// One analyser's connection, byte by byte: HL7 in MLLP frames (VT message
// FS CR, each answered with an ACK), ASTM in LIS1-A frames (ENQ, frames with
// numbers and checksums each answered ACK or NAK, EOT), or plain ASTM
// records. Which one is told by the first byte the sender sends.
//
// A complete message is handed to `store` before it is acknowledged: the
// HL7 ACK and the ACK of the ASTM frame that ends a message (its L record)
// are sent only after the message is in the inbox. A sender that goes away
// in the middle of a message leaves nothing behind; it was never
// acknowledged, so it sends the message again.
#pragma once

#include "laboratory/LabMessage.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace tj::laboratory {

class LisSession {
public:
    enum class Mode { Unknown, Mllp, Astm, AstmPlain };

    struct Hooks {
        // Stores a complete message; false with the reason when it cannot.
        std::function<bool(const QByteArray& bytes, Format format, QString* reason)> store;
        // Sends bytes to the sender.
        std::function<void(const QByteArray& bytes)> send;
        // The time for the HL7 ACK, yyyyMMddhhmmss.
        std::function<QString()> now;
        // Something worth a line on the console.
        std::function<void(const QString& text)> note;
    };

    explicit LisSession(Hooks hooks);

    void receive(const QByteArray& bytes);
    // No byte for the receiver's time-out (ASTM: 30 seconds): a transfer in
    // the middle goes back to waiting for ENQ; what was not complete is dropped.
    void timeout();

    Mode mode() const { return mode_; }
    int storedCount() const { return stored_; }
    // A transfer is in the middle (a message not yet complete).
    bool busy() const;

private:
    void mllpByte(char c);
    void mllpMessage();
    void astmByte(char c);
    void astmFrame();
    void astmPlainByte(char c);
    // Stores the complete messages (H ... L) at the start of text; the rest
    // stays. False when storing failed.
    bool storeCompleteAstm(QByteArray& text);
    bool storeOne(const QByteArray& bytes, Format format, QString* reason);

    Hooks h_;
    Mode mode_ = Mode::Unknown;
    int stored_ = 0;
    int acks_ = 0;

    // MLLP
    bool inMessage_ = false;
    QByteArray message_;

    // LIS1-A
    bool transfer_ = false;     // between ENQ and EOT
    bool inFrame_ = false;
    QByteArray frame_;          // STX excluded, from the number to the checksum
    int trailer_ = -1;          // checksum bytes still awaited after ETB/ETX (-1: none yet)
    int last_ = 0;              // number of the last frame accepted (frames count from 1)
    QByteArray lastText_;
    QByteArray records_;        // text of the transfer not yet stored

    // plain ASTM
    QByteArray plain_;
};

}  // namespace tj::laboratory
