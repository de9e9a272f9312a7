/*
 * Two maintenance windows over the laboratory mapping tables. TFJyXmDzhao edits tjian_jyan_dzhao,
 * one row per source and instrument code pointing at an examination item; its source box offers
 * every source name found in the log, the mappings and the settings, and its code box offers
 * logged codes not yet mapped. TFJyLyuan, opened modally from 来源设置, edits tjian_jyan_lyuan, each
 * source's specimen id fields and charset. Both leave adding, editing, saving and deleting to
 * MaintenanceController, add a duplicate check through extraChecks, and reopen the lists they feed
 * after changes.
 */
#include "laboratory/TFJyXmDzhao.h"

#include "core/TDM.h"
#include "laboratory/LabMessage.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/MaintenanceController.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QStyle>
#include <QTreeView>

namespace tj::laboratory {

using core::TDM;
using db::SqlText;

namespace {

// Every source name the centre has seen: in the log, the mappings and the settings.
const char* const SourcesSeen =
    "select lyuan from (select lyuan from tjian_jyan_rzhi union select lyuan from tjian_jyan_dzhao union select "
    "lyuan from tjian_jyan_lyuan) a where lyuan<>'' order by lyuan";

// A value typed or chosen in a box that another row of the table already
// holds (ids other than the current row's): the warning, the focus, false.
bool unique(QWidget* box, const QString& sql, const QString& message)
{
    // Any matching row means a duplicate; with none the check passes and nothing is shown.
    if (!TDM::instance().Connection().exists(sql))
        return true;
    ui::Dialogs::instance().warning(message);
    box->setFocus();
    return false;
}

int currentId(db::Query& set)
{
    // A row not yet saved has a null id and gives 0, so "id<>0" in the checks excludes no stored
    // row that has a nonzero id.
    return set.field(QStringLiteral("id")).isNull() ? 0 : int(set.field(QStringLiteral("id")).asInteger());
}

}  // namespace

TFJyXmDzhao::TFJyXmDzhao(QWidget* parent)
    : ui::WorkingWindow(parent),
      QryDzhao(TDM::instance().Connection()),
      QryXmu(TDM::instance().Connection()),
      QryLyuan(TDM::instance().Connection()),
      QryDma(TDM::instance().Connection())
{
    setWindowTitle(QStringLiteral("检验项目对照"));
    resize(900, 640);
    QryDzhao.setSql(QStringLiteral("select * from tjian_jyan_dzhao order by lyuan, dma"));
    QryXmu.setSql(QStringLiteral("select * from tjian_xmu order by ksid,xhao"));
    QryLyuan.setSql(QString::fromUtf8(SourcesSeen));
    // Codes count as unmapped per source, but are grouped by code alone: a code mapped for one
    // source and not for another still appears once.
    QryDma.setSql(QStringLiteral("select dma from tjian_jyan_rzhi a where dma<>'' and not exists (select * from "
                                 "tjian_jyan_dzhao b where b.lyuan=a.lyuan and b.dma=a.dma) group by dma order by dma"));
    openOnShow({&QryXmu, &QryLyuan, &QryDma, &QryDzhao});

    Maint = new ui::MaintenanceController(this, QryDzhao, TDM::instance().QryCx());
    cxGrdDzhao = new ui::DataGrid(this);
    ui::AddColumns(*cxGrdDzhao, {{"id", "编号", 60},
                                 {"lyuan", "来源", 220},
                                 {"dma", "仪器代码", 160},
                                 {"xmid", "体检项目", 180, ui::ColumnDef::Text, &QryXmu},
                                 {"bzhu", "备注", 200}});
    cxGrdDzhao->addSummary({0, ui::GridSummary::Kind::Count, QStringLiteral("共 %d 条")});
    cxGrdDzhao->setQuery(&QryDzhao);

    auto* panel = new QGroupBox(this);
    ui::LayoutMaintenanceWindow(this, Maint, cxGrdDzhao, panel, ui::FormPlacement::Below);
    ui::FormBuilder f(Maint, panel, 2);
    CmbLyuan = f.freeList(QStringLiteral("来源："), QStringLiteral("lyuan"), QryLyuan, QStringLiteral("lyuan"),
                          {.required = QStringLiteral("来源不能为空！"), .width = 260, .first = true});
    CmbDma = f.freeList(QStringLiteral("仪器代码："), QStringLiteral("dma"), QryDma, QStringLiteral("dma"),
                        {.required = QStringLiteral("仪器代码不能为空！"), .width = 200});
    CmbXmid = f.lookup(QStringLiteral("体检项目："), QStringLiteral("xmid"), QryXmu,
                       {.required = QStringLiteral("体检项目不能为空！"), .width = 260});
    MemBzhu = f.memo(QStringLiteral("备注："), QStringLiteral("bzhu"), {.span = 2, .newRow = true, .height = 50});

    // One mapping per source and code.
    Maint->extraChecks = [this] {
        // The source and code are read from the query's current record; excluding the row's own id
        // lets an unchanged row be saved again.
        return unique(CmbDma,
                      SqlText::format("select * from tjian_jyan_dzhao where lyuan='%s' and dma='%s' and id<>%d ",
                                      QryDzhao.field(QStringLiteral("lyuan")).asString(),
                                      QryDzhao.field(QStringLiteral("dma")).asString(), currentId(QryDzhao)),
                      QStringLiteral("此来源的仪器代码已经对照，不能重复！"));
    };
    // Reopening QryDma after a save makes a code that has just been mapped drop out of the code
    // box.
    Maint->afterSave = [this] {
        QryDma.close();
        QryDma.open();
    };
    Maint->setDeleteQuestion(QStringLiteral("是否确定删除此对照？"));

    // The 来源设置 action is inserted ahead of the close action.
    BBtnLyuan = Maint->insertAction(Maint->actionClose(), QStringLiteral("来源设置(&L)"), QStyle::SP_FileDialogDetailedView, true);
    connect(BBtnLyuan, &QAction::triggered, this, &TFJyXmDzhao::BBtnLyuanClick);
}

TFJyXmDzhao::~TFJyXmDzhao() = default;

void TFJyXmDzhao::FormShow()
{
    cxGrdDzhao->view()->setFocus();
}

void TFJyXmDzhao::BBtnLyuanClick()
{
    // The settings window runs modally; afterwards QryLyuan is reopened, because SourcesSeen also
    // reads tjian_jyan_lyuan and a new source name may have been added there.
    TFJyLyuan settings(this);
    settings.exec();
    QryLyuan.close();
    QryLyuan.open();
}

// ---------------------------------------------------------------- settings

TFJyLyuan::TFJyLyuan(QWidget* parent)
    : ui::WorkingWindow(parent), QrySettings(TDM::instance().Connection()), QryLyuan(TDM::instance().Connection())
{
    setWindowTitle(QStringLiteral("检验来源设置"));
    resize(820, 520);
    QrySettings.setSql(QStringLiteral("select * from tjian_jyan_lyuan order by lyuan"));
    QryLyuan.setSql(QString::fromUtf8(SourcesSeen));
    openOnShow({&QryLyuan, &QrySettings});

    Maint = new ui::MaintenanceController(this, QrySettings, TDM::instance().QryCx());
    cxGrdLyuan = new ui::DataGrid(this);
    ui::AddColumns(*cxGrdLyuan, {{"lyuan", "来源", 240}, {"bbzduan", "标本号字段", 160}, {"zfji", "字符集", 100},
                                 {"bzhu", "备注", 220}});
    cxGrdLyuan->addSummary({0, ui::GridSummary::Kind::Count, QStringLiteral("共 %d 条")});
    cxGrdLyuan->setQuery(&QrySettings);

    auto* panel = new QGroupBox(this);
    ui::LayoutMaintenanceWindow(this, Maint, cxGrdLyuan, panel, ui::FormPlacement::Below);
    ui::FormBuilder f(Maint, panel, 2);
    CmbLyuan = f.freeList(QStringLiteral("来源："), QStringLiteral("lyuan"), QryLyuan, QStringLiteral("lyuan"),
                          {.required = QStringLiteral("来源不能为空！"), .width = 260, .first = true});
    CmbZfji = f.pickList(QStringLiteral("字符集："), QStringLiteral("zfji"), CharsetNames());
    EdtBbzduan = f.text(QStringLiteral("标本号字段："), QStringLiteral("bbzduan"), {.newRow = true});
    EdtBbzduan->setPlaceholderText(QStringLiteral("如 OBR-3 或 O-4.3，可填多个，用逗号分开"));
    MemBzhu = f.memo(QStringLiteral("备注："), QStringLiteral("bzhu"), {.span = 2, .newRow = true, .height = 50});

    Maint->extraChecks = [this] {
        // The text must parse as field paths such as OBR-3 or O-4.3; otherwise the save stops
        // here, before the duplicate check.
        if (!ParseFieldPaths(EdtBbzduan->text())) {
            ui::Dialogs::instance().warning(
                QStringLiteral("标本号字段格式不正确！请写成“段-字段”或“段-字段.组分”，如 OBR-3、PID-2、O-4.3，多个用逗号分开。"));
            EdtBbzduan->setFocus();
            return false;
        }
        // Same rule as the mappings: a source name may have only one settings row.
        return unique(CmbLyuan,
                      SqlText::format("select * from tjian_jyan_lyuan where lyuan='%s' and id<>%d ",
                                      QrySettings.field(QStringLiteral("lyuan")).asString(), currentId(QrySettings)),
                      QStringLiteral("此来源已经设置，不能重复！"));
    };
    Maint->setDeleteQuestion(QStringLiteral("是否确定删除此来源设置？"));
}

TFJyLyuan::~TFJyLyuan() = default;

}  // namespace tj::laboratory
