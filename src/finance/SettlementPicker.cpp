/*
 * Lists a cashier's stored daily or monthly settlements in a grid and hands back the row he picks.
 * The base window owns the query and the grid and keeps the list statement. setUserId fills the
 * statement's %d with the cashier, so it has to be called before the list is shown. OK or a double
 * click goes through BtnOkClick to takeCurrent, where each subclass copies the current row's
 * columns into its chosen member before the dialog is accepted.
 */
#include "finance/SettlementPicker.h"

#include "core/TDM.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tj::finance {

SettlementPicker::SettlementPicker(const QString& caption, const char* listSql, const QString& emptyMessage,
                                   const std::vector<ui::ColumnDef>& columns, QWidget* parent)
    : ui::WorkingWindow(parent), Qry(core::TDM::instance().Connection()), listSql_(listSql),
      emptyMessage_(emptyMessage)
{
    setWindowTitle(caption);
    openOnShow({&Qry});
    auto* layout = new QVBoxLayout(this);
    Grid = new ui::DataGrid(this);
    Grid->setQuery(&Qry);
    ui::AddColumns(*Grid, columns);
    Grid->addSummary({1, ui::GridSummary::Kind::Count, QStringLiteral("共 %d 条")});
    layout->addWidget(Grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnOk = new QPushButton(QStringLiteral("确定(&O)"), this);
    BtnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    // Enter in the list takes the current row.
    BtnOk->setDefault(true);
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);
    connect(BtnOk, &QPushButton::clicked, this, &SettlementPicker::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The double-clicked row number is not used; the row taken is the query's current one.
    connect(Grid, &ui::DataGrid::rowDoubleClicked, this, [this](int) { BtnOkClick(); });
    resize(560, 380);
}

void SettlementPicker::setUserId(int userId)
{
    userId_ = userId;
    // Each call formats the kept text afresh, so calling it again with another cashier replaces
    // the statement; for example, userId 7 gives "... where yhid=7 order by ...".
    Qry.setSql(db::SqlText::format(listSql_, userId));
}

void SettlementPicker::BtnOkClick()
{
    // A closed query, no rows, or a position past the last row leaves no current row to take, so
    // only the warning is shown and the list stays open.
    if (!Qry.isOpen() || Qry.isEmpty() || Qry.eof()) {
        ui::Dialogs::instance().warning(emptyMessage_);
        return;
    }
    takeCurrent();
    accept();
}

TFRjRqCxun::TFRjRqCxun(QWidget* parent)
    : SettlementPicker(QStringLiteral("日结日期查询"),
                       "select a.*, b.xming from tjian_sfei_rjie a   inner join pub_yhu b on b.id=a.yhid where "
                       "yhid=%d order by a.rqi desc, a.kssjian desc ",
                       QStringLiteral("没有日结日期数据！"),
                       {{"rqi", "日期", 100, ui::ColumnDef::Date},
                        {"xming", "收费员", 100},
                        {"kssjian", "开始时间", 150, ui::ColumnDef::DateTime},
                        {"jssjian", "结束时间", 150, ui::ColumnDef::DateTime}},
                       parent)
{
}

void TFRjRqCxun::takeCurrent()
{
    // rqi is read as a date-time and cut to its day, because the rows store it as that day at
    // midnight.
    chosen = {Qry.field(QStringLiteral("rqi")).asDateTime().date(), Qry.field(QStringLiteral("kssjian")).asDateTime(),
              Qry.field(QStringLiteral("jssjian")).asDateTime()};
}

TFYjRqCxun::TFYjRqCxun(QWidget* parent)
    : SettlementPicker(QStringLiteral("月结日期查询"),
                       "select a.*, b.xming from tjian_sfei_yjie a   inner join pub_yhu b on b.id=a.yhid where "
                       "yhid=%d order by a.rqi desc ",
                       QStringLiteral("没有月结日期数据！"),
                       {{"rqi", "日期", 100, ui::ColumnDef::Date},
                        {"xming", "收费员", 100},
                        {"ksrqi", "开始日期", 100, ui::ColumnDef::Date},
                        {"jsrqi", "结束日期", 100, ui::ColumnDef::Date}},
                       parent)
{
}

void TFYjRqCxun::takeCurrent()
{
    // All three columns are days; each is read as a date-time and cut to its date.
    chosen = {Qry.field(QStringLiteral("rqi")).asDateTime().date(), Qry.field(QStringLiteral("ksrqi")).asDateTime().date(),
              Qry.field(QStringLiteral("jsrqi")).asDateTime().date()};
}

}  // namespace tj::finance
