/*
 * Builds the common frame of the cashier's settlement windows and the helpers that the daily and
 * monthly windows share. The constructor stacks the rows from top to bottom and adds the button
 * row last. Subclasses then put their own buttons into that row through addButton. On showing,
 * they call beginShow and parametersSet before filling the period fields with setStart, setEnd or
 * setPeriod. period() reads the fields back, so what the cashier sees is what is recorded and
 * printed.
 */
#include "finance/SettlementWindow.h"

#include "core/CentreParameters.h"
#include "core/ServerClock.h"
#include "core/Session.h"
#include "core/TDM.h"
#include "finance/DailySheet.h"
#include "finance/TQrRjie.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace tj::finance {

using core::Session;
using core::TDM;

namespace {

// A date or time field the period is shown in; the program fills it.
template <typename Edit>
Edit* readOnlyField(QWidget* parent, const QString& format, int width)
{
    auto* e = new Edit(parent);
    e->setDisplayFormat(format);
    e->setReadOnly(true);
    // With no arrows and no focus, the cashier cannot step the time either; only the program sets
    // it.
    e->setButtonSymbols(QAbstractSpinBox::NoButtons);
    e->setFocusPolicy(Qt::NoFocus);
    e->setMinimumWidth(width);
    return e;
}

ui::DateEdit* dateField(QWidget* parent)
{
    auto* e = new ui::DateEdit(parent);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QTimeEdit* timeField(QWidget* parent)
{
    return readOnlyField<QTimeEdit>(parent, QStringLiteral("hh:mm:ss"), 80);
}

}  // namespace

SettlementWindow::SettlementWindow(const QString& caption, bool pickers, QWidget* parent) : ui::WorkingWindow(parent)
{
    setWindowTitle(caption);
    setMinimumWidth(420);
    auto* layout = new QVBoxLayout(this);

    auto* cashier = new QHBoxLayout;
    cashier->addWidget(new QLabel(QStringLiteral("收费员："), this));
    LbYhu = new QLabel(this);
    LbYhu->setStyleSheet(QStringLiteral("color: blue;"));
    cashier->addWidget(LbYhu);
    cashier->addStretch();
    layout->addLayout(cashier);

    LbInfo = new QLabel(this);
    LbInfo->setStyleSheet(QStringLiteral("color: red;"));
    // One text line plus a small margin is reserved, so the layout does not move when a message
    // appears in the empty line.
    LbInfo->setMinimumHeight(LbInfo->fontMetrics().height() + 4);
    layout->addWidget(LbInfo);

    GrpSfrq = new QGroupBox(QStringLiteral("收费日期"), this);
    auto* grid = new QGridLayout(GrpSfrq);
    DtpKsrq = dateField(GrpSfrq);
    DtpKssj = timeField(GrpSfrq);
    DtpJsrq = dateField(GrpSfrq);
    DtpJssj = timeField(GrpSfrq);
    grid->addWidget(new QLabel(QStringLiteral("开始时间："), GrpSfrq), 0, 0);
    grid->addWidget(DtpKsrq, 0, 1);
    grid->addWidget(DtpKssj, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("结束时间："), GrpSfrq), 1, 0);
    grid->addWidget(DtpJsrq, 1, 1);
    grid->addWidget(DtpJssj, 1, 2);
    // Without pickers the two buttons are never created and stay null, so only a window built with
    // pickers may connect them.
    if (pickers) {
        BtnKsrq = new QPushButton(QStringLiteral("..."), GrpSfrq);
        BtnJsrq = new QPushButton(QStringLiteral("..."), GrpSfrq);
        for (QPushButton* b : {BtnKsrq, BtnJsrq}) {
            b->setAutoDefault(false);
            // The width fits the text "...." plus 16 pixels, leaving room for the three dots
            // inside the button's margins.
            b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
        }
        grid->addWidget(BtnKsrq, 0, 3);
        grid->addWidget(BtnJsrq, 1, 3);
    }
    // The empty fifth column takes the spare width, which keeps the fields and buttons at the
    // left.
    grid->setColumnStretch(4, 1);
    layout->addWidget(GrpSfrq);

