// The real messages of analysers and laboratory systems in
// ../shared/real-files/lab-messages, read against their MANIFEST.tsv (every
// result with its code, value, flag, status and specimen id), then
// imported as a centre would: codes mapped, specimen ids set to
// examination numbers, the rows checked against the items' limits. Skipped
// when the folder is absent.
#include "LabFixture.h"
#include "LoopbackSender.h"
#include "laboratory/LisListener.h"
#include "laboratory/LabImport.h"
#include "laboratory/LabMessage.h"
#include "results/ResultEvaluation.h"
#include "schema/Names.h"
#include "support/RealFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <map>

using namespace tj;
using namespace tj::laboratory;
using db::SqlText;

namespace {

// One row of MANIFEST.tsv, filled by column position in manifest(); a row with fewer columns
// leaves the missing fields empty and group 0.
struct ManifestRow {
    QString file, format, specimen, specimenField, code, value, units, range, flag, status, valueType;
    int group = 0;
};

// Reads the whole manifest as UTF-8, skips empty lines and the header line, and keeps columns 0–4,
// 6–10 and 12–13; columns 5 and 11 are not read. A missing or unreadable manifest gives no rows,
// which SetUp's ASSERT_FALSE then stops.
std::vector<ManifestRow> manifest(const QString& dir)
{
    std::vector<ManifestRow> rows;
    QFile f(dir + "/MANIFEST.tsv");
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines.mid(1)) {
        const QStringList c = line.split('\t');
        ManifestRow r{c.value(0), c.value(1), c.value(2), c.value(3), c.value(4), c.value(6), c.value(7),
                      c.value(8), c.value(9), c.value(10), c.value(12)};
        r.group = c.value(13).toInt();
        rows.push_back(r);
    }
    return rows;
}

// An unopenable file reads as an empty array, so ReadMessages gets no bytes rather than the test
// throwing.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The value as the manifest gives it (escapes and components kept) against
// the value as read.
bool sameValue(const ManifestRow& m, const QString& read)
{
    // The cases are tried in order: exact match, the SN case, empty read, the &R& escape, then
    // text among components.
    const QString sent = m.value.trimmed();
    if (sent == read)
        return true;
    if (sent.isEmpty() && m.valueType == "SN")
        return read == ">11.0";  // the value two fields late, read where it is
    // An empty read matches only when the sent value is nothing but '^', '&' and spaces, e.g.
    // "^^".
    if (read.isEmpty())
        return QString(sent).remove('^').remove('&').trimmed().isEmpty();  // empty components only
    // The escape stands for a backslash, e.g. sent "a&R&b" matches read "a\b".
    if (sent.contains("&R&"))
        return QString(sent).replace("&R&", "\\") == read;
    // Components: the value is the text among them.
    return (sent.contains('^') || sent.contains('&')) && !read.isEmpty() && sent.contains(read);
}

// The specimen id of a message replaced by an examination number in the
// segments or records the manifest names, as a centre's analyser would send
// it; framed ASTM is framed again.
QByteArray withExamNumber(const QByteArray& bytes, const ManifestRow& m, const QString& number)
{
    // A message counts as framed ASTM when its first byte is STX or ENQ; RemoveFrames gives the
    // unframed text that the replacement works on.
    const bool framed = !bytes.isEmpty() && (bytes[0] == ctl::STX || bytes[0] == ctl::ENQ);
    QByteArray text = framed ? RemoveFrames(bytes).text : bytes;
    // The segment or record name is the text before the first '-', e.g. "OBR-3" gives "OBR".
    const QString segment = m.specimenField.section('-', 0, 0);
    // The id, trimmed and allowing spaces around it, is replaced only where it is a whole field or
    // component. It must follow '|', '^', '&' or a backslash, and it must be followed by one of
    // those, CR, LF or the end, so an id inside a longer token stays.
    const QRegularExpression id("(?<=[|^&\\\\])[ ]*" + QRegularExpression::escape(m.specimen.trimmed()) + "[ ]*(?=[|^&\\\\\\r\\n]|$)");
    QList<QByteArray> lines = text.split('\r');
    // Only lines of the named segment, followed by '|' or '@', are changed; the lines are joined
    // back with CR.
    for (QByteArray& line : lines)
        if (line.startsWith(segment.toLatin1() + '|') || line.startsWith(segment.toLatin1() + '@'))
            line = QString::fromLatin1(line).replace(id, number).toLatin1();
    text = lines.join('\r');
    if (!framed)
        return text;
    QByteArray out;
    int n = 1;
    // The text is framed again in 240-byte pieces numbered from 1, the last piece marked as last.
    // For example, 500 bytes give three frames of 240, 240 and 20 bytes; an empty text gives no
    // frame.
    for (qsizetype at = 0; at < text.size(); at += 240, ++n)
        out += MakeFrame(n, text.mid(at, 240), at + 240 >= text.size());
    return out;
}

