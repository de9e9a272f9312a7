/*
 * A window that registers several staff members of one unit at once. The chosen unit package fills
 * the group working table, and its rows appear in a grid. Typing a discount or a received amount
 * in a row recomputes that row's amounts and the total boxes. setPersons must run before the
 * window is shown, because it sets the package query that is opened on show. 批量登记处理 checks the
 * rows and requires a package and a category. If the typed package price differs from the received
 * total, it can spread that price over the rows. It then registers every given person in one call.
 */
#include "registration/TFTjDj_Dj.h"

#include "core/Session.h"
#include "core/TDM.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/LookupBox.h"
#include "platform/ui/Validators.h"
#include "platform/ui/WorkingTableEditor.h"
#include "registration/RegisterVisits.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tj::registration {

using core::TDM;
using db::Currency;
using db::SqlText;
using ui::Dialogs;

namespace {
// The shared connection used by both queries, the working table and the registration helpers.
db::Connection& conn()
{
    return TDM::instance().Connection();
}
}  // namespace

TFTjDj_Dj::TFTjDj_Dj(QWidget* parent)
    : ui::WorkingWindow(parent), QryTcan(conn()), QryTjlbie(conn()), Items(conn(), WorkingTable::Group)
{
    setWindowTitle(QStringLiteral("团检批量登记处理"));
    resize(860, 620);
    QryTjlbie.setSql(QStringLiteral("select * from tjian_tjlbie order by id"));
    // Both queries open when the window is shown. The working table's query closes with the
    // window, so a later show starts with no items.
    openOnShow({&QryTjlbie, &QryTcan});
    closeOnClose({&Items.query()});
    ui::EnterMovesFocus::install(this);

    auto* layout = new QVBoxLayout(this);
    // The package alone on the first line, as wide as its names need.
    auto* top = new QWidget(this);
    ui::FormBuilder t(nullptr, top);
    t.layout()->setContentsMargins(0, 0, 0, 0);
    CmbTcan = new ui::LookupBox(QryTcan, top);
    t.place(QStringLiteral("单位套餐："), CmbTcan, {.width = 260});
    layout->addWidget(top, 0, Qt::AlignLeft);

    cxGrdItems = new ui::DataGrid(this);
    using ui::ColumnDef;
    ui::AddColumns(*cxGrdItems, {{"mcheng", "组合项目名称", 260, ColumnDef::ReadOnly},
                                 {"sfjge", "应收", 110, ColumnDef::Money | ColumnDef::ReadOnly},
                                 {"zkou", "折扣", 110, ColumnDef::Rate},
                                 {"ssje", "实收", 110, ColumnDef::Money},
                                 {"yhje", "优惠", 110, ColumnDef::Money | ColumnDef::ReadOnly}});
    // Summaries: a row count under the name column and sums under 应收, 实收 and 优惠. 折扣 gets none.
    cxGrdItems->addSummary({0, ui::GridSummary::Kind::Count, QStringLiteral("%d")});
    cxGrdItems->addSummary({1, ui::GridSummary::Kind::Sum, QStringLiteral("%.2f")});
    cxGrdItems->addSummary({3, ui::GridSummary::Kind::Sum, QStringLiteral("%.2f")});
    cxGrdItems->addSummary({4, ui::GridSummary::Kind::Sum, QStringLiteral("%.2f")});
    Editor = new ui::WorkingTableEditor(this, Items, cxGrdItems);
    // check refuses bad cell text before onEnter sees it. onEnter then works out the row's
    // amounts.
    Editor->check = [](const ui::WorkingTableEditor::Enter& e) { return ItemCellRefusal(e.field, e.text); };
    Editor->onEnter = [this](const ui::WorkingTableEditor::Enter& e) { return enterOnCell(e.row, e.field, e.text); };
    layout->addWidget(cxGrdItems, 1);

    auto* box = new QGroupBox(this);
    ui::FormBuilder f(nullptr, box, 3);
    CmbTjlb = new ui::LookupBox(QryTjlbie, box);
    EdtTcJge = new QLineEdit(box);
    EdtSsHji = new QLineEdit(box);
    EdtYhJe = new QLineEdit(box);
    EdtSfy = new QLineEdit(box);
    for (QLineEdit* e : {EdtSsHji, EdtYhJe, EdtSfy}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
    }
    for (QLineEdit* e : {EdtTcJge, EdtSsHji, EdtYhJe})
        e->setAlignment(Qt::AlignRight);
    // The typed package price is an amount: other keys are refused with a tip.
    ui::SetValidator(EdtTcJge, new ui::NumberValidator(2, EdtTcJge));
    f.place(QStringLiteral("体检类别："), CmbTjlb);
    f.place(QStringLiteral("套餐价格："), EdtTcJge);
    f.place(QStringLiteral("收费员："), EdtSfy);
    f.place(QStringLiteral("实收合计："), EdtSsHji);
    f.place(QStringLiteral("优惠金额："), EdtYhJe);
    layout->addWidget(box);
    // The price box is the window's own: Enter there moves on, it is no cell.
    Editor->exempt(box);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnDjcl = new QPushButton(QStringLiteral("批量登记处理"), this);
    BtnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    buttons->addWidget(BtnDjcl);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);
    // Tab runs from the package box to the grid, then to the category box.
    setTabOrder(CmbTcan, cxGrdItems->view());
    setTabOrder(cxGrdItems->view(), CmbTjlb);

    connect(CmbTcan, &ui::LookupBox::chosen, this, &TFTjDj_Dj::CmbTcanChange);
    connect(BtnDjcl, &QPushButton::clicked, this, &TFTjDj_Dj::BtnDjclClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFTjDj_Dj::~TFTjDj_Dj() = default;

void TFTjDj_Dj::setPersons(int unitId, std::vector<int> personIds)
{
    unitId_ = unitId;
    personIds_ = std::move(personIds);
    // Only this unit's enabled packages are listed. The query is opened by the window when it is
    // shown.
    QryTcan.setSql(SqlText::format("select * from tjian_tcan_main where bzhi='启用' and dwid=%d ", unitId));
}

void TFTjDj_Dj::FormShow()
{
    // The window is reused for each batch, so every show clears the choices, the price, the item
    // table and the totals.
    CmbTcan->clearChoice();
    CmbTjlb->clearChoice();
    EdtTcJge->clear();
    Items.query().close();
    ItemPriceTotal = {};
    EdtSsHji->setText(Currency().toString(2));
    EdtYhJe->setText(Currency().toString(2));
    // The cashier box shows the logged-in user.
    EdtSfy->setText(core::Session::current().CurrentUserName);
    CmbTcan->setFocus(Qt::OtherFocusReason);
}

void TFTjDj_Dj::CmbTcanChange()
{
    const int id = CmbTcan->id();
    // No chosen package (id 0 or below) leaves the table and the totals as they are.
    if (id <= 0)
        return;
    // The package's items are loaded into the group working table. Items.open re-reads that table
    // for the grid. The price box starts at the package's own price.
    const PackageLoad load = LoadPackageItems(conn(), id);
    EdtTcJge->setText(load.packagePrice.toString(2));
    Items.open();
    RecomputeTotals();
}

void TFTjDj_Dj::RecomputeTotals()
{
    ItemTotals t;
    // Before a package is loaded the table is closed, and all three totals stay zero.
    if (Items.query().isOpen())
        t = registration::RecomputeTotals(conn(), WorkingTable::Group);
    ItemPriceTotal = t.itemPrice;
    EdtSsHji->setText(t.received.toString(2));
    EdtYhJe->setText(t.reduction.toString(2));
}

bool TFTjDj_Dj::enterOnCell(int row, const QString& field, const QString& text)
{
    // Returning false lets the grid handle Enter. Returning true means this method handled it.
    if (field != QLatin1String("zkou") && field != QLatin1String("ssje"))
        return false;  // the grid moves to the next cell
    db::Query& q = Items.query();
    const Currency price = q.value(row, q.fieldIndex(QStringLiteral("sfjge"))).toCurrency();
    const Currency typed = AmountFromBoxText(text);
    RowAmounts amounts;
    QString next = QStringLiteral("ssje");
    int nextRow = row;
    // After a discount the focus goes to 实收 on the same row. After an amount received it goes to
    // 折扣 on the next row. With 3 rows, Enter on row 2's 实收 wraps to row 0.
    if (field == QLatin1String("zkou")) {
        // The editor's check has refused a discount out of range.
        const auto a = DiscountEntered(price, typed);
        // Returning true with nothing written leaves the focus in the refused cell.
        if (!a)
            return true;
        amounts = *a;
    } else {
        amounts = ReceivedEntered(price, typed);
        next = QStringLiteral("zkou");
        nextRow = row + 1 < Editor->rowCount() ? row + 1 : 0;
    }
    // The focus moves only when all three amounts were written to the row.
    if (Editor->setRow(row, {{QStringLiteral("zkou"), amounts.zkou},
                             {QStringLiteral("ssje"), amounts.ssje},
                             {QStringLiteral("yhje"), amounts.yhje}}))
        Editor->focus(nextRow, next);
    // The totals are recomputed even when the row write failed, so the boxes always match the
    // table.
    RecomputeTotals();
    return true;
}

bool TFTjDj_Dj::validateRows()
{
    if (!Items.query().isOpen())
        return true;
    // What the clerk is still typing in a cell counts, unless it is refused.
    if (!cxGrdItems->commitEditor() || !cxGrdItems->postEditedRow())
        return false;
    // The check runs on rows read back from the working table, not on the grid's cells.
    const auto fault = CheckWorkingItems(ReadWorkingItems(conn(), WorkingTable::Group));
    if (!fault)
        return true;
    Editor->focus(fault->row, QStringLiteral("zkou"));
    Dialogs::instance().warning(QStringLiteral("错误信息：") + fault->message);
    return false;
}

void TFTjDj_Dj::BtnDjclClick()
{
    if (!validateRows())
        return;
    // Without a package the working table holds whatever was loaded last,
    // perhaps by the group window: nobody is registered with that.
    if (CmbTcan->id() <= 0 || !Items.query().isOpen()) {
        Dialogs::instance().warning(QStringLiteral("请选择本次体检套餐！"));
        CmbTcan->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (CmbTjlb->id() <= 0) {
        Dialogs::instance().warning(QStringLiteral("请选择本次体检类别！"));
        CmbTjlb->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Recomputing first means the comparison below uses the table's current received total.
    RecomputeTotals();
    const Currency typed = AmountFromBoxText(EdtTcJge->text());
    const Currency received = AmountFromBoxText(EdtSsHji->text());
    // Example: a typed price of 300.00 against a received total of 320.00 asks the question.
    // Answering no registers nobody.
    if (typed != received) {
        if (!Dialogs::instance().question(QStringLiteral("套餐价格与实收合计不符，是否按套餐价格平均优惠到实收中？"),
                                          ui::Caption::Confirm, ui::Icon::Question, false))
            return;
        if (!Items.query().isOpen())
            return;
        // The typed price is spread over the rows using the item price total. The table is then
        // re-read and checked again before the totals are refreshed.
        SpreadPackagePrice(conn(), WorkingTable::Group, typed, received, ItemPriceTotal);
        Items.open();
        if (!validateRows())
            return;
        RecomputeTotals();
    }
    // This is the last confirmation before anything is written.
    if (!Dialogs::instance().confirm(QStringLiteral("是否确定将选择的人员进行批量登记处理？")))
        return;
    const core::Session& s = core::Session::current();
    BatchRegistration r;
    r.unitId = unitId_;
    r.personIds = personIds_;
    r.categoryId = CmbTjlb->id();
    r.packageId = CmbTcan->id();
    r.op = {s.CurrentUserId, s.CurrentUserName};
    // All persons go in one request with the chosen category, package and operator.
    const RegistrationResult result = RegisterVisits(conn(), r);
    // On failure the window stays open with its choices. It is accepted only on success.
    if (!result.ok) {
        Dialogs::instance().error(result.message);
        return;
    }
    Dialogs::instance().info(result.message);
    accept();
}

}  // namespace tj::registration
