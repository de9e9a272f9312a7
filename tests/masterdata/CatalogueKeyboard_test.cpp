// The catalogue windows driven by keyboard alone on the demonstration data,
// as a clerk without a mouse works: Alt+letter on the tool bar, Enter from
// box to box, Enter or Space on grid rows. Pictures of the windows while
// editing go to $TJ_SHOTS when it is set.
#include "masterdata/TFCjjguo.h"
#include "masterdata/TFTCan.h"
#include "masterdata/TFXmu.h"
#include "masterdata/TFZdjlYJy.h"
#include "masterdata/TFZhXmu.h"
#include "platform/db/SqlText.h"
#include "platform/ui/MaintenanceController.h"
#include "support/WindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeView>

using tj::db::Query;
using tj::db::SqlText;

namespace {

class CatalogueKeyboard : public tj::test::DemoWindowTest {
protected:
    // Showing the window is not enough for the focus checks: QApplication::focusWidget() reports
    // only a widget of the active window, so each test opens through here before it asks where the
    // focus is.
    static void open(QWidget& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
    }
    // The Alt+letter goes to the window itself, not to a box, so it reaches the tool bar's
    // shortcuts. As the tests below use them, A puts the query in Insert, E starts an edit, S
    // saves, N leaves editing and T toggles.
    static void alt(QWidget& w, Qt::Key key) { QTest::keyClick(&w, key, Qt::AltModifier); }
    static QWidget* focus() { return QApplication::focusWidget(); }
    // Enter where the focus is; returns where it went.
    static QWidget* next()
    {
        QTest::keyClick(focus(), Qt::Key_Return);
        return focus();
    }
    // Enter from box to box of a new package, as the clerk fills them.
    static void fillPackage(tj::masterdata::TFTCan& w, const QString& name, const char* price, const char* order)
    {
        ASSERT_EQ(focus(), w.EdtMcheng);
        type(w.EdtMcheng, name);
        ASSERT_EQ(next(), w.EdtPyjma);
        ASSERT_EQ(next(), w.EdtJge);
        QTest::keyClicks(w.EdtJge, price);
        ASSERT_EQ(next(), w.EdtXhao);
        QTest::keyClicks(w.EdtXhao, order);
        ASSERT_EQ(next(), w.CmbSyxbie);
        // Down moves the closed drop-down to its next entry, which chooses a value without opening
        // the list.
        QTest::keyClick(w.CmbSyxbie, Qt::Key_Down);
    }
};

TEST_F(CatalogueKeyboard, Items)
{
    tj::masterdata::TFXmu w;
    open(w);
    // Before any key is pressed, the item grid already has the focus, so a clerk can start moving
    // through rows at once.
    EXPECT_EQ(focus(), w.cxGrdXmu->view());
    // The grid is put on a known row of the demonstration data before Alt+A. The new record is
    // then expected to show 检验科 in CmbKsid.
    ASSERT_TRUE(w.QryXmu.locate(QStringLiteral("mcheng"), QStringLiteral("血红蛋白")));
    alt(w, Qt::Key_A);
    ASSERT_EQ(w.QryXmu.state(), Query::State::Insert);
    EXPECT_EQ(w.CmbKsid->currentText(), QStringLiteral("检验科"));
    EXPECT_EQ(focus(), w.CmbKsid);
    ASSERT_EQ(next(), w.EdtMcheng);
    type(w.EdtMcheng, QStringLiteral("红细胞压积"));
    ASSERT_EQ(next(), w.EdtPyjma);
    // Nothing is typed into EdtPyjma; it already holds HXBYJ once Enter has left EdtMcheng, and
    // the next Enter simply passes over it.
    EXPECT_EQ(w.EdtPyjma->text(), QStringLiteral("HXBYJ"));
    ASSERT_EQ(next(), w.EdtYwdma);
    QTest::keyClicks(w.EdtYwdma, "HCT");
    ASSERT_EQ(next(), w.CmbSyxbie);
    // The entry reached by one Down is the one the final query expects as 不限 in syxbie.
    QTest::keyClick(w.CmbSyxbie, Qt::Key_Down);
    ASSERT_EQ(next(), w.EdtXhao);
    QTest::keyClicks(w.EdtXhao, "20");
    ASSERT_EQ(next(), w.EdtDwei);
    QTest::keyClicks(w.EdtDwei, "%");
    next();
    // The focus is accepted on the combo or on a widget whose parent is the combo, such as the
    // line edit inside an editable combo.
    EXPECT_TRUE(focus() == w.CmbZcjguo || focus()->parentWidget() == w.CmbZcjguo);  // the drop-down or its line
    ASSERT_EQ(next(), w.ChkSzjgbzhi);
    // Space ticks the box; the saved row must carry szjgbzhi = 1.
    QTest::keyClick(w.ChkSzjgbzhi, Qt::Key_Space);
    ASSERT_EQ(next(), w.EdtCkxxian1);  // Enter leaves the check box like any box
    QTest::keyClicks(w.EdtCkxxian1, "40");
    ASSERT_EQ(next(), w.EdtCkxxian2);
    QTest::keyClicks(w.EdtCkxxian2, "37");
    ASSERT_EQ(next(), w.EdtCksxian1);
    QTest::keyClicks(w.EdtCksxian1, "50");
    ASSERT_EQ(next(), w.EdtCksxian2);
    QTest::keyClicks(w.EdtCksxian2, "48");
    shot(&w, QStringLiteral("TFXmu_editing"));
    alt(w, Qt::Key_S);
    // If the save raised any dialog, the streamed text lists every message, so a failing run shows
    // why it was refused.
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    // The test never learns the new id, so the row is found by its name, and exactly one must
    // exist.
    const auto rs = db.query(QStringLiteral("select * from tjian_xmu where mcheng='红细胞压积'"));
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_EQ(rs.value(0, "syxbie").toString(), QStringLiteral("不限"));
    EXPECT_EQ(rs.value(0, "szjgbzhi").toInteger(), 1);
    EXPECT_EQ(rs.value(0, "cksxian2").toString(), QStringLiteral("48"));
}

TEST_F(CatalogueKeyboard, CombinedItems)
{
    tj::masterdata::TFZhXmu w;
    open(w);
    ASSERT_TRUE(w.QryZhxmu.locate(QStringLiteral("mcheng"), QStringLiteral("肝功能")));
    // The id is read before editing, because the membership table is queried by zhxmid after the
    // window has left editing.
    const int id = int(w.QryZhxmu.field(QStringLiteral("id")).asInteger());
    alt(w, Qt::Key_E);
    EXPECT_EQ(focus(), w.CmbKsid);
    // Tab leads from the boxes to the search and on to the membership.
    w.ChkSfxybben->setFocus();
    QTest::keyClick(focus(), Qt::Key_Tab);
    ASSERT_EQ(focus(), w.EdtJma);
    QTest::keyClicks(w.EdtJma, "Z");
    // Enter in the search box runs the search; at least one member whose initials start with Z
    // must show in column 1.
    QTest::keyClick(w.EdtJma, Qt::Key_Return);
    const QStringList found = column(w.cxGrdZhxmuSub, 1);
    ASSERT_FALSE(found.isEmpty());
    // Two Tabs from the search box must reach the membership grid's view.
    QTest::keyClick(focus(), Qt::Key_Tab);
    QTest::keyClick(focus(), Qt::Key_Tab);
    ASSERT_EQ(focus(), w.cxGrdZhxmuSub->view());
    const QString member = w.QryZhxmuSub.field(QStringLiteral("mcheng")).asString();
    // The current member and its bzhi are read before the toggle, so the check afterwards compares
    // against the opposite value.
    const bool before = w.QryZhxmuSub.field(QStringLiteral("bzhi")).asBool();
    alt(w, Qt::Key_T);  // 切换选用
    QTest::qWait(250);  // the button shows its press before it acts
    shot(&w, QStringLiteral("TFZhXmu_editing"));
    // Alt+N leaves editing, yet the stored bzhi is expected flipped, so the toggle is written at
    // once and leaving does not undo it.
    alt(w, Qt::Key_N);
    EXPECT_EQ(db.scalar(SqlText::format("select a.bzhi from tjian_zhxmu_sub a inner join tjian_xmu b on b.id=a.xmid "
                                        "where a.zhxmid=%d and b.mcheng='%s'", id, member)).toBool(),
              !before);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(CatalogueKeyboard, Packages)
{
    tj::masterdata::TFTCan w;
    open(w);
    alt(w, Qt::Key_A);
    ASSERT_NO_FATAL_FAILURE(fillPackage(w, QStringLiteral("老年体检套餐"), "288", "9"));
    // Enter on a candidate package adds its combined items; on a combined item adds that one.
    w.cxGrdCandTcan->view()->setFocus();
    ASSERT_TRUE(w.QryCandTcan.locate(QStringLiteral("mcheng"), QStringLiteral("入职体检套餐")));
    // Enter on the candidate package 入职体检套餐 brings all its combined items across, which gives
    // seven rows in Work.
    QTest::keyClick(focus(), Qt::Key_Return);
    EXPECT_EQ(w.Work.query().recordCount(), 7);
    ASSERT_TRUE(w.QryCandZhxmu.locate(QStringLiteral("mcheng"), QStringLiteral("心电图")));
    w.cxGrdCandZhxmu->view()->setFocus();
    QTest::keyClick(focus(), Qt::Key_Return);
    // One more Enter adds 心电图 as an eighth row, so it was not already among the seven.
    EXPECT_EQ(w.Work.query().recordCount(), 8);
    // Delete in the contents removes after the question (Yes preselected).
    w.cxGrdTcanSub->view()->setFocus();
    // first() makes the top row current, so Delete removes that row.
    w.Work.query().first();
    QTest::keyClick(focus(), Qt::Key_Delete);
    EXPECT_EQ(w.Work.query().recordCount(), 7);
    shot(&w, QStringLiteral("TFTCan_editing"));
    alt(w, Qt::Key_S);
    // The seven rows left in memory after the Delete are exactly what the save writes for the new
    // package.
    EXPECT_EQ(count(QStringLiteral("select count(*) from tjian_tcan_sub a inner join tjian_tcan_main b on b.id=a.tcid "
                                   "where b.mcheng='老年体检套餐'")),
              7);
}

TEST_F(CatalogueKeyboard, UnitPackages)
{
    tj::masterdata::TFTCan_Dwei w;
    open(w);
    // Alt+E followed by Alt+N, with nothing changed, must leave the window out of editing.
    alt(w, Qt::Key_E);
    ASSERT_EQ(focus(), w.EdtMcheng);
    shot(&w, QStringLiteral("TFTCan_Dwei_editing"));
    alt(w, Qt::Key_N);
    EXPECT_FALSE(w.Maint->isEditing());

    // A new unit package: the name first, the unit asked for on 保存.
    alt(w, Qt::Key_A);
    // fillPackage takes a TFTCan&, so TFTCan_Dwei is filled by the same Enter order as a plain
    // package.
    ASSERT_NO_FATAL_FAILURE(fillPackage(w, QStringLiteral("干部体检套餐"), "460", "6"));
    ASSERT_TRUE(w.QryCandZhxmu.locate(QStringLiteral("mcheng"), QStringLiteral("心电图")));
    w.cxGrdCandZhxmu->view()->setFocus();
    QTest::keyClick(focus(), Qt::Key_Return);
    // A second Enter on the same combined item is refused with the duplicate message, and the
    // contents stay at one row.
    QTest::keyClick(focus(), Qt::Key_Return);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("此项目已经存在，不要重复添加！"));
    EXPECT_EQ(w.Work.query().recordCount(), 1);
    alt(w, Qt::Key_S);
    // The first save is refused for the empty unit, and the focus goes to CmbDwid so the clerk can
    // pick one with Down.
    EXPECT_EQ(dialogs.last().text, QStringLiteral("单位名称不能为空！"));
    ASSERT_EQ(focus(), w.CmbDwid);
    QTest::keyClick(w.CmbDwid, Qt::Key_Down);
    alt(w, Qt::Key_S);
    EXPECT_FALSE(w.Maint->isEditing());
    // b.dwid>0 shows that the saved package carries the unit chosen by Down.
    EXPECT_EQ(count(QStringLiteral("select count(*) from tjian_tcan_sub a inner join tjian_tcan_main b on b.id=a.tcid "
                                   "where b.mcheng='干部体检套餐' and b.dwid>0")),
              1);
}

TEST_F(CatalogueKeyboard, CommonResults)
{
    tj::masterdata::TFCjjguo w;
    open(w);
    ASSERT_TRUE(w.QryXmu.locate(QStringLiteral("mcheng"), QStringLiteral("心脏听诊")));
    const int before = w.QryCjjguo.recordCount();
    alt(w, Qt::Key_A);
    // Right after Alt+A the grid has an editor open on the new row. qobject_cast yields null if
    // that editor is not a QLineEdit, which the ASSERT catches.
    auto* cell = qobject_cast<QLineEdit*>(w.cxGrdCjjguo->currentEditor());
    ASSERT_NE(cell, nullptr);
    type(cell, QStringLiteral("心脏杂音"));
    QTest::keyClick(cell, Qt::Key_Return);
    // Enter moved the editor to the next cell, so the current editor has to be fetched again.
    auto* code = qobject_cast<QLineEdit*>(w.cxGrdCjjguo->currentEditor());
    ASSERT_NE(code, nullptr);
    QTest::keyClicks(code, "XZZY");
    shot(&w, QStringLiteral("TFCjjguo_editing"));
    alt(w, Qt::Key_S);
    EXPECT_FALSE(w.Maint->isEditing());
    // The result grid only lists rows for the current item, 心脏听诊, so its count grows by exactly
    // one.
    EXPECT_EQ(w.QryCjjguo.recordCount(), before + 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tjian_cjjguo where jguo='心脏杂音' and pyjma='XZZY'")), 1);
}

TEST_F(CatalogueKeyboard, Diagnoses)
{
    tj::masterdata::TFZdjlYJy w;
    open(w);
    ASSERT_TRUE(w.QryKshi.locate(QStringLiteral("mcheng"), QStringLiteral("内科")));
    alt(w, Qt::Key_A);
    ASSERT_EQ(focus(), w.EdtZyzduan);
    type(w.EdtZyzduan, QStringLiteral("房性早搏"));
    ASSERT_EQ(next(), w.EdtZdmshu);
    ASSERT_EQ(next(), w.EdtPyjma);
    EXPECT_EQ(w.EdtPyjma->text(), QStringLiteral("FXZB"));
    ASSERT_EQ(next(), w.EdtXhao);
    ASSERT_EQ(next(), w.CmbJblbie);
    QTest::keyClick(w.CmbJblbie, Qt::Key_Down);
    ASSERT_EQ(next(), w.MemJshi);
    type(w.MemJshi, QStringLiteral("心跳节律不规则。"));
    ASSERT_EQ(next(), w.MemJyi);  // Enter leaves the memo box too
    type(w.MemJyi, QStringLiteral("复查心电图。"));
    shot(&w, QStringLiteral("TFZdjlYJy_editing"));
    alt(w, Qt::Key_S);
    // The join on pub_kshi by name is used because the test does not know the id of 内科 in the
    // demonstration data.
    EXPECT_EQ(count(QStringLiteral("select count(*) from tjian_zdjlyjyi a inner join pub_kshi b on b.id=a.ksid "
                                   "where b.mcheng='内科' and a.zyzduan='房性早搏' and a.jblbie='心血管疾病'")),
              1);
}

}  // namespace
