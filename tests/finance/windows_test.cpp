// The settlement windows driven as a cashier would, at fixed moments of the
// server's clock: what they offer on opening, what they record, and the
// sheets they show.
#include "SettlementWindows.h"

using namespace settlement_test;

namespace {

TEST_F(Settlements, DailyWindowWithoutAUsablePeriodRecordsNothing)
{
    struct Case {
        QString key, value, message, shown;
    };
    const QString today = QStringLiteral("2024-05-22 00:00:00 至 2024-05-22 17:00:00");
    const Case cases[] = {
        {tj::schema::ParamSoftwareStartTime, QString(), QStringLiteral("未设置软件启用时间，请到参数设置中设置！"), today},
        {tj::schema::ParamMonthEndSetting, QString(), QStringLiteral("未设置月结设置，请到参数设置中设置！"), today},
        {tj::schema::ParamMonthEndSetting, QStringLiteral("abc 18:00:00"), QString(), today},
        {tj::schema::ParamSoftwareStartTime, QStringLiteral("2024年5月20日"),
         QStringLiteral("软件启用时间不是有效的日期时间，请到参数设置中检查！"), today},
        {tj::schema::ParamSoftwareStartTime, QStringLiteral("2024-05-23 08:00:00"),
         QStringLiteral("日结开始时间（2024-05-23 08:00:00）晚于当前时间，不能日结！"),
         QStringLiteral("2024-05-23 08:00:00 至 2024-05-22 17:00:00")},
    };
    // A single server clock serves every case: 17:00 on the 22nd.
    serverAt("2024-05-22 17:00:00");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        // Both parameters are reset to valid values before each case, so each case breaks exactly
        // one of them.
        setParameter(tj::schema::ParamSoftwareStartTime, QStringLiteral("2024-05-20 08:00:00"));
        setParameter(tj::schema::ParamMonthEndSetting, QStringLiteral("25 18:00:00"));
        setParameter(c.key, c.value);
        dialogs.clear();
        TFSfyRjie w;
        w.show();
        // In every case the settle button stays off while the query button stays usable.
        EXPECT_FALSE(w.BtnRj->isEnabled());
        EXPECT_TRUE(w.BtnCx->isEnabled());
        EXPECT_EQ(w.LbInfo->text(), c.message);
        // A missing or unreadable start still shows today from midnight. A start later than now is
        // shown as it is, giving a reversed period.
        EXPECT_EQ(shown(w), c.shown);
        if (c.message.isEmpty()) {
            // The unreadable setting reaches the program's error handler.
            ASSERT_EQ(dialogs.shown().size(), 1u);
            EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("出错信息：")));
            EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("abc 18:00:00")));
        } else {
            // Faults the window explains in LbInfo raise no dialog.
            EXPECT_TRUE(dialogs.shown().empty());
        }
    }
    // No case, not even the unreadable setting, leaves a daily row behind.
    EXPECT_TRUE(dailyRows().isEmpty());
}

