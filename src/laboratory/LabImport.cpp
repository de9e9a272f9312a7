/*
 * Imports parsed lab messages into visit results and logs every result's outcome. settings() reads
 * each source's specimen fields and charset once, and ReadMessages uses them to turn the bytes
 * into messages. importMessage then works inside one transaction: it picks the source's
 * code-to-item mapping, finds the visit for each specimen, and checks every result against the
 * visit's rows before updating tjian_jguo. The log lines are collected first and inserted into
 * tjian_jyan_rzhi only after all results are handled, just before the commit. The outcome counts
 * of the summary come from those same lines.
 */
#include "laboratory/LabImport.h"

#include "common/Gbk.h"
#include "platform/db/ChineseMessage.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "results/ResultEvaluation.h"
#include "schema/Names.h"

#include <map>
#include <optional>

namespace tj::laboratory {

using db::SqlText;

namespace {

// Widths of the log's text columns, in GBK bytes.
constexpr int SourceBytes = 100, FileBytes = 200, IdBytes = 100, SpecimenBytes = 100, CodeBytes = 100,
              ValueBytes = 500, UnitBytes = 50, RangeBytes = 100, FlagBytes = 50, StatusBytes = 10, TextBytes = 200;
// The result column of a result row.
constexpr int ResultBytes = 500;

// Cuts text with common::LeftGbk to the byte widths above, so that each value fits its log column.
QString fit(const QString& text, int bytes)
{
    return common::LeftGbk(text, bytes);
}

// The key used to compare source names and codes, so that " Abc" and "ABC" match.
QString folded(const QString& text)
{
    return text.trimmed().toCaseFolded();
}

// One line of the log.
struct LogLine {
    // A line counts as failed unless its outcome is set otherwise. An empty xmid is written as
    // null.
    QString specimen, tjhao, code, value, units, range, flag, status;
    std::optional<int> xmid;
    int outcome = schema::LabFailed;
    QString text;
};

// A result row of a visit as the import needs it.
struct Row {
    // locked comes from the department's completion flag in tjian_jguo_xjie and is false when the
    // department has no such row.
    qint64 id = 0;
    int xmid = 0;
    QString result, normal, lower, upper, lowTip, highTip, tip;
    bool checked = false, abnormal = false, locked = false;
};

struct Visit {
    QString tjhao;
    QString reason;  // why there is none
    std::vector<Row> rows;
    // Filled from earlier written or unchanged log lines in id order, so the latest import of an
    // item wins.
    std::map<int, QString> imported;  // item -> the last value imported into it
};

struct Mapping {
    QString source;                                  // the source name as the table holds it
    // When two table rows fold to the same code, the later one replaces the earlier.
    std::map<QString, std::pair<int, QString>> codes;  // folded code -> item and its name
};

// An empty list gives an empty string, so the caller queries only when there are sources.
QString quotedList(const QStringList& texts)
{
    QStringList q;
    for (const QString& t : texts)
        q << SqlText::quoted(t);
    return q.join(QStringLiteral(", "));
}

// Any status other than Preliminary gets the cancelled wording. Only Preliminary and Cancelled
// reach here.
QString statusWord(Status s, const QString& code)
{
    const QString shown = code.isEmpty() ? QString() : QStringLiteral("（状态 %1）").arg(code);
    if (s == Status::Preliminary)
        return QStringLiteral("初步结果%1，未写入").arg(shown);
    return QStringLiteral("结果已取消%1，未写入").arg(shown);
}

}  // namespace

// Example: "a.txt 消息 42 来源 LIS 体检号 1001：写入 3 条，…". When there is an error it replaces the counts.
QString MessageSummary::line() const
{
    QString head = file;
    if (!controlId.isEmpty())
        head += QStringLiteral(" 消息 ") + controlId;
    if (!source.isEmpty())
        head += QStringLiteral(" 来源 ") + source;
    if (!visits.isEmpty())
        head += QStringLiteral(" 体检号 ") + visits.join(QLatin1Char(','));
    if (!error.isEmpty())
        return head + QStringLiteral("：") + error;
    return head
           + QStringLiteral("：写入 %1 条，未改变 %2 条，未写入 %3 条，失败 %4 条").arg(written).arg(unchanged).arg(kept).arg(failed);
}

LabImporter::LabImporter(db::Connection& c) : c_(c) {}

SettingsLookup LabImporter::settings()
{
    // Read once for the lookups of one call: the sources are few.
    std::vector<std::pair<QString, SourceSettings>> all;
    const db::ResultSet rows = c_.query(QStringLiteral("select lyuan, bbzduan, zfji from tjian_jyan_lyuan"));
    for (size_t i = 0; i < rows.rows.size(); ++i) {
        SourceSettings s;
        // Field paths are kept only when they parse. Otherwise they stay empty and the reader uses
        // its defaults. A charset name that is not recognised means Auto.
        if (auto paths = ParseFieldPaths(rows.value(i, QStringLiteral("bbzduan")).toString()))
            s.specimenFields = *paths;
        s.charset = CharsetFromName(rows.value(i, QStringLiteral("zfji")).toString()).value_or(Charset::Auto);
        all.emplace_back(folded(rows.value(i, QStringLiteral("lyuan")).toString()), s);
    }
    // Captures the rows by value, so the lookup outlives this call. The sources are tried in
    // order, and the first one that matches a row gives its settings.
    return [all](const QStringList& sources) {
        for (const QString& candidate : sources)
            for (const auto& [name, s] : all)
                if (name == folded(candidate))
                    return s;
        return SourceSettings();
    };
}

std::vector<MessageSummary> LabImporter::importBytes(const QByteArray& bytes, const QString& file)
{
    std::vector<MessageSummary> out;
    // One settings read serves every message in the bytes. Each message is imported and summarised
    // on its own.
    for (const LabMessage& m : ReadMessages(bytes, settings()))
        out.push_back(importMessage(m, file));
    return out;
}

MessageSummary LabImporter::importMessage(const LabMessage& m, const QString& file)
{
    MessageSummary s;
    s.file = file;
    s.controlId = m.controlId;
    s.source = m.source();

    std::vector<LogLine> lines;
    // tjhao is not cut: it is either empty or a visit number read from tjian_sfei_main.
    auto writeLog = [&](const LogLine& l) {
        c_.execute(SqlText::format(
            "insert into tjian_jyan_rzhi(sjian, lyuan, wjian, xxhao, bbhao, tjhao, dma, xmid, jguo, dwei, ckfwei, "
            "yqbzhi, jgztai, clztai, clqkuang) values(getdate(), '%s', '%s', '%s', '%s', '%s', '%s', %s, '%s', '%s', "
            "'%s', '%s', '%s', %d, '%s')",
            fit(s.source, SourceBytes), fit(file, FileBytes), fit(m.controlId, IdBytes), fit(l.specimen, SpecimenBytes),
            l.tjhao, fit(l.code, CodeBytes), l.xmid ? QString::number(*l.xmid) : QStringLiteral("null"),
            fit(l.value, ValueBytes), fit(l.units, UnitBytes), fit(l.range, RangeBytes), fit(l.flag, FlagBytes),
            fit(l.status, StatusBytes), l.outcome, fit(l.text, TextBytes)));
    };

    // Nothing of the message written: one failed line of the log says why
    // (unless the log is out of reach as well; the file is kept as failed).
    auto refuse = [&](const QString& why) {
        // The visits are cleared because nothing of the message stands written.
        s.error = why;
        s.visits.clear();
        LogLine l;
        l.text = why;
        // If the log insert fails too, its exception is swallowed so that the refusal still
        // returns a summary.
        try {
            writeLog(l);
        } catch (const std::exception&) {
        }
        return s;
    };
    // An unreadable message is refused before any transaction is opened.
    if (!m.error.isEmpty())
        return refuse(QStringLiteral("无法读取：") + m.error);

    try {
        db::Transaction t(c_);

        // The mapping of the first of the source's names that has any.
        Mapping mapping;
        if (!m.sources.isEmpty()) {
            // One query serves all of the message's source names. They are then matched after
            // folding, so case and blanks in the table do not matter.
            const db::ResultSet rows = c_.query(SqlText::format(
                "select a.lyuan, a.dma, a.xmid, b.mcheng from tjian_jyan_dzhao a   left join tjian_xmu b on "
                "b.id=a.xmid where a.lyuan in (%s) ",
                quotedList(m.sources)));
            for (const QString& candidate : m.sources) {
                for (size_t i = 0; i < rows.rows.size(); ++i) {
                    if (folded(rows.value(i, QStringLiteral("lyuan")).toString()) != folded(candidate))
                        continue;
                    mapping.source = rows.value(i, QStringLiteral("lyuan")).toString();
                    mapping.codes[folded(rows.value(i, QStringLiteral("dma")).toString())] = {
                        int(rows.value(i, QStringLiteral("xmid")).toInteger()),
                        rows.value(i, QStringLiteral("mcheng")).toString()};
                }
                // The first candidate with any code rows gives the whole mapping. Later candidates
                // are not merged in.
                if (!mapping.codes.empty())
                    break;
            }
        }

        // The visits, found once per specimen.
        std::map<QString, Visit> visits;
        auto visitOf = [&](const LabResult& r) -> Visit& {
            // Keyed on the whole candidate list, joined by U+001F. Results with the same specimen
            // candidates share one lookup. A failed lookup is cached too, with its reason.
            const QString key = r.specimen.join(QChar(0x1F));
            auto it = visits.find(key);
            if (it != visits.end())
                return it->second;
            Visit& v = visits[key];
            QStringList numbers;
            for (const QString& candidate : r.specimen) {
                const QString n = ExamNumberOfSpecimen(candidate);
                if (!n.isEmpty() && !numbers.contains(n))
                    numbers << n;
            }
            if (numbers.isEmpty()) {
                v.reason = r.specimenShown.isEmpty()
                               ? QStringLiteral("消息中没有标本号")
                               : QStringLiteral("标本号“%1”不是体检号").arg(r.specimenShown);
                return v;
            }
            QString cancelled;
            // Numbers are tried in order, and the first visit that exists and is not cancelled
            // wins. A cancelled one is only remembered for the reason.
            for (const QString& n : numbers) {
                const db::ResultSet found = c_.query(
                    SqlText::format("select tjhao, zxbzhi from tjian_sfei_main where tjhao='%s' ", n));
                if (found.isEmpty())
                    continue;
                if (found.value(0, QStringLiteral("zxbzhi")).toBool()) {
                    if (cancelled.isEmpty())
                        cancelled = n;
                    continue;
                }
                v.tjhao = found.value(0, QStringLiteral("tjhao")).toString();
                break;
            }
            if (v.tjhao.isEmpty()) {
                // A cancelled number takes priority in the reason. Otherwise the first candidate
                // number is named as missing.
                v.reason = cancelled.isEmpty() ? QStringLiteral("体检号 %1 不存在").arg(numbers.front())
                                               : QStringLiteral("体检号 %1 已注销").arg(cancelled);
                return v;
            }
            // Rows are read in id order, and every row of the visit is loaded. sdbzhi is 0 when
            // the department has no summary row.
            const db::ResultSet rows = c_.query(SqlText::format(
                "select a.id, a.xmid, a.jcjguo, a.zcjguo, a.ckxxian, a.cksxian, a.xxtshi, a.sxtshi, a.tshi, a.jcbzhi, "
                "a.ycbzhi, isnull(c.wcbzhi, 0) as sdbzhi from tjian_jguo a   inner join tjian_zhxmu_main b on "
                "b.id=a.zhxmid   left join tjian_jguo_xjie c on c.ksid=b.ksid and c.tjhao=a.tjhao where "
                "a.tjhao='%s' order by a.id",
                v.tjhao));
            for (size_t i = 0; i < rows.rows.size(); ++i) {
                auto text = [&](const char* f) { return rows.value(i, QString::fromLatin1(f)).toString(); };
                Row row;
                row.id = rows.value(i, QStringLiteral("id")).toInteger();
                row.xmid = int(rows.value(i, QStringLiteral("xmid")).toInteger());
                row.result = text("jcjguo");
                row.normal = text("zcjguo");
                row.lower = text("ckxxian");
                row.upper = text("cksxian");
                row.lowTip = text("xxtshi");
                row.highTip = text("sxtshi");
                row.tip = text("tshi");
                row.checked = rows.value(i, QStringLiteral("jcbzhi")).toBool();
                row.abnormal = rows.value(i, QStringLiteral("ycbzhi")).toBool();
                row.locked = rows.value(i, QStringLiteral("sdbzhi")).toBool();
                v.rows.push_back(row);
            }
            // Only written and unchanged lines count as imports. Kept and failed lines never mark
            // an item as imported.
            const db::ResultSet earlier = c_.query(SqlText::format(
                "select xmid, jguo from tjian_jyan_rzhi where tjhao='%s' and clztai in (%d, %d) order by id",
                v.tjhao, schema::LabWritten, schema::LabUnchanged));
            for (size_t i = 0; i < earlier.rows.size(); ++i)
                v.imported[int(earlier.value(i, QStringLiteral("xmid")).toInteger())] =
                    earlier.value(i, QStringLiteral("jguo")).toString();
            return v;
        };

        for (const LabResult& r : m.results) {
            LogLine base;
            base.specimen = r.specimenShown;
            // The first code candidate is logged unless a later one matches the mapping.
            base.code = r.codes.value(0);
            base.value = r.value;
            base.units = r.units;
            base.range = r.range;
            base.flag = r.flag;
            base.status = r.statusCode;

            Visit& v = visitOf(r);
            if (v.tjhao.isEmpty()) {
                base.text = v.reason;
                lines.push_back(base);
                continue;
            }
            base.tjhao = v.tjhao;
            // The log shows the specimen candidate that led to this visit, not the text shown in
            // the message.
            for (const QString& c : r.specimen)
                if (ExamNumberOfSpecimen(c) == v.tjhao) {
                    base.specimen = c;
                    break;
                }
            // The visit is listed in the summary even when none of its results gets written.
            if (!s.visits.contains(v.tjhao))
                s.visits << v.tjhao;
            const std::pair<int, QString>* item = nullptr;
            for (const QString& code : r.codes) {
                auto it = mapping.codes.find(folded(code));
                if (it != mapping.codes.end()) {
                    item = &it->second;
                    base.code = code;
                    base.xmid = item->first;
                    break;
                }
            }
            // The status is checked after the mapping, so a kept line still carries the item.
            if (r.status == Status::Preliminary || r.status == Status::Cancelled) {
                base.outcome = schema::LabKept;
                base.text = statusWord(r.status, r.statusCode);
                lines.push_back(base);
                continue;
            }
            if (!item) {
                // Tells apart a source with no mapping at all from a code that is missing from its
                // mapping.
                base.text = mapping.codes.empty()
                                ? QStringLiteral("来源“%1”没有检验项目对照").arg(s.source)
                                : QStringLiteral("代码“%1”未对照").arg(base.code);
                lines.push_back(base);
                continue;
            }
            // An item can sit on several rows of a visit, and each row gets its own log line.
            std::vector<Row*> targets;
            for (Row& row : v.rows)
                if (row.xmid == item->first)
                    targets.push_back(&row);
            if (targets.empty()) {
                base.text = QStringLiteral("体检号 %1 没有项目“%2”").arg(v.tjhao, item->second);
                lines.push_back(base);
                continue;
            }
            if (r.value.isEmpty()) {
                base.outcome = schema::LabKept;
                base.text = QStringLiteral("没有结果值，未写入");
                lines.push_back(base);
                continue;
            }
            for (Row* row : targets) {
                LogLine l = base;
                const auto earlier = v.imported.find(row->xmid);
                // True when the row still holds the value last imported into its item, meaning
                // nobody has edited it since.
                const bool holdsImport = earlier != v.imported.end() && earlier->second == row->result;
                if (row->locked) {
                    l.outcome = schema::LabKept;
                    l.text = QStringLiteral("科室已完成（锁定），未写入");
                } else if (row->checked) {
                    l.outcome = schema::LabKept;
                    l.text = QStringLiteral("已审核，未覆盖");
                } else if (common::gbkLength(r.value) > ResultBytes) {
                    l.text = QStringLiteral("结果超过 %1 字节，未写入").arg(ResultBytes);
                } else {
                    const results::ResultEvaluation e = results::EvaluateResult(
                        r.value, {row->normal, row->lower, row->upper, row->lowTip, row->highTip});
                    if (!e.valid) {
                        l.text = QStringLiteral("参考值是数值，结果“%1”不是数值").arg(r.value);
                    } else if (row->result == r.value && row->abnormal == e.abnormal && row->tip == e.tip) {
                        l.outcome = schema::LabUnchanged;
                        l.text = QStringLiteral("结果相同，未改变");
                    } else if (holdsImport && r.status != Status::Corrected) {
                        l.outcome = schema::LabKept;
                        l.text = QStringLiteral("已有导入结果“%1”，未覆盖（更正结果才替换）").arg(row->result);
                    } else if (c_.execute(SqlText::format("update tjian_jguo set jcjguo='%s', ycbzhi=%d, tshi='%s' "
                                                          "where id=%d and jcbzhi=0 ",
                                                          r.value, e.abnormal, e.tip, row->id))
                               == 0) {
                        l.outcome = schema::LabKept;
                        l.text = QStringLiteral("已审核，未覆盖");
                    } else {
                        l.outcome = schema::LabWritten;
                        l.text = holdsImport ? QStringLiteral("已写入（更正）") : QStringLiteral("已写入");
                        if (e.abnormal)
                            l.text += e.tip.isEmpty() ? QStringLiteral("，异常") : QStringLiteral("，异常：") + e.tip;
                        // The in-memory row and the imported map are updated, so later results of
                        // the same item in this message compare against this value. Example: item
                        // 7 gets "5.1" and then "5.3" in one message. The first is written. For
                        // the second, holdsImport is true, so unless that result is corrected it
                        // is kept.
                        row->result = r.value;
                        row->abnormal = e.abnormal;
                        row->tip = e.tip;
                        v.imported[row->xmid] = r.value;
                    }
                }
                lines.push_back(l);
            }
        }

        // Log lines go in inside the transaction, after every result has been handled, and the
        // commit follows them.
        for (const LogLine& l : lines)
            writeLog(l);
        t.commit();
    } catch (const std::exception& e) {
        // On a database error no counts are tallied, and the summary carries only the refusal.
        return refuse(QStringLiteral("数据库错误，本消息未写入：") + db::ChineseMessage(e));
    }
    // Every outcome that is not written, unchanged or kept, including the default LabFailed,
    // counts as failed.
    for (const LogLine& l : lines) {
        switch (l.outcome) {
        case schema::LabWritten: ++s.written; break;
        case schema::LabUnchanged: ++s.unchanged; break;
        case schema::LabKept: ++s.kept; break;
        default: ++s.failed; break;
        }
    }
    return s;
}

}  // namespace tj::laboratory
