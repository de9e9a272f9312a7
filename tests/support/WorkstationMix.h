// One workstation of a centre's busy morning, for the tests and the load
// bench that start many of them as processes of their own on one database.
//
// A workstation presses, in a random mix for a fixed time, what the front
// desk, the doctors, the chief examiner and the cashier press: the group
// window's single registration, a batch registration, a walk-in, adding and
// removing a combined item, loading and saving one department's results, the
// chief examination, the unit payment and (once) the daily settlement. Each
// press runs the same pieces the windows' handlers run (registration,
// item changes, result saving, settlements), on the demonstration centre
// (schema::loadDemoData). Every press is written to standard output as one
// line "press<TAB>action<TAB>ok|refused<TAB>milliseconds<TAB>message", so
// the starting process can check and measure them.
//
// Header only, linked with the program's libraries alone, so that the bench
// (which does not build the test support) uses it as well.
#pragma once

#include "core/ServerClock.h"
#include "core/SharedConnection.h"
#include "finance/DailySheet.h"
#include "finance/SettlementPeriods.h"
#include "platform/db/ChineseMessage.h"
#include "platform/db/PgConnection.h"
#include "platform/db/SqlText.h"
#include "platform/db/SqliteConnection.h"
#include "registration/ItemChanges.h"
#include "registration/RegisterVisits.h"
#include "registration/UnitPayment.h"
#include "registration/WorkingItems.h"
#include "results/DepartmentFindings.h"
#include "results/ResultSaving.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tj::test {

// The kinds of press, as reported ("action" of the output line).
namespace Press {
inline const QString Single = QStringLiteral("single");          // 团检登记: one selected staff member
inline const QString Batch = QStringLiteral("batch");            // 批量登记
inline const QString WalkIn = QStringLiteral("walkin");          // 散检登记
inline const QString AddItem = QStringLiteral("additem");        // 增加项目
inline const QString RemoveItem = QStringLiteral("removeitem");  // 减少项目
inline const QString LoadResults = QStringLiteral("loadresults");  // 分科录入: a department loaded
inline const QString SaveResults = QStringLiteral("saveresults");  // 分科录入: results confirmed, findings, save
inline const QString Chief = QStringLiteral("chief");            // 总检录入: save
inline const QString Payment = QStringLiteral("payment");        // 团检单位回款
inline const QString Daily = QStringLiteral("daily");            // 收费员日结
}  // namespace Press

struct WorkstationPlan {
    // The database: an embedded file path, or a libpq connection string.
    QString database;
    bool server = false;
    int station = 1;      // 1..N: names the workstation's cashier and persons
    int seconds = 10;     // how long it presses
    int batchSize = 5;    // persons of a batch registration
    quint32 seed = 1;
    // Relative weights of the presses; a kind left out is never pressed.
    // The daily settlement is pressed once, at a random moment.
    std::map<QString, int> weights;
    bool dailySettlement = true;
    int unitId = 0;  // the unit of the group presses; 0: any unit with a package
    int departmentId = 0;  // the department of the doctor's presses; 0: any, by turns
    // The mean pause between two presses, in milliseconds (drawn at random
    // up to twice the mean); 0: back to back.
    int pauseMs = 0;

    static WorkstationPlan of(const QString& database, bool server, int station, std::map<QString, int> weights,
                              int seconds, int batchSize)
    {
        WorkstationPlan p;
        p.database = database;
        p.server = server;
        p.station = station;
        p.seconds = seconds;
        p.batchSize = batchSize;
        p.seed = quint32(station);
        p.weights = std::move(weights);
        return p;
    }