TEST_F(Settlements, FirstDailySettlementStartsAtTheSoftwareStartAndIsMadeOncePerDay)
{
    // The visit on the 21st falls inside the first period, so it is the one 散检 line of the sheet.
    walkIn("2024-05-21 10:00:00", "120.5");
    serverAt("2024-05-22 17:00:00");
    TFSfyRjie w;
    w.show();
    shot(&w, QStringLiteral("TFSfyRjie"));
    EXPECT_EQ(w.LbYhu->text(), QStringLiteral("收费员甲"));
    EXPECT_EQ(shown(w), QStringLiteral("2024-05-20 08:00:00 至 2024-05-22 17:00:00"));
    ASSERT_TRUE(w.BtnRj->isEnabled());

    // Declining the once-a-day question records nothing and leaves the button usable. The question
    // defaults to no.
    dialogs.answer(false);
    w.BtnRjClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("每天只能日结一次，是否日结？"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("确认信息"));
    EXPECT_FALSE(dialogs.last().defaultYes);
    EXPECT_TRUE(dailyRows().isEmpty());
    EXPECT_TRUE(w.BtnRj->isEnabled());

    dialogs.answer(true);
    w.BtnRjClick();
    EXPECT_FALSE(w.BtnRj->isEnabled());
    // The row is dated today and keeps the period exactly as shown.
    EXPECT_EQ(dailyRows(), QStringList{QStringLiteral("2024-05-22 2024-05-20 08:00:00~2024-05-22 17:00:00")});
    ASSERT_EQ(out.sent.size(), 1u);
    EXPECT_EQ(out.sent[0].how, tj::report::Output::PrintNoDialog);
    EXPECT_TRUE(sheet(0).texts(0).contains(QStringLiteral("日结帐清单")));
    EXPECT_TRUE(sheet(0).texts(0).contains(QStringLiteral("岚川体检中心")));
    // The print time is the server's clock, not the local one.
    EXPECT_TRUE(sheet(0).texts(0).contains(QStringLiteral("打印时间：2024-05-22 17:00:00")));
    EXPECT_EQ(periodOf(sheet(0)), QStringLiteral("2024-05-20 08:00:00 至 2024-05-22 17:00:00"));
    EXPECT_EQ(sheetRow(sheet(0), QStringLiteral("散检")), (QStringList{"1", "120.50", "120.50"}));

    // Opened again the same day: nothing more to record, the query still works.
    w.close();
    // Reopened later the same day: the period now runs from the recorded end to now, but today
    // already has a row, so only the query remains.
    serverAt("2024-05-22 17:30:00");
    w.show();
    EXPECT_FALSE(w.BtnRj->isEnabled());
    EXPECT_EQ(w.LbInfo->text(), QStringLiteral("今天已经日结过了，不需要重复日结！"));
    EXPECT_EQ(shown(w), QStringLiteral("2024-05-22 17:00:00 至 2024-05-22 17:30:00"));
    w.BtnCxClick();
    ASSERT_EQ(out.sent.size(), 2u);
    EXPECT_EQ(out.sent[1].how, tj::report::Output::Preview);
    EXPECT_TRUE(sheet(1).texts(0).contains(QStringLiteral("日结帐清单（查询）")));
    EXPECT_EQ(dailyRows().size(), 1);
}

TEST_F(Settlements, PeriodAcrossTheCutOffIsRecordedAsTwoRowsAndTwoSheets)
{
    // The previous row ends at 20:00 on the 24th, where this period must begin.
    daily("2024-05-24", "2024-05-23 19:00:00", "2024-05-24 20:00:00");
    walkIn("2024-05-25 17:00:00", "10");
    walkIn("2024-05-25 19:00:00", "20");
    serverAt("2024-05-25 20:00:00");
    TFSfyRjie w;
    w.show();
    EXPECT_EQ(shown(w), QStringLiteral("2024-05-24 20:00:00 至 2024-05-25 20:00:00"));
    // The cut-off comes from the fixture's setting, the 25th at 18:00, and lies within the period.
    EXPECT_EQ(w.cutOff(), at("2024-05-25 18:00:00"));

    w.ChkPreview->setChecked(true);
    dialogs.answer(true);
    w.BtnRjClick();
    // Both parts are dated the 25th and meet at the cut-off.
    EXPECT_EQ(dailyRows(), (QStringList{QStringLiteral("2024-05-24 2024-05-23 19:00:00~2024-05-24 20:00:00"),
                                        QStringLiteral("2024-05-25 2024-05-24 20:00:00~2024-05-25 18:00:00"),
                                        QStringLiteral("2024-05-25 2024-05-25 18:00:00~2024-05-25 20:00:00")}));
    ASSERT_EQ(out.sent.size(), 2u);
    EXPECT_EQ(out.sent[0].how, tj::report::Output::Preview);
    EXPECT_EQ(out.sent[1].how, tj::report::Output::Preview);
    // One sheet per part: the 10 paid at 17:00 falls before the cut-off and the 20 paid at 19:00
    // after it.
    EXPECT_EQ(periodOf(sheet(0)), QStringLiteral("2024-05-24 20:00:00 至 2024-05-25 18:00:00"));
    EXPECT_EQ(sheetRow(sheet(0), QStringLiteral("散检")), (QStringList{"1", "10.00", "10.00"}));
    EXPECT_EQ(periodOf(sheet(1)), QStringLiteral("2024-05-25 18:00:00 至 2024-05-25 20:00:00"));
    EXPECT_EQ(sheetRow(sheet(1), QStringLiteral("散检")), (QStringList{"1", "20.00", "20.00"}));

    // The next day's period starts at the end of the later part.
    w.close();
    serverAt("2024-05-26 18:30:00");
    w.show();
    // The next period starts at the end of the later part, not at the cut-off.
    EXPECT_EQ(shown(w), QStringLiteral("2024-05-25 20:00:00 至 2024-05-26 18:30:00"));
    EXPECT_TRUE(w.BtnRj->isEnabled());
}

