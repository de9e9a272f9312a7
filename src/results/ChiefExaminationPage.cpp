/*
 * Drives the chief examination of one visit. LoadChiefExamination lists the visit's unchecked
 * items; once none remain, it loads the stored summary and advice, the visit's diagnoses (into a
 * temporary table) and the completion flag. BitBtn1Click drafts the summary from the department
 * summaries and the advice from the diagnosis dictionary. BBtnSaveClick stores both and then ticks
 * completion, which ChkBx_wcbzhiClick writes in a transaction and applyCompletion turns into
 * read-only boxes. FormShow must run before a visit is loaded, since it creates the temporary
 * table that fillDiagnoses fills.
 */
#include "results/ChiefExaminationPage.h"

#include "common/ChineseNumerals.h"
#include "common/TextHelpers.h"
#include "core/ServerClock.h"
#include "core/Session.h"
#include "core/TDM.h"
#include "masterdata/TFZdjlYJy.h"
#include "platform/db/ChineseMessage.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorHandler.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/WorkingWindow.h"
#include "reports/ExamReport.h"
#include "results/PreviousResults.h"
#include "results/ResultSaving.h"
#include "results/VisitHeader.h"
#include "schema/Names.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tj::results {

using db::SqlText;
using ui::Dialogs;

namespace {

// Every query and statement here goes through this one shared connection, including the #-prefixed
// temporary table behind ZjZdjlun.
db::Connection& conn()
{
    return core::TDM::instance().Connection();
}

// Shown both on saving and on ticking completion while items remain unchecked.
const QString UncheckedMessage = QStringLiteral("此人还有未体检项目，不能保存体检总结与总检建议！");

QGroupBox* boxed(const QString& caption, QWidget* content)
{
    auto* g = new QGroupBox(caption);
    auto* l = new QVBoxLayout(g);
    l->setContentsMargins(4, 2, 4, 4);
    l->addWidget(content);
    return g;
}

// Tab moves focus out of the box instead of typing a tab character.
QPlainTextEdit* memo(bool readOnly)
{
    auto* m = new QPlainTextEdit;
    m->setTabChangesFocus(true);
    m->setReadOnly(readOnly);
    return m;
}

}  // namespace

