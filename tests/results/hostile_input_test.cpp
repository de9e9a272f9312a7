// Hostile input through the doctors' windows: result cells, the department
// summary and the chief examiner's summary and advice. Each text is stored
// as the box shows it, or refused with a message in Chinese.
#include "ResultsFixture.h"

#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "results/ChiefExaminationPage.h"
#include "results/ResultEntryPage.h"
#include "results/TFSelect_JcJguo.h"
#include "results/TFTjJguo_Fklru.h"
#include "results/TFTjJguo_Jzlru.h"
#include "results/TFZjlru.h"
#include "results/VisitHeader.h"
#include "support/HostileInput.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

using tj::db::SqlText;
using tj::test::HostileField;
using tj::test::Held;

namespace {

class HostileResults : public tj::test::ResultsTest {};

// The result cells and the department summary of both windows with a
// result-entry page: the department doctor's own and the centralised entry
// (every department, the doctor's 内科 shown first).
TEST_F(HostileResults, TheDepartmentResultsAndSummaryOfBothEntryWindows)
{
    tj::results::TFTjJguo_Fklru single;
    tj::results::TFTjJguo_Jzlru central;
    const std::pair<tj::results::VisitWindow*, tj::results::ResultEntryPage*> windows[] = {{&single, single.Page},
                                                                                           {&central, central.Results}};
    for (const auto& [w, page] : windows) {
        SCOPED_TRACE(w->windowTitle().toStdString());
        open(*w);
        // The visit loaded and, once saved, unlocked again for the next text.
        auto reopen = [=] {
            search(w->Header->EdtTjhao, QStringLiteral("0-1"));
            if (page->locked())
                page->ChkBx_wcbzhi->click();
        };
        // Saved without generating the summary, so the box is stored as typed.
        auto save = [=, this] {
            dialogs.answer(false);
            return page->BBtnSaveClick();
        };
        // Row 0 is 血糖 (a number is expected), row 1 心脏听诊 (free text).
        auto resultCell = [&](int row, int item) {
            return HostileField{
                .name = QStringLiteral("检查结果 %1").arg(row),
                .editor = [=] {
                    page->Editor->focus(row, QStringLiteral("jcjguo"));
                    return page->cxGrdTjJguo->currentEditor();
                },
                .save = save,
                .stored = [=, this] {
                    return text(SqlText::format("select jcjguo from tjian_jguo where tjhao='0-1' and xmid=%d", item));
                },
                .prepare = reopen,
            };
        };
        const HostileField summary{
            .name = QStringLiteral("科室小结"),
            .editor = [=] { return page->RchEdt_xjie; },
            .save = save,
            .stored = [=, this] {
                return text(SqlText::format("select xjie from tjian_jguo_xjie where tjhao='0-1' and ksid=%d", nk));
            },
            .prepare = reopen,
        };
        EXPECT_TRUE(Held(tj::test::TypeHostileInput({resultCell(0, xt), resultCell(1, xzt), summary}, dialogs)));
        w->close();
    }
}

// The picker hands its composition to the result cell only when the cell can hold it.
TEST_F(HostileResults, TheCommonResultPicker)
{
    tj::results::TFSelect_JcJguo picker;
    picker.setItem(xzt);
    open(picker);
    const HostileField composition{
        .name = QStringLiteral("选择检查结果"),
        .editor = [&] { return picker.MmJguo; },
        .save = [&] {
            picker.BBtnOk->click();
            return picker.result() == picker.MmJguo->toPlainText();
        },
        .stored = [&] { return picker.result(); },
        .prepare = [&] { open(picker); },
    };
    EXPECT_TRUE(Held(tj::test::TypeHostileInput({composition}, dialogs)));

    // One byte more than a result cell holds stays in the picker.
    open(picker);
    picker.MmJguo->setPlainText(QString(tj::results::ResultTextBytes + 1, QLatin1Char('x')));
    picker.BBtnOk->click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("检查结果太长：最多 500 个字节（一个汉字占两个字节），现在是 501 个字节！"));
    EXPECT_TRUE(picker.isVisible());
    EXPECT_NE(picker.result().size(), tj::results::ResultTextBytes + 1);
}

TEST_F(HostileResults, TheChiefExaminersSummaryAndAdvice)
{
    storeResults(QStringLiteral("0-1"), ybjc, QStringLiteral("未见异常。"), {});
    storeResults(QStringLiteral("0-1"), nk, QStringLiteral("血糖偏高。"), {QStringLiteral("血糖偏高")});
    storeResults(QStringLiteral("0-1"), wk, QStringLiteral("未见异常。"), {});
    tj::results::TFZjlru w;
    open(w);
    auto* page = w.Page;
    auto reopen = [&] {
        search(w.Header->EdtTjhao, QStringLiteral("0-1"));
        if (page->ChkBx_wcbzhi->isChecked())
            page->ChkBx_wcbzhi->click();
    };
    auto memo = [&](const QString& name, QPlainTextEdit* box, const char* column) {
        return HostileField{
            .name = name,
            .editor = [=] { return box; },
            .save = [=] { return page->BBtnSaveClick(); },
            .stored = [=, this] {
                return text(QStringLiteral("select %1 from tjian_jguo_zjian where tjhao='0-1'").arg(QLatin1String(column)));
            },
            .prepare = reopen,
        };
    };
    EXPECT_TRUE(Held(tj::test::TypeHostileInput({memo(QStringLiteral("总检总结"), page->Mm_zjie, "tjzjie"),
                                          memo(QStringLiteral("总检建议"), page->Mm_jyi, "zjjyi")},
                                         dialogs)));
}

}  // namespace
