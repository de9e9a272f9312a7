// The common-result picker: the doctor composes a longer result of one item
// from its common results and a few punctuation marks.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/WorkingWindow.h"

class QPlainTextEdit;
class QPushButton;

namespace tj::ui {
class DataGrid;
}

namespace tj::results {

// A result cell holds at most this many GBK bytes (tjian_jguo.jcjguo).
constexpr int ResultTextBytes = 500;

class TFSelect_JcJguo : public ui::WorkingWindow {
    Q_OBJECT
public:
    explicit TFSelect_JcJguo(QWidget* parent = nullptr);

    // The item whose common results are offered; set before showing.
    void setItem(qint64 xmid) { xmid_ = xmid; }
    // The composed text, taken by the caller after OK.
    QString result() const { return result_; }

    void FormShow() override;
    // A row of the list: its phrase is appended to the composition.
    void cxGrdCjjguoCellClick(int row);
    void AppendText(const QString& text);

    db::Query QryCjjguo;
    ui::DataGrid* cxGrdCjjguo = nullptr;
    QPlainTextEdit* MmJguo = nullptr;
    QPushButton* BtnClear = nullptr;
    QPushButton* BBtnOk = nullptr;
    QPushButton* BBtnCancel = nullptr;

private:
    qint64 xmid_ = 0;
    QString result_;
};

}  // namespace tj::results
