/*
 * Offers a dialog for composing a result text from common phrases. The grid lists tjian_cjjguo
 * rows, filtered by xmid_ once FormShow reopens the query. A click or Space on a row appends its
 * jguo text to the memo, and the mark buttons append punctuation. 清空 empties the memo. 确定 stores
 * the memo in result_ and accepts only when the text fits ResultTextBytes; otherwise the dialog
 * stays open.
 */
#include "results/TFSelect_JcJguo.h"

#include "core/TDM.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/Validators.h"
#include "results/VisitHeader.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTreeView>
#include <QVBoxLayout>

namespace tj::results {

TFSelect_JcJguo::TFSelect_JcJguo(QWidget* parent) : ui::WorkingWindow(parent), QryCjjguo(core::TDM::instance().Connection())
{
    setWindowTitle(QStringLiteral("选择检查结果"));
    QryCjjguo.setSql(QStringLiteral("select * from tjian_cjjguo"));
    closeOnClose({&QryCjjguo});

    cxGrdCjjguo = new ui::DataGrid(this);
    ui::AddColumns(*cxGrdCjjguo, {{"jguo", "结果", 270}, {"pyjma", "拼音简码", 130}, {"xhao", "序号", 50}});
    cxGrdCjjguo->addSummary({0, ui::GridSummary::Kind::Count, QStringLiteral("共 %d 条")});
    cxGrdCjjguo->setSortingEnabled(false);
    cxGrdCjjguo->setQuery(&QryCjjguo);
    connect(cxGrdCjjguo, &ui::DataGrid::rowClicked, this, &TFSelect_JcJguo::cxGrdCjjguoCellClick);
    // Space on a row takes its phrase, as a click does.
    SpaceClicks(cxGrdCjjguo, [this](int row) { cxGrdCjjguoCellClick(row); });

    MmJguo = new QPlainTextEdit(this);
    MmJguo->setTabChangesFocus(true);
    auto* marks = new QGridLayout;
    const char* const punctuation[] = {"，", "。", "；", "？", "、"};
    // i places each button two to a row, at row i/2 and column i%2: the five marks fill (0,0) to
    // (2,0), so 清空 gets i=5 and lands at (2,1).
    int i = 0;
    for (const char* mark : punctuation) {
        const QString text = QString::fromUtf8(mark);
        auto* b = new QPushButton(text, this);
        // Without autoDefault a focused button does not become the dialog's default.
        b->setAutoDefault(false);
        b->setFixedWidth(40);
        connect(b, &QPushButton::clicked, this, [this, text] { AppendText(text); });
        marks->addWidget(b, i / 2, i % 2);
        ++i;
    }
    BtnClear = new QPushButton(QStringLiteral("清空"), this);
    BtnClear->setAutoDefault(false);
    connect(BtnClear, &QPushButton::clicked, MmJguo, &QPlainTextEdit::clear);
    marks->addWidget(BtnClear, i / 2, i % 2);

    BBtnOk = new QPushButton(QStringLiteral("确定(&O)"), this);
    BBtnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    BBtnOk->setAutoDefault(false);
    BBtnCancel->setAutoDefault(false);
    connect(BBtnOk, &QPushButton::clicked, this, [this] {
        // The composition goes into a result cell: no longer than the cell holds.
        const QString text = MmJguo->toPlainText();
        // On refusal the memo keeps the text and takes focus back, and result_ is left as it was
        // (empty after FormShow).
        if (!ui::FitsOrWarn(QStringLiteral("检查结果"), text, ResultTextBytes)) {
            MmJguo->setFocus(Qt::OtherFocusReason);
            return;
        }
        result_ = text;
        accept();
    });
    connect(BBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxGrdCjjguo, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(MmJguo, 1);
    middle->addLayout(marks);
    layout->addLayout(middle);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BBtnOk);
    buttons->addWidget(BBtnCancel);
    layout->addLayout(buttons);
    resize(520, 460);
    setFixedSize(size());
}

void TFSelect_JcJguo::FormShow()
{
    MmJguo->clear();
    result_.clear();
    // Closing and reopening re-reads the phrases on each showing; the filter is set after the
    // open, e.g. xmid_ 12 gives "xmid=12".
    QryCjjguo.close();
    QryCjjguo.open();
    QryCjjguo.setFilter(QStringLiteral("xmid=%1").arg(xmid_));
    cxGrdCjjguo->view()->setFocus();
}

void TFSelect_JcJguo::cxGrdCjjguoCellClick(int row)
{
    // Ignores clicks on no row (-1) or past the last record, and any click while the query is
    // closed.
    if (row < 0 || !QryCjjguo.isOpen() || row >= QryCjjguo.recordCount())
        return;
    AppendText(QryCjjguo.value(row, QryCjjguo.fieldIndex(QStringLiteral("jguo"))).toString());
}

void TFSelect_JcJguo::AppendText(const QString& text)
{
    // A fresh cursor at the document's end appends the text wherever the caret was; setTextCursor
    // then puts the caret after it.
    QTextCursor end(MmJguo->document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
    MmJguo->setTextCursor(end);
}

}  // namespace tj::results
