/*
 * Lists visits from tjian_sfei_main joined to person, unit and person category, and hands the 体检号
 * of the selected rows to a batch add-items or remove-items dialog. Enter in the 体检号 box searches
 * for that exact number. Otherwise Search filters by unit, number prefix and a date range on
 * sfsjian. Each dialog is created on first use and reused, receiving a fresh number list before
 * every exec.
 */
#include "registration/TFZjXm.h"

#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyPreview.h"
#include "registration/TFZjXm_Add.h"
#include "registration/TFZjXm_Dec.h"
#include "reports/VisitColumns.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace tj::registration {

using db::SqlText;

namespace {
// The shared select and joins. Search appends the where clause to it, so the text must end with a
// space.
const char* const VisitSelect =
    "select a.tjztai, a.jgbzhi, zjbzhi, a.ryid, a.tjhao, b.zdybhao, b.xming, b.xbie, b.nling,  d.mcheng as rylbmcheng, "
    "c.mcheng as dwmcheng, a.sfsjian, a.tjsjian from tjian_sfei_main a   inner join tjian_ryuan b on b.id=a.ryid   "
    "left join tjian_dwei c on c.id=b.dwid   left join tjian_rylbie d on d.id=b.rylbid ";
}

TFZjXm::TFZjXm(QWidget* parent) : reports::QueryWindow(QStringLiteral("增减项目"), parent)
{
    EdtTjhao = addTextFilter(QStringLiteral("体检号："), QStringLiteral("tjian_sfei_main"), QStringLiteral("tjhao"),
                             {.width = 110});
    ChkDwei = addCheckFilter(QStringLiteral("单位："), unitList());
    addDateRange(QStringLiteral("日期："), QStringLiteral("至"));
    BtnAdd = addButton(QStringLiteral("增加项目"));
    BtnDec = addButton(QStringLiteral("减少项目"));
    BtnPrint->hide();

    reports::AddVisitColumns(Grid, reports::VisitListFields());
    Grid->addSummary({3, ui::GridSummary::Kind::Count, QStringLiteral("%d")});
    Grid->setMultiSelect(true);
    Grid->sortBy(3);

    ui::EnterRuns(this, EdtTjhao, [this] { EdtTjhaoEnter(); });
    connect(BtnAdd, &QPushButton::clicked, this, &TFZjXm::BtnAddClick);
    connect(BtnDec, &QPushButton::clicked, this, &TFZjXm::BtnDecClick);
}

TFZjXm::~TFZjXm() = default;

void TFZjXm::FormShow()
{
    EdtTjhao->clear();
    EdtTjhao->setFocus(Qt::OtherFocusReason);
}

void TFZjXm::EdtTjhaoEnter()
{
    if (EdtTjhao->text().trimmed().isEmpty())
        return;
    // exactNumber_ is true only while this BtnQueryClick runs, so any Search during it takes the
    // exact-number branch and the other filters are ignored.
    exactNumber_ = true;
    BtnQueryClick();
    exactNumber_ = false;
}

bool TFZjXm::Search()
{
    emptyResultFocus = EdtTjhao;
    if (exactNumber_)
        return openResult(QString::fromUtf8(VisitSelect)
                          + SqlText::format("where a.tjhao='%s' ", EdtTjhao->text().trimmed()));
    if (ChkDwei->isChecked() && !requireUnit())
        return false;
    // Without 单位 the persons without a unit (unit 0).
    const int unit = ChkDwei->isChecked() ? unitId() : 0;
    // '%s%%' becomes a prefix match, so typing A01 gives like 'A01%'. An empty box matches every
    // number. The between on sfsjian includes both ends of the range.
    return openResult(QString::fromUtf8(VisitSelect)
                      + SqlText::format("where b.dwid=%d and a.tjhao like '%s%%' and a.sfsjian between '%s' and '%s' ",
                                        unit, EdtTjhao->text().trimmed(), rangeStart(), rangeEnd()));
}

// Each selected grid row index is read from Qry at that same row, and the tjhao column is found by
// name.
QStringList TFZjXm::SelectedNumbers() const
{
    QStringList numbers;
    const int column = Qry.fieldIndex(QStringLiteral("tjhao"));
    for (int row : Grid->selectedRows())
        numbers << Qry.value(row, column).toString();
    return numbers;
}

// An empty result means stop, whether nothing was selected or the clerk declined. The question's
// %1 gets the count, so three rows ask about 共 3 人.
QStringList TFZjXm::ConfirmedNumbers(const QString& noneSelected, const QString& question)
{
    const QStringList numbers = Qry.isOpen() ? SelectedNumbers() : QStringList();
    if (numbers.isEmpty()) {
        ui::Dialogs::instance().warning(noneSelected);
        return {};
    }
    if (!ui::Dialogs::instance().confirm(question.arg(numbers.size())))
        return {};
    return numbers;
}

void TFZjXm::BtnAddClick()
{
    const QStringList numbers = ConfirmedNumbers(QStringLiteral("没有选择要增加检查项目的人员！"),
                                                 QStringLiteral("对所选人员进行批量增加检查项目，共 %1 人，是否继续？"));
    if (numbers.isEmpty())
        return;
    // Made once with this window as parent and reused. setNumbers replaces the previous list
    // before each exec.
    if (!FrmAdd)
        FrmAdd = new TFZjXm_Add(this);
    FrmAdd->setNumbers(numbers);
    FrmAdd->exec();
}

void TFZjXm::BtnDecClick()
{
    const QStringList numbers = ConfirmedNumbers(QStringLiteral("没有选择要减少检查项目的人员！"),
                                                 QStringLiteral("对所选人员进行批量减少检查项目，共 %1 人，是否继续？"));
    if (numbers.isEmpty())
        return;
    if (!FrmDec)
        FrmDec = new TFZjXm_Dec(this);
    FrmDec->setNumbers(numbers);
    FrmDec->exec();
}

}  // namespace tj::registration