TEST_F(Settlements, ASplitDayIsRecordedWholeOrNotAtAll)
{
    daily("2024-05-24", "2024-05-23 19:00:00", "2024-05-24 20:00:00");
    // The second row of the day cannot be written.
    db.refuse("insert", "tjian_sfei_rjie", "disk I/O error", "new.kssjian >= '2024-05-25 18:00:00'");
    serverAt("2024-05-25 20:00:00");
    TFSfyRjie w;
    w.show();
    dialogs.answer(true);
    EXPECT_ANY_THROW(w.BtnRjClick());
    EXPECT_EQ(dailyRows().size(), 1);  // only the row of the day before
}

TEST_F(Settlements, ASecondWindowOfTheSameCashierCannotSettleAgain)
{
    serverAt("2024-05-24 23:59:00");
    // All three windows open before any settles, so all three show the same period with the button
    // enabled.
    TFSfyRjie first, second, third;
    first.show();
    second.show();
    third.show();
    ASSERT_TRUE(second.BtnRj->isEnabled());
    dialogs.answer(true);
    first.BtnRjClick();
    ASSERT_EQ(dailyRows().size(), 1);

    // The same day: refused by the once-a-day rule.
    dialogs.answer(true);
    // The once-a-day rule is checked again at the click, not only when the window opens. It raises
    // a warning and puts the same text in LbInfo.
    second.BtnRjClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("今天已经日结过了，不需要重复日结！"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("警告信息"));
    EXPECT_EQ(second.LbInfo->text(), QStringLiteral("今天已经日结过了，不需要重复日结！"));
    EXPECT_EQ(dailyRows().size(), 1);

    // Past midnight the day is new, but the period shown was settled already.
    serverAt("2024-05-25 00:01:00");
    dialogs.answer(true);
    // After midnight the date check passes, but the start this window shows is already settled;
    // the window asks to be reopened and records nothing.
    third.BtnRjClick();
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("请关闭本窗口后重新打开")));
    EXPECT_EQ(dailyRows().size(), 1);
}

TEST_F(Settlements, DailyReprintPrintsAChosenSettlement)
{
    walkIn("2024-05-21 10:00:00", "30");
    daily("2024-05-21", "2024-05-20 08:00:00", "2024-05-21 18:00:00");
    daily("2024-05-22", "2024-05-21 18:00:00", "2024-05-22 18:00:00");
    serverAt("2024-05-23 09:00:00");
    TFSfyRjBda w;
    w.show();
    // Before a settlement is chosen, the period shows today from midnight to midnight.
    EXPECT_EQ(shown(w), QStringLiteral("2024-05-23 00:00:00 至 2024-05-23 00:00:00"));
    // A reprint without a chosen settlement is refused with a message.
    w.BtnBdClick();
    EXPECT_EQ(w.LbInfo->text(), QStringLiteral("请先查询日结日期，再进行补打！"));

    {
        pick(1);  // newest first: the settlement of the 21st
        w.BtnCxrqClick();
    }
    EXPECT_TRUE(w.isChosen());
    // The chosen row's own period is shown, not one worked out from today.
    EXPECT_EQ(shown(w), QStringLiteral("2024-05-20 08:00:00 至 2024-05-21 18:00:00"));
    shot(&w, QStringLiteral("TFSfyRjBda"));
    w.ChkPreview->setChecked(true);
    w.BtnBdClick();
    ASSERT_EQ(out.sent.size(), 1u);
    EXPECT_EQ(out.sent[0].how, tj::report::Output::Preview);
    EXPECT_TRUE(sheet(0).texts(0).contains(QStringLiteral("日结帐清单（补打）")));
    // The 30 paid on the 21st lies within the reprinted period.
    EXPECT_EQ(sheetRow(sheet(0), QStringLiteral("散检")), (QStringList{"1", "30.00", "30.00"}));
}

