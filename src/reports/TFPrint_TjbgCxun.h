// The report query: persons found by unit, name, archive number,
// examination number or registration date; the completed visits of the
// chosen person, whose reports are printed again on request.
#pragma once

#include "reports/QueryWindow.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tj::ui {
class DetailLink;
}

namespace tj::reports {

class TFPrint_TjbgCxun : public QueryWindow {
    Q_OBJECT
public:
    explicit TFPrint_TjbgCxun(QWidget* parent = nullptr);

    bool Search() override;

    QCheckBox* ChkDwei = nullptr;   // 按单位：
    QCheckBox* ChkXming = nullptr;  // 按姓名：
    QCheckBox* ChkDahao = nullptr;  // 档案号：
    QCheckBox* ChkTjhao = nullptr;  // 体检号：
    QCheckBox* ChkRqi = nullptr;    // 按日期：
    QLineEdit* EdtXming = nullptr;
    QLineEdit* EdtDahao = nullptr;
    QLineEdit* EdtTjhao = nullptr;
    QCheckBox* ChkYlan = nullptr;   // 打印预览
    QPushButton* BtnPrintReport = nullptr;
    QPushButton* BtnPrintList = nullptr;

    db::Query QryDwei;    // units and person categories, shown by name in the person list
    db::Query QryRylbie;
    db::Query QrySfei;    // the chosen person's completed visits
    ui::DataGrid* GridSfei = nullptr;

public slots:
    void BtnPrintReportClick();
    void BtnPrintListClick();

private:
    // A warning for a filter box; its edit takes the focus.
    bool refuse(QLineEdit* edit, const QString& text);

    ui::DetailLink* visits_ = nullptr;
};

}  // namespace tj::reports
