// What the HL7 and ASTM readers share: decoding the bytes of a message, its
// delimiters and escapes, and fields taken apart into repetitions,
// components and subcomponents.
#pragma once

#include "laboratory/LabMessage.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tj::laboratory::detail {

// The text of bytes in an encoding; Auto decodes valid UTF-8 as UTF-8 and
// anything else as GB18030. A byte-order mark is dropped.
QString Decode(const QByteArray& bytes, Charset charset);
bool IsValidUtf8(const QByteArray& bytes);
QByteArray Encode(const QString& text, Charset charset);

struct Delimiters {
    QChar field = QLatin1Char('|');
    QChar component = QLatin1Char('^');
    QChar repetition = QLatin1Char('~');
    QChar escape = QLatin1Char('\\');
    QChar subcomponent = QLatin1Char('&');  // HL7 only; null when the sender has none
};

// One segment (HL7) or record (ASTM): fields[n] is field n as sent, counted
// as the standards count them (HL7 MSH-1 is the field separator, ASTM R-1 is
// the record type); fields[0] is unused.
struct Segment {
    QString type;
    QStringList fields;
    QString field(int n) const { return n >= 0 && n < fields.size() ? fields[n] : QString(); }
};

// A segment or record split at the field delimiter; `hl7` numbers the fields
// as HL7 does, otherwise as ASTM does.
Segment SplitSegment(const QString& text, const Delimiters& d, bool hl7);

// The lines of a message (CR, LF and CR LF all end one), without empty ones.
QStringList Lines(const QString& text);

// Escape sequences replaced by what they stand for: HL7 \F\ \S\ \T\ \R\ \E\,
// \Xhh..\ (bytes in hex), \.br\ (a line break), highlighting dropped; ASTM
// the same with its own escape character (&F& &S& &R& &E& &X..&). A sequence
// not known is kept as written.
QString Unescape(const QString& text, const Delimiters& d);
// Text made safe for a field: delimiters written as escape sequences.
QString Escape(const QString& text, const Delimiters& d);

// A field taken apart: repetitions, then components of a repetition, then
// subcomponents of a component; raw (still escaped).
QStringList Repetitions(const QString& field, const Delimiters& d);
QStringList Components(const QString& repetition, const Delimiters& d);
QString FirstSubcomponent(const QString& component, const Delimiters& d);
// Component c (from 1) of the first repetition, its first subcomponent,
// unescaped and trimmed.
QString ComponentText(const QString& field, int c, const Delimiters& d);
// The whole field unescaped and trimmed.
QString FieldText(const QString& field, const Delimiters& d);
// The non-empty repetitions, unescaped and trimmed, joined by "~".
QString RepetitionsText(const QString& field, const Delimiters& d);

// Specimen id candidates of a field: for each repetition, the first
// subcomponent of each component, then the whole repetition; trimmed,
// non-empty, without repeats. With a component given, that component only.
QStringList SpecimenCandidates(const QString& field, int component, const Delimiters& d);

// The specimen id candidates of a result from the fields of the paths, in
// their order; `segmentOf` gives the result's segment or record of a type
// (its order's, its patient's, ...) or null when it has none.
void AddSpecimenCandidates(LabResult& r, const std::vector<FieldPath>& paths,
                           const std::function<const Segment*(const QString& type)>& segmentOf, const Delimiters& d);

// Adds the text to the list unless it is empty or already there.
void AddCandidate(QStringList& list, const QString& text);

// The result status a status letter stands for (HL7 table 0085 or ASTM
// E1394 R-9).
Status StatusOf(const QString& code, Format format);
// Whether a text is one of the status letters of HL7 table 0085.
bool IsHl7StatusLetter(const QString& text);

// The readers of each format: one message's bytes.
LabMessage ReadHl7Message(const QByteArray& bytes, const SettingsLookup& settings);
LabMessage ReadAstmMessage(const QByteArray& bytes, const SettingsLookup& settings);

}  // namespace tj::laboratory::detail