// ZjZdjlun is the diagnosis list's temporary table. id is an identity, and ksxhao then jlxhao
// order the rows by department and then by diagnosis record. bzhi marks a diagnosis that has no
// dictionary advice.
ChiefExaminationPage::ChiefExaminationPage(ui::WorkingWindow* window, db::Query& person, VisitHeader* header,
                                           VisitBadge* badge)
    : QObject(window),
      QryYhu(conn()),
      QryWjxm(conn()),
      QryWjks(conn()),
      ZjZdjlun(conn(), QStringLiteral("#tjian_zjian_zdjlun"),
               {db::IdentityColumn(QStringLiteral("id"), QStringLiteral("bigint")),
                db::Column(QStringLiteral("ksid"), QStringLiteral("int"), true), db::Column(QStringLiteral("ksxhao"), QStringLiteral("int")),
                db::Column(QStringLiteral("jlxhao"), QStringLiteral("int"), true), db::TextColumn(QStringLiteral("zyzduan"), 500, true),
                db::Column(QStringLiteral("jshi"), QStringLiteral("text")), db::Column(QStringLiteral("jyi"), QStringLiteral("text")),
                db::Column(QStringLiteral("bzhi"), QStringLiteral("bit"), true)},
               QStringLiteral("select * from #tjian_zjian_zdjlun order by ksxhao,jlxhao ")),
      window_(window),
      person_(person),
      header_(header),
      badge_(badge)
{
    // The examiner list is opened each time the window shows. The other three queries are only
    // closed with the window.
    QryYhu.setSql(QStringLiteral("select * from pub_yhu order by id"));
    window->openOnShow({&QryYhu});
    window->closeOnClose({&QryWjxm, &QryWjks, &ZjZdjlun.query()});

    // 总检录入: summary, advice, date and examiner.
    Mm_zjie = memo(false);
    Mm_jyi = memo(false);
    dtpZjSjian = new ui::DateEdit;
    dtpZjSjian->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    DBLkpCmbBx_Zjysheng = new QComboBox;
    DBLkpCmbBx_Zjysheng->setMinimumWidth(120);
    entry_ = new QWidget;
    auto* e = new QVBoxLayout(entry_);
    e->setContentsMargins(0, 0, 0, 0);
    e->addWidget(boxed(QStringLiteral("体检总结"), Mm_zjie), 3);
    e->addWidget(boxed(QStringLiteral("总检建议"), Mm_jyi), 2);
    auto* bar = new QHBoxLayout;
    auto* dateLabel = new QLabel(QStringLiteral("总检时间："));
    dateLabel->setBuddy(dtpZjSjian);
    auto* doctorLabel = new QLabel(QStringLiteral("总检医生："));
    doctorLabel->setBuddy(DBLkpCmbBx_Zjysheng);
    bar->addWidget(dateLabel);
    bar->addWidget(dtpZjSjian);
    bar->addSpacing(20);
    bar->addWidget(doctorLabel);
    bar->addWidget(DBLkpCmbBx_Zjysheng);
    bar->addStretch();
    e->addLayout(bar);

    // Buttons, boxes, note and the visit's diagnoses.
    BitBtn1 = new QPushButton(QStringLiteral("生成总结与建议"));
    BBtnSave = new QPushButton(QStringLiteral("保存(&S)"));
    BBtnPrint = new QPushButton(QStringLiteral("打印报告(&P)"));
    // With auto-default off, pressing Enter in a box does not press one of these buttons.
    for (QPushButton* b : {BitBtn1, BBtnSave, BBtnPrint})
        b->setAutoDefault(false);
    ChkBx_wcbzhi = new QCheckBox(QStringLiteral("完成（锁定）"));
    ChkBx_Preview = new QCheckBox(QStringLiteral("打印预览"));
    ChkBx_Preview->setChecked(true);
    LblNote = new QLabel(QStringLiteral("　　请仔细检查下面列表中的诊断结论，显示为红色的为没有对应的建议，请及时维护，"
                                        "维护后此诊断结论对应的建议即可使用。维护方法：双击红色行，在弹出的对话框中进行"
                                        "修改并保存。"));
    LblNote->setWordWrap(true);
    QPalette red = LblNote->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    LblNote->setPalette(red);
    DBGrdZdjlun = new ui::DataGrid;
    // bzhi stays hidden and only drives the row highlight set below.
    ui::AddColumns(*DBGrdZdjlun, {{"zyzduan", "诊断结论", 200}, {"bzhi", "无建议", 100, ui::ColumnDef::Hidden}});
    DBGrdZdjlun->addSummary({0, ui::GridSummary::Kind::Count, QStringLiteral("%d")});
    // Rows must stay in the query's order, because the highlight and the double-click handler read
    // the query by the grid's row number.
    DBGrdZdjlun->setSortingEnabled(false);
    // Enter on a diagnosis does what a double click does.
    DBGrdZdjlun->setEnterActivatesRow(true);
    DBGrdZdjlun->setQuery(&ZjZdjlun.query());
    // Rows whose bzhi is true, the diagnoses without advice, are highlighted. The note above calls
    // these rows red.
    DBGrdZdjlun->setHighlight([this](int row) {
        const db::Query& q = ZjZdjlun.query();
        return q.value(row, q.fieldIndex(QStringLiteral("bzhi"))).toBool();
    });
    connect(DBGrdZdjlun, &ui::DataGrid::rowDoubleClicked, this, &ChiefExaminationPage::DBGrdDBTbVw_ZdjlunDblClick);
    connect(BitBtn1, &QPushButton::clicked, this, &ChiefExaminationPage::BitBtn1Click);
    // The lambda discards the bool that BBtnSaveClick returns.
    connect(BBtnSave, &QPushButton::clicked, this, [this] { BBtnSaveClick(); });
    // Printing runs inside ui::guarded, so an exception from the report goes to it instead of
    // leaving the slot.
    connect(BBtnPrint, &QPushButton::clicked, this, [this] { ui::guarded([this] { BBtnPrintClick(); }); });
    connect(ChkBx_wcbzhi, &QCheckBox::clicked, this, &ChiefExaminationPage::ChkBx_wcbzhiClick);
    actions_ = new QWidget;
    auto* a = new QVBoxLayout(actions_);
    a->setContentsMargins(0, 0, 0, 0);
    a->addWidget(BitBtn1);
    a->addWidget(BBtnSave);
    a->addWidget(BBtnPrint);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(ChkBx_wcbzhi);
    boxes->addWidget(ChkBx_Preview);
    a->addLayout(boxes);
    a->addWidget(LblNote);
    a->addWidget(DBGrdZdjlun, 1);

    // 未检查体检项目: a line per department, then the items.
    cxGrdWjks = new ui::DataGrid;
    ui::AddColumns(*cxGrdWjks, {{"ksmcheng", "科室", 160}, {"wjsl", "未检项目数", 90}});
    cxGrdWjks->setSortingEnabled(false);
    cxGrdWjks->setQuery(&QryWjks);
    // The fixed height keeps the department list short, so the item list below takes the stretch.
    cxGrdWjks->setFixedHeight(130);
    cxGrdWjxm = new ui::DataGrid;
    ui::AddColumns(*cxGrdWjxm, {{"tjhao", "体检号", 80, ui::ColumnDef::Numbered},
                                {"ksmcheng", "科室", 80},
                                {"zhxmmcheng", "组合项目", 80},
                                {"xmmcheng", "体检项目", 80},
                                {"jcjguo", "检查结果", 80},
                                {"dwei", "单位", 80},
                                {"ckxxian", "参考下限", 80},
                                {"cksxian", "参考上限", 80},
                                {"tshi", "提示", 80},
                                {"jcbzhi", "检查", 40, ui::ColumnDef::Check},
                                {"ycbzhi", "异常", 40, ui::ColumnDef::Check},
                                {"tjysheng", "体检医生", 80},
                                {"tjsjian", "体检时间", 130}});
    cxGrdWjxm->addSummary({0, ui::GridSummary::Kind::Count, QStringLiteral("%d")});
    cxGrdWjxm->setSortingEnabled(false);
    cxGrdWjxm->setQuery(&QryWjxm);
    unchecked_ = new QWidget;
    auto* u = new QVBoxLayout(unchecked_);
    u->setContentsMargins(0, 0, 0, 0);
    u->addWidget(boxed(QStringLiteral("各科室未检情况"), cxGrdWjks));
    u->addWidget(cxGrdWjxm, 1);

    // 上次总检: the person's previous chief examination, read-only.
    LblPrevious = new QLabel;
    MmPreviousZjie = memo(true);
    MmPreviousJyi = memo(true);
    previous_ = new QWidget;
    auto* p = new QVBoxLayout(previous_);
    p->setContentsMargins(0, 0, 0, 0);
    p->addWidget(LblPrevious);
    p->addWidget(boxed(QStringLiteral("体检总结"), MmPreviousZjie), 3);
    p->addWidget(boxed(QStringLiteral("总检建议"), MmPreviousJyi), 2);
}