TEST_F(Settlements, SettlementListsWarnWhenEmptyAndReturnTheChosenRow)
{
    TFRjRqCxun days;
    days.setUserId(cashier);
    days.show();
    // With no rows, OK warns and the list stays open rather than accepting.
    days.BtnOkClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("没有日结日期数据！"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("警告信息"));
    EXPECT_TRUE(days.isVisible());
    days.close();

    TFYjRqCxun months;
    months.setUserId(cashier);
    months.show();
    months.BtnOkClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("没有月结日期数据！"));
    months.close();

    // The same list objects are shown again after rows exist, so the grid reloads on each show.
    daily("2024-05-21", "2024-05-20 08:00:00", "2024-05-21 18:00:00");
    daily("2024-05-22", "2024-05-21 18:00:00", "2024-05-22 18:00:00");
    days.show();
    // Newest first; every row names the cashier.
    EXPECT_EQ(column(days.Grid, 0), (QStringList{"2024-05-22", "2024-05-21"}));
    EXPECT_EQ(column(days.Grid, 1), (QStringList{"收费员甲", "收费员甲"}));
    EXPECT_EQ(days.Grid->summaryText(0), QStringLiteral("共 2 条"));
    shot(&days, QStringLiteral("TFRjRqCxun"));
    // Double-clicking accepts and exposes the row's date and both bounds in `chosen`.
    doubleClick(days.Grid, 1);
    EXPECT_EQ(days.result(), QDialog::Accepted);
    EXPECT_EQ(days.chosen.rqi, QDate(2024, 5, 21));
    EXPECT_EQ(days.chosen.kssjian, at("2024-05-20 08:00:00"));
    EXPECT_EQ(days.chosen.jssjian, at("2024-05-21 18:00:00"));
}

