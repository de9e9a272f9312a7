// Results sent by analysers and laboratory systems, read from HL7 v2 ORU^R01
// messages and from ASTM E1394 (LIS2-A2) records, framed by LIS1-A or not:
// which source sent them, which specimen each belongs to, the test code,
// value, units, range, the analyser's own flag and the result status.
//
//   std::vector<LabMessage> ms = ReadMessages(bytesOfAFile);
//   for (const LabMessage& m : ms)
//       if (m.error.isEmpty())
//           for (const LabResult& r : m.results) ...
//
// A file or a received stream may hold several messages; each is read on its
// own, and one that cannot be read carries the reason in `error` without
// stopping the others.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tj::laboratory {

enum class Format { Hl7, Astm };

// Text encodings senders use. Auto: UTF-8 when the bytes are valid UTF-8,
// otherwise what the message names (HL7 MSH-18), otherwise GB18030.
enum class Charset { Auto, Utf8, Gb18030, Windows1252 };

// The encoding a name stands for ("UTF-8", "UNICODE UTF-8", "GB 18030-2000",
// "GBK", "8859/1", "Windows-1252", ...); nullopt for a name not known.
std::optional<Charset> CharsetFromName(const QString& name);
// The names offered for a source's setting, in the order shown.
QStringList CharsetNames();
QString CharsetName(Charset c);

// A field of a segment (HL7) or record (ASTM): "OBR-3", "PID-3.1", "O-4.3".
// Component 0 means any component of the field.
struct FieldPath {
    QString segment;
    int field = 0;
    int component = 0;
    QString text() const;
};
// A list of field addresses separated by commas ("O-3, O-4.3"); nullopt when
// any of them is not of the form SEGMENT-FIELD[.COMPONENT].
std::optional<std::vector<FieldPath>> ParseFieldPaths(const QString& text);
// Where the specimen id is looked for when a source names no fields.
const std::vector<FieldPath>& DefaultSpecimenFields(Format f);

// What the sender says of a result.
enum class Status {
    Final,        // final, verified, changed to final, or sent without a status
    Corrected,    // a correction of a result sent before
    Preliminary,  // preliminary, partial, pending, not verified, or a status not known
    Cancelled,    // cannot be done, deleted, wrong, not asked
};

struct LabResult {
    int group = 0;          // the order (HL7 OBR, ASTM O record) it belongs to, from 1
    int sequence = 0;       // OBX-1 / R-2 as sent (0 when none)
    QStringList specimen;   // specimen id candidates from the fields tried, in order, trimmed
    QString specimenShown;  // the specimen id as the log shows it (first non-empty)
    QStringList codes;      // test code candidates; codes.front() is the code shown
    QString value;          // the value as text (SN "<^0.5" as "<0.5", coded values by their text)
    QString units;
    QString range;
    QString flag;           // the analyser's own abnormal flags, repetitions joined by "~"
    QString statusCode;     // OBX-11 / R-9 as sent
    Status status = Status::Final;
};

struct LabMessage {
    Format format = Format::Hl7;
    QStringList sources;    // sender name candidates: as sent first, then its first component, ...
    QString controlId;      // HL7 MSH-10, ASTM H-3
    QString version;        // HL7 MSH-12
    Charset charset = Charset::Utf8;  // the encoding the text was read with
    std::vector<LabResult> results;
    QByteArray bytes;       // the message as received (LIS1-A frames removed)
    QString error;          // why the message could not be read; empty when it was
    // HL7 only: MSH fields the acknowledgement answers with.
    QString sendingApplication, sendingFacility, receivingApplication, receivingFacility, processingId,
        triggerEvent;
    QString delimiters;     // HL7 only: the field separator and the encoding characters as sent

    QString source() const { return sources.isEmpty() ? QString() : sources.front(); }
};

// What a source is set up to use (the settings table of the sources).
struct SourceSettings {
    std::vector<FieldPath> specimenFields;  // empty: the defaults of the format
    Charset charset = Charset::Auto;
};
// The settings of the first of the sender's name candidates that has any.
using SettingsLookup = std::function<SourceSettings(const QStringList& sources)>;

// Reads every message of a file or a received stream: HL7 (segments ended by
// CR, LF or CR LF, MLLP frames removed) or ASTM (LIS1-A frames checked and
// removed, or plain records).
std::vector<LabMessage> ReadMessages(const QByteArray& bytes, const SettingsLookup& settings = {});

// ---- LIS1-A frames (ASTM E1381)

// Control characters of the low-level protocols.
namespace ctl {
constexpr char ENQ = 0x05, ACK = 0x06, NAK = 0x15, EOT = 0x04, STX = 0x02, ETX = 0x03, ETB = 0x17, CR = 0x0D,
               LF = 0x0A, VT = 0x0B, FS = 0x1C;
}

// The checksum of a frame: the sum modulo 256 of the bytes from the frame
// number to ETB or ETX inclusive, as two upper-case hex digits.
QByteArray FrameChecksum(const QByteArray& numberTextAndEnd);
// A frame as sent: STX, the frame number digit, the text, ETB or ETX, the
// checksum, CR LF.
QByteArray MakeFrame(int number, const QByteArray& text, bool last);

struct Deframed {
    QByteArray text;  // the frames' texts one after another
    QString error;    // a checksum or frame number that does not agree; empty when all do
};
// Removes the LIS1-A frames of a capture (ENQ/ACK/NAK/EOT bytes between
// them are skipped); a frame repeated after a bad one replaces it.
Deframed RemoveFrames(const QByteArray& bytes);

// ---- HL7 acknowledgement

// The ACK of a received message: MSH answering its sender, MSA with AA
// (accepted) or AE (error, with the reason in MSA-3); encoded as the message
// was. `now` as yyyyMMddhhmmss.
QByteArray MakeHl7Ack(const LabMessage& received, bool accepted, const QString& reason, const QString& now,
                      const QString& controlId);
// The same for bytes that are not a readable HL7 message (MSA-2 empty).
QByteArray MakeHl7Ack(const QByteArray& received, bool accepted, const QString& reason, const QString& now,
                      const QString& controlId);

// ---- Examination numbers in specimen ids

// The examination number a specimen id stands for: "12-345" as printed (also
// with leading zeros), or the code form of the barcode "00012 00345" (also
// without the blank); empty when it is neither.
QString ExamNumberOfSpecimen(const QString& specimen);

}  // namespace tj::laboratory
