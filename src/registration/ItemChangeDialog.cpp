/*
 * Lets the operator pick combined items into a working table. The left grid lists tjian_zhxmu_main
 * grouped under department headings and can be narrowed by pinyin initials. A double-click, or
 * Enter on a row, inserts the current item into the working table shown on the right. FormShow
 * must run first because it creates and opens that table, and ChooseCurrentItem does nothing until
 * then. Coloured log lines reach the read-only pane through the callback that logger() returns,
 * and OK is handed to BtnOkClick.
 */
#include "registration/ItemChangeDialog.h"

#include "common/TextHelpers.h"
#include "core/TDM.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/SearchBar.h"
#include "registration/PersonFields.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTreeView>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tj::registration {

using core::TDM;
using db::SqlText;

namespace {
// Ordered by department and then by xhao, so each department group keeps its sequence; the pinyin
// search uses the same order.
const char* const AllItemsSql = "select * from tjian_zhxmu_main order by ksid, xhao";
}

ItemChangeDialog::ItemChangeDialog(const QString& caption, const QString& workingTable,
                                   std::vector<db::WorkingColumn> columns, QWidget* parent)
    : ui::WorkingWindow(parent),
      QryZhxmu(TDM::instance().Connection()),
      QryKshi(TDM::instance().Connection()),
      Chosen(TDM::instance().Connection(), workingTable, std::move(columns))
{
    setWindowTitle(caption);
    resize(1040, 680);
    QryKshi.setSql(QStringLiteral("select * from pub_kshi order by id"));
    // QryKshi only supplies department names for the hidden grouping column, so it is opened on
    // show; the item and chosen queries are closed with the window.
    openOnShow({&QryKshi});
    closeOnClose({&QryZhxmu, &Chosen.query()});

    auto* body = new QHBoxLayout(this);

    // Left: the combined items by department.
    auto* left = new QVBoxLayout;
    auto* search = new ui::SearchBar(this, QStringLiteral("拼音简码："), QString(), this);
    EdtPyjma = search->box();
    search->onSearch = [this] { EdtPyjmaEnter(); };
    left->addWidget(search);
    cxGrdZhxmu = new ui::DataGrid(this);
    // The department column is hidden but its returned index becomes the grouping column below,
    // with QryKshi turning ksid into the heading text.
    const int ksid = ui::AddColumns(*cxGrdZhxmu, {{"ksid", "科室", 100, ui::ColumnDef::Hidden, &QryKshi},
                                                  {"mcheng", "组合项目名称", 230}});
    cxGrdZhxmu->addSummary(
        {cxGrdZhxmu->columnIndex(QStringLiteral("mcheng")), ui::GridSummary::Kind::Count, QStringLiteral("%d")});
    cxGrdZhxmu->setGroupColumn(ksid);
    cxGrdZhxmu->setExpandNewGroups(true);
    cxGrdZhxmu->setQuery(&QryZhxmu);
    cxGrdZhxmu->setFixedWidth(300);
    left->addWidget(cxGrdZhxmu, 1);
    body->addLayout(left);

    // Right: the chosen items, the log and the buttons.
    auto* right = new QVBoxLayout;
    cxGrdChosen = new ui::DataGrid(this);
    right->addWidget(cxGrdChosen, 3);
    auto* bar = new QLabel(QStringLiteral("提示信息"), this);
    bar->setStyleSheet(QStringLiteral("QLabel { background: palette(dark); color: palette(bright-text); padding: 3px; }"));
    right->addWidget(bar);
    RchLog = new QTextEdit(this);
    RchLog->setReadOnly(true);
    right->addWidget(RchLog, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnOk = new QPushButton(QStringLiteral("确定(&O)"), this);
    BtnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    // Auto-default is off so that Enter pressed in the search box or the grid is not taken as a
    // press of OK.
    for (QPushButton* b : {BtnOk, BtnCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    right->addLayout(buttons);
    body->addLayout(right, 1);

    connect(cxGrdZhxmu, &ui::DataGrid::rowDoubleClicked, this, [this] { ChooseCurrentItem(); });
    cxGrdZhxmu->setEnterActivatesRow(true);
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ItemChangeDialog::FormShow()
{
    // The working table is created and opened on every show; until then ChooseCurrentItem refuses
    // to choose.
    Chosen.create();
    Chosen.open();
    RchLog->clear();
    EdtPyjma->clear();
    QryZhxmu.close();
    // Any previous search is dropped: the box is cleared and the full list reloaded, closed first
    // so the new SQL takes effect.
    QryZhxmu.setSql(QString::fromUtf8(AllItemsSql));
    QryZhxmu.open();
    cxGrdZhxmu->expandAll();
    EdtPyjma->setFocus(Qt::OtherFocusReason);
}

void ItemChangeDialog::EdtPyjmaEnter()
{
    QryZhxmu.close();
    // LikeLiteral keeps typed [, % and _ literal; an empty box gives like '%%', which matches
    // every item whose initials are not NULL.
    QryZhxmu.setSql(SqlText::format("select * from tjian_zhxmu_main where pyjma like '%%%s%%' order by ksid, xhao ",
                                    LikeLiteral(EdtPyjma->text().trimmed())));
    QryZhxmu.open();
    cxGrdZhxmu->expandAll();
    // Focus moves to the grid only when rows were found; otherwise it stays in the box for
    // retyping.
    if (!QryZhxmu.isEmpty())
        cxGrdZhxmu->view()->setFocus(Qt::OtherFocusReason);
}

void ItemChangeDialog::ChooseCurrentItem()
{
    const int row = cxGrdZhxmu->currentRow();
    // No current row, or a working table FormShow has not opened yet, means nothing is chosen.
    if (row < 0 || !Chosen.query().isOpen())
        return;
    const int zhxmid = int(QryZhxmu.value(row, QryZhxmu.fieldIndex(QStringLiteral("id"))).toInteger());
    db::Connection& c = TDM::instance().Connection();
    // The working table is checked by zhxmid first, so this path never adds the same item twice.
    if (c.exists(SqlText::format("select * from %s where zhxmid=%d ", Chosen.name(), zhxmid))) {
        ui::Dialogs::instance().message(QStringLiteral("已经选择了此项目，不能重复添加！"));
        return;
    }
    c.execute(chooseStatement(zhxmid));
    // Refresh rereads the table so the inserted row appears, then the cursor goes to its last row.
    Chosen.query().refresh();
    Chosen.query().last();
}

void ItemChangeDialog::writeLog(const ChangeLogLine& line)
{
    common::AppendRichLine(RchLog, line.ok ? QColor(0, 128, 0) : QColor(Qt::red), line.rendered());
}

ChangeLog ItemChangeDialog::logger()
{
    // The callback captures this, so it must not be called after the dialog is gone.
    return [this](const ChangeLogLine& line) { writeLog(line); };
}

}  // namespace tj::registration
