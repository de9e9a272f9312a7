// Reading analysers' messages by the standards' rules: HL7 v2 delimiters,
// escapes, repetitions, components, order groups, value types and
// character sets; ASTM E1394 records with their own delimiters; LIS1-A
// frames with good and bad checksums; the examination number in a
// specimen id; the acknowledgements.
#include "common/Gbk.h"
#include "laboratory/LabMessage.h"
#include "support/QtPrinting.h"

#include <gtest/gtest.h>

using namespace tj::laboratory;

namespace {

// Feeds hand-written byte strings to ReadMessages and compares the parsed LabMessage: sources,
// control id, and each result's codes, value, units, range, flag, status, order group and specimen
// candidates. segments joins lines with CR, as both HL7 and ASTM records expect, and one also
// checks that the bytes held exactly one message. An optional callback given to ReadMessages
// returns SourceSettings for a message's source list, which is how tests force a character set or
// a specimen field. The remaining tests cover the helpers the importer and listener use: frame
// checksums, exam numbers taken from specimen ids, field path parsing and HL7 acknowledgements.
QByteArray segments(std::initializer_list<const char*> lines)
{
    QByteArray out;
    for (const char* l : lines)
        out += QByteArray(l) + '\r';
    return out;
}

// Returns an empty LabMessage when nothing was read, so the caller's expectations fail instead of
// indexing an empty vector.
LabMessage one(const QByteArray& bytes)
{
    const std::vector<LabMessage> ms = ReadMessages(bytes);
    EXPECT_EQ(ms.size(), 1u);
    return ms.empty() ? LabMessage() : ms.front();
}

}  // namespace

TEST(Hl7, FieldsComponentsRepetitionsEscapesAndGroups)
{
    // MSH-18 names the character set; two OBR segments make two order groups, and OBX set ids
    // restart inside the second.
    const LabMessage m = one(segments({
        "MSH|^~\\&|BC-5390^MINDRAY|LAB|HIS||20250106083000||ORU^R01|MSG0001|P|2.3.1||||||UNICODE UTF-8",
        "PID|1||P778",
        "OBR|1|PL55|00012 00345|CBC",
        "OBX|1|NM|WBC^White cells^LN||12.5|10*9/L|3.5-9.5|H~A|||F",
        "OBX|2|ST|NOTE||a\\F\\b\\S\\c\\T\\d\\R\\e\\E\\f \\X4F4B\\\\.br\\end||||||F",
        "OBX|3|SN|HBSAB||^>^1000|mIU/mL||~N|||C",
        "OBX|4|SN|CRP||<^0.5|mg/L|||||F",
        "OBX|5|SN|TITER||^1^:^128||||||F",
        "OBX|6|CE|PRO||POS^阳性^L|||A|||P",
        "OBR|2|PL56|12-345|URINE",
        "OBX|1|ST|GLU||阴性||||||X",
    }));
    ASSERT_TRUE(m.error.isEmpty()) << m.error.toStdString();
    // The whole MSH-3, then its first component, then MSH-4: every name the message could be
    // mapped under.
    EXPECT_EQ(m.sources, (QStringList{"BC-5390^MINDRAY", "BC-5390", "LAB"}));
    EXPECT_EQ(m.controlId, "MSG0001");
    EXPECT_EQ(m.version, "2.3.1");
    ASSERT_EQ(m.results.size(), 7u);

    const LabResult& wbc = m.results[0];
    EXPECT_EQ(wbc.group, 1);
    EXPECT_EQ(wbc.codes.front(), "WBC");
    // codes lists the first component first and keeps the whole field as well.
    EXPECT_TRUE(wbc.codes.contains("WBC^White cells^LN"));
    EXPECT_EQ(wbc.value, "12.5");
    EXPECT_EQ(wbc.units, "10*9/L");
    EXPECT_EQ(wbc.range, "3.5-9.5");
    // The flag keeps its repetition separator as sent.
    EXPECT_EQ(wbc.flag, "H~A");
    EXPECT_EQ(wbc.status, Status::Final);
    // specimenShown is OBR-3 as sent; specimen lists every candidate field in its search order.
    EXPECT_EQ(wbc.specimenShown, "00012 00345");
    EXPECT_TRUE(wbc.specimen.contains("PL55"));  // OBR-2 comes after OBR-3
    EXPECT_TRUE(wbc.specimen.contains("P778"));  // and PID-3 last

    EXPECT_EQ(m.results[1].value, "a|b^c&d~e\\f OK\nend");
    // SN values join their components without separators: "^>^1000" gives ">1000", "<^0.5" gives
    // "<0.5", "^1^:^128" gives "1:128".
    EXPECT_EQ(m.results[2].value, ">1000");
    // "~N" has an empty first repetition, which is dropped.
    EXPECT_EQ(m.results[2].flag, "N");  // an empty first repetition
    EXPECT_EQ(m.results[2].status, Status::Corrected);
    EXPECT_EQ(m.results[3].value, "<0.5");
    EXPECT_EQ(m.results[4].value, "1:128");
    // For a CE value the text component 阳性 is taken rather than the code POS.
    EXPECT_EQ(m.results[5].value, "阳性");
    EXPECT_EQ(m.results[5].status, Status::Preliminary);

    const LabResult& urine = m.results[6];
    EXPECT_EQ(urine.group, 2);
    EXPECT_EQ(urine.specimenShown, "12-345");
    EXPECT_EQ(urine.status, Status::Cancelled);
}