    // "key=value;..." for the environment of a child process, and back.
    QString toText() const
    {
        QStringList parts{QStringLiteral("database=") + database, QStringLiteral("server=%1").arg(server ? 1 : 0),
                          QStringLiteral("station=%1").arg(station), QStringLiteral("seconds=%1").arg(seconds),
                          QStringLiteral("batch=%1").arg(batchSize), QStringLiteral("seed=%1").arg(seed),
                          QStringLiteral("daily=%1").arg(dailySettlement ? 1 : 0), QStringLiteral("unit=%1").arg(unitId),
                          QStringLiteral("department=%1").arg(departmentId), QStringLiteral("pause=%1").arg(pauseMs)};
        for (const auto& [kind, weight] : weights)
            parts << QStringLiteral("w.%1=%2").arg(kind).arg(weight);
        return parts.join(QLatin1Char('\x1f'));
    }
    static WorkstationPlan fromText(const QString& text)
    {
        WorkstationPlan p;
        for (const QString& part : text.split(QLatin1Char('\x1f'), Qt::SkipEmptyParts)) {
            const qsizetype eq = part.indexOf(QLatin1Char('='));
            const QString key = part.left(eq), value = part.mid(eq + 1);
            if (key == QLatin1String("database")) p.database = value;
            else if (key == QLatin1String("server")) p.server = value == QLatin1String("1");
            else if (key == QLatin1String("station")) p.station = value.toInt();
            else if (key == QLatin1String("seconds")) p.seconds = value.toInt();
            else if (key == QLatin1String("batch")) p.batchSize = value.toInt();
            else if (key == QLatin1String("seed")) p.seed = value.toUInt();
            else if (key == QLatin1String("daily")) p.dailySettlement = value == QLatin1String("1");
            else if (key == QLatin1String("unit")) p.unitId = value.toInt();
            else if (key == QLatin1String("department")) p.departmentId = value.toInt();
            else if (key == QLatin1String("pause")) p.pauseMs = value.toInt();
            else if (key.startsWith(QLatin1String("w."))) p.weights[key.mid(2)] = value.toInt();
        }
        return p;
    }
};

// The morning's mix of a front desk with doctors and a chief examiner.
inline std::map<QString, int> MorningMix()
{
    return {{Press::Single, 10}, {Press::Batch, 3},       {Press::WalkIn, 6},      {Press::AddItem, 4},
            {Press::RemoveItem, 2}, {Press::LoadResults, 0}, {Press::SaveResults, 30}, {Press::Chief, 8},
            {Press::Payment, 1}};
}

// One press as reported by a workstation.
struct PressRecord {
    QString action;
    bool ok = false;
    double ms = 0;
    QString message;

    static bool parse(const QString& line, PressRecord& out)
    {
        const QStringList f = line.trimmed().split(QLatin1Char('\t'));
        if (f.size() < 5 || f[0] != QLatin1String("press"))
            return false;
        out.action = f[1];
        out.ok = f[2] == QLatin1String("ok");
        out.ms = f[3].toDouble();
        out.message = f.mid(4).join(QLatin1Char('\t'));
        return true;
    }
};

class Workstation {
public:
    // On a connection of its own (connect()), or on the one given (the data
    // module's, already connected).
    explicit Workstation(const WorkstationPlan& plan, core::SharedConnection* shared = nullptr)
        : plan_(plan), random_(plan.seed), c_(shared ? *shared : own_)
    {
    }

    // Connects as the program does (the backend behind the shared connection).
    void connect()
    {
        if (plan_.server)
            c_.setBackend(std::make_unique<db::PgConnection>(plan_.database));
        else
            c_.setBackend(std::make_unique<db::SqliteConnection>(plan_.database));
        c_.open();
    }
    core::SharedConnection& connection() { return c_; }

