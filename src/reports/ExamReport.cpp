/*
 * Reads the report of one visit and lays out its pages. LoadExamReport reads the cover first,
 * because an empty cover means the visit is unknown and nothing else is read. It then reads the
 * chief examination, and with the body also the departments and their combined items, item results
 * and summaries, all keyed by id. ExamReportDocument prepares the cover and the body as separate
 * documents from that one data set and appends the body to the cover. PrintExamReport runs this on
 * the shared connection and turns only the unknown-visit error into a message.
 */
#include "reports/ExamReport.h"

#include "core/Session.h"
#include "core/TDM.h"
#include "platform/db/SqlText.h"
#include "platform/report/Output.h"
#include "platform/ui/Dialogs.h"
#include "reports/TQrTjBgao.h"

namespace tj::reports {

using db::SqlText;

namespace {

// The chief examiner's telephone on record; empty when he has none.
QString chiefExaminerPhone(db::Connection& connection, const db::Value& zjysid)
{
    // A null zjysid makes no query; the caller then falls back to the logged-in user's telephone.
    if (zjysid.isNull())
        return {};
    const db::ResultSet rs = connection.query(SqlText::format("select dhua from pub_yhu where id=%d", zjysid.toInteger()));
    // Trimmed, so a telephone of blanks counts as none and the fallback applies.
    return rs.isEmpty() ? QString() : rs.value(0, QStringLiteral("dhua")).toString().trimmed();
}

}  // namespace

ExamReportData LoadExamReport(db::Connection& connection, const ExamReportVisit& visit, bool withBody)
{
    ExamReportData data;
    data.visit = visit;
    data.centreName = core::Session::current().CentreName;
    const QString& tjhao = visit.tjhao;

    // The inner join on tjian_ryuan means a visit whose person row is gone gives no cover row and
    // counts as unknown; the left joins keep the visit without a unit or a chief examination.
    data.cover = connection.query(SqlText::format(
        "select b.id, a.tjhao, b.zpian, b.xming, b.xbie, b.nling, d.zjlrsjian, b.jtdhua, b.sji, c.mcheng from tjian_sfei_main a "
        "  inner join tjian_ryuan b on b.id=a.ryid   left join tjian_dwei c on c.id=b.dwid "
        "  left join tjian_jguo_zjian d on d.tjhao=a.tjhao where a.tjhao='%s' ",
        tjhao));
    // One cover per visit, even if the visit had two chief examination rows.
    if (data.cover.rows.size() > 1)
        data.cover.rows.resize(1);
    if (!data.visitExists())
        return data;

    // Only the first chief examination row is used, matching the single cover row.
    const db::ResultSet chief = connection.query(SqlText::format("select * from tjian_jguo_zjian where tjhao='%s' ", tjhao));
    if (!chief.isEmpty()) {
        data.hasChiefExamination = true;
        data.summary = chief.value(0, QStringLiteral("tjzjie")).toString();
        data.advice = chief.value(0, QStringLiteral("zjjyi")).toString();
        data.reviewTime = chief.value(0, QStringLiteral("zjlrsjian")).toDateTime();
        // The telephone of the examiner who signed the report, so that a
        // batch printed by a clerk does not carry the clerk's number.
        data.doctorPhone = chiefExaminerPhone(connection, chief.value(0, QStringLiteral("zjysid")));
        if (data.doctorPhone.isEmpty())
            data.doctorPhone = core::Session::current().CurrentUserPhone;
    }
    // Without the body, the departments and the three maps stay empty.
    if (!withBody)
        return data;

    // Departments in their order numbers, the order the chief summary numbers them.
    data.departments = connection.query(SqlText::format(
        "select c.id, c.mcheng, c.xhao from tjian_jguo a   inner join tjian_zhxmu_main b on b.id=a.zhxmid "
        "  inner join pub_kshi c on c.id=b.ksid where a.tjhao='%s' group by c.id,c.mcheng,c.xhao order by c.xhao,c.id",
        tjhao));
    // From here on there are two queries per department and one per combined item: 3 departments
    // with 7 combined items cost 3 × 2 + 7 = 13 queries.
    for (const auto& row : data.departments.rows) {
        // Column 0 is c.id, the department id that keys combinedItems and summaries.
        const qint64 ksid = row[0].toInteger();
        db::ResultSet combined = connection.query(SqlText::format(
            "select b.id, b.mcheng, b.sfxybben from tjian_jguo a   inner join tjian_zhxmu_main b on b.id=a.zhxmid "
            "where a.tjhao='%s' and b.ksid=%d group by b.id, b.mcheng, b.sfxybben ",
            tjhao, ksid));
        for (const auto& zh : combined.rows) {
            const qint64 zhxmid = zh[0].toInteger();
            // Keyed by combined item id alone; each combined item has one ksid, so ids do not
            // collide across departments.
            data.items[zhxmid] = connection.query(SqlText::format(
                "select b.id, b.mcheng, a.jcjguo, a.dwei, a.ckxxian, a.cksxian, a.tshi from tjian_jguo a "
                "  inner join tjian_xmu b on b.id=a.xmid where a.tjhao='%s' and a.zhxmid=%d order by b.xhao ",
                tjhao, zhxmid));
        }
        // Moved only after the inner loop, which reads its rows.
        data.combinedItems[ksid] = std::move(combined);
        data.summaries[ksid] =
            connection.query(SqlText::format("select * from tjian_jguo_xjie where tjhao='%s' and ksid=%d ", tjhao, ksid));
    }
    return data;
}

QString ReviewDateText(const QDateTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("yyyy年MM月dd日")) : QString();
}

QString CoverDateText(const QDateTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("yyyy 年 MM 月 dd 日")) : QString();
}

report::Document ExamReportDocument(db::Connection& connection, const ExamReportVisit& visit, bool withCover, bool withBody)
{
    report::Document doc;
    // Neither part asked for: returns at once without touching the database.
    if (!withCover && !withBody)
        return doc;
    // withBody is passed on, so a cover-only print skips every body query.
    const ExamReportData data = LoadExamReport(connection, visit, withBody);
    if (!data.visitExists())
        throw report::ReportError(QStringLiteral("无此体检号！"));
    if (withCover)
        doc = TQrTjBgao_FirstPage(data).prepare();
    if (withBody) {
        report::Document body = TQrTjBgao(data).prepare();
        // Without a cover the body document goes back as prepared; the title below is set only on
        // a document that starts with a cover.
        if (!withCover)
            return body;
        doc.append(std::move(body));
    }
    // trimmed() drops the trailing blank when the name is empty: "体检报告 12-35 " becomes "体检报告
    // 12-35".
    doc.title = QStringLiteral("体检报告 %1 %2").arg(visit.tjhao, visit.xming).trimmed();
    return doc;
}

void PrintExamReport(const QString& tjhao, const QString& xming, const QString& xbie, const QString& nling,
                     const QString& dwmcheng, bool preview, bool withCover, bool withBody, QWidget* parent)
{
    if (!withCover && !withBody)
        return;
    report::Document doc;
    try {
        doc = ExamReportDocument(core::TDM::instance().Connection(), {tjhao, xming, xbie, nling, dwmcheng}, withCover,
                                 withBody);
    } catch (const report::ReportError& e) {
        ui::Dialogs::instance().message(e.message());
        return;
    }
    report::outputDocument(doc, preview ? report::Output::Preview : report::Output::PrintNoDialog, {}, parent);
}

}  // namespace tj::reports