TEST(Hl7, OtherDelimitersLineEndsAndSeveralMessagesInOneFile)
{
    // Encoding characters of the sender's choosing, LF and CR LF line ends,
    // and two messages one after the other (MLLP frame bytes around them).
    const QByteArray bytes = "\x0bMSH$@*!#$LIS$$$$$$ORU@R01$A1$P$2.4\nOBR$1$$5-6\r\nOBX$1$ST$K@Potassium$$4.1*4.2$mmol/L\n"
                             "\x1c\rMSH|^~\\&|LIS||||||ORU^R01|A2|P|2.4\rOBR|1||5-7\rOBX|1|NM|NA||140|||||F\r";
    // FS CR ends the first message and the next MSH starts a second, which goes back to the usual
    // delimiters.
    const std::vector<LabMessage> ms = ReadMessages(bytes);
    ASSERT_EQ(ms.size(), 2u);
    ASSERT_EQ(ms[0].results.size(), 1u);
    EXPECT_EQ(ms[0].results[0].codes.front(), "K");
    EXPECT_EQ(ms[0].results[0].value, "4.1 4.2");  // repetitions side by side
    EXPECT_EQ(ms[0].results[0].specimenShown, "5-6");
    EXPECT_EQ(ms[1].controlId, "A2");
    EXPECT_EQ(ms[1].results[0].value, "140");
}

TEST(Hl7, CharacterSets)
{
    // The %1 lands in MSH-18, after CHN in MSH-17.
    const QString text = QStringLiteral("MSH|^~\\&|尿液分析仪|检验科|||||ORU^R01|C1|P|2.5|||||CHN|%1\rOBR|1||1-2\r"
                                        "OBX|1|ST|PRO^尿蛋白||阴性||阴性||||F\r");
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8, named", text.arg("UNICODE UTF-8").toUtf8()},
        {"GB 18030, named", tj::common::toGbk(text.arg("GB 18030-2000"))},
        {"GB 18030, not named", tj::common::toGbk(text.arg(""))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The third case names no character set, so the GB 18030 bytes must be recognised from
        // what they contain.
        const LabMessage m = one(c.bytes);
        ASSERT_EQ(m.results.size(), 1u);
        EXPECT_EQ(m.source(), "尿液分析仪");
        EXPECT_EQ(m.results[0].value, "阴性");
        EXPECT_TRUE(m.results[0].codes.contains("尿蛋白"));
    }
    // What the sender was told to send wins over what the bytes look like.
    SourceSettings latin;
    // Settings returned for the source override detection: byte 0xB5 is then read as Windows-1252,
    // giving the µ the expectation checks.
    latin.charset = Charset::Windows1252;
    const LabMessage forced =
        ReadMessages("MSH|^~\\&|OLD|||||||ORU^R01|1|P|2.3\rOBR|1||1-2\rOBX|1|NM|UA||300|\xb5mol/L\r",
                     [&](const QStringList&) { return latin; })
            .front();
    EXPECT_EQ(forced.results[0].units, QStringLiteral("µmol/L"));
}