    // Reads the centre, makes the working tables and signs the cashier in.
    void prepare()
    {
        using db::SqlText;
        const db::ResultSet units = c_.query(QStringLiteral("select id, jzlxing from tjian_dwei order by id"));
        for (std::size_t i = 0; i < units.rows.size(); ++i) {
            Unit u;
            u.id = int(units.rows[i][0].toInteger());
            u.onAccount = units.rows[i][1].toInteger() == 2;
            u.package = int(c_.scalar(SqlText::format("select top 1 id from tjian_tcan_main where dwid=%d order by id", u.id))
                                .toInteger());
            if (u.package > 0 && (plan_.unitId == 0 || plan_.unitId == u.id))
                units_.push_back(u);
        }
        walkInItem_ = int(c_.scalar(QStringLiteral("select top 1 a.zhxmid from tjian_tcan_sub a inner join tjian_tcan_main b on "
                                                   "b.id=a.tcid where b.dwid=0 order by a.id"))
                              .toInteger());
        // The item added and removed at the front desk: one no unit package and no walk-in has.
        const db::ResultSet extra = c_.query(db::SqlText::format(
            "select top 1 a.id, a.mcheng, a.sfjge from tjian_zhxmu_main a where a.id<>%d and not exists (select * from "
            "tjian_tcan_sub b   inner join tjian_tcan_main t on t.id=b.tcid where b.zhxmid=a.id and t.dwid>0) and exists "
            "(select * from tjian_zhxmu_sub c where c.zhxmid=a.id and c.bzhi=1) order by a.id",
            walkInItem_));
        if (!extra.isEmpty()) {
            extraItem_.zhxmid = int(extra.rows[0][0].toInteger());
            extraItem_.mcheng = extra.rows[0][1].toString();
            extraItem_.sfjge = db::Currency::fromDouble(extra.rows[0][2].toDouble());
            extraItem_.zkou = db::Currency::fromInteger(1);
            extraItem_.ssje = extraItem_.sfjge;
        }
        // The departments of what the station registers: the units' packages
        // and the walk-in item (a department no visit waits for would only
        // make the doctor's search read the whole day).
        QStringList packages;
        for (const Unit& u : units_)
            packages << QString::number(u.package);
        for (const auto& row : c_.query(SqlText::format("select distinct b.ksid from tjian_zhxmu_main b where b.ksid>0 and "
                                                        "(b.id=%d or exists (select * from tjian_tcan_sub a where "
                                                        "a.zhxmid=b.id and a.tcid in (%s)))",
                                                        walkInItem_, packages.isEmpty() ? QStringLiteral("0") : packages.join(QLatin1Char(','))))
                                   .rows)
            if (plan_.departmentId == 0 || plan_.departmentId == int(row[0].toInteger()))
                departments_.push_back(int(row[0].toInteger()));
        const QString account = QStringLiteral("ws%1").arg(plan_.station);
        cashier_.name = QStringLiteral("工作站%1").arg(plan_.station);
        cashier_.id = int(c_.scalar(SqlText::format("select id from pub_yhu where zhao='%s'", account)).toInteger());
        if (cashier_.id == 0) {
            c_.execute(SqlText::format("insert into pub_yhu(zhao, xming, xhao, pyjma, xbie, kshi, dhua, yhlbie, mma, qxian) "
                                       "values('%s', '%s', 0, '', 1, 0, '', 2, '', 'M1')",
                                       account, cashier_.name));
            cashier_.id = int(c_.scalar(QStringLiteral("SELECT SCOPE_IDENTITY()")).toInteger());
        }
        if (units_.empty() || departments_.empty() || walkInItem_ == 0 || extraItem_.zhxmid == 0 || cashier_.id == 0)
            throw std::runtime_error("the database holds no demonstration centre (tjtool demo)");
        loadedPackage_ = 0;  // the group table is filled again at the next package choice
        registration::CreateWorkingTable(c_, registration::WorkingTable::Individual);
        registration::AddCombinedItemToIndividualItems(c_, walkInItem_);
        db::WorkingTable resultRows(c_, results::ResultWorkingTableName, results::ResultWorkingColumns());
        resultRows.create();
        results::CreateDiagnosisWorkingTable(c_);
    }

    // Presses for the plan's time; returns the number of presses.
    int run()
    {
        std::vector<std::pair<QString, int>> kinds;
        int total = 0;
        for (const auto& [kind, weight] : plan_.weights)
            if (weight > 0) {
                total += weight;
                kinds.emplace_back(kind, total);
            }
        QElapsedTimer clock;
        clock.start();
        const qint64 end = qint64(plan_.seconds) * 1000;
        const qint64 dailyAt = plan_.dailySettlement ? qint64(random_.bounded(int(end / 2 + 1))) + end / 4 : -1;
        bool dailyDone = !plan_.dailySettlement;
        int presses = 0;
        while (clock.elapsed() < end && total > 0) {
            if (!dailyDone && clock.elapsed() >= dailyAt) {
                dailyDone = true;
                press(Press::Daily);
                ++presses;
                continue;
            }
            const int r = random_.bounded(total);
            for (const auto& [kind, upTo] : kinds)
                if (r < upTo) {
                    press(kind);
                    break;
                }
            ++presses;
            if (plan_.pauseMs > 0)
                QThread::msleep(ulong(random_.bounded(2 * plan_.pauseMs + 1)));
        }
        if (!dailyDone)
            press(Press::Daily);
        return presses;
    }

