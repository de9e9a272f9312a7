// The disease roster: counts per unit and ticked diagnosis with the rate
// against the unit's head count, the names list, the detail tab chosen by
// the double-clicked column, texts with quotes, and a cancelled count that
// leaves both working tables empty.
#include "QueryFixture.h"
#include "platform/ui/Progress.h"
#include "queries/DiseaseRoster.h"
#include "queries/QueryChart.h"
#include "queries/TFPrint_DwHbmdCxun.h"

#include <QCheckBox>
#include <QComboBox>
#include "platform/ui/DateEdit.h"
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>

namespace {

using namespace tj;
using db::SqlText;

const QString Pressure = QStringLiteral("血压偏高");
const QString Liver = QStringLiteral("脂肪肝");
const QString Quoted = QStringLiteral("左肾'小结石'");

// One visit of the fixture with the diagnoses found: (department, text).
struct RosterVisit {
    int ryid;
    int dwid;
    QString tjhao;
    QString at;
    bool cancelled;
    std::vector<std::pair<int, QString>> found;
};

class DiseaseRoster : public tj::test::QueryTest {
protected:
    DiseaseRoster()
    {
        internal = db.addDepartment(QStringLiteral("内科"), 11);
        imaging = db.addDepartment(QStringLiteral("B超室"), 12);
        db.addDepartment(QStringLiteral("财务科"), 14);  // not in the tree
        for (const auto& [ks, text] : {std::pair{internal, Pressure}, std::pair{internal, Liver},
                                       std::pair{imaging, Quoted}, std::pair{imaging, Pressure}})
            db.execute(SqlText::format("insert into tjian_zdjlyjyi(ksid, zyzduan) values(%d, '%s')", ks, text));
        u1 = db.addUnit({.name = QStringLiteral("岚川机械厂")});
        u2 = db.addUnit({.name = QStringLiteral("东江'电子")});
        db.addUnit({.name = QStringLiteral("无人单位")});
        const int a = db.addPerson({.name = QStringLiteral("张三"), .dwid = u1});
        const int b = db.addPerson({.name = QStringLiteral("李四"), .sex = QStringLiteral("女"), .dwid = u1});
        db.addPerson({.name = QStringLiteral("王五"), .dwid = u1});
        db.addPerson({.name = QStringLiteral("赵六"), .dwid = u1});  // never registered: still in the head count
        const int c = db.addPerson({.name = QStringLiteral("O'Neil"), .dwid = u2});
        const int d = db.addPerson({.name = QStringLiteral("钱七"), .dwid = u2});
        heads = {{u1, 4}, {u2, 2}};
        names = {{a, QStringLiteral("张三(男)")}, {b, QStringLiteral("李四(女)")}, {c, QStringLiteral("O'Neil(男)")},
                 {d, QStringLiteral("钱七(男)")}};
        // The same person twice, two departments, a cancelled visit (still
        // counted), one visit outside June.
        roster = {
            {a, u1, QStringLiteral("1-1"), QStringLiteral("2024-06-03 08:00:00"), false, {{internal, Pressure}, {internal, Liver}}},
            {b, u1, QStringLiteral("1-2"), QStringLiteral("2024-06-03 08:10:00"), false, {{internal, Pressure}, {imaging, Quoted}}},
            {a, u1, QStringLiteral("1-3"), QStringLiteral("2024-06-30 23:59:59"), false, {{internal, Pressure}, {imaging, Pressure}}},
            {c, u2, QStringLiteral("2-1"), QStringLiteral("2024-06-04 08:00:00"), false, {{internal, Pressure}, {imaging, Quoted}}},
            {d, u2, QStringLiteral("2-2"), QStringLiteral("2024-06-05 08:00:00"), true, {{internal, Pressure}}},
            {d, u2, QStringLiteral("2-3"), QStringLiteral("2024-07-01 00:00:00"), false, {{internal, Pressure}}},
        };
        for (const RosterVisit& r : roster) {
            add({.tjhao = r.tjhao, .ryid = r.ryid, .dwid = r.dwid, .registered = r.at,
                 .cancelledAt = r.cancelled ? QStringLiteral("2024-06-06 08:00:00") : QString()});
            for (const auto& [ks, text] : r.found)
                db.execute(SqlText::format("insert into tjian_jguo_zdjlun(ksid, tjhao, zyzduan) values(%d, '%s', '%s')", ks,
                                           r.tjhao, text));
        }
    }