TEST(Hl7, ValueSentFieldsLateIsReadWhereItIs)
{
    // OBX-5 and OBX-6 empty, the structured value in OBX-7 and everything
    // after it two fields late, as a real sender wrote it.
    const LabMessage m = one(segments({
        "MSH|^~\\&|Lab1||||||ORU^R01|9|P|2.5.1",
        "OBR|1||2-3",
        "OBX|1|SN|5198-7^HCV Ab^LN|1|||>^11.0|1^^UCUM^^^^1.6^^s/co ratio||H~POS|||F",
    }));
    ASSERT_EQ(m.results.size(), 1u);
    EXPECT_EQ(m.results[0].value, ">11.0");
    EXPECT_EQ(m.results[0].flag, "H~POS");
    // statusCode keeps the raw letter next to the mapped status.
    EXPECT_EQ(m.results[0].statusCode, "F");
    // The code in OBX-4 when OBX-3 is empty.
    const LabMessage poct = one(segments({"MSH|^~\\&|1|PointcareM|||||ORU^R01|1|p|2.3.1", "OBR|1||3-4",
                                          "OBX|1|ST||ALT|267|U/L|0-0|H"}));
    EXPECT_EQ(poct.results[0].codes.front(), "ALT");
    EXPECT_EQ(poct.results[0].status, Status::Final);  // sent without a status
}

TEST(Hl7, Unreadable)
{
    // Each unreadable input still comes back as one LabMessage carrying an error, never as an
    // empty list, which one() also checks.
    EXPECT_FALSE(one("MSH|^").error.isEmpty());
    EXPECT_FALSE(one("hello").error.isEmpty());
    EXPECT_FALSE(one("").error.isEmpty());
}

TEST(Astm, RecordsDelimitersAndEscapes)
{
    // The H record sets ASTM delimiters for this message: '|' fields, '@' repetitions, '^'
    // components and '\' escapes, which is why "a\F\b@c" below reads "a|b c".
    const LabMessage m = one(segments({
        "H|@^\\|CTRL7||ANALYSER^1.0|||||||P|LIS2-A2",
        "P|1||77",
        "O|1|   12-345   ||^^^GLU",
        "R|1|^^^GLU|  5.6|mmol/L|3.9 to 6.1|N||F",
        "R|2|^^^NOTE|a\\F\\b@c|||||",
        "C|1|I|comment|G",
        "R|3|^^^HB|<0.5^|g/L||L||P",
        "O|2||^^ 7-8|^^^X",
        "R|1|^^^^WBC^1|12|10*3/uL||H~A||C",
        "L|1|N",
    }));
    ASSERT_TRUE(m.error.isEmpty()) << m.error.toStdString();
    EXPECT_EQ(m.format, Format::Astm);
    EXPECT_EQ(m.sources, (QStringList{"ANALYSER^1.0", "ANALYSER"}));
    // The control id comes from the H record's third field, the sources from its fifth.
    EXPECT_EQ(m.controlId, "CTRL7");
    // The C record is a comment and yields no result, so three R records in the first order and
    // one in the second give four.
    ASSERT_EQ(m.results.size(), 4u);
    // Spaces around the specimen id and the value are trimmed.
    EXPECT_EQ(m.results[0].specimenShown, "12-345");
    EXPECT_EQ(m.results[0].codes.front(), "GLU");
    EXPECT_EQ(m.results[0].value, "5.6");
    EXPECT_EQ(m.results[0].range, "3.9 to 6.1");
    EXPECT_EQ(m.results[1].value, "a|b c");  // an escaped delimiter; a repetition
    EXPECT_EQ(m.results[1].status, Status::Final);
    // A trailing empty component is dropped from the value.
    EXPECT_EQ(m.results[2].value, "<0.5");
    EXPECT_EQ(m.results[2].status, Status::Preliminary);
    EXPECT_EQ(m.results[3].group, 2);
    EXPECT_EQ(m.results[3].codes.front(), "WBC");  // the local code one component late
    EXPECT_EQ(m.results[3].specimenShown, "7-8");
    EXPECT_EQ(m.results[3].flag, "H~A");
    EXPECT_EQ(m.results[3].status, Status::Corrected);
}