    // One press of the kind, reported; false when it was refused.
    bool press(const QString& kind)
    {
        static const QHash<QString, bool (Workstation::*)(QString&)> presses{
            {Press::Single, &Workstation::single},         {Press::Batch, &Workstation::batch},
            {Press::WalkIn, &Workstation::walkIn},         {Press::AddItem, &Workstation::addItem},
            {Press::RemoveItem, &Workstation::removeItem}, {Press::LoadResults, &Workstation::departmentResults},
            {Press::SaveResults, &Workstation::departmentResults}, {Press::Chief, &Workstation::chief},
            {Press::Payment, &Workstation::payment},       {Press::Daily, &Workstation::daily}};
        const auto fn = presses.value(kind);
        if (!fn)
            return false;
        QString message;
        bool ok = false;
        timer_.start();
        try {
            ok = (this->*fn)(message);
        } catch (const std::exception& e) {
            // In the program a lost connection or a time-out goes on to the
            // application-wide handler (its reconnect question).
            timed_ = false;
            if (passOnConnectionProblems)
                db::PassOnConnectionProblem(e);
            ok = false;
            message = db::ChineseMessage(e);
        }
        if (!timed_)
            report(kind, ok, double(timer_.nsecsElapsed()) / 1e6, message);
        timed_ = false;
        return ok;
    }

    int cashierId() const { return cashier_.id; }
    // A lost connection or a time-out leaves press() as the exception (for
    // the application-wide handler) instead of being reported as refused.
    bool passOnConnectionProblems = false;

private:
    struct Unit {
        int id = 0;
        bool onAccount = false;
        int package = 0;
    };

    static void report(const QString& kind, bool ok, double ms, QString message)
    {
        message.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        std::printf("press\t%s\t%s\t%.3f\t%s\n", qPrintable(kind), ok ? "ok" : "refused", ms, message.toUtf8().constData());
        std::fflush(stdout);
    }

    registration::Operator op() const { return {cashier_.id, cashier_.name}; }

    // Staff of a unit (0: a walk-in) entered before the press, as the staff
    // list or the individual window has them.
    std::vector<int> newPersons(int unit, int n)
    {
        std::vector<int> ids;
        for (int i = 0; i < n; ++i) {
            const bool male = random_.bounded(2) == 0;
            c_.execute(db::SqlText::format(
                "insert into tjian_ryuan(xming, xbie, nling, dwid, fzu, pyjma) values('%s', '%s', %d, %d, '', '')",
                QStringLiteral("职工%1-%2").arg(plan_.station).arg(++persons_), male ? QStringLiteral("男") : QStringLiteral("女"),
                20 + random_.bounded(40), unit));
            ids.push_back(int(c_.scalar(QStringLiteral("SELECT SCOPE_IDENTITY()")).toInteger()));
        }
        return ids;
    }

    const Unit& someUnit() { return units_[size_t(random_.bounded(int(units_.size())))]; }

    // The group windows' working table holds the unit's package.
    void loadPackage(const Unit& u)
    {
        if (loadedPackage_ != u.package) {
            registration::LoadPackageItems(c_, u.package);
            loadedPackage_ = u.package;
        }
    }

    // Only the database's work counts: the persons are entered before the timer.
    void restartTimer() { timer_.restart(); }

    bool single(QString& message)
    {
        const Unit& u = someUnit();
        loadPackage(u);
        const int person = newPersons(u.id, 1).front();
        restartTimer();
        const auto r = registration::RegisterVisits(c_, registration::SingleRegistration{u.id, person, 0, u.package, op(), {}});
        message = r.message;
        return r.ok;
    }

    bool batch(QString& message)
    {
        const Unit& u = someUnit();
        loadPackage(u);
        const std::vector<int> persons = newPersons(u.id, plan_.batchSize);
        restartTimer();
        const auto r = registration::RegisterVisits(c_, registration::BatchRegistration{u.id, persons, 0, u.package, op(), {}});
        message = r.message;
        return r.ok;
    }

    bool walkIn(QString& message)
    {
        const int person = newPersons(0, 1).front();
        restartTimer();
        const auto r = registration::RegisterVisits(
            c_, registration::IndividualRegistration{QString::number(person), 0, 0, 0, 0, op(), {}});
        message = r.message;
        return r.ok;
    }

    // A visit of the centre, any workstation's (the front desk types its number).
    QString someVisit()
    {
        const qint64 last = c_.scalar(QStringLiteral("select max(id) from tjian_sfei_main")).toInteger();
        if (last <= 0)
            return QString();
        // Mostly the morning's latest visits, where the other workstations work too.
        const qint64 from = std::max<qint64>(1, last - 40);
        const qint64 id = from + random_.bounded(int(last - from + 1));
        return c_.scalar(db::SqlText::format("select tjhao from tjian_sfei_main where id=%d", id)).toString();
    }

