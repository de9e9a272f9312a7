/*
 * Fills an empty database with one year of examination-centre activity for demonstration.
 * GenerateYear works in phases, each reading the ids that earlier phases wrote. First come staff
 * users with menu grants. Next come units, their people and walk-ins; their planned registrations
 * are sorted by time and passed through the registration code. Then come results, department
 * summaries and chief examinations per visit, and last the unit payments and the cashiers' daily
 * and monthly settlements. All randomness comes from one Dice, catalogue lists gathered into a
 * Catalogue feed the later phases, and writes are committed in batches.
 */
#include "queries/YearGenerator.h"

#include "common/PinyinCode.h"
#include "core/CentreParameters.h"
#include "finance/SettlementPeriods.h"
#include "platform/db/SqlText.h"
#include "registration/RegisterVisits.h"
#include "registration/WorkingItems.h"
#include "results/DepartmentFindings.h"
#include "results/ResultEvaluation.h"
#include "schema/Names.h"
#include "schema/Schema.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>

namespace tj::queries {

using db::SqlText;
using db::Value;

namespace {

// Uniform draws from one seeded engine; the whole year follows from the seed.
class Dice {
public:
    explicit Dice(quint64 seed) : g_(seed) {}
    // Inclusive on both ends: range(30, 89) takes the draw modulo 60 and adds 30, giving 30 to 89.
    int range(int lo, int hi) { return lo + int(g_() % quint64(hi - lo + 1)); }  // inclusive
    // Keeps the top 53 bits of the 64-bit draw and scales them into [0, 1), so 1.0 itself never
    // comes out.
    double real() { return double(g_() >> 11) * (1.0 / 9007199254740992.0); }
    double between(double lo, double hi) { return lo + (hi - lo) * real(); }
    // With p 0 this is never true and with p 1 it is always true, since real() stays below 1.
    bool chance(double p) { return real() < p; }
    double normal(double mean, double sd)
    {
        // Box-Muller on our own draws, so no library distribution decides the numbers.
        const double u = std::max(real(), 1e-12), v = real();
        return mean + sd * std::sqrt(-2 * std::log(u)) * std::cos(2 * M_PI * v);
    }
    template <typename T>
    const T& pick(const std::vector<T>& v) { return v[std::size_t(range(0, int(v.size()) - 1))]; }
    QString pick(const QStringList& v) { return v[range(0, int(v.size()) - 1)]; }

private:
    // The only state: every method advances it, so the order of calls decides each later number.
    std::mt19937_64 g_;
};

// Menu entries (codes of the main menu, sub-menus included) granted to the
// centre's staff by their work: the doctors' workstations; the chief
// examination, report printing, the queries and the unit booklet; the
// cashiers' unit payment, unit receipts query and settlements.
const QStringList DoctorMenu = {QStringLiteral("02"), QStringLiteral("0201"), QStringLiteral("0202")};
const QStringList ChiefDoctorMenu = {
    QStringLiteral("02"),   QStringLiteral("0201"), QStringLiteral("0202"), QStringLiteral("03"),   QStringLiteral("0301"),
    QStringLiteral("0302"), QStringLiteral("04"),   QStringLiteral("0401"), QStringLiteral("0402"), QStringLiteral("0403"),
    QStringLiteral("0404"), QStringLiteral("0406"), QStringLiteral("0407"), QStringLiteral("0408"), QStringLiteral("05"),
    QStringLiteral("0507")};
const QStringList CashierMenu = {QStringLiteral("01"),   QStringLiteral("0106"), QStringLiteral("04"),
                                 QStringLiteral("0409"), QStringLiteral("05"),   QStringLiteral("0501"),
                                 QStringLiteral("0502"), QStringLiteral("0503"), QStringLiteral("0504")};

// Split on single spaces; the last two entries are two-character surnames.
const QStringList Surnames = QStringLiteral(
    "王 李 张 刘 陈 杨 黄 赵 吴 周 徐 孙 马 朱 胡 郭 何 高 林 罗 郑 梁 谢 宋 唐 许 韩 冯 邓 曹 彭 曾 肖 田 董 袁 潘 于 蒋 蔡 余 杜 叶 程 苏 魏 吕 丁 任 沈 欧阳 司马")
                                 .split(QLatin1Char(' '));
const QStringList MaleChars = QStringLiteral(
    "伟 强 磊 军 勇 杰 涛 明 超 刚 平 辉 鹏 华 飞 鑫 波 斌 宇 浩 凯 健 俊 帆 帅 旭 宁 龙 林 阳 建 国 峰 文 志 海 东 亮")
                                  .split(QLatin1Char(' '));
const QStringList FemaleChars = QStringLiteral(
    "芳 娜 敏 静 丽 艳 娟 霞 秀 玲 桂 英 燕 萍 红 玉 兰 梅 琳 雪 倩 婷 颖 慧 佳 欣 月 莉 洁 丹 蓉 薇 晶 琴")
                                    .split(QLatin1Char(' '));
const QStringList UnitPlaces = QStringLiteral(
    "岚川 东江 西湖 南山 北辰 江城 华宇 新城 恒通 金石 宏达 天成 瑞丰 永安 长兴 富春 青溪 明珠 远航 海川")
                                   .split(QLatin1Char(' '));
const QStringList UnitTrades = QStringLiteral(
    "机械 电子 纺织 建设 化工 物流 食品 医药 电力 通信 印刷 汽车配件 软件 钢铁 商贸 建材 环保 光电 包装 家具")
                                   .split(QLatin1Char(' '));
const QStringList UnitForms = QStringLiteral("有限公司 股份有限公司 集团有限公司 制造厂 科技有限公司").split(QLatin1Char(' '));
const QStringList Offices = QStringLiteral("税务局 教育局 交通局 卫生局 供电局 自来水公司 人民法院 检察院 中心小学 第一中学 第二中学 职业技术学院 人民银行支行 邮政局 公安分局")
                                .split(QLatin1Char(' '));

// How often an item's result is out of its limits.
double abnormalRate(const QString& item)
{
    // Items absent from this table fall back to a rate of 0.035.
    static const QHash<QString, double> rates = {
        {QStringLiteral("收缩压"), 0.16},      {QStringLiteral("舒张压"), 0.12},   {QStringLiteral("总胆固醇"), 0.24},
        {QStringLiteral("甘油三酯"), 0.28},    {QStringLiteral("低密度脂蛋白胆固醇"), 0.2},
        {QStringLiteral("高密度脂蛋白胆固醇"), 0.1}, {QStringLiteral("谷丙转氨酶"), 0.11}, {QStringLiteral("尿酸"), 0.15},
        {QStringLiteral("空腹血糖"), 0.08},    {QStringLiteral("左眼视力"), 0.3},  {QStringLiteral("右眼视力"), 0.3},
        {QStringLiteral("血红蛋白"), 0.06},    {QStringLiteral("心电图"), 0.08},   {QStringLiteral("肝脏"), 0.18},
        {QStringLiteral("胆囊"), 0.05},        {QStringLiteral("甲状腺"), 0.06},   {QStringLiteral("牙周"), 0.12},
    };
    return rates.value(item, 0.035);
}

// Counts the characters after the first dot: "5.70" gives 2 and "120" gives 0. This sets how many
// decimals a generated value is printed with.
int decimalsOf(const QString& text)
{
    const int dot = text.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : int(text.size()) - dot - 1;
}

QString number(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

// Filled once after the staff phase and only looked up afterwards. The user fields come from the
// users just created; the rest come from the catalogue tables.
struct Catalogue {
    QHash<int, QString> departmentNames;                 // categories 11 and 12
    // Two user ids per clinical or technical department, in creation order.
    std::map<int, std::vector<int>> doctorsOf;           // department -> user ids
    QHash<int, QString> userNames;
    std::vector<int> chiefDoctors;
    std::vector<int> cashiers;
    int malePackage = 0, femalePackage = 0, entryPackage = 0;
    std::vector<int> publicPackages;
    std::vector<int> combinedItems;
    QHash<qint64, QStringList> commonResults;            // item -> common results
    QHash<QString, QString> advice;                      // diagnosis -> advice
    std::vector<int> personCategories;
    std::vector<int> examCategories;
    std::vector<int> zones;
};

// Takes the first column of every row as an int, in the order the statement returns them.
std::vector<int> ids(db::Connection& c, const QString& sql)
{
    std::vector<int> out;
    for (const auto& row : c.query(sql).rows)
        out.push_back(int(row[0].toInteger()));
    return out;
}

struct Person {
    int id = 0;
    QString sex;
};

// A planned registration: either a unit batch of at most 30 people of one sex with a package, or
// one walk-in with a package or a set of combined items.
struct RegistrationEvent {
    QDateTime time;
    int unitId = 0;           // 0: a walk-in
    std::vector<int> persons;
    bool male = true;
    int package = 0;
    std::vector<int> items;   // walk-in without package
};

// A surname and one given character, plus a second given character six times in ten.
QString personName(Dice& d, bool male)
{
    const QStringList& chars = male ? MaleChars : FemaleChars;
    QString name = d.pick(Surnames) + d.pick(chars);
    if (d.chance(0.6))
        name += d.pick(chars);
    return name;
}

// Eleven digits: "1", then two digits from 30 to 89, then eight more.
QString phone(Dice& d)
{
    return QStringLiteral("1%1%2").arg(d.range(30, 89)).arg(d.range(10000000, 99999999));
}

// Used only when the centre still has no month-end setting after the demonstration data is in
// place.
const QString DefaultMonthEndSetting = schema::MonthEndLastDay + QStringLiteral(" 18:00:00");

QString timeText(const QDateTime& t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

}  // namespace

// Throws std::runtime_error when visits already exist, when the catalogue lacks a required list,
// or when a registration fails. The cut-off check can also throw MonthEndSettingError.
YearSummary GenerateYear(db::Connection& c, const YearOptions& o)
{
    // Progress messages go to o.report only when one is set.
    const auto say = [&](const QString& text) {
        if (o.report)
            o.report(text);
    };
    // Refuses any database that already holds a visit, so the generated visits are the only ones.
    if (c.scalar(QStringLiteral("select count(*) from tjian_sfei_main")).toInteger() > 0)
        throw std::runtime_error("数据库中已有体检记录，不能再生成一年的数据");
    // days counts the first day itself: with days 3, lastDay is firstDay plus 2.
    const QDate lastDay = o.firstDay.addDays(o.days - 1);
    // The cashiers settle by the centre's month-end cut-off. A setting that
    // gives no cut-off in some month of the year (edited outside the
    // program) is refused before anything is written.
    if (const auto set = core::CentreParameters::value(c, schema::ParamMonthEndSetting)) {
        const QDate before = o.firstDay.addDays(-1);
        // When firstDay is the first of a month, the loop starts in the month before, so
        // firstDay's month is the first one whose cut-off is checked. The last one checked is the
        // month after lastDay's.
        for (QDate month(before.year(), before.month(), 1); month <= lastDay; month = month.addMonths(1))
            finance::MonthEndCutOff(*set, month.addMonths(1));  // that month's; throws MonthEndSettingError
    }
    // The demonstration catalogue is loaded only into a database without tjian_xmu rows; an
    // existing catalogue is used as it is.
    if (c.scalar(QStringLiteral("select count(*) from tjian_xmu")).toInteger() == 0) {
        say(QStringLiteral("装入演示目录……"));
        schema::loadDemoData(c);
    }
    // Without a setting (the demonstration data brings one) the last day of
    // the month at six in the evening.
    if (!core::CentreParameters::value(c, schema::ParamMonthEndSetting))
        core::CentreParameters::write(c, schema::ParamMonthEndSetting, DefaultMonthEndSetting);
    // A setting is present at this point, since a missing one was written just above.
    const QString monthEnd = *core::CentreParameters::value(c, schema::ParamMonthEndSetting);
    // The centre started using the program on the year's first day (the
    // demonstration data writes today's date there): the cashiers' first
    // daily settlements start there.
    const QDateTime softwareStart(o.firstDay, QTime(0, 0));
    // Each cashier's first daily settlement starts from this time, through NextDailyStart below.
    core::CentreParameters::write(c, schema::ParamSoftwareStartTime, finance::SettlementTimeText(softwareStart));

    Dice dice(o.seed);
    YearSummary sum;
    Catalogue cat;

    // ---- Staff of the centre: doctors per department, chief doctors, cashiers.
    say(QStringLiteral("建立医生和收费员……"));
    {
        db::Transaction t(c);
        const db::ResultSet deps = c.query(QStringLiteral("select id, mcheng, kslbie from pub_kshi order by id"));
        // One running number is shared by all three prefixes, so login numbers run on across
        // doctors, chief doctors and cashiers.
        int account = 0;
        // Each user is granted the menu entries of his work, and qxian names
        // the system only when he holds a grant in it, as 用户授权 stores them.
        const auto addUser = [&](int department, const QString& prefix, const QStringList& menu) {
            const bool male = dice.chance(0.5);
            const QString name = personName(dice, male);
            c.execute(SqlText::format("insert into pub_yhu(zhao, xming, xhao, pyjma, xbie, kshi, dhua, yhlbie, mma, qxian) "
                                      "values('%s%d', '%s', %d, '%s', %d, %d, '%s', 2, '', '')",
                                      prefix, ++account, name, account, common::SearchCode(name), male ? 1 : 2, department,
                                      phone(dice)));
            const int id = int(c.lastIdentity().toInteger());
            QStringList codes;
            for (const QString& code : menu)
                codes << SqlText::format("'%s'", code);
            // The menu codes are quoted and joined into an in-list; only codes that exist in
            // his_qxcdan for the subsystem become grants.
            c.execute(SqlText::format("insert into pub_yhqxian(yhid, qxzhi, qxcdan) select %d, qxzhi, qxcdan from "
                                      "his_qxcdan where qxzhi='%s' and qxcdan in (%s)",
                                      id, schema::SubsystemCode, codes.join(QLatin1Char(','))));
            // The exists test leaves qxian empty when none of the codes matched.
            c.execute(SqlText::format("update pub_yhu set qxian='%s' where id=%d and exists (select * from pub_yhqxian "
                                      "where yhid=%d and qxzhi='%s')",
                                      schema::SubsystemCode, id, id, schema::SubsystemCode));
            cat.userNames.insert(id, name);
            return id;
        };
        int internal = 0, business = 0;
        for (std::size_t i = 0; i < deps.rows.size(); ++i) {
            const int id = int(deps.rows[i][0].toInteger());
            const int category = int(deps.rows[i][2].toInteger());
            // The first business department by id hosts the cashiers; with none, they get
            // department 0.
            if (category == schema::DepartmentCategoryBusiness && !business)
                business = id;
            // Only clinical and technical departments get doctors and appear in departmentNames.
            if (category != schema::DepartmentCategoryClinical && category != schema::DepartmentCategoryTechnical)
                continue;
            cat.departmentNames.insert(id, deps.rows[i][1].toString());
            if (deps.rows[i][1].toString() == QStringLiteral("内科"))
                internal = id;
            // Two doctors per department; results later pick between them by visit id.
            for (int k = 0; k < 2; ++k)
                cat.doctorsOf[id].push_back(addUser(id, QStringLiteral("ys"), DoctorMenu));
        }
        // Without a department named 内科, the chief doctors go to the first key the QHash yields,
        // or to 0 when no clinical or technical department exists.
        if (!internal)
            internal = cat.departmentNames.isEmpty() ? 0 : cat.departmentNames.keys().front();
        for (int k = 0; k < 3; ++k)
            cat.chiefDoctors.push_back(addUser(internal, QStringLiteral("zj"), ChiefDoctorMenu));
        for (int k = 0; k < 3; ++k)
            cat.cashiers.push_back(addUser(business, QStringLiteral("sf"), CashierMenu));
        t.commit();
    }
    cat.publicPackages = ids(c, QStringLiteral("select id from tjian_tcan_main where dwid=0 and bzhi='启用' order by id"));
    // Picks the priciest enabled public package for that sex, with ties going to the lowest id.
    // With none, it takes the lowest-id public package, and 0 when there are no public packages.
    const auto packageBySex = [&](const QString& sex) {
        const std::vector<int> p = ids(c, SqlText::format("select id from tjian_tcan_main where dwid=0 and bzhi='启用' "
                                                          "and syxbie='%s' order by jge desc, id",
                                                          sex));
        return p.empty() ? (cat.publicPackages.empty() ? 0 : cat.publicPackages.front()) : p.front();
    };
    cat.malePackage = packageBySex(schema::SexMale);
    cat.femalePackage = packageBySex(schema::SexFemale);
    cat.entryPackage = packageBySex(schema::SexAny);
    cat.combinedItems = ids(c, QStringLiteral("select id from tjian_zhxmu_main order by id"));
    cat.personCategories = ids(c, QStringLiteral("select id from tjian_rylbie order by id"));
    cat.examCategories = ids(c, QStringLiteral("select id from tjian_tjlbie order by id"));
    cat.zones = ids(c, QStringLiteral("select id from tjian_tjfqu order by id"));
    // Grouped by item id, in id order, for picking abnormal non-numeric results later.
    for (const auto& row : c.query(QStringLiteral("select xmid, jguo from tjian_cjjguo order by id")).rows)
        cat.commonResults[row[0].toInteger()] << row[1].toString();
    // Only the first advice by id is kept for each diagnosis.
    for (const auto& row : c.query(QStringLiteral("select zyzduan, jyi from tjian_zdjlyjyi order by id")).rows)
        if (!cat.advice.contains(row[0].toString()))
            cat.advice.insert(row[0].toString(), row[1].toString());
    // Every later phase picks from these lists, and pick needs a non-empty list.
    if (cat.personCategories.empty() || cat.examCategories.empty() || cat.zones.empty() || cat.combinedItems.empty())
        throw std::runtime_error("目录不完整：需要人员类别、体检类别、体检分区和组合项目");

    // ---- Units and their staff; the visits of the year split between them and walk-ins.
    say(QStringLiteral("建立单位和人员……"));
    // Twelve percent of the visits are walk-ins, at least one: 5000 visits give 600 walk-ins and
    // 4400 group visits.
    const int walkIns = std::max(1, o.visits * 12 / 100);
    const int groupVisits = std::max(0, o.visits - walkIns);
    std::vector<double> weights;
    double total = 0;
    for (int u = 0; u < o.units; ++u) {
        // Log-normal weights make a few units large and most small; each unit's share of the group
        // visits is its weight over the total.
        weights.push_back(std::exp(dice.normal(0, 0.9)));
        total += weights.back();
    }
    std::vector<RegistrationEvent> events;
    std::vector<int> workingDays;  // offsets from firstDay, Sundays left out
    for (int d = 0; d < o.days; ++d)
        if (o.firstDay.addDays(d).dayOfWeek() != Qt::Sunday)
            workingDays.push_back(d);
    {
        db::Transaction t(c);
        QSet<QString> unitNames;
        for (int u = 0; u < o.units; ++u) {
            // Names are drawn again until unused; only when the combinations
            // run short does a name become a numbered branch office.
            QString name;
            // tries counts each draw. From the 51st draw on, a colliding name gets a branch suffix
            // numbered by the names taken so far; for example, the eleventh unit adds 第10分公司.
            for (int tries = 0; name.isEmpty() || unitNames.contains(name); ++tries) {
                // One name in five is a government office or school in a place; the rest combine a
                // place, a trade and a company form.
                name = dice.chance(0.2) ? dice.pick(UnitPlaces) + QStringLiteral("市") + dice.pick(Offices)
                                        : dice.pick(UnitPlaces) + dice.pick(UnitTrades) + dice.pick(UnitForms);
                if (tries >= 50 && unitNames.contains(name))
                    name += QStringLiteral("第%1分公司").arg(unitNames.size());
            }
            unitNames.insert(name);
            // Three units in ten pay on account; only those are marked paid in the money phase.
            const int settlement = dice.chance(0.3) ? schema::SettleOnAccount : schema::SettlePaidAtRegistration;
            // A rounded share with a floor of 2: 4400 group visits and a weight of a fiftieth of
            // the total give 88 people examined.
            const int examined = std::max(2, int(std::lround(groupVisits * weights[std::size_t(u)] / total)));
            // Staff exceed the examined count by 5 to 25 percent, plus one: 88 examined and a draw
            // of 0.1 give 88 + 8 + 1 = 97 on staff.
            const int staff = examined + int(examined * dice.between(0.05, 0.25)) + 1;
            c.execute(SqlText::format(
                "insert into tjian_dwei(mcheng, pyjma, xhao, dzhi, rshu, fzren, fzrdhua, ksid, tjfqid, jzlxing, maxtjhao) "
                "values('%s', '%s', %d, '%s', %d, '%s', '%s', 0, %d, %d, 0)",
                name, common::SearchCode(name), u + 1, dice.pick(UnitPlaces) + QStringLiteral("市人民路%1号").arg(dice.range(1, 999)),
                staff, personName(dice, dice.chance(0.5)), phone(dice), dice.pick(cat.zones), settlement));
            const int unitId = int(c.lastIdentity().toInteger());
            ++sum.units;
            std::vector<Person> people;
            for (int p = 0; p < staff; ++p) {
                const bool male = dice.chance(0.55);
                const QString xming = personName(dice, male);
                c.execute(SqlText::format(
                    "insert into tjian_ryuan(xming, xbie, nling, dwid, zdybhao, rylbid, jtdhua, sji, pyjma, djbzhi) "
                    "values('%s', '%s', %d, %d, '%s', %d, '%s', '%s', '%s', 0)",
                    xming, male ? schema::SexMale : schema::SexFemale, dice.range(20, 62), unitId,
                    QStringLiteral("%1%2").arg(unitId, 3, 10, QLatin1Char('0')).arg(p + 1, 4, 10, QLatin1Char('0')),
                    dice.pick(cat.personCategories), phone(dice), phone(dice), common::SearchCode(xming)));
                people.push_back({int(c.lastIdentity().toInteger()), male ? schema::SexMale : schema::SexFemale});
                ++sum.persons;
            }
            // The unit comes on consecutive working days, at most 120 a day.
            std::vector<Person> coming(people.begin(), people.begin() + std::min<std::size_t>(people.size(), std::size_t(examined)));
            // The first day is chosen so the unit's run of days, one per 120 people, still fits.
            // For example, 250 people take 3 days, so the start is at most the third-to-last
            // working day.
            int day = dice.range(0, std::max(0, int(workingDays.size()) - 1 - int(coming.size()) / 120));
            for (std::size_t from = 0; from < coming.size(); from += 120, ++day) {
                const std::size_t to = std::min(coming.size(), from + 120);
                // The index is clamped to the last working day in case the run still overshoots.
                const QDate date = o.firstDay.addDays(workingDays[std::size_t(std::min(day, int(workingDays.size()) - 1))]);
                // Each day's arrivals begin between 7:30 and 7:50.
                QDateTime time(date, QTime(7, 30 + dice.range(0, 20)));
                // Within each day, men are registered before women, in batches of 30, with 10 to
                // 25 minutes between batches.
                for (const bool male : {true, false}) {
                    std::vector<int> group;
                    for (std::size_t k = from; k < to; ++k)
                        if ((coming[k].sex == schema::SexMale) == male)
                            group.push_back(coming[k].id);
                    for (std::size_t k = 0; k < group.size(); k += 30) {
                        RegistrationEvent e;
                        e.time = time;
                        e.unitId = unitId;
                        e.male = male;
                        e.persons.assign(group.begin() + long(k), group.begin() + long(std::min(group.size(), k + 30)));
                        // One batch in ten takes the entry package; the rest take the package for
                        // their sex.
                        e.package = dice.chance(0.1) ? cat.entryPackage : male ? cat.malePackage : cat.femalePackage;
                        events.push_back(std::move(e));
                        time = time.addSecs(dice.range(600, 1500));
                    }
                }
            }
        }
        // Walk-ins: persons without a unit, on any working day.
        for (int w = 0; w < walkIns; ++w) {
            const bool male = dice.chance(0.5);
            const QString xming = personName(dice, male);
            c.execute(SqlText::format("insert into tjian_ryuan(xming, xbie, nling, dwid, rylbid, jtdhua, sji, pyjma, djbzhi) "
                                      "values('%s', '%s', %d, 0, %d, '%s', '%s', '%s', 0)",
                                      xming, male ? schema::SexMale : schema::SexFemale, dice.range(18, 75),
                                      dice.pick(cat.personCategories), phone(dice), phone(dice), common::SearchCode(xming)));
            ++sum.persons;
            RegistrationEvent e;
            // Any working day, between 8:00 and 11:30, that is up to 12600 seconds after 8:00.
            e.time = QDateTime(o.firstDay.addDays(dice.pick(workingDays)), QTime(8, 0).addSecs(dice.range(0, 12600)));
            e.persons = {int(c.lastIdentity().toInteger())};
            e.male = male;
            // Six walk-ins in ten take the package for their sex; the rest choose 2 to 6 distinct
            // combined items.
            if (dice.chance(0.6)) {
                e.package = male ? cat.malePackage : cat.femalePackage;
            } else {
                QSet<int> chosen;
                const int n = dice.range(2, 6);
                // The second bound ends the loop when the catalogue has fewer combined items than
                // n.
                while (chosen.size() < n && chosen.size() < int(cat.combinedItems.size()))
                    chosen.insert(dice.pick(cat.combinedItems));
                e.items.assign(chosen.begin(), chosen.end());
                // QSet order is arbitrary, so the items are put in id order before they are added
                // one by one.
                std::sort(e.items.begin(), e.items.end());
            }
            events.push_back(std::move(e));
        }
        t.commit();
    }

    // ---- Registrations in time order, through the registration transaction.
    say(QStringLiteral("登记 %1 批……").arg(events.size()));
    // stable_sort keeps events with equal times in their planned order, which also fixes the order
    // of the cashier draws below.
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    {
        // Committed every few hundred registrations: one long transaction would hold the whole year.
        std::optional<db::Transaction> t(std::in_place, c);
        int done = 0;
        for (const RegistrationEvent& e : events) {
            // Each registration is booked under a randomly chosen cashier.
            const int cashier = dice.pick(cat.cashiers);
            const registration::Operator op{cashier, cat.userNames.value(cashier)};
            registration::RegistrationResult r;
            if (e.unitId > 0) {
                // The group working table gets the package's items and spread prices before
                // RegisterVisits reads it.
                const auto load = registration::LoadPackageItems(c, e.package);
                // The unit pays the package price: it is spread over the items.
                registration::SpreadPackagePrice(c, registration::WorkingTable::Group, load.packagePrice,
                                                 load.totals.received, load.totals.itemPrice);
                registration::BatchRegistration b;
                b.unitId = e.unitId;
                b.personIds = e.persons;
                b.categoryId = dice.pick(cat.examCategories);
                b.packageId = e.package;
                b.op = op;
                b.time = e.time;
                r = registration::RegisterVisits(c, b);
            } else {
                // A fresh individual working table per walk-in, filled with the package or the
                // chosen items.
                registration::CreateWorkingTable(c, registration::WorkingTable::Individual);
                if (e.package)
                    registration::AddPackageToIndividualItems(c, e.package);
                for (int item : e.items)
                    registration::AddCombinedItemToIndividualItems(c, item);
                registration::IndividualRegistration ind;
                ind.personIdText = QString::number(e.persons.front());
                ind.categoryId = dice.pick(cat.examCategories);
                ind.zoneId = dice.pick(cat.zones);
                ind.packageId = e.package;
                ind.op = op;
                ind.time = e.time;
                r = registration::RegisterVisits(c, ind);
            }
            // A failed registration aborts the generation; registrations since the last commit are
            // not committed here.
            if (!r.ok)
                throw std::runtime_error(r.message.toStdString());
            // A batch yields one exam number per person, so visits counts people registered.
            sum.visits += int(r.examNumbers.size());
            // done counts events, not people: a commit follows every 500th event, then a new
            // transaction starts.
            if (++done % 500 == 0) {
                t->commit();
                t.emplace(c);
                say(QStringLiteral("已登记 %1 人次").arg(sum.visits));
            }
        }
        t->commit();
    }

    // ---- Visits in time order: cancellations, removed lines, results, chief examinations.
    say(QStringLiteral("录入结果和总检……"));
    struct Visit {
        int id;
        QString tjhao;
        int ryid;
        QDateTime registered;
        QString sex;
    };
    std::vector<Visit> visits;
    // Read back in id order together with the person's sex; every later draw follows this order.
    for (const auto& row : c.query(QStringLiteral("select a.id, a.tjhao, a.ryid, a.sfsjian, b.xbie from tjian_sfei_main a "
                                                  "inner join tjian_ryuan b on b.id=a.ryid order by a.id"))
                               .rows)
        visits.push_back({int(row[0].toInteger()), row[1].toString(), int(row[2].toInteger()), row[3].toDateTime(),
                          row[4].toString()});

    // The writes of a visit need no answers: on a server they travel
    // together with the next visit's reading, a few round trips a visit
    // instead of one a result row.
    std::optional<db::Transaction> t(std::in_place, c);
    int sinceCommit = 0;
    for (const Visit& v : visits) {
        // Every 300th visit starts a new transaction before it is handled.
        if (++sinceCommit == 300) {
            t->commit();
            t.emplace(c);
            sinceCommit = 0;
        }
        const QDate day = v.registered.date();
        // A few visits are cancelled within days of their registration.
        if (dice.chance(0.015)) {
            // A cancelled visit is cancelled 10 minutes to three days after registration, but no
            // later than 17:00 on the last day.
            const QDateTime when = std::min(QDateTime(lastDay, QTime(17, 0)), v.registered.addSecs(dice.range(600, 3 * 86400)));
            c.executeDeferred(SqlText::format("update tjian_sfei_main set zxbzhi=1, zxsjian='%s' where tjhao='%s' ", timeText(when), v.tjhao));
            // Cancelled visits get no results and skip the rest of the loop.
            c.executeDeferred(SqlText::format("update tjian_ryuan set djbzhi=0 where id=%d ", v.ryid));
            ++sum.cancelled;
            continue;
        }
        // A few have one combined item taken off again before the examination.
        if (dice.chance(0.02)) {
            const db::ResultSet lines = c.query(
                SqlText::format("select id, zhxmid from tjian_sfei_sub where sfid=%d and hsbzhi=1 order by id", v.id));
            // Only visits with more than one line lose one, so each keeps at least one item.
            if (lines.rows.size() > 1) {
                const auto& line = lines.rows[std::size_t(dice.range(0, int(lines.rows.size()) - 1))];
                c.execute(SqlText::format("update tjian_sfei_sub set hsbzhi=0, zjsjian='%s' where id=%d ",
                                          timeText(v.registered.addSecs(300)), line[0].toInteger()));
                // The item's result rows are deleted before the results are read below, so the
                // removed item gets no values.
                c.execute(SqlText::format("delete from tjian_jguo where tjhao='%s' and zhxmid=%d ", v.tjhao, line[1].toInteger()));
                ++sum.removedLines;
            }
        }
        // How far the visit got by the last day.
        const qint64 age = day.daysTo(lastDay);
        // age counts whole days to the last day. Visits two or more days old are always examined,
        // so these chances only matter for the last two days: 0.5 for a visit from the day before,
        // 0.2 for one from the last day itself.
        const double done = age >= 6 ? 0.995 : age >= 2 ? 0.85 : age == 1 ? 0.5 : 0.2;
        const bool examined = dice.chance(done) || age >= 2;
        // Of the unexamined visits, six in ten get nothing entered; the rest get some departments
        // and stay 检中.
        if (!examined && dice.chance(0.6))
            continue;  // still 未检
        const db::ResultSet rows = c.query(SqlText::format(
            "select a.id, a.ckxxian, a.cksxian, a.zcjguo, a.xxtshi, a.sxtshi, a.dwei, x.mcheng, x.szjgbzhi, x.ksid, a.xmid "
            "from tjian_jguo a inner join tjian_xmu x on x.id=a.xmid where a.tjhao='%s' order by x.ksid, a.xhao, a.id",
            v.tjhao));
        // A visit with no result rows left is skipped.
        if (rows.isEmpty())
            continue;
        // Body measures that agree with each other.
        const bool male = v.sex == schema::SexMale;
        // Height is drawn once per visit, and weight is derived through a BMI of at least 16: 170
        // cm and a BMI of 24 give 24 × 170 × 170 / 10000 = 69.36, entered as 69.4.
        const double height = dice.normal(male ? 171 : 159, 6);
        const double bmi = std::max(16.0, dice.normal(23.6, 3.3));
        std::map<int, std::vector<results::FindingsRow>> byDepartment;
        // Examined within two hours of the registration.
        const QDateTime at = v.registered.addSecs(dice.range(600, 7200));
        // complete is true whenever examined is, so a complete visit fills every department it has
        // results in.
        const bool complete = examined;  // every department, or only some while 检中
        for (const auto& row : rows.rows) {
            const int ksid = int(row[9].toInteger());
            // A partial visit gets only departments with an odd id.
            if (!complete && (ksid % 2) == 0)
                continue;
            const QString lower = row[1].toString(), upper = row[2].toString(), normal = row[3].toString();
            const QString name = row[7].toString();
            const bool numeric = row[8].toBool();
            QString text;
            if (name == QStringLiteral("身高")) {
                text = number(height, 1);
            } else if (name == QStringLiteral("体重")) {
                text = number(bmi * height * height / 10000.0, 1);
            } else if (numeric) {
                bool okLow = false, okHigh = false;
                const double lo = lower.toDouble(&okLow), hi = upper.toDouble(&okHigh);
                // Printed with as many decimals as the more precise limit: limits of 3.9 and 6.10
                // give 2.
                const int decimals = std::max(decimalsOf(lower), decimalsOf(upper));
                const bool out = dice.chance(abnormalRate(name));
                double value = 0;
                // With both limits, normal values keep 5 percent of the span from each end; limits
                // of 3.9 and 6.1 give 4.01 to 5.99. Out-of-range values go 3 to 40 percent of the
                // span above the upper limit seven times in ten. Otherwise they go 3 to 30 percent
                // below the lower limit, but not under 0.
                if (okLow && okHigh) {
                    const double span = hi - lo;
                    if (!out)
                        value = dice.between(lo + span * 0.05, hi - span * 0.05);
                    else if (dice.chance(upper.isEmpty() ? 0 : 0.7))
                        value = hi + span * dice.between(0.03, 0.4);
                    else
                        value = std::max(0.0, lo - span * dice.between(0.03, 0.3));
                } else if (okHigh) {
                    // With only an upper limit, a normal value is 50 to 97 percent of it and an
                    // out-of-range one is 103 to 160 percent.
                    value = out ? hi * dice.between(1.03, 1.6) : hi * dice.between(0.5, 0.97);
                } else if (okLow) {
                    // With only a lower limit, a normal value is 103 to 180 percent of it and an
                    // out-of-range one is 60 to 97 percent.
                    value = out ? lo * dice.between(0.6, 0.97) : lo * dice.between(1.03, 1.8);
                } else {
                    // Without readable limits, any value from 1 to 100.
                    value = dice.between(1, 100);
                }
                text = number(value, decimals);
            } else {
                // A non-numeric item keeps its normal result unless the draw marks it abnormal and
                // the item has another common result to switch to.
                text = normal;
                const QStringList others = cat.commonResults.value(row[10].toInteger());
                if (dice.chance(abnormalRate(name)) && others.size() > 1) {
                    QStringList abnormal;
                    for (const QString& r : others)
                        if (r != normal)
                            abnormal << r;
                    if (!abnormal.isEmpty())
                        text = dice.pick(abnormal);
                }
            }
            // The same evaluation gives the tip and abnormal flag stored with the result and
            // passed into the findings.
            const results::ResultEvaluation e =
                results::EvaluateResult(text, {normal, lower, upper, row[4].toString(), row[5].toString()});
            // operator[] on the std::map adds an empty list for a department without doctors; the
            // first chief doctor then stands in. The visit id modulo the count keeps one doctor
            // per visit and department.
            const std::vector<int>& doctors = cat.doctorsOf[ksid];
            const int doctor = doctors.empty() ? cat.chiefDoctors.front() : doctors[std::size_t(v.id) % doctors.size()];
            c.executeDeferred(SqlText::format("update tjian_jguo set jcjguo='%s', tshi='%s', ycbzhi=%d, jcbzhi=1, tjysid=%d, "
                                              "tjysheng='%s', tjsjian='%s' where id=%d",
                                              text, e.tip, e.abnormal ? 1 : 0, doctor, cat.userNames.value(doctor),
                                              timeText(at), row[0].toInteger()));
            // Rows are gathered per department for the summaries written after all results.
            byDepartment[ksid].push_back({name, text, row[6].toString(), e.tip, e.abnormal, numeric});
        }
        // Department summaries and diagnoses, as saving a department writes them.
        QStringList summaries;
        QStringList diagnoses;
        // std::map iterates by department id, so summaries and diagnoses come in that order.
        for (const auto& [ksid, deptRows] : byDepartment) {
            const results::Findings f = results::ComputeDepartmentFindings(deptRows);
            const std::vector<int>& doctors = cat.doctorsOf[ksid];
            const int doctor = doctors.empty() ? cat.chiefDoctors.front() : doctors[std::size_t(v.id) % doctors.size()];
            c.executeDeferred(SqlText::format("insert into tjian_jguo_xjie(ksid, tjhao, xjie, xjysid, xjysheng, xjsjian, wcbzhi) "
                                              "values(%d, '%s', '%s', %d, '%s', '%s', 1)",
                                              ksid, v.tjhao, f.text, doctor, cat.userNames.value(doctor), timeText(at)));
            for (const QString& d : f.diagnosisTexts()) {
                c.executeDeferred(SqlText::format("insert into tjian_jguo_zdjlun(ksid, tjhao, zyzduan) values(%d, '%s', '%s')",
                                                  ksid, v.tjhao, d));
                // sum.diagnoses counts every row written, while diagnoses holds each text once for
                // the advice.
                ++sum.diagnoses;
                if (!diagnoses.contains(d))
                    diagnoses << d;
            }
            // Each summary starts with the department name in 【】, and the chief examination joins
            // the summaries one per line.
            summaries << QStringLiteral("【%1】%2").arg(cat.departmentNames.value(ksid), f.text);
        }
        // Partial visits keep their department summaries but get no chief examination.
        if (!complete)
            continue;  // 检中
        // The chief examination a few days later, when that is still within the year.
        const QDateTime chiefAt(day.addDays(dice.range(1, 5)), QTime(9, 0).addSecs(dice.range(0, 28000)));
        // A chief examination past the last day is left out, so that visit stays unfinished.
        if (chiefAt.date() > lastDay)
            continue;
        QStringList advice;
        for (const QString& d : diagnoses)
            advice << QStringLiteral("%1、%2：%3").arg(advice.size() + 1).arg(d, cat.advice.value(d, QStringLiteral("请定期复查。")));
        if (advice.isEmpty())
            advice << QStringLiteral("本次体检未见明显异常，请保持健康的生活方式，定期体检。");
        // The visit id modulo three chooses among the three chief doctors.
        const int chief = cat.chiefDoctors[std::size_t(v.id) % cat.chiefDoctors.size()];
        c.executeDeferred(SqlText::format("insert into tjian_jguo_zjian(tjhao, tjzjie, zjjyi, zjysid, zjysheng, zjlrsjian) "
                                          "values('%s', '%s', '%s', %d, '%s', '%s')",
                                          v.tjhao, summaries.join(QLatin1Char('\n')), advice.join(QLatin1Char('\n')), chief,
                                          cat.userNames.value(chief), timeText(chiefAt)));
        // zjbzhi=1 together with zxbzhi 0 is what the chief doctor workload statements select on.
        c.executeDeferred(SqlText::format("update tjian_sfei_main set zjbzhi=1, tjztai='检完' where tjhao='%s' ", v.tjhao));
        // The person's djbzhi returns to 0, as it does on cancellation.
        c.executeDeferred(SqlText::format("update tjian_ryuan set djbzhi=0 where id in (select ryid from tjian_sfei_main where "
                                          "tjhao='%s') ",
                                          v.tjhao));
        ++sum.completed;
    }
    t->commit();
    // Counts every result row, including those of visits never examined.
    sum.resultRows = c.scalar(QStringLiteral("select count(*) from tjian_jguo")).toInteger();

    // ---- Money: units on account pay each month's visits on the 10th of the next; cashiers settle daily and monthly.
    say(QStringLiteral("单位回款和日结、月结……"));
    {
        db::Transaction money(c);
        const std::vector<int> onAccount =
            ids(c, SqlText::format("select id from tjian_dwei where jzlxing=%d order by id", schema::SettleOnAccount));
        for (QDate month(o.firstDay.year(), o.firstDay.month(), 1); month <= lastDay; month = month.addMonths(1)) {
            // The first of the month plus one month and nine days gives the 10th of the next
            // month, paid at 10:00.
            const QDate paid = month.addMonths(1).addDays(9);
            // Once a payment day falls after the last day, that month and all later ones stay
            // unpaid.
            if (paid > lastDay)
                break;
            // Marks the unit's uncancelled, unpaid visits that were registered within the month.
            for (int unit : onAccount)
                c.execute(SqlText::format(
                    "update tjian_sfei_main set jzbzhi=1, jzsjian='%s' where jzbzhi=0 and zxbzhi=0 and ryid in (select id "
                    "from tjian_ryuan where dwid=%d) and sfsjian between '%s' and '%s' ",
                    timeText(QDateTime(paid, QTime(10, 0))), unit, month.toString(QStringLiteral("yyyy-MM-dd 00:00:00")),
                    month.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd 23:59:59"))));
        }
        // Each cashier closes every working day at half past five as the daily
        // settlement window records it: from the end of his latest settlement
        // (the software's start before the first), in two parts when the
        // month-end cut-off falls within. On a day so split he closes the
        // month that ended at the cut-off as the monthly settlement window
        // records it: from the day his previous month ended in (for the first
        // month the day of his first daily settlement, picked from the list)
        // to today, whose earlier part ends at the cut-off.
        for (int cashier : cat.cashiers) {
            // latest and monthFrom carry each cashier's state from one working day to the next.
            std::optional<finance::DailySettlement> latest;
            QDate monthFrom;
            for (int d : workingDays) {
                const QDate day = o.firstDay.addDays(d);
                // Each period runs from where the previous one ended, or from softwareStart, to
                // 17:30 of the day.
                const finance::Period period{finance::NextDailyStart(latest, softwareStart), QDateTime(day, QTime(17, 30))};
                const std::vector<finance::Period> parts =
                    finance::SplitAtCutOff(period, finance::CutOffForPeriod(monthEnd, day, period));
                finance::InsertDailySettlement(c, cashier, day, parts);
                // The next period starts after the last part, which begins at the cut-off when the
                // day was split.
                latest = finance::DailySettlement{day, parts.back().start, parts.back().end};
                if (!monthFrom.isValid())
                    monthFrom = day;
                // Two parts mean the month-end cut-off fell within this day's period; the month is
                // closed here and the next one begins on this day.
                if (parts.size() == 2) {
                    finance::InsertMonthlySettlement(c, cashier, day, monthFrom, day);
                    monthFrom = day;
                }
            }
        }
        // All payments and settlements are committed together in one transaction.
        money.commit();
    }
    say(QStringLiteral("完成：单位 %1 个，人员 %2 人，体检 %3 人次（注销 %4，总检 %5），结果 %6 行，诊断 %7 条")
            .arg(sum.units)
            .arg(sum.persons)
            .arg(sum.visits)
            .arg(sum.cancelled)
            .arg(sum.completed)
            .arg(sum.resultRows)
            .arg(sum.diagnoses));
    return sum;
}

}  // namespace tj::queries