// Two months of a cashier who settles every evening, the cut-off on the 25th
// at 18:00: the first month picked by hand, the second following on.
TEST_F(Settlements, MonthsFollowEachOtherAtTheCutOffAndPrintAgainAlike)
{
    // Both months have a split day on the 25th, with two rows dated that day meeting at 18:00.
    daily("2024-05-20", "2024-05-20 08:00:00", "2024-05-20 19:00:00");
    daily("2024-05-24", "2024-05-20 19:00:00", "2024-05-24 19:00:00");
    daily("2024-05-25", "2024-05-24 19:00:00", "2024-05-25 18:00:00");
    daily("2024-05-25", "2024-05-25 18:00:00", "2024-05-25 19:00:00");
    daily("2024-06-24", "2024-05-25 19:00:00", "2024-06-24 19:00:00");
    daily("2024-06-25", "2024-06-24 19:00:00", "2024-06-25 18:00:00");
    daily("2024-06-25", "2024-06-25 18:00:00", "2024-06-25 19:30:00");
    walkIn("2024-05-21 10:00:00", "100");  // first month
    walkIn("2024-05-25 17:00:00", "10");   // first month, the earlier part of the split day
    walkIn("2024-05-25 18:30:00", "20");   // second month, the later part
    walkIn("2024-06-10 09:00:00", "40");   // second month
    walkIn("2024-06-25 18:10:00", "80");   // after the second month's cut-off

    // First month: the start must be picked; the end is today's cut-off.
    serverAt("2024-05-25 19:10:00");
    TFSfyYjie w;
    w.show();
    shot(&w, QStringLiteral("TFSfyYjie"));
    EXPECT_TRUE(w.BtnKsrq->isEnabled());
    EXPECT_TRUE(w.BtnJsrq->isEnabled());
    EXPECT_FALSE(w.BtnYj->isEnabled());
    EXPECT_TRUE(w.endFound());
    EXPECT_EQ(w.periodEnd(), at("2024-05-25 18:00:00"));
    {
        pick(7);  // the oldest row: the settlement of the 20th
        w.BtnKsrqClick();
    }
    // Picking the 20th's settlement starts the month at that row's start.
    EXPECT_EQ(w.periodStart(), at("2024-05-20 08:00:00"));
    EXPECT_EQ(w.startDate(), QDate(2024, 5, 20));
    ASSERT_TRUE(w.BtnYj->isEnabled());

    dialogs.answer(true);
    w.BtnYjClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("每天只能月结一次，是否月结？"));
    EXPECT_EQ(monthlyRows(), QStringList{QStringLiteral("2024-05-25 2024-05-20~2024-05-25")});
    ASSERT_EQ(out.sent.size(), 1u);
    EXPECT_TRUE(sheet(0).texts(0).contains(QStringLiteral("月结帐清单")));
    EXPECT_EQ(periodOf(sheet(0)), QStringLiteral("2024-05-20 08:00:00 至 2024-05-25 18:00:00"));
    // 100 + 10 = 110 from two visits; the 20 paid at 18:30 lies after the cut-off.
    EXPECT_EQ(sheetRow(sheet(0), QStringLiteral("散检")), (QStringList{"2", "110.00", "110.00"}));

    // The same day again: disabled without a message.
    w.close();
    w.show();
    EXPECT_FALSE(w.BtnYj->isEnabled());
    EXPECT_FALSE(w.BtnKsrq->isEnabled());
    EXPECT_EQ(w.LbInfo->text(), QString());

    // A day without a daily settlement: nothing to close yet.
    w.close();
    serverAt("2024-06-23 10:00:00");
    w.show();
    // No daily row dated 06-23 means no month can end today.
    EXPECT_EQ(w.LbInfo->text(), QStringLiteral("当天没有日结！"));
    EXPECT_FALSE(w.BtnYj->isEnabled());

    // Second month: from the first month's cut-off to this month's.
    w.close();
    serverAt("2024-06-25 19:40:00");
    w.show();
    // After the first month the start follows from it, so it can no longer be picked.
    EXPECT_FALSE(w.BtnKsrq->isEnabled());
    EXPECT_EQ(shown(w), QStringLiteral("2024-05-25 18:00:00 至 2024-06-25 18:00:00"));
    ASSERT_TRUE(w.BtnYj->isEnabled());
    // 查询 shows the month's sheet in the preview, whatever 打印预览 says,
    // and records nothing.
    const bool preview = w.ChkPreview->isChecked();
    w.ChkPreview->setChecked(false);
    w.BtnCxClick();
    ASSERT_EQ(out.sent.size(), 2u);
    EXPECT_EQ(out.sent[1].how, tj::report::Output::Preview);
    EXPECT_TRUE(sheet(1).texts(0).contains(QStringLiteral("月结帐清单（查询）")));
    EXPECT_EQ(periodOf(sheet(1)), QStringLiteral("2024-05-25 18:00:00 至 2024-06-25 18:00:00"));
    // 20 + 40 = 60 from two visits; the 80 paid at 18:10 on 06-25 lies after this month's cut-off.
    EXPECT_EQ(sheetRow(sheet(1), QStringLiteral("散检")), (QStringList{"2", "60.00", "60.00"}));
    EXPECT_EQ(monthlyRows().size(), 1);
    EXPECT_TRUE(w.BtnYj->isEnabled());

    // The preview box is restored, so the settlement prints as it would have without the query.
    w.ChkPreview->setChecked(preview);
    dialogs.answer(true);
    w.BtnYjClick();
    EXPECT_EQ(monthlyRows(), (QStringList{QStringLiteral("2024-05-25 2024-05-20~2024-05-25"),
                                          QStringLiteral("2024-06-25 2024-05-25~2024-06-25")}));
    ASSERT_EQ(out.sent.size(), 3u);
    out.sent.erase(out.sent.begin() + 1);  // the query's sheet: the settlement's sheets follow in order
    // After the erase, index 1 is the second month's settlement sheet.
    EXPECT_EQ(sheetRow(sheet(1), QStringLiteral("散检")), (QStringList{"2", "60.00", "60.00"}));

    // Both months printed again cover the periods printed at settlement time.
    TFSfyYjBda again;
    again.show();
    again.ChkPreview->setChecked(true);
    // Reprinting before a month is chosen is refused.
    again.BtnBdClick();
    EXPECT_EQ(again.LbInfo->text(), QStringLiteral("请先查询月结日期，再进行补打！"));
    // The list is newest first, so row 1 (May) is reprinted before row 0 (June), making sheets 2
    // and 3 follow sheets 0 and 1.
    for (int row : {1, 0}) {
        pick(row);
        again.BtnCxrqClick();
        again.BtnBdClick();
    }
    ASSERT_EQ(out.sent.size(), 4u);
    EXPECT_TRUE(sheet(2).texts(0).contains(QStringLiteral("月结帐清单（补打）")));
    EXPECT_EQ(periodOf(sheet(2)), periodOf(sheet(0)));
    EXPECT_EQ(periodOf(sheet(3)), periodOf(sheet(1)));
    EXPECT_EQ(sheet(3).texts(0).mid(4), sheet(1).texts(0).mid(4));  // the same figures below the title

    // A month whose start day lost its daily settlements cannot be printed again.
    db.execute(QStringLiteral("delete from tjian_sfei_rjie where rqi='2024-05-25'"));
    {
        pick(0);
        again.BtnCxrqClick();
    }
    EXPECT_EQ(again.LbInfo->text(), QStringLiteral("月结开始日期没有日结！"));
    EXPECT_FALSE(again.BtnBd->isEnabled());
    shot(&again, QStringLiteral("TFSfyYjBda"));
}