    // A press of the item dialogs: the log's red lines are its refusals.
    template <typename F>
    bool itemPress(QString& message, F change)
    {
        const QString number = someVisit();
        if (number.isEmpty()) {
            timed_ = true;  // no visit yet: nothing pressed
            return true;
        }
        QStringList refused, done;
        restartTimer();
        const bool committed = change(number, [&](const registration::ChangeLogLine& line) {
            (line.ok ? done : refused) << line.text;
        });
        // A visit that has (or lacks) the item already is the clerk's mistake, not a refusal of the database.
        message = (refused.isEmpty() ? done : refused).join(QLatin1Char(' '));
        return committed;
    }

    bool addItem(QString& message)
    {
        return itemPress(message, [&](const QString& number, const registration::ChangeLog& log) {
            return registration::AddItemsToVisits(c_, {number}, {extraItem_}, log);
        });
    }

    bool removeItem(QString& message)
    {
        return itemPress(message, [&](const QString& number, const registration::ChangeLog& log) {
            return registration::RemoveItemsFromVisits(c_, {number}, {{extraItem_.zhxmid, extraItem_.mcheng}}, log);
        });
    }

    // A doctor loads a department of a visit that waits for it, confirms
    // every result (as typed and confirmed with Enter), lets the findings
    // write the summary and saves. Reported as two presses: the loading and
    // the save.
    bool departmentResults(QString& message)
    {
        // The doctor of a department takes the first visit still waiting for
        // it. The search goes by visits from the last one taken, each looked
        // up by its number, so that it stays cheap while the day grows: the
        // doctor's choice is not part of the press, and should not load the
        // server more than scanning the guide sheet's number does.
        const int ksid = departments_[size_t(random_.bounded(int(departments_.size())))];
        qint64& from = frontier_[ksid];
        const db::ResultSet waiting = c_.query(db::SqlText::format(
            "select top 1 e.tjhao, e.id from tjian_sfei_main e where e.id>=%d and e.zxbzhi=0 and exists (select * from "
            "tjian_jguo a   inner join tjian_zhxmu_main b on b.id=a.zhxmid where a.tjhao=e.tjhao and a.jcbzhi=0 and "
            "b.ksid=%d) order by e.id",
            from, ksid));
        if (waiting.isEmpty()) {
            // Nobody waits: nothing pressed, and the next search starts
            // after the visits seen.
            from = std::max(from, c_.scalar(QStringLiteral("select max(id) from tjian_sfei_main")).toInteger());
            timed_ = true;
            return true;
        }
        from = waiting.rows[0][1].toInteger();
        const QString tjhao = waiting.rows[0][0].toString();
        restartTimer();
        c_.execute(QStringLiteral("truncate table #tjian_jguo"));
        results::LoadDepartmentRows(c_, tjhao, ksid);
        const db::ResultSet rows =
            c_.query(QStringLiteral("select b.mcheng, a.jcjguo, a.dwei, a.tshi, a.ycbzhi, a.szjgbzhi from #tjian_jguo a   "
                                    "inner join tjian_xmu b on b.id=a.xmid order by a.zhxmid, a.xhao "));
        report(Press::LoadResults, true, double(timer_.nsecsElapsed()) / 1e6, tjhao);
        restartTimer();
        c_.execute(QStringLiteral("update #tjian_jguo set jcbzhi=1 "));
        std::vector<results::FindingsRow> findings;
        for (const auto& r : rows.rows)
            findings.push_back({r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toBool(), r[5].toBool()});
        const QString summary = results::BuildDepartmentFindings(c_, tjhao, ksid, findings);
        try {
            results::SaveDepartmentResults(c_, tjhao, ksid, cashier_.id, cashier_.name, summary);
        } catch (const std::exception& e) {
            if (passOnConnectionProblems)
                db::PassOnConnectionProblem(e);
            message = QStringLiteral("保存体检结果时出现错误：%1").arg(db::ChineseMessage(e));
            report(Press::SaveResults, false, double(timer_.nsecsElapsed()) / 1e6, message);
            timed_ = true;
            return false;
        }
        report(Press::SaveResults, true, double(timer_.nsecsElapsed()) / 1e6, tjhao);
        if (std::find(saved_.begin(), saved_.end(), tjhao) == saved_.end()) {
            saved_.push_back(tjhao);
            if (saved_.size() > 50)
                saved_.pop_front();
        }
        timed_ = true;
        return true;
    }