    auto* buttons = new QHBoxLayout;
    ChkPreview = new QCheckBox(QStringLiteral("打印预览"), this);
    buttons->addWidget(ChkPreview);
    buttons->addStretch();
    BtnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    BtnCancel->setAutoDefault(false);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QPushButton* SettlementWindow::addButton(const QString& caption)
{
    // The last item of the top layout is the button row, because the constructor adds it last;
    // this relies on nothing being added below it.
    auto* row = static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(layout()->count() - 1)->layout());
    auto* b = new QPushButton(caption, this);
    // Enter on another control never presses a settlement button by itself.
    b->setAutoDefault(false);
    // Inserting at the cancel button's index puts each new button just before it, so the buttons
    // appear in the order of the calls: 日结, then 查询, then 取消.
    row->insertWidget(row->indexOf(BtnCancel), b);
    buttons_.push_back(b);
    // Tab follows the row from left to right, the cancel button last.
    QWidget::setTabOrder(b, BtnCancel);
    return b;
}

QDateTime SettlementWindow::periodStart() const
{
    return QDateTime(DtpKsrq->date(), DtpKssj->time());
}

QDateTime SettlementWindow::periodEnd() const
{
    return QDateTime(DtpJsrq->date(), DtpJssj->time());
}

bool SettlementWindow::previewChecked() const
{
    return ChkPreview->isChecked();
}

void SettlementWindow::beginShow()
{
    core::CentreParameters::read(TDM::instance().Connection()).applyToSession();
    LbYhu->setText(Session::current().CurrentUserName);
    LbInfo->clear();
}

bool SettlementWindow::parametersSet()
{
    const Session& s = Session::current();
    // The start moment is checked first, so when both parameters are missing only it is named.
    if (!s.StartTimeSet) {
        LbInfo->setText(QStringLiteral("未设置软件启用时间，请到参数设置中设置！"));
        return false;
    }
    if (!s.MonthEndSettingSet) {
        LbInfo->setText(QStringLiteral("未设置月结设置，请到参数设置中设置！"));
        return false;
    }
    return true;
}

// A time that is no time (an unreadable parameter) leaves the period shown.
void SettlementWindow::setStart(const QDateTime& t)
{
    // An invalid time leaves the fields at their earlier values, such as the defaults a window
    // sets before it reads its parameters.
    if (!t.isValid())
        return;
    DtpKsrq->setDate(t.date());
    DtpKssj->setTime(t.time());
}

void SettlementWindow::setEnd(const QDateTime& t)
{
    if (!t.isValid())
        return;
    DtpJsrq->setDate(t.date());
    DtpJssj->setTime(t.time());
}

void SettlementWindow::setPeriod(const Period& p)
{
    setStart(p.start);
    setEnd(p.end);
}

void SettlementWindow::refuse(const QString& reason)
{
    LbInfo->setText(reason);
    ui::Dialogs::instance().warning(reason);
}

void SettlementWindow::printSheet(const Period& p, const QString& title, bool preview)
{
    db::Connection& c = TDM::instance().Connection();
    const Session& s = Session::current();
    TQrRjie sheet;
    sheet.Sheet = ComputeDailySheet(c, p.start, p.end, s.CurrentUserName);
    sheet.UseUnit = s.CentreName;
    sheet.Title = title;
    // The print time, like the period, comes from the server clock.
    sheet.PrintTime = serverNow();
    // Printing goes to the default printer without asking, as the cashiers are used to.
    sheet.output(preview ? report::Output::Preview : report::Output::PrintNoDialog, QString(), this);
}

void SettlementWindow::showEvent(QShowEvent* event)
{
    ui::WorkingWindow::showEvent(event);
    // Spontaneous shows come from the window system, for example when a minimised window is
    // restored; only a show done by the program moves the focus.
    if (event->spontaneous())
        return;
    focusOnShow()->setFocus();
}

QWidget* SettlementWindow::focusOnShow() const
{
    // Buttons are tried in the order of the addButton calls.
    for (QPushButton* b : buttons_)
        if (b->isEnabled())
            return b;
    return BtnCancel;
}

QDateTime SettlementWindow::serverNow()
{
    QDateTime now = core::ServerNow(TDM::instance().Connection());
    // Dropping the milliseconds matches the period to the second-resolution text of statements and
    // sheets; for example, 10:15:30.742 becomes 10:15:30.000.
    return now.addMSecs(-now.time().msec());
}

}  // namespace tj::finance