std::optional<std::pair<QString, QString>> limitsOf(const QString& range)
{
    static const QRegularExpression re("^\\s*(-?\\d+(?:\\.\\d+)?)\\s*-\\s*(-?\\d+(?:\\.\\d+)?)\\s*$");
    const QRegularExpressionMatch m = re.match(range);
    if (!m.hasMatch())
        return std::nullopt;
    return std::pair{m.captured(1), m.captured(2)};
}

class RealMessages : public test::LabTest {
protected:
    // Skips when the folder is absent; files keeps each file name once, in the order the manifest
    // first names it.
    void SetUp() override
    {
        dir = test::realFiles("lab-messages");
        if (dir.isEmpty())
            GTEST_SKIP() << "../shared/real-files/lab-messages is absent";
        rows = manifest(dir);
        ASSERT_FALSE(rows.empty());
        for (const ManifestRow& r : rows)
            if (!files.contains(r.file))
                files << r.file;
    }
    // Keeps manifest order, so the rows pair with a message's results by position.
    std::vector<ManifestRow> rowsOf(const QString& file) const
    {
        std::vector<ManifestRow> out;
        for (const ManifestRow& r : rows)
            if (r.file == file)
                out.push_back(r);
        return out;
    }

    QString dir;
    std::vector<ManifestRow> rows;
    QStringList files;
};

}  // namespace

TEST_F(RealMessages, EveryResultIsReadAsTheManifestSays)
{
    // The manifest names 17 distinct files.
    EXPECT_EQ(files.size(), 17);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        // Each file must read as exactly one message with no error.
        const std::vector<LabMessage> ms = ReadMessages(bytesOf(dir + "/" + file));
        ASSERT_EQ(ms.size(), 1u);
        const LabMessage& m = ms.front();
        ASSERT_TRUE(m.error.isEmpty()) << m.error.toStdString();
        EXPECT_FALSE(m.source().isEmpty());
        const std::vector<ManifestRow> expected = rowsOf(file);
        ASSERT_EQ(m.results.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const ManifestRow& e = expected[i];
            const LabResult& r = m.results[i];
            SCOPED_TRACE(("result " + QString::number(i + 1) + " " + e.code).toStdString());
            // A result may carry several codes; the manifest's code must be among them.
            EXPECT_TRUE(r.codes.contains(e.code.trimmed())) << r.codes.join(" | ").toStdString();
            EXPECT_TRUE(sameValue(e, r.value)) << r.value.toStdString();
            // The manifest gives the fields where they stand; a value sent two
            // fields late has its flags and status two fields late too.
            if (!(e.valueType == "SN" && e.value.isEmpty())) {
                // Empty repeats are dropped from the manifest's flags, e.g. "H~~A" is compared as
                // "H~A".
                EXPECT_EQ(r.flag, e.flag.split('~', Qt::SkipEmptyParts).join('~'));
                EXPECT_EQ(r.statusCode, e.status);
            }
            EXPECT_TRUE(r.specimen.contains(e.specimen.trimmed())) << r.specimen.join(" | ").toStdString();
            EXPECT_EQ(r.group, e.group);
        }
    }
}