    bool chief(QString& message)
    {
        // The first visit whose results are all in: among the visits this
        // station saved results for, else among the latest visits (each
        // looked up by its number or id, so that the search stays cheap
        // while the day grows).
        const QString readySql = QStringLiteral(
            "select top 1 a.tjhao from tjian_sfei_main a where %1 and a.zxbzhi=0 and a.zjbzhi=0 and a.tjztai='检中' and "
            "not exists (select * from tjian_jguo b where b.tjhao=a.tjhao and b.jcbzhi=0) order by a.id");
        db::ResultSet ready;
        if (!saved_.empty()) {
            QStringList numbers;
            for (const QString& n : saved_)
                numbers << db::SqlText::format("'%s'", n);
            ready = c_.query(readySql.arg(db::SqlText::format("a.tjhao in (%s)", numbers.join(QLatin1Char(',')))));
        }
        if (ready.isEmpty()) {
            const qint64 last = c_.scalar(QStringLiteral("select max(id) from tjian_sfei_main")).toInteger();
            ready = c_.query(readySql.arg(db::SqlText::format("a.id>%d", std::max<qint64>(0, last - 200))));
        }
        if (ready.isEmpty()) {
            timed_ = true;  // nobody waits: nothing pressed
            return true;
        }
        const QString tjhao = ready.rows[0][0].toString();
        saved_.erase(std::remove(saved_.begin(), saved_.end(), tjhao), saved_.end());
        restartTimer();
        if (results::HasUncheckedItems(c_, tjhao)) {
            message = QStringLiteral("该体检者还有未检查的项目，不能总检！");  // an item added meanwhile
            return true;
        }
        const QString day = core::ServerToday(c_).toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
        results::SaveChiefExamination(c_, tjhao, QStringLiteral("各科检查未见明显异常。"), QStringLiteral("定期体检。"),
                                      cashier_.id, cashier_.name, day);
        message = tjhao;
        return true;
    }

    bool payment(QString& message)
    {
        for (const Unit& u : units_) {
            if (!u.onAccount)
                continue;
            std::vector<qint64> ids;
            const db::ResultSet rs = c_.query(db::SqlText::format(
                "select a.id from tjian_sfei_main a   inner join tjian_ryuan b on b.id=a.ryid where b.dwid=%d and "
                "a.jzlxing=2 and a.jzbzhi=0 and a.zxbzhi=0 ",
                u.id));
            for (const auto& r : rs.rows)
                ids.push_back(r[0].toInteger());
            restartTimer();
            const registration::PaymentResult p = registration::SettleUnitVisits(c_, ids);
            message = QStringLiteral("%1 / %2").arg(p.settled).arg(p.selected);
            return true;
        }
        return true;
    }

    bool daily(QString& message)
    {
        const std::optional<QString> start = [&]() -> std::optional<QString> {
            const db::ResultSet rs = c_.query(QStringLiteral("select zhi from tjian_csszhi where jian='软件启用时间' "));
            return rs.isEmpty() ? std::nullopt : std::optional<QString>(rs.rows[0][0].toString());
        }();
        const QDateTime softwareStart = QDateTime::fromString(start.value_or(QString()), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        const QString monthEnd = c_.scalar(QStringLiteral("select zhi from tjian_csszhi where jian='月结设置' ")).toString();
        restartTimer();
        const QDateTime now = core::ServerNow(c_);
        const QDateTime from = finance::NextDailyStart(finance::LatestDailySettlement(c_, cashier_.id), softwareStart);
        const finance::Period period{from, now};
        const std::vector<finance::Period> parts =
            finance::SplitAtCutOff(period, finance::CutOffForPeriod(monthEnd, now.date(), period));
        if (const std::optional<QString> refused = finance::RecordDailySettlement(c_, cashier_.id, softwareStart, parts)) {
            message = *refused;
            return false;
        }
        for (const finance::Period& p : parts)
            message += finance::ComputeDailySheet(c_, p.start, p.end, cashier_.name).periodText + QLatin1Char(' ');
        return true;
    }

    WorkstationPlan plan_;
    QRandomGenerator random_;
    core::SharedConnection own_;
    core::SharedConnection& c_;
    std::vector<Unit> units_;
    int walkInItem_ = 0;
    registration::WorkingItem extraItem_;
    registration::Operator cashier_;
    int loadedPackage_ = 0;
    std::vector<int> departments_;
    std::map<int, qint64> frontier_;  // per department: visits before it were found done
    std::deque<QString> saved_;        // the latest visits this station saved results for
    int persons_ = 0;
    QElapsedTimer timer_;
    bool timed_ = false;  // the press reported itself
};

}  // namespace tj::test
