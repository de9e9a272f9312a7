/*
 * Runs the cashier's monthly settlement. On showing, the month's start is found in the daily
 * settlements of the day on which the previous monthly settlement ended, and its end in today's
 * daily settlements. A cashier with no monthly settlement yet can use the "..." pickers to choose
 * either boundary from his daily settlements instead. updateEnabling decides from the found flags,
 * settledToday_ and the start-before-end check whether 月结 can be pressed. record checks again
 * inside a transaction before it stores the month's two days.
 */
#include "finance/TFSfyYjie.h"

#include "core/ServerClock.h"
#include "core/Session.h"
#include "core/TDM.h"
#include "finance/SettlementPicker.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Dialogs.h"

#include <QLabel>
#include <QPushButton>

namespace tj::finance {

using core::Session;
using core::TDM;
using db::SqlText;

namespace {

const QString SettledToday = QStringLiteral("今天已经月结过了，不需要重复月结！");
const QString NoDailyToday = QStringLiteral("当天没有日结！");
const QString PeriodChanged = QStringLiteral("本收费员已在其他窗口月结，月结日期已改变，请关闭本窗口后重新打开！");

bool monthSettledOn(db::Connection& c, int userId, const QDate& day)
{
    return c.exists(SqlText::format("select * from tjian_sfei_yjie where rqi='%s' and yhid=%d ", SettlementDayText(day), userId));
}

// The id of the cashier's latest monthly settlement (0: none) and the day it ended.
std::pair<int, QDate> latestMonth(db::Connection& c, int userId)
{
    const db::ResultSet rs =
        c.query(SqlText::format("select * from tjian_sfei_yjie where yhid=%d order by rqi desc ", userId));
    // No monthly settlement gives id 0; FormShow keeps that value as previousMonthId_, and record
    // compares against it.
    if (rs.isEmpty())
        return {0, QDate()};
    return {int(rs.value(0, QStringLiteral("id")).toInteger()), rs.value(0, QStringLiteral("jsrqi")).toDateTime().date()};
}

}  // namespace

TFSfyYjie::TFSfyYjie(QWidget* parent) : SettlementWindow(QStringLiteral("收费员月结"), true, parent)
{
    BtnYj = addButton(QStringLiteral("月结(&J)"));
    BtnCx = addButton(QStringLiteral("查询(&Q)"));
    connect(BtnKsrq, &QPushButton::clicked, this, &TFSfyYjie::BtnKsrqClick);
    connect(BtnJsrq, &QPushButton::clicked, this, &TFSfyYjie::BtnJsrqClick);
    connect(BtnYj, &QPushButton::clicked, this, &TFSfyYjie::BtnYjClick);
    connect(BtnCx, &QPushButton::clicked, this, &TFSfyYjie::BtnCxClick);
}

void TFSfyYjie::FormShow()
{
    beginShow();
    // State from a previous showing is cleared before anything can return early.
    startFound_ = endFound_ = settledToday_ = false;
    previousMonthId_ = 0;
    BtnYj->setEnabled(false);
    BtnKsrq->setEnabled(false);
    BtnJsrq->setEnabled(false);
    db::Connection& c = TDM::instance().Connection();
    const Session& s = Session::current();
    const QDateTime now = serverNow();
    const QDate today = now.date();
    startDate_ = endDate_ = today;
    setPeriod({QDateTime(today, QTime(0, 0)), now});

    if (!parametersSet())
        return;

    // The "..." pickers serve the cashier's first month only.
    const bool firstMonth = !c.exists(SqlText::format("select * from tjian_sfei_yjie where yhid=%d ", s.CurrentUserId));
    BtnKsrq->setEnabled(firstMonth);
    BtnJsrq->setEnabled(firstMonth);
    settledToday_ = monthSettledOn(c, s.CurrentUserId, today);

    // Start: in the daily settlements of the day on which the previous month ended.
    const auto [previousId, previousEnd] = latestMonth(c, s.CurrentUserId);
    previousMonthId_ = previousId;
    // For a first month the start stays at now with startFound_ false, so the cashier has to pick
    // it.
    setStart(now);
    if (previousId != 0) {
        startDate_ = previousEnd;
        // On a split day the month starts at the cut-off: rows 18:00–21:00 and 08:00–18:00 give
        // 18:00. Otherwise it starts at the end of the day's latest row.
        if (const auto start = MonthStartInDay(DailySettlementsByStartDescending(c, s.CurrentUserId, startDate_))) {
            setStart(*start);
            startFound_ = true;
        } else {
            LbInfo->setText(QStringLiteral("月结开始日期没有日结！"));
        }
    }

    // End: in today's daily settlements.
    if (const auto end = MonthEndInDay(DailySettlementsByEnd(c, s.CurrentUserId, endDate_))) {
        setEnd(*end);
        endFound_ = true;
    } else {
        // This message replaces any message about a missing start.
        LbInfo->setText(NoDailyToday);
    }
    updateEnabling();
}

void TFSfyYjie::updateEnabling()
{
    bool enabled = !settledToday_ && startFound_ && endFound_;
    // The order check runs only when everything else allows the settlement, so a start after the
    // end is reported only then.
    if (enabled && periodStart() > periodEnd()) {
        LbInfo->setText(QStringLiteral("月结开始时间晚于结束时间，请重新选择！"));
        enabled = false;
    }
    BtnYj->setEnabled(enabled);
}

QWidget* TFSfyYjie::focusOnShow() const
{
    // A boundary that still has to be picked takes the focus before the row's buttons.
    if (BtnKsrq->isEnabled() && !startFound_)
        return BtnKsrq;
    if (BtnJsrq->isEnabled() && !endFound_)
        return BtnJsrq;
    return SettlementWindow::focusOnShow();
}

void TFSfyYjie::BtnKsrqClick()
{
    pickBoundary(true);
}

void TFSfyYjie::BtnJsrqClick()
{
    pickBoundary(false);
}

void TFSfyYjie::pickBoundary(bool start)
{
    const auto day = PickSettlement<TFRjRqCxun>(this, Session::current().CurrentUserId);
    if (!day)
        return;
    // The month begins where the chosen daily settlement begins, or ends where it ends.
    if (start) {
        setStart(day->kssjian);
        // startDate_ and endDate_ are the days stored in the monthly row, so they follow the pick
        // along with the shown times.
        startDate_ = day->rqi;
        startFound_ = true;
    } else {
        setEnd(day->jssjian);
        endDate_ = day->rqi;
        endFound_ = true;
    }
    // Without a daily settlement today the end still has to be picked.
    LbInfo->setText(endFound_ ? QString() : NoDailyToday);
    updateEnabling();
}

bool TFSfyYjie::record()
{
    db::Connection& c = TDM::instance().Connection();
    const Session& s = Session::current();
    db::Transaction t(c);
    // Another window of the same cashier may have settled the month since this one opened.
    const QDate today = core::ServerToday(c).date();
    QString refusal;
    if (monthSettledOn(c, s.CurrentUserId, today))
        refusal = SettledToday;
    else if (latestMonth(c, s.CurrentUserId).first != previousMonthId_)
        refusal = PeriodChanged;
    if (!refusal.isEmpty()) {
        refuse(refusal);
        return false;
    }
    InsertMonthlySettlement(c, s.CurrentUserId, today, startDate_, endDate_);
    t.commit();
    return true;
}

void TFSfyYjie::BtnYjClick()
{
    if (!ui::Dialogs::instance().confirm(QStringLiteral("每天只能月结一次，是否月结？")))
        return;
    // The button stays disabled after a refusal or a record, and the sheet prints only after the
    // commit.
    BtnYj->setEnabled(false);
    if (!record())
        return;
    printSheet(period(), QStringLiteral("月结帐清单"), previewChecked());
}

void TFSfyYjie::BtnCxClick()
{
    // Previews the period in the fields whether or not 月结 is enabled; nothing is recorded.
    printSheet(period(), QStringLiteral("月结帐清单（查询）"), true);
}

}  // namespace tj::finance
