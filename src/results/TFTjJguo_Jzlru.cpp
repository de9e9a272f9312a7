/*
 * A centralised entry window. A visit is chosen by number through the header search, or by
 * clicking or pressing Space on a person of a unit registered between two days. Either way the
 * window opens the person's visit history into QryLci, reloads the all-department result page and
 * loads the chief examination for that number. QryRyuan is both the header's person and the unit's
 * person list, so opening a unit's list changes what the header and photo show to that list's
 * current row. Saving a department's results moves the result page on to the next department of
 * its own department list.
 */
#include "results/TFTjJguo_Jzlru.h"

#include "core/ServerClock.h"
#include "core/TDM.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "reports/VisitColumns.h"
#include "results/ChiefExaminationPage.h"
#include "results/ResultEntryPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tj::results {

using db::SqlText;

TFTjJguo_Jzlru::TFTjJguo_Jzlru(QWidget* parent)
    : VisitWindow(QStringLiteral("体检结果集中录入"), QStringLiteral("查询(&Q)"), true, parent),
      QryRylbie(core::TDM::instance().Connection()),
      QryLci(core::TDM::instance().Connection())
{
    // Person categories open with the window and are passed with the units to the person grid's
    // columns.
    QryRylbie.setSql(QStringLiteral("select * from tjian_rylbie order by id"));
    openOnShow({&QryRylbie});
    // The history query is closed with the window and opened only by OpenHistory.
    closeOnClose({&QryLci});

    Results = new ResultEntryPage(this, QryRyuan, ResultEntryPage::Departments::All);
    Chief = new ChiefExaminationPage(this, QryRyuan, Header, Badge);
    for (QWidget* w : std::initializer_list<QWidget*>{Header->EdtTjhao, Chief->Mm_zjie, Chief->Mm_jyi})
        Results->exempt(w);
    // After a save the page moves on to the next department, where the per-department window
    // instead returns focus to the number box.
    Results->afterSave = [this] { NextDepartment(); };

    // 团体: a unit's persons registered within the days.
    DBLkpCmbBx_Dwei = new QComboBox;
    connect(DBLkpCmbBx_Dwei, &QComboBox::activated, this, &TFTjJguo_Jzlru::DBLkpCmbBx_DweiClick);
    // The unit drop-down is refilled whenever the units query's data changes. The current key -1
    // leaves no unit preselected unless a unit has that key.
    connect(&QryDwei, &db::Query::dataChanged, this,
            [this] { FillList(DBLkpCmbBx_Dwei, QryDwei, QStringLiteral("mcheng"), -1); });
    dtpBegin = new ui::DateEdit;
    dtpEnd = new ui::DateEdit;
    cxGrdRyuan = new ui::DataGrid;
    reports::AddPersonColumns(cxGrdRyuan, QryDwei, QryRylbie);
    cxGrdRyuan->setQuery(&QryRyuan);
    connect(cxGrdRyuan, &ui::DataGrid::rowClicked, this, &TFTjJguo_Jzlru::cxGrdDBTbVw_RyuanCellClick);
    // Space on a person row runs the same handler as a click, with the grid's current row.
    SpaceClicks(cxGrdRyuan, [this](int row) { cxGrdDBTbVw_RyuanCellClick(row); });
    auto* unitPage = new QWidget;
    auto* u = new QGridLayout(unitPage);
    u->setContentsMargins(4, 4, 4, 4);
    auto* unitLabel = new QLabel(QStringLiteral("单位："));
    unitLabel->setBuddy(DBLkpCmbBx_Dwei);
    // The two days one above the other: side by side they would not fit the panel.
    auto* to = new QLabel(QStringLiteral("至"));
    to->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    u->addWidget(unitLabel, 0, 0);
    u->addWidget(DBLkpCmbBx_Dwei, 0, 1);
    u->addWidget(new QLabel(QStringLiteral("登记日期：")), 1, 0);
    u->addWidget(dtpBegin, 1, 1);
    u->addWidget(to, 2, 0);
    u->addWidget(dtpEnd, 2, 1);
    u->addWidget(cxGrdRyuan, 3, 0, 1, 2);
    u->setRowStretch(3, 1);
    u->setColumnStretch(1, 1);

    // 历次: the chosen person's visits.
    cxGrdLci = new ui::DataGrid;
    reports::AddVisitColumns(cxGrdLci, reports::VisitListFields());
    cxGrdLci->setMultiSelect(true);
    cxGrdLci->sortBy(cxGrdLci->columnIndex(QStringLiteral("tjhao")));
    cxGrdLci->setQuery(&QryLci);

    TabsLeft = new QTabWidget;
    TabsLeft->addTab(unitPage, QStringLiteral("团体"));
    TabsLeft->addTab(cxGrdLci, QStringLiteral("历次"));
    auto* left = new QWidget;
    left->setFixedWidth(290);
    auto* l = new QVBoxLayout(left);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Badge);
    l->addWidget(TabsLeft, 1);

    // Results, chief examination, unchecked items, previous summary.
    auto* resultTab = new QWidget;
    auto* rt = new QHBoxLayout(resultTab);
    rt->setContentsMargins(2, 2, 2, 2);
    rt->addWidget(Results->resultsPanel(), 1);
    Results->sidePanel()->setFixedWidth(160);
    rt->addWidget(Results->sidePanel());
    auto* chiefTab = new QWidget;
    auto* ct = new QHBoxLayout(chiefTab);
    ct->setContentsMargins(2, 2, 2, 2);
    ct->addWidget(Chief->entryPage(), 1);
    Chief->actionsPanel()->setFixedWidth(220);
    ct->addWidget(Chief->actionsPanel());
    TabsRight = new QTabWidget;
    TabsRight->addTab(resultTab, QStringLiteral("体检明细"));
    TabsRight->addTab(chiefTab, QStringLiteral("体检总结与总检建议"));
    TabsRight->addTab(Chief->uncheckedPage(), QStringLiteral("未检查体检项目"));
    TabsRight->addTab(Chief->previousPage(), QStringLiteral("上次总检"));

    auto* body = new QHBoxLayout;
    body->addWidget(left);
    body->addWidget(TabsRight, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Header);
    layout->addLayout(body, 1);
    resize(1260, 940);
}

