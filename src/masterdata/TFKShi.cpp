/*
 * Builds the maintenance window for examination departments: the pub_kshi rows whose kslbie is 11,
 * 12 or 13. QryKshi feeds a multi-select grid sorted on id, with a three-column form below it. The
 * grid's category column and the category box both draw on QryKslbie, which is limited to the same
 * three ids. A delete is blocked while any of seven tables still refers to the department's id.
 */
#include "masterdata/TFKShi.h"

#include "common/PinyinCode.h"
#include "core/TDM.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/MaintenanceController.h"

#include <QGroupBox>

namespace tj::masterdata {

using core::TDM;

TFKShi::TFKShi(QWidget* parent)
    : ui::WorkingWindow(parent), QryKshi(TDM::instance().Connection()), QryKslbie(TDM::instance().Connection())
{
    setWindowTitle(QStringLiteral("体检科室维护"));
    resize(860, 640);
    QryKshi.setSql(QStringLiteral("select * from pub_kshi\nwhere kslbie in (11,12,13)"));
    // This uses the same three ids as QryKshi's filter. A department given any other category
    // would no longer match that filter.
    QryKslbie.setSql(QStringLiteral("select * from pub_kslbie where id in (11,12,13)"));
    openOnShow({&QryKslbie, &QryKshi});

    Maint = new ui::MaintenanceController(this, QryKshi, TDM::instance().QryCx());
    cxGrdKshi = new ui::DataGrid(this);
    ui::AddColumns(*cxGrdKshi, {{"id", "编号", 60},
                                {"mcheng", "科室名称", 160},
                                {"pyjma", "拼音简码", 90},
                                {"kslbie", "科室类别", 120, ui::ColumnDef::Text, &QryKslbie},
                                {"xhao", "序号", 60},
                                {"wzhi", "位置", 140},
                                {"bzhu", "备注", 200}});
    cxGrdKshi->addSummary({0, ui::GridSummary::Kind::Count, QStringLiteral("%d")});
    cxGrdKshi->setMultiSelect(true);
    // Rows are sorted on column 0, the id.
    cxGrdKshi->sortBy(0);
    cxGrdKshi->setQuery(&QryKshi);

    auto* panel = new QGroupBox(this);
    ui::LayoutMaintenanceWindow(this, Maint, cxGrdKshi, panel, ui::FormPlacement::Below);
    // The form has three columns per row. The span values below count in these columns, so the
    // position field takes two and the remark memo the full width.
    ui::FormBuilder f(Maint, panel, 3);
    EdtMcheng = f.text(QStringLiteral("科室名称："), QStringLiteral("mcheng"), {.required = QStringLiteral("科室名称不能为空！")});
    EdtPyjma = f.pinyin(QStringLiteral("拼音简码："), QStringLiteral("pyjma"), EdtMcheng, common::SearchCode);
    CmbKslbie = f.lookup(QStringLiteral("科室类别："), QStringLiteral("kslbie"), QryKslbie,
                         {.required = QStringLiteral("科室类别不能为空！"), .width = 150});
    EdtXhao = f.text(QStringLiteral("序号："), QStringLiteral("xhao"));
    EdtWzhi = f.text(QStringLiteral("位置："), QStringLiteral("wzhi"), {.span = 2});
    MemBzhu = f.memo(QStringLiteral("备注："), QStringLiteral("bzhu"), {.span = 3, .height = 60});

    // Each guard runs with the current row's id in place of %d. Any guard that finds a row stops
    // the delete with its own message.
    Maint->addDeleteGuard(QStringLiteral("select * from tjian_dwei where ksid=%d "), QStringLiteral("id"),
                          QStringLiteral("此科室已经在团体单位中使用，不能删除！"));
    Maint->addDeleteGuard(QStringLiteral("select * from tjian_xmu where ksid=%d "), QStringLiteral("id"),
                          QStringLiteral("此科室已经在体检项目中使用，不能删除！"));
    Maint->addDeleteGuard(QStringLiteral("select * from tjian_zhxmu_main where ksid=%d "), QStringLiteral("id"),
                          QStringLiteral("此科室已经在体检组合项目中使用，不能删除！"));
    Maint->addDeleteGuard(QStringLiteral("select * from tjian_zdjlyjyi where ksid=%d "), QStringLiteral("id"),
                          QStringLiteral("此科室已经在诊断结论与建议中使用，不能删除！"));
    Maint->addDeleteGuard(QStringLiteral("select * from tjian_jguo_xjie where ksid=%d "), QStringLiteral("id"),
                          QStringLiteral("此科室已经在体检科室小结中使用，不能删除！"));
    Maint->addDeleteGuard(QStringLiteral("select * from tjian_jguo_zdjlun where ksid=%d "), QStringLiteral("id"),
                          QStringLiteral("此科室已经在体检结果诊断结论中使用，不能删除！"));
    // User rows keep their department in pub_yhu.kshi, so this guard tests that column instead of
    // ksid.
    Maint->addDeleteGuard(QStringLiteral("select * from pub_yhu where kshi=%d "), QStringLiteral("id"),
                          QStringLiteral("此科室已经存在用户，不能删除！"));
    Maint->setDeleteQuestion(QStringLiteral("是否确定删除此科室？"));
}

TFKShi::~TFKShi() = default;

}  // namespace tj::masterdata