ChiefExaminationPage::~ChiefExaminationPage() = default;

void ChiefExaminationPage::FormShow()
{
    // Preselects the current user as examiner.
    FillList(DBLkpCmbBx_Zjysheng, QryYhu, QStringLiteral("xming"), core::Session::current().CurrentUserId);
    // The date defaults to the server's today, not the workstation's.
    dtpZjSjian->setDate(core::ServerToday(conn()).date());
    // Creates the temporary table, which must exist before fillDiagnoses truncates and fills it.
    ZjZdjlun.create();
    // Starts with no visit, so every box is empty and saving, drafting and printing return at
    // once.
    ClearVisit();
}

void ChiefExaminationPage::ClearVisit()
{
    visit_.clear();
    // Printing needs a visit; LoadChiefExamination enables it again.
    BBtnPrint->setEnabled(false);
    badge_->clearInfo();
    Mm_zjie->clear();
    Mm_jyi->clear();
    ZjZdjlun.query().close();
    QryWjxm.close();
    QryWjks.close();
    // setCompletion only sets the tick and applyCompletion locks or unlocks the boxes, so both are
    // called.
    setCompletion(false);
    applyCompletion();
    showPrevious();
}

void ChiefExaminationPage::setCompletion(bool ticked)
{
    ChkBx_wcbzhi->setChecked(ticked);
}

// Derives the page's state from the tick alone. When ticked, summary and advice are read-only and
// saving and drafting are off.
void ChiefExaminationPage::applyCompletion()
{
    const bool done = ChkBx_wcbzhi->isChecked();
    Mm_zjie->setReadOnly(done);
    Mm_jyi->setReadOnly(done);
    BBtnSave->setEnabled(!done);
    // A completed visit's boxes are read-only: nothing to generate into.
    BitBtn1->setEnabled(!done);
}