    // Ticks the diagnoses with these texts (in every department that lists them).
    static void tick(queries::TFPrint_DwHbmdCxun& w, const QStringList& texts)
    {
        for (int i = 0; i < w.TreeJbing->topLevelItemCount(); ++i)
            for (int k = 0; k < w.TreeJbing->topLevelItem(i)->childCount(); ++k) {
                QTreeWidgetItem* item = w.TreeJbing->topLevelItem(i)->child(k);
                item->setCheckState(0, texts.contains(item->text(0)) ? Qt::Checked : Qt::Unchecked);
            }
    }

    // The names found for the unit and diagnosis in June, sorted.
    QStringList expectedNames(int dwid, const QString& text) const
    {
        QStringList out;
        for (const RosterVisit& r : roster)
            if ((dwid == 0 || r.dwid == dwid) && r.at >= QStringLiteral("2024-06-01") && r.at <= QStringLiteral("2024-06-30 23:59:59"))
                for (const auto& f : r.found)
                    if (f.second == text)
                        out << names.at(r.ryid);
        out.sort();
        return out;
    }

    int internal = 0, imaging = 0, u1 = 0, u2 = 0;
    std::map<int, int> heads;
    std::map<int, QString> names;
    std::vector<RosterVisit> roster;
};

TEST_F(DiseaseRoster, CountsRatesAndNamesPerUnitAndTickedDiagnosis)
{
    queries::TFPrint_DwHbmdCxun w;
    w.show();
    // Departments of categories 11 to 13 only, each with its diagnoses.
    QStringList departments;
    for (int i = 0; i < w.TreeJbing->topLevelItemCount(); ++i)
        departments << w.TreeJbing->topLevelItem(i)->text(0);
    EXPECT_TRUE(departments.contains(QStringLiteral("内科")));
    EXPECT_FALSE(departments.contains(QStringLiteral("财务科")));
    // The statement names no order: the departments come as the database gives them.
    auto department = [&](const QString& name) {
        for (int i = 0; i < w.TreeJbing->topLevelItemCount(); ++i)
            if (w.TreeJbing->topLevelItem(i)->text(0) == name)
                return w.TreeJbing->topLevelItem(i);
        ADD_FAILURE() << "no department " << name.toStdString();
        return w.TreeJbing->topLevelItem(0);
    };
    EXPECT_EQ(department(QStringLiteral("B超室"))->child(0)->text(0), Quoted);

    w.ChkDwei->setChecked(false);
    w.DtpBegin->setDate(QDate(2024, 6, 1));
    w.DtpEnd->setDate(QDate(2024, 6, 30));
    w.BtnQueryClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("没有选择要统计的疾病，请在左侧列表中选择！"));

    // 血压偏高 is listed by both departments: each tick counts its rows.
    tick(w, {Liver, Quoted});
    // A department with some of its diagnoses ticked shows it: partly ticked.
    QTreeWidgetItem* medicine = department(QStringLiteral("内科"));
    EXPECT_EQ(medicine->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(department(QStringLiteral("B超室"))->checkState(0), Qt::PartiallyChecked);
    medicine->child(0)->setCheckState(0, Qt::Checked);  // 内科's 血压偏高 only
    EXPECT_EQ(medicine->checkState(0), Qt::Checked);
    w.BtnQueryClick();
    struct Line { int unit; QString text; };
    std::vector<Line> want;
    for (int unit : {u1, u2})
        for (const QString& text : {Pressure, Liver, Quoted})
            if (!expectedNames(unit, text).isEmpty())
                want.push_back({unit, text});
    ASSERT_EQ(w.Grid->rowCount(), int(want.size()));
    const int unitCol = 0, textCol = 1, countCol = 2, rateCol = 3;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const int r = w.Grid->displayRows()[i];
        const QStringList names = expectedNames(want[i].unit, want[i].text);
        EXPECT_EQ(w.Grid->displayText(r, unitCol), want[i].unit == u1 ? QStringLiteral("岚川机械厂") : QStringLiteral("东江'电子"));
        EXPECT_EQ(w.Grid->displayText(r, textCol), want[i].text);
        EXPECT_EQ(w.Grid->displayText(r, countCol), QString::number(names.size()));
        const double rate = names.size() * 100.0 / heads.at(want[i].unit);
        EXPECT_EQ(w.Grid->displayText(r, rateCol), QString::number(rate, 'f', 2) + QLatin1Char('%'));
        QStringList listed = w.Qry.value(r, w.Qry.fieldIndex(QStringLiteral("rymdan"))).toString().split(QLatin1Char(','));
        listed.sort();
        EXPECT_EQ(listed, names);
    }
    // 张三's two visits (one with the diagnosis from two departments) and 李四:
    // 4 rows for 4 persons.
    EXPECT_EQ(w.Grid->displayText(w.Grid->displayRows()[0], rateCol), QStringLiteral("100.00%"));