TEST_F(Settlements, FirstMonthPickedBackwardsCannotBeRecorded)
{
    daily("2024-05-20", "2024-05-20 08:00:00", "2024-05-20 19:00:00");
    daily("2024-05-22", "2024-05-20 19:00:00", "2024-05-22 19:00:00");
    daily("2024-05-24", "2024-05-22 19:00:00", "2024-05-24 19:00:00");
    // No row is dated the 25th, so the end cannot be found and LbInfo says so from the start.
    serverAt("2024-05-25 10:00:00");
    TFSfyYjie w;
    w.show();
    EXPECT_EQ(w.LbInfo->text(), QStringLiteral("当天没有日结！"));
    pick(0);  // start: the settlement of the 24th
    pick(2);  // end: the settlement of the 20th
    pick(2);  // start again: the settlement of the 20th
    // Each click consumes the next pick in order. This one takes the 24th's row, whose start
    // (05-22 19:00) becomes the month's start.
    w.BtnKsrqClick();
    EXPECT_EQ(w.LbInfo->text(), QStringLiteral("当天没有日结！"));  // the end is still missing
    EXPECT_FALSE(w.BtnYj->isEnabled());
    // The end taken from the 20th's row (19:00) lies before the chosen start, so the window
    // refuses and stays disabled.
    w.BtnJsrqClick();
    EXPECT_EQ(shown(w), QStringLiteral("2024-05-22 19:00:00 至 2024-05-20 19:00:00"));
    EXPECT_EQ(w.LbInfo->text(), QStringLiteral("月结开始时间晚于结束时间，请重新选择！"));
    EXPECT_FALSE(w.BtnYj->isEnabled());
    // The third pick, the 20th, moves the start to 08:00, before the end; the message clears and
    // BtnYj is enabled.
    w.BtnKsrqClick();
    EXPECT_EQ(shown(w), QStringLiteral("2024-05-20 08:00:00 至 2024-05-20 19:00:00"));
    EXPECT_EQ(w.LbInfo->text(), QString());
    EXPECT_TRUE(w.BtnYj->isEnabled());
}

TEST_F(Settlements, ASecondMonthlyWindowOfTheSameCashierCannotSettleAgain)
{
    // An existing monthly row makes this month not the first, so its start is derived rather than
    // picked.
    db.execute(SqlText::format(
        "insert into tjian_sfei_yjie(yhid, rqi, ksrqi, jsrqi) values(%d, '2024-04-25', '2024-04-20', '2024-04-25')",
        cashier));
    daily("2024-04-25", "2024-04-24 19:00:00", "2024-04-25 19:00:00");
    daily("2024-05-24", "2024-05-23 19:00:00", "2024-05-24 19:00:00");
    daily("2024-05-25", "2024-05-24 19:00:00", "2024-05-25 18:00:00");
    daily("2024-05-25", "2024-05-25 18:00:00", "2024-05-25 19:00:00");
    serverAt("2024-05-25 23:59:00");
    TFSfyYjie first, second, third;
    first.show();
    second.show();
    third.show();
    ASSERT_TRUE(second.BtnYj->isEnabled());
    dialogs.answer(true);
    first.BtnYjClick();
    // The earlier monthly row plus the one just recorded.
    ASSERT_EQ(monthlyRows().size(), 2);

    dialogs.answer(true);
    // Refused at the click on the same day, as with the daily window, and the text is repeated in
    // LbInfo.
    second.BtnYjClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("今天已经月结过了，不需要重复月结！"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("警告信息"));
    EXPECT_EQ(second.LbInfo->text(), dialogs.last().text);

    // Past midnight: a new day, but the month this window shows was closed.
    serverAt("2024-05-26 00:01:00");
    dialogs.answer(true);
    third.BtnYjClick();
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("请关闭本窗口后重新打开")));
    EXPECT_EQ(monthlyRows().size(), 2);
    // The refused clicks printed nothing; only the first window's sheet was sent.
    EXPECT_EQ(out.sent.size(), 1u);
}