bool ChiefExaminationPage::LoadChiefExamination(const QString& tjhao)
{
    db::Connection& c = conn();
    // The number is kept and printing is enabled even when the visit still has unchecked items. In
    // that case the text, diagnoses and tick stay empty.
    visit_ = tjhao;
    BBtnPrint->setEnabled(true);
    Mm_zjie->clear();
    Mm_jyi->clear();
    ZjZdjlun.query().close();
    setCompletion(false);
    applyCompletion();

    QryWjxm.close();
    // Items of the visit with jcbzhi = 0, not yet examined, ordered by department and then by
    // group.
    QryWjxm.setSql(SqlText::format(
        "select a.*, b.mcheng as zhxmmcheng, c.mcheng as xmmcheng, d.mcheng as ksmcheng from tjian_jguo a   inner join "
        "tjian_zhxmu_main b on b.id=a.zhxmid   inner join tjian_xmu c on c.id=a.xmid   inner join pub_kshi d on "
        "d.id=b.ksid where tjhao='%s' and a.jcbzhi=0 order by d.xhao, b.xhao ",
        tjhao));
    QryWjxm.open();
    QryWjks.close();
    // The same filter, counted per department. Grouping by d.id keeps two departments of the same
    // name apart.
    QryWjks.setSql(SqlText::format(
        "select d.mcheng as ksmcheng, count(*) as wjsl from tjian_jguo a   inner join tjian_zhxmu_main b on "
        "b.id=a.zhxmid   inner join tjian_xmu c on c.id=a.xmid   inner join pub_kshi d on d.id=b.ksid where "
        "a.tjhao='%s' and a.jcbzhi=0 group by d.id, d.mcheng, d.xhao order by d.xhao ",
        tjhao));
    QryWjks.open();
    showPrevious();

    // Any unchecked item stops the load here. The stored text, the diagnoses and the completion
    // flag are not read, and the caller gets false.
    if (!QryWjxm.isEmpty()) {
        badge_->setInfo(QStringLiteral("此人还有体检项目未检查完成，全部完成以后才能出总检报告！"), Qt::red);
        return false;
    }
    badge_->setInfo(QStringLiteral("此人所有体检项目检查完成，可以出总检报告了。"), QColor(0, 128, 0));
    const db::ResultSet stored = c.query(SqlText::format("select * from tjian_jguo_zjian where tjhao='%s' ", tjhao));
    // Only the first stored row is used; a visit without one keeps empty boxes.
    if (!stored.isEmpty()) {
        common::AppendMemoLine(Mm_zjie, stored.value(0, QStringLiteral("tjzjie")).toString());
        common::AppendMemoLine(Mm_jyi, stored.value(0, QStringLiteral("zjjyi")).toString());
    }
    fillDiagnoses();
    // The tick follows zjbzhi of the visit's tjian_sfei_main row.
    setCompletion(c.scalar(SqlText::format("select zjbzhi from tjian_sfei_main where tjhao='%s' ", tjhao)).toBool());
    applyCompletion();
    return true;
}

void ChiefExaminationPage::fillDiagnoses()
{
    db::Connection& c = conn();
    // The grid's query is closed before the table under it is emptied and refilled. It is then
    // reopened to show the new rows.
    ZjZdjlun.query().close();
    c.execute(QStringLiteral("truncate table #tjian_zjian_zdjlun"));
    // Left join against the dictionary: a diagnosis with no entry of the same zyzduan gets bzhi 1
    // and a null explanation and advice. A diagnosis matching two entries appears twice. jlxhao
    // takes the diagnosis record's id, so rows keep their recorded order within a department.
    c.execute(SqlText::format(
        "insert into #tjian_zjian_zdjlun(ksid, ksxhao, jlxhao, zyzduan, jshi, jyi, bzhi) select a.ksid, c.xhao, a.id, "
        "a.zyzduan, b.jshi, b.jyi, (case when b.zyzduan is null then 1 else 0 end) as bzhi from tjian_jguo_zdjlun a   "
        "left join tjian_zdjlyjyi b on b.zyzduan=a.zyzduan   inner join pub_kshi c on c.id=a.ksid where a.tjhao='%s' ",
        visit_));
    ZjZdjlun.open();
}

