/*
 * Enters the results of one visit's department: a department list, a grid over the working table
 * #tjian_jguo, the department summary box, and the save, lab-confirm and lock controls. OpenVisit
 * fills the department list and loads the chosen department. LoadDepartmentResults refills the
 * working table, the earlier results and the summary box, and sets the lock from the stored
 * completion flag. Typed results are checked and evaluated on Enter, and Enter on the last row
 * builds the findings. BBtnSaveClick writes through SaveDepartmentResults and then locks the page.
 * visit_ and ksid_ name the loaded department, visitNumber_ the opened visit.
 */
#include "results/ResultEntryPage.h"

#include "common/TextHelpers.h"
#include "core/ServerClock.h"
#include "core/Session.h"
#include "core/TDM.h"
#include "platform/db/ChineseMessage.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/Validators.h"
#include "platform/ui/WorkingWindow.h"
#include "results/ResultEvaluation.h"
#include "results/ResultSaving.h"
#include "results/TFSelect_JcJguo.h"
#include "results/VisitHeader.h"
#include "schema/Names.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>
#include <set>
#include <tuple>

namespace tj::results {

using db::SqlText;
using ui::Dialogs;

namespace {

db::Connection& conn()
{
    return core::TDM::instance().Connection();
}

// The department list: the examination departments (categories 11, 12, 13)
// of which the visit has a result row under a combined item with an active
// member; in the doctor's workstation only the doctor's own.
const char* const DepartmentsOfVisit =
    "select * from pub_kshi a   inner join     (      select d.ksid      from tjian_jguo a        inner join tjian_xmu b "
    "on b.id=a.xmid        inner join tjian_zhxmu_sub c on c.zhxmid=a.zhxmid and c.bzhi=1        inner join "
    "tjian_zhxmu_main d on d.id=c.zhxmid      where a.tjhao='%s'      group by d.ksid     ) b on b.ksid=a.id where "
    "a.kslbie in (11,12,13) ";

// True when w is the ancestor itself or lies anywhere below it; a null w gives false.
bool within(QWidget* w, QWidget* ancestor)
{
    for (; w; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

}  // namespace

ResultEntryPage::ResultEntryPage(ui::WorkingWindow* window, db::Query& person, Departments departments)
    : QObject(window),
      QryYhu(conn()),
      QryXmu(conn()),
      QryZhxmu(conn()),
      QryCjjguo(conn()),
      QryKshi(conn()),
      TjJguo(conn(), ResultWorkingTableName, ResultWorkingColumns(), ResultWorkingSelect),
      window_(window),
      person_(person),
      departments_(departments)
{
    QryYhu.setSql(QStringLiteral("select * from pub_yhu order by id"));
    QryXmu.setSql(QStringLiteral("select * from tjian_xmu"));
    QryZhxmu.setSql(QStringLiteral("select * from tjian_zhxmu_main"));
    QryCjjguo.setSql(QStringLiteral("select * from tjian_cjjguo"));
    // The lookup queries are opened when the window shows; the department list and the working
    // table are closed when it closes.
    window->openOnShow({&QryYhu, &QryZhxmu, &QryXmu, &QryCjjguo});
    window->closeOnClose({&QryKshi, &TjJguo.query()});

    // The result grid, grouped by combined item.
    auto* grid = cxGrdTjJguo = new ui::DataGrid;
    using ui::ColumnDef;
    constexpr int fixed = ColumnDef::ReadOnly;
    // The same item in the person's previous visit, read-only.
    auto previousText = [this](int row) {
        const PreviousResult* p = previousOf(row);
        return p ? PreviousText(*p) : QString();
    };
    // An arrow only for rows flagged as numeric results (szjgbzhi) that have an earlier result.
    auto change = [this](int row) {
        const PreviousResult* p = previousOf(row);
        if (!p || !TjJguo.query().value(row, TjJguo.query().fieldIndex(QStringLiteral("szjgbzhi"))).toBool())
            return QString();
        return ChangeArrow(CompareResults(rowText(row, "jcjguo"), p->result));
    };
    auto previousDate = [this](int row) {
        const PreviousResult* p = previousOf(row);
        return p ? p->date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    };
    // column starts at the index AddColumns returns, and each pointer below takes the next one.
    // The pointer list must therefore keep the order of these definitions; a column added to one
    // list and not the other shifts every index after it.
    int column = ui::AddColumns(*grid, {{"xmid", "检查项目", 110, fixed, &QryXmu},
                                        {"jcjguo", "检查结果", 150},
                                        {"dwei", "单位", 60, fixed},
                                        {"jcbzhi", "检查", 40, ColumnDef::Check},
                                        {"ycbzhi", "异常", 40, ColumnDef::Check},
                                        {"ckxxian", "参考下限", 56, fixed},
                                        {"cksxian", "参考上限", 56, fixed},
                                        {"tshi", "提示", 44, fixed},
                                        {"szjgbzhi", "数值结果", 40, fixed | ColumnDef::Hidden},
                                        {"xmid", "上次结果", 100, fixed, nullptr, previousText},
                                        {"xmid", "变化", 34, ColumnDef::Centred | fixed, nullptr, change},
                                        {"xmid", "上次日期", 76, fixed, nullptr, previousDate},
                                        {"zhxmid", "组合项目", 100, fixed | ColumnDef::Hidden, &QryZhxmu}});
    // Their indexes, in the table's order.
    for (int* index : {&colXmid, &colJcjguo, &colDwei, &colJcbzhi, &colYcbzhi, &colCkxxian, &colCksxian, &colTshi,
                       &colSzjgbzhi, &colPrevious, &colChange, &colPreviousDate, &colZhxmid})
        *index = column++;
    // Rows are grouped by the hidden combined-item column, and new groups open expanded.
    grid->setGroupColumn(colZhxmid);
    grid->setExpandNewGroups(true);
    grid->addSummary({colXmid, ui::GridSummary::Kind::Count, QStringLiteral("共 %d 条")});
    // Rows flagged abnormal (ycbzhi) are highlighted.
    grid->setHighlight([this](int row) {
        return TjJguo.query().value(row, TjJguo.query().fieldIndex(QStringLiteral("ycbzhi"))).toBool();
    });
    Editor = new ui::WorkingTableEditor(window, TjJguo, grid);
    Editor->setEnterFromAnyControl(true);
    // A result that is no number where a limit is numeric is refused, on
    // Enter and when the cell is left alike.
    Editor->check = [this](const ui::WorkingTableEditor::Enter& e) {
        // Only the result column is checked, and an empty result is always accepted.
        if (e.column != colJcjguo || e.text.isEmpty() || EvaluateResult(e.text, referenceOf(e.row)).valid)
            return QString();
        return NotANumberMessage;
    };
    Editor->onEnter = [this](const ui::WorkingTableEditor::Enter& e) { return onEnter(e); };
    grid->setEditorFactory(colJcjguo, [this](QWidget* parent, int row) { return makeResultEditor(parent, row); });
    // The grid starts read-only; applyLock makes it editable once a department is loaded unlocked.
    grid->setEditable(false);
    connect(grid, &ui::DataGrid::rowDoubleClicked, this, [this] { cxGrdDBTbVw_TjJguoDblClick(); });
    // Only toggles of the abnormal column are acted on.
    connect(grid, &ui::DataGrid::checkToggled, this, [this](int row, int column, bool checked) {
        if (column == colYcbzhi)
            cxGrdDBTbVw_TjJguoycbzhiPropertiesEditValueChanged(row, checked);
    });
    // Down opens the common results of the cell (before the controls see it).
    ui::KeyPreview::of(window)->add([this](QKeyEvent* key, QWidget* focus) { return onKey(key, focus); }, 60);

    RchEdt_xjie = new QTextEdit;
    RchEdt_xjie->setAcceptRichText(false);
    RchEdt_xjie->setTabChangesFocus(true);
    // The summary box is exempted from the editor, whose Enter handling otherwise reaches every
    // control.
    Editor->exempt(RchEdt_xjie);
    GrpXjie = new QGroupBox(QStringLiteral("科室小结"));
    auto* summary = new QVBoxLayout(GrpXjie);
    summary->setContentsMargins(4, 2, 4, 4);
    summary->addWidget(RchEdt_xjie);
    GrpXjie->setFixedHeight(130);

    results_ = new QWidget;
    auto* r = new QVBoxLayout(results_);
    r->setContentsMargins(0, 0, 0, 0);
    r->addWidget(grid, 1);
    r->addWidget(GrpXjie);

    // Doctor, save, lock and the departments.
    DBLkpCmbBx_Tjysheng = new QComboBox;
    // The doctor list cannot be changed here; FormShow selects the logged-in user.
    DBLkpCmbBx_Tjysheng->setEnabled(false);
    BBtnSave = new QPushButton(QStringLiteral("保存(&S)"));
    BBtnSave->setAutoDefault(false);
    connect(BBtnSave, &QPushButton::clicked, this, [this] { BBtnSaveClick(); });
    BBtnConfirmLab = new QPushButton(QStringLiteral("确认检验结果(&J)"));
    BBtnConfirmLab->setAutoDefault(false);
    connect(BBtnConfirmLab, &QPushButton::clicked, this, [this] { BBtnConfirmLabClick(); });
    ChkBx_wcbzhi = new QCheckBox(QStringLiteral("本科完成（锁定）"));
    connect(ChkBx_wcbzhi, &QCheckBox::clicked, this, [this] { ChkBx_wcbzhiClick(); });
    DBGrdKshi = new ui::DataGrid;
    ui::AddColumns(*DBGrdKshi, {{"mcheng", "科室名称", 150}});
    DBGrdKshi->addSummary({0, ui::GridSummary::Kind::Count, QStringLiteral("%d")});
    DBGrdKshi->setSortingEnabled(false);
    DBGrdKshi->setQuery(&QryKshi);
    connect(DBGrdKshi, &ui::DataGrid::rowClicked, this, &ResultEntryPage::DBGrdDBTbVw_KshiCellClick);
    // Space on a department row loads it, as a click does.
    SpaceClicks(DBGrdKshi, [this](int row) { DBGrdDBTbVw_KshiCellClick(row); });

    side_ = new QWidget;
    auto* s = new QVBoxLayout(side_);
    s->setContentsMargins(0, 0, 0, 0);
    s->addWidget(new QLabel(QStringLiteral("体检医生：")));
    s->addWidget(DBLkpCmbBx_Tjysheng);
    s->addWidget(BBtnSave);
    s->addWidget(BBtnConfirmLab);
    s->addWidget(ChkBx_wcbzhi);
    s->addWidget(DBGrdKshi, 1);
}

ResultEntryPage::~ResultEntryPage() = default;

QWidget* ResultEntryPage::makeResultEditor(QWidget* parent, int row)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Typed numbers must stay as typed: no completion from the list.
    combo->setCompleter(nullptr);
    // The common results of the row's item ("xmid=" filter of the list).
    const qint64 xmid = TjJguo.query().value(row, TjJguo.query().fieldIndex(QStringLiteral("xmid"))).toInteger();
    // With the common-results query closed, the list stays empty and only typing is possible.
    if (QryCjjguo.isOpen()) {
        const int item = QryCjjguo.fieldIndex(QStringLiteral("xmid")), text = QryCjjguo.fieldIndex(QStringLiteral("jguo"));
        for (int r = 0; r < QryCjjguo.recordCount(); ++r)
            if (QryCjjguo.value(r, item).toInteger() == xmid)
                combo->addItem(QryCjjguo.value(r, text).toString());
    }
    // The list as wide as its longest result (a sentence of the picker's
    // phrases), not only as wide as the cell.
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = qMax(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
    // The drop-down is 40 pixels wider than its longest entry, capped at 700. Example: a longest
    // entry of 300 pixels gives 340.
    combo->view()->setMinimumWidth(qMin(widest + 40, 700));
    // The typed text is limited to ResultTextBytes bytes as GBK encodes it.
    ui::SetValidator(combo->lineEdit(), new ui::GbkLengthValidator(ResultTextBytes, combo));
    combo->lineEdit()->installEventFilter(this);
    return combo;
}

bool ResultEntryPage::eventFilter(QObject* watched, QEvent* event)
{
    // A double click in the open result cell opens the picker, as on the grid.
    if (event->type() == QEvent::MouseButtonDblClick && cxGrdTjJguo->currentEditor()
        && within(qobject_cast<QWidget*>(watched), cxGrdTjJguo->currentEditor())) {
        cxGrdDBTbVw_TjJguoDblClick();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Showing the window: the doctor is set to the logged-in user, the department list and grid are
// closed, and both working tables are made anew. Pending findings and the opened visit are
// forgotten.
void ResultEntryPage::FormShow()
{
    FillList(DBLkpCmbBx_Tjysheng, QryYhu, QStringLiteral("xming"), core::Session::current().CurrentUserId);
    QryKshi.close();
    CloseGrid();
    TjJguo.create();
    CreateDiagnosisWorkingTable(conn());
    RchEdt_xjie->clear();
    pending_.clear();
    visitNumber_.clear();
}

// Forgets the loaded department: no rows, no earlier results, and visit_ and ksid_ cleared, so
// saving refuses until a department is loaded again.
void ResultEntryPage::CloseGrid()
{
    TjJguo.query().close();
    previous_.clear();
    visit_.clear();
    ksid_ = 0;
}

void ResultEntryPage::OpenVisit(const QString& tjhao)
{
    // Set first, because LoadDepartmentResults refuses to run without it.
    visitNumber_ = tjhao;
    QryKshi.close();
    if (departments_ == Departments::Own) {
        // The filter on the current department is appended before formatting, so its %d takes the
        // department id after the visit number.
        QryKshi.setSql(SqlText::format((QByteArray(DepartmentsOfVisit) + "and a.id=%d ").constData(), tjhao,
                                       core::Session::current().CurrentDepartmentId));
        QryKshi.open();
    } else {
        QryKshi.setSql(SqlText::format(DepartmentsOfVisit, tjhao));
        QryKshi.open();
        // The department list starts at the user's own department when the visit has it, otherwise
        // at its first department.
        if (!QryKshi.locate(QStringLiteral("id"), core::Session::current().CurrentDepartmentId))
            QryKshi.first();
    }
    if (!QryKshi.isEmpty())
        LoadDepartmentResults();
}

void ResultEntryPage::DBGrdDBTbVw_KshiCellClick(int row)
{
    // A row outside the department list is ignored.
    if (row < 0 || !QryKshi.isOpen() || row >= QryKshi.recordCount())
        return;
    QryKshi.setRecNo(row);
    LoadDepartmentResults();
}

void ResultEntryPage::LoadDepartmentResults()
{
    if (!person_.isOpen() || person_.isEmpty() || !QryKshi.isOpen() || QryKshi.isEmpty() || QryKshi.recNo() < 0
        || visitNumber_.isEmpty())
        return;
    db::Connection& c = conn();
    const int ksid = int(QryKshi.field(QStringLiteral("id")).asInteger());
    const QString& tjhao = visitNumber_;
    // The working table is emptied and refilled with this department's rows. visit_ and ksid_ are
    // set only afterwards, so a failed load leaves them cleared.
    TjJguo.query().close();
    TjJguo.truncate();
    LoadDepartmentRows(c, tjhao, ksid);
    visit_ = tjhao;
    ksid_ = ksid;
    pending_.clear();
    // Loaded after the rows, since the statement reads the item ids from #tjian_jguo.
    previous_ = LoadPreviousResults(c, tjhao);
    TjJguo.open();
    cxGrdTjJguo->expandAll();
    // Item names, units such as "×10^12/L", limits and tips shown whole.
    for (const auto& [column, least, most] : {std::tuple{colXmid, 110, 240}, std::tuple{colDwei, 60, 120},
                                             std::tuple{colCkxxian, 56, 100}, std::tuple{colCksxian, 56, 100},
                                             std::tuple{colTshi, 44, 100}})
        cxGrdTjJguo->fitColumnToContents(column, least, most);

    RchEdt_xjie->clear();
    const db::ResultSet summary =
        c.query(SqlText::format("select * from tjian_jguo_xjie where ksid=%d and tjhao='%s' ", ksid, tjhao));
    // Without a stored summary the department is unlocked; otherwise its wcbzhi flag decides the
    // lock.
    if (summary.isEmpty()) {
        ChkBx_wcbzhi->setChecked(false);
    } else {
        RchEdt_xjie->setPlainText(summary.value(0, QStringLiteral("xjie")).toString());
        ChkBx_wcbzhi->setChecked(summary.value(0, QStringLiteral("wcbzhi")).toBool());
    }
    applyLock();
    // Focus moves only while the grid is on screen.
    if (!cxGrdTjJguo->isVisible())
        return;
    cxGrdTjJguo->view()->setFocus();
    if (hasRows())
        Editor->focus(cxGrdTjJguo->displayRows().front(), QStringLiteral("jcjguo"));
}

bool ResultEntryPage::locked() const
{
    return ChkBx_wcbzhi->isChecked();
}

void ResultEntryPage::ChkBx_wcbzhiClick()
{
    applyLock();
}

// When locking, any open editor is discarded, so its typed text is lost. The row is posted before
// editing is switched off.
void ResultEntryPage::applyLock()
{
    const bool lock = locked();
    BBtnSave->setEnabled(!lock);
    BBtnConfirmLab->setEnabled(!lock);
    if (lock) {
        cxGrdTjJguo->discardEditor();
        cxGrdTjJguo->postEditedRow();
    }
    cxGrdTjJguo->setEditable(!lock);
}

bool ResultEntryPage::hasRows() const
{
    return TjJguo.query().isOpen() && !TjJguo.query().isEmpty();
}

QString ResultEntryPage::rowText(int row, const char* field) const
{
    const db::Query& q = TjJguo.query();
    return q.value(row, q.fieldIndex(QString::fromLatin1(field))).toString();
}

const PreviousResult* ResultEntryPage::previousOf(int row) const
{
    // Null when no earlier results were loaded or the row's item has none.
    if (previous_.empty())
        return nullptr;
    const db::Query& q = TjJguo.query();
    const auto it = previous_.find(q.value(row, q.fieldIndex(QStringLiteral("xmid"))).toInteger());
    return it == previous_.end() ? nullptr : &it->second;
}

void ResultEntryPage::exempt(QWidget* control)
{
    Editor->exempt(control);
}

bool ResultEntryPage::onKey(QKeyEvent* key, QWidget* focus)
{
    // Only a plain Down is handled; any modifier passes the key on.
    if (key->key() != Qt::Key_Down || key->modifiers() != Qt::NoModifier)
        return false;
    auto* combo = qobject_cast<QComboBox*>(cxGrdTjJguo->currentEditor());
    // Down passes on to the controls unless the focused editor is the result combo of the result
    // column and its list is not already open.
    if (!combo || cxGrdTjJguo->currentColumn() != colJcjguo || !within(focus, combo) || combo->view()->isVisible())
        return false;
    combo->showPopup();
    return true;
}

bool ResultEntryPage::onEnter(const ui::WorkingTableEditor::Enter& e)
{
    // Returning true means the Enter was handled; false lets it go on.
    if (!hasRows())
        return false;
    // A result that fails evaluation keeps the cursor in the cell. An empty result moves on
    // without evaluation.
    if (e.column == colJcjguo && !e.text.isEmpty() && !EvaluateRow(e.row, e.text))
        return true;
    MoveAfterEnter(e.row, e.column);
    return true;
}

ResultReference ResultEntryPage::referenceOf(int row) const
{
    return {rowText(row, "zcjguo"), rowText(row, "ckxxian"), rowText(row, "cksxian"), rowText(row, "xxtshi"),
            rowText(row, "sxtshi")};
}

bool ResultEntryPage::EvaluateRow(int row, const QString& text)
{
    const ResultEvaluation r = EvaluateResult(text, referenceOf(row));
    // The editor's check has refused a text that is no number.
    if (!r.valid)
        return false;
    // Result, abnormal flag, checked flag and tip are written together; the return is whether the
    // editor accepted the row.
    return Editor->setRow(row, {{QStringLiteral("jcjguo"), text},
                                {QStringLiteral("ycbzhi"), r.abnormal ? 1 : 0},
                                {QStringLiteral("jcbzhi"), 1},
                                {QStringLiteral("tshi"), r.tip}});
}

// Enter on the last displayed row, in any column, builds the findings. In any other row it moves
// to the next visible column; from the result column, or past the last visible column, it moves to
// the next row's result. A row not on display does nothing.
void ResultEntryPage::MoveAfterEnter(int row, int column)
{
    const std::vector<int> rows = cxGrdTjJguo->displayRows();
    const auto at = std::find(rows.begin(), rows.end(), row);
    if (at == rows.end())
        return;
    if (std::next(at) == rows.end()) {
        RunFindings();
        return;
    }
    if (column != colJcjguo) {
        for (int c = column + 1; c < cxGrdTjJguo->columnCount(); ++c) {
            if (cxGrdTjJguo->column(c).visible) {
                cxGrdTjJguo->focusCell(row, c);
                return;
            }
        }
    }
    // From the result cell, and past the row's last cell: the next row's result.
    Editor->focus(*std::next(at), QStringLiteral("jcjguo"));
}

std::vector<FindingsRow> ResultEntryPage::findingsRows() const
{
    std::vector<FindingsRow> out;
    const db::Query& q = TjJguo.query();
    if (!q.isOpen())
        return out;
    auto flag = [&](int row, const char* field) { return q.value(row, q.fieldIndex(QString::fromLatin1(field))).toBool(); };
    // Rows in display order, with the item as the grid shows it rather than its id.
    for (int row : cxGrdTjJguo->displayRows())
        out.push_back({cxGrdTjJguo->displayText(row, colXmid), rowText(row, "jcjguo"), rowText(row, "dwei"),
                       rowText(row, "tshi"), flag(row, "ycbzhi"), flag(row, "szjgbzhi")});
    return out;
}

void ResultEntryPage::RunFindings()
{
    // The edited row is posted first, so the last typed result enters the findings. The box is
    // replaced by the generated text, which is kept in pending_.
    cxGrdTjJguo->postEditedRow();
    pending_ = BuildDepartmentFindings(conn(), visit_, ksid_, findingsRows());
    RchEdt_xjie->clear();
    common::AppendRichLine(RchEdt_xjie, Qt::black, pending_);
    RchEdt_xjie->setFocus();
}

void ResultEntryPage::cxGrdDBTbVw_TjJguoycbzhiPropertiesEditValueChanged(int row, bool checked)
{
    // Unticked: the row goes back to its normal result, without a tip.
    if (checked)
        return;
    // Unticking the abnormal flag restores the normal result (zcjguo) and clears the tip; ticking
    // changes nothing else.
    cxGrdTjJguo->setCellValue(row, colJcjguo, rowText(row, "zcjguo"));
    cxGrdTjJguo->setCellValue(row, colTshi, QString());
}

int ResultEntryPage::BBtnConfirmLabClick()
{
    if (!hasRows() || locked() || !cxGrdTjJguo->isEditable())
        return 0;
    // An open result editor is committed first; a refused text ends this with nothing confirmed.
    if (!cxGrdTjJguo->commitEditor())
        return 0;
    cxGrdTjJguo->postEditedRow();
    // Picks unchecked rows whose result text equals a lab log entry of the same visit and item
    // with one of the two statuses given.
    const db::ResultSet imported = conn().query(SqlText::format(
        "select a.id from #tjian_jguo a where a.jcbzhi=0 and exists (select * from tjian_jyan_rzhi b where "
        "b.tjhao=a.tjhao and b.xmid=a.xmid and b.jguo=a.jcjguo and b.clztai in (%d, %d))",
        schema::LabWritten, schema::LabUnchanged));
    std::set<qint64> ids;
    for (size_t i = 0; i < imported.rows.size(); ++i)
        ids.insert(imported.value(i, QStringLiteral("id")).toInteger());
    int confirmed = 0;
    const db::Query& q = TjJguo.query();
    // Each picked row is evaluated as if Enter had been pressed; a row whose evaluation fails is
    // not counted.
    for (int row : cxGrdTjJguo->displayRows())
        if (ids.count(q.value(row, q.fieldIndex(QStringLiteral("id"))).toInteger()) && EvaluateRow(row, rowText(row, "jcjguo")))
            ++confirmed;
    if (confirmed == 0)
        Dialogs::instance().info(QStringLiteral("本科没有待确认的检验结果。"));
    else
        BBtnSave->setFocus();
    return confirmed;
}

TFSelect_JcJguo* ResultEntryPage::picker()
{
    // Made once, on first use, and reused for each later double click.
    if (!picker_)
        picker_ = new TFSelect_JcJguo(window_);
    return picker_;
}

void ResultEntryPage::cxGrdDBTbVw_TjJguoDblClick()
{
    if (!hasRows() || locked() || !cxGrdTjJguo->isEditable())
        return;
    const int row = cxGrdTjJguo->currentRow();
    if (row < 0)
        return;
    TFSelect_JcJguo* p = picker();
    p->setItem(TjJguo.query().value(row, TjJguo.query().fieldIndex(QStringLiteral("xmid"))).toInteger());
    if (p->exec() != QDialog::Accepted)
        return;
    // Only the result text is written, not evaluated: the abnormal flag and tip wait until Enter
    // is pressed in the cell the focus returns to.
    Editor->setRow(row, {{QStringLiteral("jcjguo"), p->result()}});
    Editor->focus(row, QStringLiteral("jcjguo"));
}

bool ResultEntryPage::BBtnSaveClick()
{
    // What is typed in the open result cell counts, as if the grid had been
    // left; a refused text stops the save, the doctor is back in the cell.
    if (hasRows() && !locked()) {
        if (!cxGrdTjJguo->commitEditor())
            return false;
        cxGrdTjJguo->postEditedRow();
    }
    // Saving needs a person, a department list and a loaded department; otherwise nothing is
    // written.
    if (!person_.isOpen() || person_.isEmpty() || !QryKshi.isOpen() || QryKshi.isEmpty() || visit_.isEmpty()
        || ksid_ <= 0)
        return false;
    // With no doctor selected the save stops with a warning.
    if (DBLkpCmbBx_Tjysheng->currentIndex() < 0) {
        Dialogs::instance().warning(QStringLiteral("请选择体检医生！"));
        if (DBLkpCmbBx_Tjysheng->isEnabled())
            DBLkpCmbBx_Tjysheng->setFocus();
        return false;
    }
    const int doctorId = int(DBLkpCmbBx_Tjysheng->currentData().toLongLong());
    const QString doctor = DBLkpCmbBx_Tjysheng->currentText();
    db::Connection& c = conn();

    // pending_ becomes either freshly generated findings or the summary box as the doctor left it.
    pending_ = Dialogs::instance().confirm(QStringLiteral("是否自动生成科室小结？"))
                   ? BuildDepartmentFindings(c, visit_, ksid_, findingsRows())
                   : RchEdt_xjie->toPlainText();
    RchEdt_xjie->clear();
    // A summary last written by another doctor goes first, once: a box that
    // was loaded with it already begins with it.
    const db::ResultSet other = c.query(SqlText::format(
        "select * from tjian_jguo_xjie where ksid=%d and tjhao='%s' and xjysid<>%d ", ksid_, visit_, doctorId));
    if (!other.isEmpty()) {
        const QString stored = other.value(0, QStringLiteral("xjie")).toString();
        if (!pending_.startsWith(stored))
            pending_ = stored + pending_;
    }
    common::AppendRichLine(RchEdt_xjie, Qt::black, pending_);

    // On failure, connection problems are passed on first; the doctor then sees the message, the
    // result is false and the page stays unlocked.
    try {
        SaveDepartmentResults(c, visit_, ksid_, doctorId, doctor, pending_);
    } catch (const std::exception& e) {
        db::PassOnConnectionProblem(e);
        Dialogs::instance().error(QStringLiteral("保存体检结果时出现错误：%1").arg(db::ChineseMessage(e)));
        return false;
    }
    // Unticking and then ticking makes Qt emit a change even when the box was already ticked;
    // setChecked alone emits nothing then.
    ChkBx_wcbzhi->setChecked(false);
    ChkBx_wcbzhi->setChecked(true);
    applyLock();
    // An optional callback, called only after a successful save.
    if (afterSave)
        afterSave();
    return true;
}

}  // namespace tj::results