// The first month closed with the keyboard alone: the focus waits on the
// start's "...", the list is worked with arrows and Enter, Alt+J settles.
TEST_F(Settlements, FirstMonthWithTheKeyboardAlone)
{
    daily("2024-05-20", "2024-05-20 08:00:00", "2024-05-20 19:00:00");
    daily("2024-05-24", "2024-05-20 19:00:00", "2024-05-24 19:00:00");
    serverAt("2024-05-24 19:10:00");
    TFSfyYjie w;
    w.show();
    QApplication::setActiveWindow(&w);
    // For a first month the focus opens on the start's "..." button.
    ASSERT_EQ(QApplication::focusWidget(), w.BtnKsrq);
    // The handler runs once the list opens as a modal; focus is then on the grid view, so the keys
    // work the rows directly.
    modals.then([&](QDialog* d) {
        auto* list = qobject_cast<TFRjRqCxun*>(d);
        ASSERT_NE(list, nullptr);
        QApplication::setActiveWindow(d);
        ASSERT_EQ(d->focusWidget(), list->Grid->view());
        QTest::keyClick(d->focusWidget(), Qt::Key_Down);  // from the newest to the 20th
        QTest::keyClick(d->focusWidget(), Qt::Key_Return);
    });
    // Space on the focused button opens the list, which the handler works and accepts.
    QTest::keyClick(w.BtnKsrq, Qt::Key_Space);
    // The handler has been used up, so the list really did open.
    EXPECT_FALSE(modals.pending());
    QApplication::setActiveWindow(&w);
    // The focus returns to the start button after the list closes.
    ASSERT_EQ(w.focusWidget(), w.BtnKsrq);
    EXPECT_EQ(shown(w), QStringLiteral("2024-05-20 08:00:00 至 2024-05-24 19:00:00"));
    ASSERT_TRUE(w.BtnYj->isEnabled());

    dialogs.answer(true);
    // Alt+J is sent to whatever holds the focus; the settle button's shortcut must answer it from
    // there.
    QTest::keyClick(w.focusWidget(), Qt::Key_J, Qt::AltModifier);
    // Gives the event loop time to deliver the shortcut and the dialogs before checking.
    QTest::qWait(250);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("每天只能月结一次，是否月结？"));
    EXPECT_EQ(monthlyRows(), QStringList{QStringLiteral("2024-05-24 2024-05-20~2024-05-24")});
    EXPECT_EQ(out.sent.size(), 1u);
}

TEST_F(Settlements, MonthWithoutDailySettlementOnItsStartDay)
{
    // The previous month ended on 05-25, but the only daily row is dated 06-25. The start day
    // therefore has no settlement, while today's row supplies the end.
    db.execute(SqlText::format(
        "insert into tjian_sfei_yjie(yhid, rqi, ksrqi, jsrqi) values(%d, '2024-05-25', '2024-05-20', '2024-05-25')",
        cashier));
    daily("2024-06-25", "2024-05-25 19:00:00", "2024-06-25 19:00:00");
    serverAt("2024-06-25 19:30:00");
    TFSfyYjie w;
    w.show();
    EXPECT_EQ(w.LbInfo->text(), QStringLiteral("月结开始日期没有日结！"));
    EXPECT_FALSE(w.startFound());
    EXPECT_TRUE(w.endFound());
    EXPECT_FALSE(w.BtnYj->isEnabled());
    EXPECT_FALSE(w.BtnKsrq->isEnabled());  // only for the first month
}

}  // namespace