TEST_F(RealMessages, ImportedOnceCodesAreMappedAndSpecimenIdsAreExaminationNumbers)
{
    LabImporter importer(db.connection());
    int visit = 0, written = 0;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const std::vector<ManifestRow> expected = rowsOf(file);
        // Each file gets its own examination number, "1-1", "1-2" and so on, which becomes its
        // visit's tjhao.
        const QString number = QStringLiteral("1-%1").arg(++visit);
        // The first manifest row gives the segment and specimen id that are replaced for the whole
        // file.
        const QByteArray bytes = withExamNumber(bytesOf(dir + "/" + file), expected.front(), number);
        const LabMessage parsed = ReadMessages(bytes).front();
        ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();

        // An item for every code, with the sender's range as its limits where it is "a-b".
        std::map<QString, int> items;
        std::vector<int> members;
        for (const ManifestRow& e : expected) {
            // Repeated codes in one message share one item.
            if (items.count(e.code))
                continue;
            const auto limits = limitsOf(e.range);
            // Male and female limits are the same, and the item is numeric only when the range
            // parsed.
            const int item = db.addItem({.ksid = jy, .name = QStringLiteral("项目%1-%2").arg(visit).arg(items.size() + 1),
                                         .maleLow = limits ? limits->first : QString(),
                                         .maleHigh = limits ? limits->second : QString(),
                                         .femaleLow = limits ? limits->first : QString(),
                                         .femaleHigh = limits ? limits->second : QString(),
                                         .numeric = limits.has_value()});
            items[e.code] = item;
            members.push_back(item);
            map(parsed.source(), e.code, item);
        }
        const int combined = db.addCombinedItem({.ksid = jy, .name = file, .members = members});
        const int person = db.addPerson({.name = QStringLiteral("受检者%1").arg(visit)});
        db.addVisit({.ryid = person, .tjhao = number, .zhxmids = {combined}});

        // The import must find exactly this visit through the replaced specimen id.
        const std::vector<MessageSummary> s = importer.importBytes(bytes, file);
        ASSERT_EQ(s.size(), 1u);
        EXPECT_TRUE(s[0].error.isEmpty()) << s[0].error.toStdString();
        EXPECT_EQ(s[0].visits, QStringList{number});

        // There is one log row per result, in id order, so the rows pair with the parsed results
        // by position.
        const db::ResultSet log = db.query(SqlText::format(
            "select dma, jguo, clztai, clqkuang from tjian_jyan_rzhi where wjian='%s' order by id", file));
        ASSERT_EQ(log.rows.size(), expected.size());
        std::map<int, QString> firstValue;
        for (size_t i = 0; i < expected.size(); ++i) {
            const LabResult& r = parsed.results[i];
            const int item = items[expected[i].code];
            SCOPED_TRACE((expected[i].code + " = " + r.value + ": " + log.value(i, "clqkuang").toString()).toStdString());
            const db::ResultSet row = db.query(SqlText::format(
                "select jcjguo, ycbzhi, tshi, jcbzhi, ckxxian, cksxian from tjian_jguo where tjhao='%s' and xmid=%d", number, item));
            // The evaluation is recomputed from the limits stored on the result row, with 偏低 and
            // 偏高 as the tips, to predict what the import wrote.
            const results::ResultEvaluation e = results::EvaluateResult(
                r.value, {QString(), row.value(0, "ckxxian").toString(), row.value(0, "cksxian").toString(),
                          QStringLiteral("偏低"), QStringLiteral("偏高")});
            // The expected outcome follows this order. Preliminary, cancelled or empty values are
            // kept. Values that do not evaluate fail. A repeat of an item already written is
            // unchanged when its value is the same and kept otherwise. For example, two WBC rows
            // of 5.0 then 5.1 give written then kept.
            int outcome = schema::LabWritten;
            if (r.status == Status::Preliminary || r.status == Status::Cancelled || r.value.isEmpty())
                outcome = schema::LabKept;
            else if (!e.valid)
                outcome = schema::LabFailed;
            else if (firstValue.count(item))
                outcome = firstValue[item] == r.value ? schema::LabUnchanged : schema::LabKept;
            EXPECT_EQ(log.value(i, "clztai").toInteger(), outcome);
            // Only written rows are checked in tjian_jguo, and only they set firstValue, so later
            // repeats compare against the written value.
            if (outcome != schema::LabWritten)
                continue;
            firstValue[item] = r.value;
            ++written;
            EXPECT_EQ(row.value(0, "jcjguo").toString(), r.value);
            EXPECT_EQ(row.value(0, "ycbzhi").toBool(), e.abnormal);
            EXPECT_EQ(row.value(0, "tshi").toString(), e.tip);
            // Import never confirms a result; confirmation stays for the laboratory doctor.
            EXPECT_FALSE(row.value(0, "jcbzhi").toBool());
        }
    }
    // Across all files, more than 150 results must have been written.
    EXPECT_GT(written, 150);
}

TEST_F(RealMessages, FedToTheListenerOverLoopback)
{
    QTemporaryDir folders;
    LabInbox inbox(folders.path());
    LisListener listener(inbox);
    // Port 0 lets the system choose a free port, which listener.port() then gives to each sender.
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0, nullptr));
    int stored = 0;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray bytes = bytesOf(dir + "/" + file);
        test::Sender analyser(listener.port());
        // HL7 files go wrapped in MLLP and must be answered with an accepting acknowledgement.
        if (file.endsWith(".hl7")) {
            analyser.send(test::mllp(bytes));
            const QByteArray ack = analyser.mllpAnswer();
            EXPECT_TRUE(ack.contains("MSA|AA|")) << ack.constData();
        } else {
            // As the analyser sent them: frames (each answered) or plain records.
            analyser.send(bytes);
            // Framed ASTM expects one ACK for each STX frame start; plain records are sent without
            // waiting for any answer.
            if (bytes.startsWith(ctl::STX)) {
                const int frames = int(bytes.count(ctl::STX));
                const QByteArray acks = analyser.answer(frames);
                EXPECT_EQ(acks, QByteArray(frames, ctl::ACK));
            }
        }
        // The listener stores asynchronously, so the test waits up to 3000 ms for the inbox to
        // hold one more file; stored counts the files expected so far.
        ASSERT_TRUE(QTest::qWaitFor([&] { return inbox.files(LabInbox::Folder::Inbox).size() == stored + 1; }, 3000));
        ++stored;
        // What was stored reads as the file does.
        QFile f(inbox.folder(LabInbox::Folder::Inbox) + "/" + inbox.files(LabInbox::Folder::Inbox).last());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Only the result count and the source are compared, not the values.
        const std::vector<LabMessage> kept = ReadMessages(f.readAll()), sent = ReadMessages(bytes);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].results.size(), sent[0].results.size());
        EXPECT_EQ(kept[0].source(), sent[0].source());
    }
}