void ChiefExaminationPage::showPrevious()
{
    MmPreviousZjie->clear();
    MmPreviousJyi->clear();
    // With no visit, the label is blanked instead of saying there is no earlier record.
    if (visit_.isEmpty()) {
        LblPrevious->clear();
        return;
    }
    const PreviousSummary p = LoadPreviousSummary(conn(), visit_);
    // An empty number means no earlier chief examination was found for the person.
    if (p.tjhao.isEmpty()) {
        LblPrevious->setText(QStringLiteral("此人没有以前的总检记录。"));
        return;
    }
    LblPrevious->setText(QStringLiteral("上次总检：体检号 %1，登记日期 %2").arg(p.tjhao, p.date.toString(QStringLiteral("yyyy-MM-dd"))));
    MmPreviousZjie->setPlainText(p.summary);
    MmPreviousJyi->setPlainText(p.advice);
}

bool ChiefExaminationPage::hasUncheckedItems() const
{
    // Asks the database again instead of relying on QryWjxm, which shows the state at loading.
    return HasUncheckedItems(conn(), visit_);
}

void ChiefExaminationPage::BitBtn1Click()
{
    // Nothing is drafted without a loaded visit and person. A completed visit's read-only boxes
    // also stop it.
    if (visit_.isEmpty() || !person_.isOpen() || person_.isEmpty() || Mm_zjie->isReadOnly())
        return;
    // Text in either box is enough to ask, and replacing it needs a yes.
    if ((!Mm_zjie->toPlainText().isEmpty() || !Mm_jyi->toPlainText().isEmpty())
        && !Dialogs::instance().question(QStringLiteral("是否覆盖原来的体检总结与建议？"), ui::Caption::Confirm,
                                         ui::Icon::Question, false))
        return;
    Mm_zjie->clear();
    Mm_jyi->clear();
    db::Connection& c = conn();
    const db::ResultSet summaries = c.query(SqlText::format(
        "select a.*, b.mcheng as ksmcheng  from tjian_jguo_xjie a   inner join pub_kshi b on b.id=a.ksid where "
        "a.tjhao='%s' order by b.xhao",
        visit_));
    // One line per department summary, numbered in Chinese numerals. The first row gives
    // NumberToChinese(1) before the 、, then the department's name in 【】 and its xjie.
    for (std::size_t i = 0; i < summaries.rows.size(); ++i)
        common::AppendMemoLine(Mm_zjie, QStringLiteral("%1、【%2】%3")
                                            .arg(common::NumberToChinese(double(i + 1)),
                                                 summaries.value(i, QStringLiteral("ksmcheng")).toString(),
                                                 summaries.value(i, QStringLiteral("xjie")).toString()));
    // This is an inner join, so diagnoses without dictionary advice (the highlighted ones) get no
    // advice paragraph.
    const db::ResultSet advice = c.query(SqlText::format(
        "select c.mcheng as ksmcheng, a.zyzduan, b.jshi, b.jyi from tjian_jguo_zdjlun a   inner join tjian_zdjlyjyi b "
        "on b.zyzduan=a.zyzduan   inner join pub_kshi c on c.id=a.ksid where a.tjhao='%s' order by c.xhao, a.id",
        visit_));
    // Each advice becomes the diagnosis in 【】, its jyi on the next line, and a blank line after
    // it.
    for (std::size_t i = 0; i < advice.rows.size(); ++i)
        common::AppendMemoLine(Mm_jyi, QStringLiteral("【%1】\r\n%2\r\n")
                                           .arg(advice.value(i, QStringLiteral("zyzduan")).toString(),
                                                advice.value(i, QStringLiteral("jyi")).toString()));
}

