/*
 * Builds, from a database's own visits, the statements that the query, statistics, workload and
 * unit report windows run over the whole visit range, and compares what two databases give for
 * them. YearWindowsOf reads the range and picks a unit, chief examiner, department and doctor. It
 * puts those values into each window's statements and finally creates the roster and statistics
 * working tables on its connection. CompareYearWindows creates the same tables on the second
 * connection and runs every statement on both. A window with a run function is run on both before
 * its shown statements are read, and RowsText makes the rows comparable as text.
 */
#include "queries/YearWindows.h"

#include "platform/db/SqlText.h"
#include "queries/CombinedItemWorkload.h"
#include "queries/DiseaseRoster.h"
#include "queries/ExamStatistics.h"
#include "queries/TFPrint_DwRTjlCxun.h"
#include "queries/TFPrint_DwTjlCxun.h"
#include "queries/TFPrint_DwTjryCxun.h"
#include "queries/TFPrint_DwZjJyBbiao.h"
#include "queries/TFPrint_TjryLbiao.h"
#include "queries/TFPrint_ZjYsGzlBbiao.h"

#include <algorithm>

namespace tj::queries {

using db::SqlText;

YearWindows YearWindowsOf(db::Connection& c)
{
    YearWindows y;
    // The range covers whole days: visits from 2025-01-01 08:10 to 2025-12-31 16:00 give
    // '2025-01-01 00:00:00' and '2025-12-31 23:59:59'.
    const QDate first = c.scalar(QStringLiteral("select min(sfsjian) from tjian_sfei_main")).toDateTime().date();
    const QDate last = c.scalar(QStringLiteral("select max(sfsjian) from tjian_sfei_main")).toDateTime().date();
    y.start = first.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    y.end = last.toString(QStringLiteral("yyyy-MM-dd 23:59:59"));
    // The lambdas below capture these by value, so they hold their own copies of the strings and
    // stay usable after y is returned.
    const QString& Start = y.start;
    const QString& End = y.end;
    // Only unit visits count (dwid above 0), and equal counts fall to the lower unit id, so the
    // same data always gives the same unit.
    y.bigUnit = int(c.scalar(QStringLiteral("select top 1 b.dwid from tjian_sfei_main a inner join tjian_ryuan b on "
                                            "b.id=a.ryid where b.dwid>0 group by b.dwid order by count(*) desc, b.dwid"))
                        .toInteger());
    // The examiner of the chief examination with the lowest id.
    y.chief = int(c.scalar(QStringLiteral("select top 1 zjysid from tjian_jguo_zjian order by id")).toInteger());
    // The department with the most combined items (the laboratory, in a
    // centre), and a doctor of it: their reports have the most lines.
    y.department = int(
        c.scalar(QStringLiteral("select top 1 ksid from tjian_zhxmu_main group by ksid order by count(*) desc, ksid")).toInteger());
    // The doctor of the earliest result row with jcbzhi=1 in that department.
    y.doctor = int(c.scalar(SqlText::format("select top 1 a.tjysid from tjian_jguo a inner join tjian_zhxmu_main c on "
                                            "c.id=a.zhxmid where a.jcbzhi=1 and c.ksid=%d order by a.id",
                                            y.department))
                       .toInteger());

    // Sorted before being handed to the day-by-day statement, which takes the days as a list.
    std::vector<QDate> days;
    for (const auto& row : c.query(TFPrint_DwRTjlCxun::DaysStatement(Start, End)).rows)
        days.push_back(row[0].toDateTime().date());
    std::sort(days.begin(), days.end());

    // Diagnoses of the roster: every entry of the dictionary, as ticking 全选 gives them.
    QStringList diagnoses;
    for (const auto& row : c.query(QStringLiteral("select a.zyzduan from tjian_zdjlyjyi a inner join pub_kshi b on b.id=a.ksid "
                                                  "where b.kslbie in (11,12,13) order by b.id, a.id"))
                               .rows)
        diagnoses << row[0].toString();
    std::vector<RosterUnit> allUnits;
    for (const auto& row : c.query(QStringLiteral("select id, mcheng from tjian_dwei order by id")).rows)
        allUnits.push_back({int(row[0].toInteger()), row[1].toString()});
    // Just the big unit's entry; it stays empty if that id has no row in tjian_dwei.
    std::vector<RosterUnit> largest;
    for (const auto& u : allUnits)
        if (u.id == y.bigUnit)
            largest.push_back(u);
    QStringList statistics;
    for (int line = 1; line < 20; ++line)
        if (const QString s = StatisticsStatement(line, Start, End); !s.isEmpty())
            statistics << s;

    // The roster's statement leaves the order of the names open (so does
    // SQL Server): the names are read one per row instead of as the list.
    const QStringList roster = {
        QStringLiteral("select dwmcheng, jbmcheng, rci, bfbi, len(rymdan) from #tjian_dwhzmdcxun order by id"),
        QStringLiteral("select dwmcheng, jbmcheng, xming, xbie from #tjian_dwhzmd order by dwmcheng, jbmcheng, xming, xbie")};
    // Makes a window's run function for a set of units. Each call fills the roster working tables
    // and returns the number of summary rows, and units are copied into the function.
    auto runRoster = [Start, End, diagnoses](std::vector<RosterUnit> units) {
        return [=](db::Connection& conn) {
            RunDiseaseRoster(conn, units, diagnoses, Start, End);
            return std::size_t(conn.scalar(QStringLiteral("select count(*) from #tjian_dwhzmdcxun")).toInteger());
        };
    };
    // Each entry gives name, time target in ms, statements, then optionally a run function and the
    // statements that read what it left. The all-units roster has no statements of its own and is
    // measured only through its run.
    y.windows = {
        {QStringLiteral("TFPrint_DwTjryCxun 全部"), 1000,
         {TFPrint_DwTjryCxun::Statement(SqlText::format("and a.sfsjian between '%s' and '%s' ", Start, End))}},
        {QStringLiteral("TFPrint_DwTjryCxun 单位+检完"), 1000,
         {TFPrint_DwTjryCxun::Statement(SqlText::format(
             "and a.zxbzhi=0 and a.tjztai='检完' and b.dwid=%d and a.sfsjian between '%s' and '%s' ", y.bigUnit, Start, End))}},
        {QStringLiteral("TFPrint_TjryLbiao 按姓名"), 1000,
         {TFPrint_TjryLbiao::Statement(SqlText::format(" and b.xming like '%%%s%%' ", QStringLiteral("王")), Start, End)}},
        {QStringLiteral("TFPrint_DwTjlCxun"), 1000, {TFPrint_DwTjlCxun::Statement(Start, End)}},
        {QStringLiteral("TFPrint_DwRTjlCxun"), 1000,
         {TFPrint_DwRTjlCxun::DaysStatement(Start, End), TFPrint_DwRTjlCxun::Statement(days, Start, End)}},
        {QStringLiteral("TFPrint_DwHbmdCxun 最大单位"), 3000, {RosterStatement(diagnoses.value(3), y.bigUnit, Start, End)},
         runRoster(largest), roster},
        {QStringLiteral("TFPrint_DwHbmdCxun 全部单位"), 30000, {}, runRoster(allUnits), roster},
        {QStringLiteral("TFPrint_TjsjCxun"), 1000, statistics,
         [Start, End](db::Connection& conn) {
             StatisticsCounts n;
             RunExamStatistics(conn, Start, End, n);
             // Called after the counts are gathered, with the same counts object.
             IncomeBySettlement(n);
             return std::size_t(conn.scalar(QStringLiteral("select count(*) from #tjian_sjcxun")).toInteger());
         },
         {QStringLiteral("select tjxmmcheng, szhi from #tjian_sjcxun order by tjxmmcheng")}},
        {QStringLiteral("TFPrint_KsYsGzlBbiao"), 1000, {TFPrint_KsYsGzlBbiao::StatementFor(Start, End)}},
        {QStringLiteral("TFPrint_KsGzlBbiao"), 1000, {TFPrint_KsGzlBbiao::StatementFor(y.department, Start, End)}},
        {QStringLiteral("TFPrint_YsGzlBbiao"), 1000, {TFPrint_YsGzlBbiao::StatementFor(y.doctor, Start, End)}},
        {QStringLiteral("TFPrint_ZjYsGzlBbiao"), 1000,
         {TFPrint_ZjYsGzlBbiao::SummaryStatement(y.chief, Start, End), TFPrint_ZjYsGzlBbiao::DetailStatement(y.chief, Start, End)}},
        {QStringLiteral("TFPrint_DwZjJyBbiao 最大单位"), 1000,
         {TFPrint_DwZjJyBbiao::ListStatement(y.bigUnit, Start, End), TFPrint_DwZjJyBbiao::ReportStatement(y.bigUnit, Start, End)}},
    };
    // Created after the windows are built, and only on c; a second connection needs them created
    // again, as CompareYearWindows does for b.
    CreateRosterTables(c);
    CreateStatisticsTable(c);
    return y;
}

QStringList RowsText(const db::ResultSet& rs)
{
    QStringList out;
    for (const auto& row : rs.rows) {
        QStringList cells;
        for (const db::Value& v : row)
            cells << (v.type() == db::Value::Type::Real || v.type() == db::Value::Type::Integer
                          ? QString::number(v.toDouble(), 'f', 4)
                          : v.toString().trimmed());
        out << cells.join(QLatin1Char('\t'));
    }
    return out;
}

QStringList CompareYearWindows(const YearWindows& y, db::Connection& a, db::Connection& b, const QString& only, int* same,
                               int* reordered)
{
    // Needed because the run functions of the windows write into these tables on b too.
    CreateRosterTables(b);
    CreateStatisticsTable(b);
    QStringList differences;
    int agree = 0, moved = 0;
    auto compare = [&](const QString& name, const QString& statement) {
        const QStringList ra = RowsText(a.query(statement)), rb = RowsText(b.query(statement));
        if (ra == rb) {
            ++agree;
            return;
        }
        // Rows in another order where the statement leaves it open (ties of its ORDER BY, or none).
        QStringList sa = ra, sb = rb;
        // Sorting the text lines compares the two results as multisets of rows.
        sa.sort();
        sb.sort();
        if (sa == sb) {
            ++agree;
            ++moved;
            return;
        }
        QString line = QStringLiteral("%1: %2 rows here, %3 there").arg(name).arg(ra.size()).arg(rb.size());
        // Shows at most five differing positions. Past the end of the shorter list, value(i) gives
        // an empty line, so extra rows still show.
        for (qsizetype i = 0, shown = 0; i < std::max(ra.size(), rb.size()) && shown < 5; ++i)
            if (ra.value(i) != rb.value(i)) {
                line += QStringLiteral("\n  row %1: %2\n      vs %3").arg(i).arg(ra.value(i), rb.value(i));
                ++shown;
            }
        differences << line;
    };
    for (const YearWindow& w : y.windows) {
        // only matches any part of a window's name; with only left empty, every window is
        // compared.
        if (!only.isEmpty() && !w.name.contains(only))
            continue;
        for (const QString& s : w.statements)
            compare(w.name, s);
        // Both databases are run with the same function, and its returned line count is not
        // compared; only the shown statements' rows are.
        if (w.run && !w.shown.isEmpty()) {
            w.run(a);
            w.run(b);
            for (const QString& s : w.shown)
                compare(w.name + QStringLiteral("（窗口显示的行）"), s);
        }
    }
    // Either counter pointer may be null, and then that count is not reported.
    if (same)
        *same = agree;
    if (reordered)
        *reordered = moved;
    return differences;
}

}  // namespace tj::queries
