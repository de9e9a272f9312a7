/*
 * Builds the maintenance window for unit records in tjian_dwei. The constructor gives five queries
 * on TDM's connection their statements and opens them when the window is shown. QryDwei feeds both
 * a two-column grid and a form whose fields bind to its columns, and a MaintenanceController
 * drives add, edit, save and delete on it. The four other queries list the choices for the
 * category, nature, department and zone boxes. A delete is refused while tjian_ryuan still has a
 * row for the unit.
 */
#include "masterdata/TFDwei.h"

#include "common/PinyinCode.h"
#include "core/TDM.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/MaintenanceController.h"

#include <QGroupBox>

namespace tj::masterdata {

using core::TDM;

TFDwei::TFDwei(QWidget* parent)
    : ui::WorkingWindow(parent),
      QryDwei(TDM::instance().Connection()),
      QryDwlbie(TDM::instance().Connection()),
      QryDwxzhi(TDM::instance().Connection()),
      QryKshi(TDM::instance().Connection()),
      QryTjfqu(TDM::instance().Connection())
{
    setWindowTitle(QStringLiteral("团体（单位）维护"));
    resize(1000, 680);
    QryDwei.setSql(QStringLiteral("select * from tjian_dwei order by id"));
    QryDwlbie.setSql(QStringLiteral("select * from tjian_dwlbie order by id"));
    QryDwxzhi.setSql(QStringLiteral("select * from tjian_dwxzhi order by id"));
    // Only departments whose kslbie is 13 are offered in the business department box.
    QryKshi.setSql(QStringLiteral("select * from pub_kshi where kslbie=13"));
    QryTjfqu.setSql(QStringLiteral("select * from tjian_tjfqu order by id"));
    openOnShow({&QryDwlbie, &QryDwxzhi, &QryKshi, &QryTjfqu, &QryDwei});

    // The controller is made before the grid and the form, because LayoutMaintenanceWindow and
    // FormBuilder both take it.
    Maint = new ui::MaintenanceController(this, QryDwei, TDM::instance().QryCx());
    cxGrdDwei = new ui::DataGrid(this);
    ui::AddColumns(*cxGrdDwei, {{"id", "编号", 60}, {"mcheng", "单位名称", 300}});
    // Column 0's summary prints the row count through %d, so 42 units show as 42.
    cxGrdDwei->addSummary({0, ui::GridSummary::Kind::Count, QStringLiteral("%d")});
    cxGrdDwei->setQuery(&QryDwei);
    cxGrdDwei->setMinimumWidth(400);

    auto* panel = new QGroupBox(this);
    // The panel is placed beside the grid first, and FormBuilder then fills that same panel.
    ui::LayoutMaintenanceWindow(this, Maint, cxGrdDwei, panel, ui::FormPlacement::Beside);
    ui::FormBuilder f(Maint, panel);
    // The required message is the one shown when the name is left empty at save.
    EdtMcheng = f.text(QStringLiteral("单位名称："), QStringLiteral("mcheng"), {.required = QStringLiteral("单位名称不能为空！")});
    // The pinyin code is tied to the name box and is derived from it with common::SearchCode.
    EdtPyjma = f.pinyin(QStringLiteral("拼音简码："), QStringLiteral("pyjma"), EdtMcheng, common::SearchCode);
    EdtXhao = f.text(QStringLiteral("序号："), QStringLiteral("xhao"));
    EdtFzren = f.text(QStringLiteral("负责人："), QStringLiteral("fzren"));
    EdtFzrdhua = f.text(QStringLiteral("负责人电话："), QStringLiteral("fzrdhua"));
    EdtFzrsji = f.text(QStringLiteral("负责人手机："), QStringLiteral("fzrsji"));
    EdtDzhi = f.text(QStringLiteral("单位地址："), QStringLiteral("dzhi"));
    // dwlbid stores a row of QryDwlbie, and the box lists that query's rows. The other lookup
    // boxes work the same way with their own queries.
    CmbDwlbid = f.lookup(QStringLiteral("单位类别："), QStringLiteral("dwlbid"), QryDwlbie);
    CmbDwxzid = f.lookup(QStringLiteral("单位性质："), QStringLiteral("dwxzid"), QryDwxzhi);
    EdtRshu = f.text(QStringLiteral("人数："), QStringLiteral("rshu"));
    CmbKsid = f.lookup(QStringLiteral("业务科室："), QStringLiteral("ksid"), QryKshi);
    EdtYwyuan = f.text(QStringLiteral("业务员："), QStringLiteral("ywyuan"));
    EdtTjrqapai = f.text(QStringLiteral("体检日期安排："), QStringLiteral("tjrqapai"));
    CmbTjfqid = f.lookup(QStringLiteral("体检分区："), QStringLiteral("tjfqid"), QryTjfqu);
    // A unit without a settlement type would leave its visits neither paid
    // at registration nor billable, so the type is mandatory.
    std::tie(RdBtnXjie, RdBtnJzhang) = f.radioPair(QStringLiteral("结帐类型："), QStringLiteral("jzlxing"),
                                                   QStringLiteral("现结"), 1, QStringLiteral("记帐"), 2,
                                                   {.required = QStringLiteral("结帐类型不能为空！")});
    EdtBzhu = f.text(QStringLiteral("备注："), QStringLiteral("bzhu"));

    // %d is filled with the current row's id column. Any tjian_ryuan row found for that unit stops
    // the delete with this message.
    Maint->addDeleteGuard(QStringLiteral("select * from tjian_ryuan where dwid=%d "), QStringLiteral("id"),
                          QStringLiteral("此单位已经在体检人员中使用，不能删除！"));
    Maint->setDeleteQuestion(QStringLiteral("是否确定删除此团检单位？"));
}

TFDwei::~TFDwei() = default;

}  // namespace tj::masterdata