bool ChiefExaminationPage::BBtnSaveClick()
{
    // QryWjxm is open only after a visit was loaded, so this also refuses a page with nothing
    // loaded.
    if (visit_.isEmpty() || !person_.isOpen() || person_.isEmpty() || !QryWjxm.isOpen())
        return false;
    // The list shows the state at loading; items added since count as well.
    if (!QryWjxm.isEmpty() || hasUncheckedItems()) {
        Dialogs::instance().warning(UncheckedMessage);
        return false;
    }
    // With no examiner chosen, the save stops and focus goes to the list.
    if (DBLkpCmbBx_Zjysheng->currentIndex() < 0) {
        Dialogs::instance().warning(QStringLiteral("请选择总检医生！"));
        DBLkpCmbBx_Zjysheng->setFocus();
        return false;
    }
    db::Connection& c = conn();
    const int examinerId = int(DBLkpCmbBx_Zjysheng->currentData().toLongLong());
    const QString examiner = DBLkpCmbBx_Zjysheng->currentText();
    // Only the date is taken from the picker; the time saved is always midnight.
    const QString day = dtpZjSjian->date().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    try {
        SaveChiefExamination(c, visit_, Mm_zjie->toPlainText(), Mm_jyi->toPlainText(), examinerId, examiner, day);
    } catch (const std::exception& e) {
        // The exception goes to PassOnConnectionProblem before the dialog shows. The text stays as
        // entered and the tick is unchanged.
        db::PassOnConnectionProblem(e);
        Dialogs::instance().error(QStringLiteral("保存总检总结与建议时出现错误：%1").arg(db::ChineseMessage(e)));
        return false;
    }
    // A successful save completes the visit: ticking and then running the click handler writes the
    // status and locks the boxes. If that write fails, the handler undoes the tick, and the
    // success message below still shows because the text was saved.
    setCompletion(true);
    ChkBx_wcbzhiClick();
    Dialogs::instance().info(QStringLiteral("总检总结与建议保存成功！"));
    return true;
}

void ChiefExaminationPage::ChkBx_wcbzhiClick()
{
    // clicked is emitted after the box has toggled, so this is the new state.
    const bool ticked = ChkBx_wcbzhi->isChecked();
    if (visit_.isEmpty()) {
        // Without a visit, the click is undone.
        setCompletion(!ticked);
        return;
    }
    // A visit is completed only when every item has been checked.
    if (ticked && hasUncheckedItems()) {
        // The tick is undone before the warning. Unticking is never refused here.
        setCompletion(false);
        Dialogs::instance().warning(UncheckedMessage);
        return;
    }
    try {
        // The status is written in a transaction. On any exception it is not committed, the tick
        // goes back, and the boxes keep their lock state.
        db::Transaction t(conn());
        writeStatus(ticked);
        t.commit();
    } catch (const std::exception& e) {
        setCompletion(!ticked);
        ui::ErrorHandler::handle(e);
        return;
    }
    // Only a stored change reaches applyCompletion, so the lock changes only together with a
    // stored status.
    applyCompletion();
}

void ChiefExaminationPage::DBGrdDBTbVw_ZdjlunDblClick(int row)
{
    const db::Query& q = ZjZdjlun.query();
    // Ignores a row outside the list or a closed list.
    if (!q.isOpen() || row < 0 || row >= q.recordCount())
        return;
    auto field = [&](const char* name) { return q.value(row, q.fieldIndex(QString::fromLatin1(name))); };
    // A diagnosis that already has advice is opened only after a confirmation; a highlighted one
    // opens at once.
    if (!field("bzhi").toBool() && !Dialogs::instance().confirm(QStringLiteral("此诊断结论已经有相应的建议，需要维护吗？")))
        return;
    // The dialog gets the department id and the diagnosis text. A false result leaves the list as
    // it is.
    if (!masterdata::RequestDiagnosis(window_, int(field("ksid").toInteger()), field("zyzduan").toString()))
        return;
    // Read again: the row loses its colour once the dictionary has the entry.
    fillDiagnoses();
}

void ChiefExaminationPage::BBtnPrintClick()
{
    // Only a visit that was found has a report; the number is the one shown.
    const QString number = badge_->number();
    if (visit_.isEmpty() || number.isEmpty() || !person_.isOpen() || person_.isEmpty())
        return;
    // Name, sex, age and unit are taken from the header boxes as shown. The preview box decides
    // whether the report is previewed.
    reports::PrintExamReport(number, header_->EdtXming->text(), header_->EdtXbie->text(), header_->EdtNling->text(),
                             header_->EdtDwei->text(), ChkBx_Preview->isChecked(), true, true, window_);
}

void ChiefExaminationPage::writeStatus(bool completed)
{
    // Called inside the transaction that ChkBx_wcbzhiClick opens.
    WriteChiefStatus(conn(), visit_, completed);
}

}  // namespace tj::results