    // Ticking the imaging department's 血压偏高 too counts its rows once more.
    department(QStringLiteral("B超室"))->child(1)->setCheckState(0, Qt::Checked);
    w.BtnQueryClick();
    EXPECT_EQ(countHere(QStringLiteral("select count(*) from #tjian_dwhzmdcxun where jbmcheng='血压偏高'")), 4);

    // The unit chart shows the current line's unit, most frequent first.
    w.Grid->setCurrentRow(w.Grid->displayRows()[0]);
    // One bar per diagnosis (ticked twice, counted once), most frequent first.
    QStringList bars;
    for (const auto& p : w.Chart->points())
        bars << p.label;
    EXPECT_EQ(bars, (QStringList{Pressure, Liver, Quoted}));
    EXPECT_EQ(w.Chart->points().front().value, 4);
    for (std::size_t i = 1; i < w.Chart->points().size(); ++i)
        EXPECT_GE(w.Chart->points()[i - 1].value, w.Chart->points()[i].value);
    w.resize(1200, 760);
    shot(&w, QStringLiteral("chart_TFPrint_DwHbmdCxun"));

    // A department's tick goes to all its diagnoses; 全选 to every one.
    medicine->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(w.tickedDiagnoses(), (QStringList{Quoted, Pressure}));  // B超室's
    w.ChkQxuanTree->setChecked(true);
    EXPECT_EQ(w.tickedDiagnoses().size(), 4);
}

TEST_F(DiseaseRoster, TheDoubleClickedColumnDecidesTheDetailList)
{
    queries::TFPrint_DwHbmdCxun w;
    w.show();
    w.ChkDwei->setChecked(false);
    w.DtpBegin->setDate(QDate(2024, 6, 1));
    w.DtpEnd->setDate(QDate(2024, 6, 30));
    tick(w, {Quoted, Liver});
    w.BtnQueryClick();
    // The line of 东江'电子 and the quoted diagnosis.
    int line = -1;
    for (int r : w.Grid->displayRows())
        if (w.Grid->displayText(r, 0) == QStringLiteral("东江'电子") && w.Grid->displayText(r, 1) == Quoted)
            line = r;
    ASSERT_GE(line, 0);
    const auto details = [&](int col) {
        w.PageControl->setCurrentIndex(0);
        w.Grid->focusCell(line, col);
        emit w.Grid->view()->doubleClicked(w.Grid->view()->currentIndex());
        EXPECT_EQ(w.PageControl->currentIndex(), 1);
        QStringList shown;
        for (int r : w.GridMx->displayRows())
            shown << w.GridMx->displayText(r, 3) + QLatin1Char('(') + w.GridMx->displayText(r, 4) + QLatin1Char(')');
        shown.sort();
        return shown;
    };
    EXPECT_EQ(details(0), expectedNames(u2, Quoted));  // that unit and diagnosis
    EXPECT_EQ(details(1), expectedNames(0, Quoted));   // that diagnosis in all units
    QStringList all = expectedNames(0, Quoted) + expectedNames(0, Liver);
    all.sort();
    EXPECT_EQ(details(2), all);  // any other column: every name
    // 打印 prints the tab in front. All units: the unit list shows nothing,
    // so the names' title starts with the diagnosis.
    const QString range = QStringLiteral("登记日期：2024-06-01 00:00:00 至 2024-06-30 00:00:00");
    expectSheetOfGrid(printed([&] { w.BtnPrintClick(); }), w.GridMx, QStringLiteral("[%1]患病名单").arg(Quoted), range);
    w.PageControl->setCurrentIndex(0);
    expectSheetOfGrid(printed([&] { w.BtnPrintClick(); }), w.Grid, QStringLiteral("患病情况汇总"), range);
}