TFTjJguo_Jzlru::~TFTjJguo_Jzlru() = default;

void TFTjJguo_Jzlru::FormShow()
{
    // The previous person's history is closed so a reopened window does not show it.
    QryLci.close();
    Results->FormShow();
    Chief->FormShow();
    // Both days are taken from the server's date, so the unit list starts as that single day.
    const QDate today = core::ServerToday(core::TDM::instance().Connection()).date();
    dtpBegin->setDate(today);
    dtpEnd->setDate(today);
    TabsRight->setCurrentIndex(0);
    TabsLeft->setCurrentIndex(0);
    ClearVisitShown();
}

void TFTjJguo_Jzlru::OpenHistory(qint64 ryid)
{
    // Persons without a unit have their visits listed too.
    QryLci.close();
    // There is no zxbzhi condition here, unlike the person query, so the person's cancelled visits
    // are listed too. The category join is also a left join, so a person without a category still
    // appears.
    QryLci.setSql(SqlText::format(
        "select a.tjztai, a.jgbzhi, zjbzhi, a.tjhao, b.zdybhao, b.xming, b.xbie, b.nling,   d.mcheng as rylbmcheng, "
        "c.mcheng as dwmcheng, a.sfsjian, a.tjsjian from tjian_sfei_main a   inner join tjian_ryuan b on b.id=a.ryid   "
        "left join tjian_dwei c on c.id=b.dwid   left join tjian_rylbie d on d.id=b.rylbid where a.ryid=%d ",
        ryid));
    QryLci.open();
}

void TFTjJguo_Jzlru::BBtnSearchClick()
{
    // When the number is not found, the chief page's visit is cleared as well. When it is found,
    // the history, chief examination and results load in that order.
    const QString number = Header->search(QryRyuan, Badge, [this] { Chief->ClearVisit(); });
    if (number.isEmpty())
        return;
    // QryRyuan now holds the found person, so its id is that person's.
    OpenHistory(QryRyuan.field(QStringLiteral("id")).asInteger());
    Chief->LoadChiefExamination(number);
    Header->EdtTjhao->clear();
    Header->EdtTjhao->setFocus();
    Results->CloseGrid();
    Results->OpenVisit(number);
}

void TFTjJguo_Jzlru::DBLkpCmbBx_DweiClick()
{
    // A drop-down with no chosen entry (index -1) opens nothing.
    if (DBLkpCmbBx_Dwei->currentIndex() < 0)
        return;
    QryRyuan.close();
    // Only visits that are not cancelled, of the chosen unit, with sfsjian inside the days are
    // listed. The begin day starts at 00:00:00 and the end day ends at 23:59:59, so equal days
    // cover that whole day and a begin after the end gives no rows.
    QryRyuan.setSql(SqlText::format(
        "select a.*, b.tjhao from tjian_ryuan a   inner join tjian_sfei_main b on b.ryid=a.id where b.zxbzhi=0 and "
        "a.dwid=%d and b.sfsjian between '%s' and '%s' ",
        DBLkpCmbBx_Dwei->currentData().toLongLong(), dtpBegin->date().toString(QStringLiteral("yyyy-MM-dd 00:00:00")),
        dtpEnd->date().toString(QStringLiteral("yyyy-MM-dd 23:59:59"))));
    QryRyuan.open();
}

void TFTjJguo_Jzlru::cxGrdDBTbVw_RyuanCellClick(int row)
{
    // Rejects no row, a closed list, or a row past the end, such as row 5 of a 3-row list.
    if (row < 0 || !QryRyuan.isOpen() || row >= QryRyuan.recordCount())
        return;
    // Moving the current row also moves the header and photo to this person, since both follow
    // QryRyuan.
    QryRyuan.setRecNo(row);
    const QString number = QryRyuan.field(QStringLiteral("tjhao")).asString();
    Badge->setNumber(number);
    OpenHistory(QryRyuan.field(QStringLiteral("id")).asInteger());
    Results->CloseGrid();
    Results->OpenVisit(number);
    Chief->LoadChiefExamination(number);
}

void TFTjJguo_Jzlru::NextDepartment()
{
    // On to the department after the saved one; the last one is shown again, locked.
    db::Query& list = Results->QryKshi;
    // Nothing happens if the department list is closed or the saved department is not in it.
    if (!list.isOpen() || !list.locate(QStringLiteral("id"), Results->department()))
        return;
    // Rows count from 0. With 4 departments and the saved one at row 3, 3+1 is not below 4, so the
    // row stays and the same department is reloaded.
    if (list.recNo() + 1 < list.recordCount())
        list.next();
    Results->LoadDepartmentResults();
}

}  // namespace tj::results
