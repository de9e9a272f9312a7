/*
 * Base window for the query windows: a bar of filters that wrap, a row of buttons and a data grid
 * bound to Qry. Subclasses add their filters with the add… methods, and the order of those calls
 * sets the tab order and the control that gets focus after an empty result. BtnQueryClick calls
 * Search, then reports an empty open result. The unit list loads through QryDwei_ when the window
 * is shown. The date pickers are reset to the server's date on each programmatic show.
 */
#include "reports/QueryWindow.h"

#include "core/ServerClock.h"
#include "core/TDM.h"
#include "platform/ui/CheckedInput.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/Validators.h"
#include "reports/DataGridPrintSource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QShowEvent>
#include <QTreeView>
#include <QVBoxLayout>
#include <limits>

namespace tj::reports {

using core::TDM;

namespace {
// Bounds of a whole day: the range 2009-05-08 to 2009-05-08 gives "2009-05-08 00:00:00" and
// "2009-05-08 23:59:59".
const QString DayStartFormat = QStringLiteral("yyyy-MM-dd 00:00:00");
const QString DayEndFormat = QStringLiteral("yyyy-MM-dd 23:59:59");
}  // namespace

QueryWindow::QueryWindow(const QString& caption, QWidget* parent)
    : ui::WorkingWindow(parent), Qry(TDM::instance().Connection()), QryDwei_(TDM::instance().Connection())
{
    setWindowTitle(caption);
    resize(1100, 700);
    closeOnClose({&Qry});
    ui::EnterMovesFocus::install(this);

    body_ = new QVBoxLayout(this);
    auto* bar = new QGroupBox(this);
    auto* barLayout = new QHBoxLayout(bar);
    // The filters wrap onto more lines where the window is narrow.
    filters_ = new ui::FlowLayout;
    barLayout->addLayout(filters_, 1);
    buttons_ = new QHBoxLayout;
    barLayout->addLayout(buttons_);
    // Keeps the buttons on the first line when the filters wrap onto more.
    barLayout->setAlignment(buttons_, Qt::AlignTop);
    BtnQuery = new QPushButton(QStringLiteral("查询(&S)"), bar);
    BtnPrint = new QPushButton(QStringLiteral("打印(&P)"), bar);
    BtnClose = new QPushButton(QStringLiteral("关闭(&C)"), bar);
    for (QPushButton* b : {BtnQuery, BtnPrint, BtnClose}) {
        // No button becomes the dialog's default, so Enter in a filter is not taken as a button
        // press.
        b->setAutoDefault(false);
        buttons_->addWidget(b);
    }
    connect(BtnQuery, &QPushButton::clicked, this, &QueryWindow::BtnQueryClick);
    connect(BtnPrint, &QPushButton::clicked, this, &QueryWindow::BtnPrintClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
    body_->addWidget(bar);

    Grid = new ui::DataGrid(this);
    Grid->setQuery(&Qry);
    body_->addWidget(Grid, 1);
}

QueryWindow::~QueryWindow() = default;

void QueryWindow::newFilterRow()
{
    filters_->addBreak();
}

void QueryWindow::addFilter(const QString& caption, QWidget* control)
{
    addFilters({{caption, control}});
}

void QueryWindow::addFilters(std::initializer_list<std::pair<QString, QWidget*>> parts)
{
    // A filter's controls, and the labels before them, stay together on one line.
    auto* group = new QWidget(this);
    auto* line = new QHBoxLayout(group);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    for (const auto& [caption, control] : parts) {
        if (!caption.isEmpty()) {
            auto* label = new QLabel(caption, group);
            label->setBuddy(control);
            line->addWidget(label);
        }
        line->addWidget(control);
        // The first control added is where focus goes after an empty result, unless something
        // better is known.
        if (!firstFilter_)
            firstFilter_ = control;
        // Tab follows the filters as they stand, left to right, whatever
        // order they were made in (the unit list exists before its check
        // box); a group of radio buttons takes part with its buttons.
        QList<QWidget*> stops;
        // A control that takes no tab focus, such as a box of radio buttons, contributes its
        // focusable children instead.
        if (control->focusPolicy() & Qt::TabFocus)
            stops << control;
        else
            for (QWidget* w : control->findChildren<QWidget*>())
                if (w->focusPolicy() & Qt::TabFocus)
                    stops << w;
        for (QWidget* w : stops) {
            // Each stop is chained after the previous one, so tab follows the order of the
            // addFilters calls.
            if (lastTabStop_)
                QWidget::setTabOrder(lastTabStop_, w);
            lastTabStop_ = w;
        }
    }
    filters_->addWidget(group);
}

QCheckBox* QueryWindow::addCheckFilter(const QString& caption, QWidget* box, bool checked)
{
    auto* check = new QCheckBox(caption, this);
    check->setChecked(checked);
    addFilters({{QString(), check}, {QString(), box}});
    ui::InputWhileChecked(check, box);
    // Hands the role of first filter from the check box to its input, so focus after an empty
    // result lands where typing goes.
    firstFilter_ = firstFilter_ == check ? box : firstFilter_;
    return check;
}

QLineEdit* QueryWindow::addTextFilter(const QString& caption, const QString& table, const QString& column,
                                      const TextFilterOptions& o)
{
    auto* box = new QLineEdit(this);
    if (o.width > 0)
        box->setMinimumWidth(o.width);
    for (const db::ColumnInfo& info : TDM::instance().Connection().tableColumns(table)) {
        if (info.name.compare(column, Qt::CaseInsensitive) != 0)
            continue;
        const QString type = info.type.toLower();
        // An integer column allows as many characters as INT_MAX has digits: 2147483647, so 10.
        if (ui::IsIntegerColumn(type))
            ui::LimitLength(box, QString::number(std::numeric_limits<int>::max()).size());
        else if ((type == QLatin1String("varchar") || type == QLatin1String("char")) && info.width > 0)
            ui::LimitLength(box, info.width);
    }
    // An empty caption leaves placing the box to the caller, as addCheckedTextFilter does.
    if (!caption.isEmpty())
        addFilter(caption, box);
    if (o.enterSearches)
        ui::EnterRuns(this, box, [this, box] {
            // Set only for this search, so an empty result puts focus back in this box; cleared
            // afterwards so a button click does not.
            enteredIn_ = box;
            BtnQueryClick();
            enteredIn_ = nullptr;
        });
    return box;
}

std::pair<QCheckBox*, QLineEdit*> QueryWindow::addCheckedTextFilter(const QString& caption, const QString& table,
                                                                    const QString& column, const TextFilterOptions& o)
{
    // The empty caption keeps the box from being added twice; addCheckFilter places it after its
    // check box.
    QLineEdit* box = addTextFilter(QString(), table, column, o);
    return {addCheckFilter(caption, box, o.checked), box};
}

QComboBox* QueryWindow::unitList()
{
    // Made once; later calls return the same list and its query.
    if (CmbDwei)
        return CmbDwei;
    QryDwei_.setSql(QStringLiteral("select * from tjian_dwei order by id"));
    openOnShow({&QryDwei_});
    CmbDwei = new QComboBox(this);
    CmbDwei->setMinimumWidth(260);
    CmbDwei->setMaxVisibleItems(30);
    connect(&QryDwei_, &db::Query::dataChanged, CmbDwei, [this] {
        // The chosen unit survives a reload: its id is read before clear(), and 0 means none was
        // chosen.
        const int keep = unitId();
        CmbDwei->clear();
        // A closed query leaves the list empty.
        if (!QryDwei_.isOpen())
            return;
        const int id = QryDwei_.fieldIndex(QStringLiteral("id")), name = QryDwei_.fieldIndex(QStringLiteral("mcheng"));
        for (int r = 0; r < QryDwei_.recordCount(); ++r)
            CmbDwei->addItem(QryDwei_.value(r, name).toString(), QVariant(QryDwei_.value(r, id).toInteger()));
        // Looked up as qint64, the type the items were stored with; a unit that is gone gives −1,
        // so nothing is selected.
        CmbDwei->setCurrentIndex(keep ? CmbDwei->findData(QVariant(qint64(keep))) : -1);
    });
    return CmbDwei;
}

int QueryWindow::unitId() const
{
    // 0 stands for no unit; requireUnit refuses anything not positive.
    if (!CmbDwei || CmbDwei->currentIndex() < 0)
        return 0;
    return CmbDwei->currentData().toInt();
}

bool QueryWindow::requireUnit()
{
    if (unitId() > 0)
        return true;
    ui::Dialogs::instance().warning(QStringLiteral("请选择团检单位！"));
    if (CmbDwei)
        CmbDwei->setFocus(Qt::OtherFocusReason);
    return false;
}

void QueryWindow::makeDatePickers()
{
    // Each call makes a new pair; the members hold the pair made last.
    DtpBegin = new ui::DateEdit(this);
    DtpEnd = new ui::DateEdit(this);
    for (ui::DateEdit* d : {DtpBegin, DtpEnd})
        d->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
}

void QueryWindow::addDateRange(const QString& caption, const QString& to)
{
    makeDatePickers();
    addFilters({{caption, DtpBegin}, {to, DtpEnd}});
}

QCheckBox* QueryWindow::addCheckedDateRange(const QString& caption, const QString& to, bool checked)
{
    auto* check = new QCheckBox(caption, this);
    check->setChecked(checked);
    makeDatePickers();
    addFilters({{QString(), check}, {QString(), DtpBegin}, {to, DtpEnd}});
    ui::InputWhileChecked(check, DtpBegin);
    ui::InputWhileChecked(check, DtpEnd);
    return check;
}

QString QueryWindow::rangeStart() const
{
    // Without pickers the bound is empty text.
    return DtpBegin ? DtpBegin->date().toString(DayStartFormat) : QString();
}

QString QueryWindow::rangeEnd() const
{
    return DtpEnd ? DtpEnd->date().toString(DayEndFormat) : QString();
}

QPushButton* QueryWindow::addButton(const QString& caption)
{
    auto* b = new QPushButton(caption, this);
    b->setAutoDefault(false);
    // Added buttons go before Close, so Close stays last after Query, Print and the added ones.
    buttons_->insertWidget(buttons_->indexOf(BtnClose), b);
    return b;
}

QCheckBox* QueryWindow::addSelectAll(const QString& caption)
{
    ChkQxuan = new QCheckBox(caption, this);
    Grid->setMultiSelect(true);
    addFilter(QString(), ChkQxuan);
    connect(ChkQxuan, &QCheckBox::toggled, this, [this](bool on) {
        // While select-all changes the selection, the follow handler below must not untick the
        // box; the rollback restores the flag on any exit.
        const QScopedValueRollback<bool> selecting(selectingAll_, true);
        // Unticking clears the whole selection.
        Grid->selectRows(on ? Grid->displayRows() : std::vector<int>{});
    });
    // The tick says every row is selected: once the clerk narrows the
    // selection (or a reload drops it) it goes, leaving the rows chosen as they are.
    const auto follow = [this] {
        if (selectingAll_ || !ChkQxuan->isChecked())
            return;
        // Any selection smaller than the row count unticks the box; the blocker keeps the toggled
        // handler from clearing the rows the clerk kept.
        if (Grid->selectedRows().size() != std::size_t(Grid->rowCount())) {
            const QSignalBlocker quiet(ChkQxuan);
            ChkQxuan->setChecked(false);
        }
    };
    connect(Grid->view()->selectionModel(), &QItemSelectionModel::selectionChanged, this, follow);
    // A model reset drops the selection, so it unticks the box as well.
    connect(Grid->view()->model(), &QAbstractItemModel::modelReset, this, follow);
    return ChkQxuan;
}

void QueryWindow::selectAllRows()
{
    if (!ChkQxuan)
        return;
    // Unticking first makes the tick emit toggled even when it was already on, so the rows of a
    // fresh result are selected again.
    ChkQxuan->setChecked(false);
    ChkQxuan->setChecked(true);
}

bool QueryWindow::openResult(const QString& sql)
{
    Qry.close();
    Qry.setSql(sql);
    Qry.open();
    return true;
}

void QueryWindow::BtnQueryClick()
{
    // A false from Search ends the click without the empty-result message.
    if (!Search())
        return;
    if (Qry.isOpen() && Qry.isEmpty()) {
        ui::Dialogs::instance().message(QStringLiteral("无查询结果！"));
        // A number scanned into its box that found nothing: the next scan goes there.
        if (QWidget* w = enteredIn_ ? enteredIn_ : emptyResultFocus ? emptyResultFocus : firstFilter_)
            w->setFocus(Qt::OtherFocusReason);
    }
}

QString QueryWindow::PrintTitle() const
{
    return windowTitle();
}

QString QueryWindow::PrintSubtitle() const
{
    const QString f = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    return QStringLiteral("登记日期：%1 至 %2")
        .arg(DtpBegin ? DtpBegin->date().startOfDay().toString(f) : QString(), DtpEnd ? DtpEnd->date().startOfDay().toString(f) : QString());
}

ui::DataGrid* QueryWindow::PrintGrid() const
{
    return Grid;
}

void QueryWindow::Print()
{
    ui::DataGrid* grid = PrintGrid();
    // Nothing is printed without a grid, or with its query missing, closed or empty.
    if (!grid || !grid->query() || !grid->query()->isOpen() || grid->query()->isEmpty())
        return;
    PrintGridView(*grid, PrintTitle(), PrintSubtitle(), this);
}

void QueryWindow::BtnPrintClick()
{
    Print();
}

void QueryWindow::RebuildColumnsFromResult(int firstWidth)
{
    Grid->clearSummaries();
    Grid->clearColumns();
    const QStringList fields = Qry.fieldNames();
    std::vector<ui::ColumnDef> columns;
    for (int i = 0; i < fields.size(); ++i)
        columns.push_back({fields[i], fields[i], i == 0 ? firstWidth : 100});
    ui::AddColumns(*Grid, columns);
    for (int i = 0; i < fields.size(); ++i)
        Grid->addSummary({i, i == 0 ? ui::GridSummary::Kind::Count : ui::GridSummary::Kind::Sum, QStringLiteral("0")});
}

void QueryWindow::showEvent(QShowEvent* event)
{
    // Only a show made by the program resets the dates, and to the server's date, so the range
    // starts from the database's day and not the workstation's.
    if (!event->spontaneous() && (DtpBegin || DtpEnd)) {
        const QDate today = core::ServerToday(TDM::instance().Connection()).date();
        if (DtpBegin)
            DtpBegin->setDate(today);
        if (DtpEnd)
            DtpEnd->setDate(today);
    }
    ui::WorkingWindow::showEvent(event);
}

}  // namespace tj::reports