TEST_F(DiseaseRoster, ACancelledCountLeavesBothTablesEmpty)
{
    queries::TFPrint_DwHbmdCxun w;
    w.show();
    w.ChkDwei->setChecked(false);
    w.DtpBegin->setDate(QDate(2024, 6, 1));
    w.DtpEnd->setDate(QDate(2024, 6, 30));
    tick(w, {Pressure, Liver, Quoted});
    static int steps = 0;
    steps = 0;
    ui::Progress::setStepHook([](ui::Progress& p, int) {
        if (++steps == 5)  // well into the first unit's lines
            p.cancel();
    });
    w.BtnQueryClick();
    ui::Progress::setStepHook(nullptr);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("统计已取消。"));
    EXPECT_EQ(countHere(QStringLiteral("select count(*) from #tjian_dwhzmdcxun")), 0);
    EXPECT_EQ(countHere(QStringLiteral("select count(*) from #tjian_dwhzmd")), 0);
    EXPECT_FALSE(w.Qry.isOpen());

    // Run whole, every summary line matches its names.
    w.BtnQueryClick();
    EXPECT_EQ(countHere(QStringLiteral("select sum(rci) from #tjian_dwhzmdcxun")), countHere(QStringLiteral("select count(*) from #tjian_dwhzmd")));
}

}  // namespace

namespace {

// The rate is rounded once to two decimals: 1 row among 113 persons is
// 0.884955…%, shown 0.88% (rounding to four decimals first would give 0.89%);
// 12 among 107 is 11.2149…%, shown 11.21%.
TEST_F(DiseaseRoster, TheRateIsRoundedOnceToTwoDecimals)
{
    struct Case {
        int persons, rows;
        QString rate;
    };
    int n = 0;
    for (const Case& c : {Case{113, 1, QStringLiteral("0.88%")}, Case{107, 12, QStringLiteral("11.21%")},
                          Case{8, 1, QStringLiteral("12.50%")}, Case{3, 2, QStringLiteral("66.67%")}}) {
        SCOPED_TRACE(c.rate.toStdString());
        const int unit = db.addUnit({.name = QStringLiteral("大单位%1").arg(++n)});
        std::vector<int> staff;
        for (int i = 0; i < c.persons; ++i)
            staff.push_back(db.addPerson({.name = QStringLiteral("职工%1").arg(i), .dwid = unit}));
        for (int i = 0; i < c.rows; ++i) {
            const QString tjhao = QStringLiteral("%1-%2").arg(unit).arg(i + 1);
            add({.tjhao = tjhao, .ryid = staff[std::size_t(i)], .dwid = unit, .registered = QStringLiteral("2024-06-10 08:00:00")});
            db.execute(SqlText::format("insert into tjian_jguo_zdjlun(ksid, tjhao, zyzduan) values(%d, '%s', '%s')", internal,
                                       tjhao, Liver));
        }
        queries::TFPrint_DwHbmdCxun w;
        w.show();
        w.ChkDwei->setChecked(true);
        choose(w.CmbDwei, QStringLiteral("大单位%1").arg(n));
        w.DtpBegin->setDate(QDate(2024, 6, 1));
        w.DtpEnd->setDate(QDate(2024, 6, 30));
        tick(w, {Liver});
        w.BtnQueryClick();
        ASSERT_EQ(w.Grid->rowCount(), 1);
        EXPECT_EQ(w.Grid->displayText(w.Grid->displayRows()[0], 2), QString::number(c.rows));
        EXPECT_EQ(w.Grid->displayText(w.Grid->displayRows()[0], 3), c.rate);
    }
}

}  // namespace