TEST(Astm, StatusLetters)
{
    struct Case {
        Format f;
        const char* code;
        Status s;
    } cases[] = {
        {Format::Hl7, "F", Status::Final},       {Format::Hl7, "", Status::Final},
        {Format::Hl7, "U", Status::Final},       {Format::Hl7, "C", Status::Corrected},
        {Format::Hl7, "P", Status::Preliminary}, {Format::Hl7, "R", Status::Preliminary},
        {Format::Hl7, "S", Status::Preliminary}, {Format::Hl7, "X", Status::Cancelled},
        {Format::Hl7, "D", Status::Cancelled},   {Format::Hl7, "W", Status::Cancelled},
        {Format::Hl7, "Z", Status::Preliminary}, {Format::Astm, "F", Status::Final},
        {Format::Astm, "R", Status::Final},      {Format::Astm, "V", Status::Final},
        {Format::Astm, "C", Status::Corrected},  {Format::Astm, "P", Status::Preliminary},
        {Format::Astm, "I", Status::Preliminary}, {Format::Astm, "X", Status::Cancelled},
    };
    for (const Case& c : cases) {
        // The letter goes in OBX-11 for HL7 and in the R record's eighth field for ASTM; an empty
        // HL7 status counts as final, and an unlisted letter such as Z as preliminary.
        const QByteArray bytes = c.f == Format::Hl7
                                     ? segments({"MSH|^~\\&|A||||||ORU^R01|1|P|2.4", "OBR|1||1-1"})
                                           + QByteArray("OBX|1|NM|K||4||||||") + c.code + "\r"
                                     : segments({"H|\\^&|||A", "O|1|1-1"}) + QByteArray("R|1|^^^K|4|||||") + c.code
                                           + "\rL|1\r";
        const LabMessage m = one(bytes);
        ASSERT_EQ(m.results.size(), 1u) << c.code;
        EXPECT_EQ(m.results[0].status, c.s) << (c.f == Format::Hl7 ? "HL7 " : "ASTM ") << c.code;
    }
}

TEST(Astm, FramesAreCheckedAndRemoved)
{
    const QByteArray h = "H|\\^&|||SYSMEX\r", o = "O|1||^^1-2\r", r = "R|1|^^^^HGB^1|135|g/L||N||F\r", l = "L|1|N\r";
    // One frame per record, the record split over two frames by ETB, frame
    // numbers wrapping after 7, trailers with and without CR or LF.
    QByteArray good = QByteArray(1, ctl::ENQ);
    int n = 1;
    auto add = [&](const QByteArray& text, bool last, const QByteArray& trailer) {
        // MakeFrame appends its own CR LF trailer; chop(2) removes it so each case can append its
        // own or none.
        QByteArray f = MakeFrame(n++, text, last);
        f.chop(2);
        good += f + trailer;
    };
    add(h, true, "\r\n");
    // Five comment frames push numbering past 7, so later frames show the wrap.
    for (int i = 0; i < 5; ++i)
        add(QByteArray("C|1|I|x|G\r"), true, "\n");
    add(o, true, "\r");
    // A frame not marked last ends with ETB and the record continues in the next frame.
    add(r.left(10), false, "\r\n");
    add(r.mid(10), true, "");
    add(l, true, "\r\n");
    good += ctl::EOT;
    const LabMessage m = one(good);
    ASSERT_TRUE(m.error.isEmpty()) << m.error.toStdString();
    ASSERT_EQ(m.results.size(), 1u);
    EXPECT_EQ(m.results[0].value, "135");
    EXPECT_EQ(m.results[0].specimenShown, "1-2");

    // A frame whose checksum is wrong makes the message unreadable ...
    QByteArray bad = MakeFrame(1, h + o + r + l, true);
    // Three bytes from the end is the second checksum digit, ahead of CR LF; toggling between '0'
    // and '1' always changes it.
    bad[bad.size() - 3] = bad[bad.size() - 3] == '0' ? '1' : '0';
    EXPECT_TRUE(one(bad).error.contains("校验和")) << one(bad).error.toStdString();
    // ... unless the same frame follows again, correct, as a receiver's NAK asks.
    EXPECT_TRUE(one(bad + MakeFrame(1, h + o + r + l, true)).error.isEmpty());
    // A frame out of order.
    EXPECT_TRUE(one(MakeFrame(1, h + o, true) + MakeFrame(3, r + l, true)).error.contains("帧序号"));
    // The checksum covers the frame number, text and ETX, and is written as two upper-case hex
    // digits.
    EXPECT_EQ(FrameChecksum("1H|\\^&\r\x03"), "E5");
}

