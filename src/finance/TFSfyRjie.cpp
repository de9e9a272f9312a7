/*
 * Runs the cashier's daily settlement. On showing, the window works out the period from the end of
 * his latest daily settlement up to the server's now, together with the cut-off that may split it.
 * The settlement button records the period's one or two parts through RecordDailySettlement and
 * then prints one sheet per part. cutOff_ holds a value only when that work got through the
 * setting checks.
 */
#include "finance/TFSfyRjie.h"

#include "core/ServerClock.h"
#include "core/Session.h"
#include "core/TDM.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorHandler.h"

#include <QPushButton>
#include <QLabel>

namespace tj::finance {

using core::Session;
using core::TDM;
using db::SqlText;

namespace {

const QString DailyTitle = QStringLiteral("日结帐清单");

}  // namespace

TFSfyRjie::TFSfyRjie(QWidget* parent) : SettlementWindow(QStringLiteral("收费员日结"), false, parent)
{
    BtnRj = addButton(QStringLiteral("日结(&J)"));
    BtnCx = addButton(QStringLiteral("查询(&Q)"));
    connect(BtnRj, &QPushButton::clicked, this, &TFSfyRjie::BtnRjClick);
    connect(BtnCx, &QPushButton::clicked, this, &TFSfyRjie::BtnCxClick);
}

void TFSfyRjie::FormShow()
{
    beginShow();
    // The reset keeps a cut-off from an earlier showing from being used when this showing stops
    // early.
    cutOff_.reset();
    BtnRj->setEnabled(false);
    db::Connection& c = TDM::instance().Connection();
    const Session& s = Session::current();
    const QDateTime now = serverNow();
    const QDate today = now.date();
    // The end stays at the server time read on showing, so a later press records this same end.
    setEnd(now);
    setStart(QDateTime(today, QTime(0, 0)));

    if (!parametersSet())
        return;
    try {
        // The call only checks that the setting makes a date and time; the cut-off that is used
        // comes from CutOffForPeriod below.
        MonthEndCutOff(s.MonthEndSetting, today);
    } catch (const MonthEndSettingError& e) {
        // The window opens without a period; nothing can be recorded.
        ui::ErrorHandler::handle(e);
        return;
    }

    const bool settled = SettledOn(c, s.CurrentUserId, today);
    const QDateTime start = NextDailyStart(LatestDailySettlement(c, s.CurrentUserId), s.SoftwareStartTime);
    setStart(start);
    cutOff_ = CutOffForPeriod(s.MonthEndSetting, today, {start, now});
    if (settled) {
        LbInfo->setText(SettledTodayMessage);
        return;
    }
    if (!start.isValid()) {
        // Only the first settlement starts at the parameter; its text was edited outside the program.
        LbInfo->setText(QStringLiteral("软件启用时间不是有效的日期时间，请到参数设置中检查！"));
        return;
    }
    if (start > now) {
        LbInfo->setText(QStringLiteral("日结开始时间（%1）晚于当前时间，不能日结！").arg(SettlementTimeText(start)));
        return;
    }
    BtnRj->setEnabled(true);
}

bool TFSfyRjie::recordParts(const std::vector<Period>& parts)
{
    const Session& s = Session::current();
    if (const std::optional<QString> refused =
            RecordDailySettlement(TDM::instance().Connection(), s.CurrentUserId, s.SoftwareStartTime, parts)) {
        refuse(*refused);
        return false;
    }
    return true;
}

void TFSfyRjie::BtnRjClick()
{
    if (!cutOff_)
        return;
    if (!ui::Dialogs::instance().confirm(QStringLiteral("每天只能日结一次，是否日结？")))
        return;
    // Disabled before recording, the button stays disabled after a refusal or a record, so one
    // showing records at most once.
    BtnRj->setEnabled(false);
    // The result is one part when the cut-off lies outside the period and two when it falls
    // inside. For example, 08:00–21:00 with a cut-off at 18:00 gives 08:00–18:00 and 18:00–21:00.
    const std::vector<Period> parts = SplitAtCutOff(period(), *cutOff_);
    // Both parts of a split day are recorded together or not at all, before
    // anything is printed.
    if (!recordParts(parts))
        return;
    for (const Period& p : parts)
        printSheet(p, DailyTitle, previewChecked());
}

void TFSfyRjie::BtnCxClick()
{
    // Always shown as a preview, and nothing is recorded.
    printSheet(period(), QStringLiteral("日结帐清单（查询）"), true);
}

}  // namespace tj::finance