TEST(Specimen, ExamNumbers)
{
    // Zero-padded parts split by a hyphen, spaces or a fixed ten-digit width lose their leading
    // zeros; "100012 00001" gives 100012-1. Ids with letters, or unpadded parts such as "12 10",
    // give no number.
    const std::pair<const char*, const char*> cases[] = {
        {"12-345", "12-345"},      {" 0-7 ", "0-7"},           {"0012-00345", "12-345"},
        {"00012 00345", "12-345"}, {"00012  00345", "12-345"}, {"0001200345", "12-345"},
        {"100012 00001", "100012-1"}, {"S1234", ""},           {"12 10", ""},
        {"TLRHEM 12 10", ""},      {"CL-PL-24-0370", ""},      {"", ""},
    };
    for (const auto& [specimen, number] : cases)
        EXPECT_EQ(ExamNumberOfSpecimen(QString::fromUtf8(specimen)), QString::fromUtf8(number)) << specimen;
}

TEST(Specimen, FieldAddresses)
{
    // Commas, ASCII or full-width, separate paths; segment names come back in upper case.
    const auto paths = ParseFieldPaths(QStringLiteral("OBR-3, pid-2.1，O-4.3"));
    ASSERT_TRUE(paths.has_value());
    ASSERT_EQ(paths->size(), 3u);
    EXPECT_EQ((*paths)[1].text(), "PID-2.1");
    EXPECT_EQ((*paths)[2].text(), "O-4.3");
    // An empty string is a valid empty list, unlike the malformed inputs below, which give no
    // value.
    EXPECT_TRUE(ParseFieldPaths(QString())->empty());
    for (const char* bad : {"OBR", "OBR-0", "3", "OBR-3.x", "OBR 3"})
        EXPECT_FALSE(ParseFieldPaths(QString::fromUtf8(bad)).has_value()) << bad;
    // A source told where its specimen id is: only that field counts.
    SourceSettings s;
    s.specimenFields = *ParseFieldPaths(QStringLiteral("PID-2"));
    const LabMessage m = ReadMessages(segments({"MSH|^~\\&|X||||||ORU^R01|1|P|2.4", "PID||9-9|1-1", "OBR|1||1-2",
                                                "OBX|1|NM|K||4"}),
                                      [&](const QStringList&) { return s; })
                             .front();
    // With PID-2 configured, OBR-3 "1-2" and PID-3 are no longer candidates.
    EXPECT_EQ(m.results[0].specimen, QStringList{"9-9"});
}

TEST(Hl7, Acknowledgements)
{
    const LabMessage m = one(segments({"MSH|^~\\&|BC|LAB|HIS|TJ|20250106||ORU^R01|MSG7|P|2.4", "OBR|1||1-2",
                                       "OBX|1|NM|K||4"}));
    // The sender and receiver fields of MSH-3 to MSH-6 change places, the time and control id are
    // the ones passed in, and MSA-2 echoes MSG7.
    const QString aa = QString::fromUtf8(MakeHl7Ack(m, true, QString(), "20250106120000", "A1"));
    EXPECT_EQ(aa, "MSH|^~\\&|HIS|TJ|BC|LAB|20250106120000||ACK^R01^ACK|A1|P|2.4\rMSA|AA|MSG7\r");
    const QString ae = QString::fromUtf8(MakeHl7Ack(m, false, "无法保存|重试", "20250106120000", "A2"));
    EXPECT_TRUE(ae.endsWith("MSA|AE|MSG7|无法保存\\F\\重试\r")) << ae.toStdString();
    // The overload from raw bytes answers input that could not be parsed, leaving MSA-2 empty.
    const QString garbage = QString::fromUtf8(MakeHl7Ack(QByteArray("xyz"), false, "不是HL7消息", "20250106120000", "A3"));
    EXPECT_TRUE(garbage.contains("MSA|AE||不是HL7消息")) << garbage.toStdString();
}
