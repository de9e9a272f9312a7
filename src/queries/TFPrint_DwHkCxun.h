// Unit receipts (单位回款查询): per unit and for a date range, what was
// charged to the units' accounts, what the units paid, and what they still
// owe at the end of the range, with the visits behind each figure.
//
//   记帐   visits on account charged in the range (by charge time sfsjian);
//   回款   visits whose payment was recorded in the range (by jzsjian),
//          whenever they were charged;
//   未回款 visits on account charged up to the range's last day and not
//          paid by then (paid later, or not yet).
//
// Only visits in force count: not cancelled, with their charge lines in
// force (hsbzhi=1) summed as the amount, of persons belonging to a unit.
#pragma once

#include "reports/QueryWindow.h"

class QLabel;
class QRadioButton;
class QTabWidget;

namespace tj::queries {

class TFPrint_DwHkCxun : public reports::QueryWindow {
    Q_OBJECT
public:
    enum class Figure { Billed, Received, Outstanding };

    explicit TFPrint_DwHkCxun(QWidget* parent = nullptr);

    bool Search() override;
    void FormShow() override;
    QString PrintTitle() const override;
    QString PrintSubtitle() const override;
    ui::DataGrid* PrintGrid() const override;

    // One line per unit with its three figures (count and amount each);
    // unit 0 for every unit.
    static QString SummaryStatement(int unit, const QString& rangeStart, const QString& rangeEnd);
    // The visits of one unit behind one figure.
    static QString DetailStatement(int unit, Figure figure, const QString& rangeStart, const QString& rangeEnd);

    // The figure the detail shows, and showing another (the detail tab in front).
    Figure figure() const;
    void ShowDetail(Figure figure);

    QCheckBox* ChkDwei = nullptr;
    QTabWidget* PageControl = nullptr;
    ui::DataGrid* GridMx = nullptr;  // 明细: the visits of the current unit
    QRadioButton* RbJz = nullptr;    // 记帐
    QRadioButton* RbHk = nullptr;    // 回款
    QRadioButton* RbWhk = nullptr;   // 未回款
    QLabel* LblDwei = nullptr;       // the unit the detail shows
    db::Query QryMx;

public slots:
    // Double click (or Enter) on a unit's line: the visits behind the figure
    // of the column it is in, on the detail tab.
    void GridDblClick();

private:
    // Reopens the detail for the current unit line and the chosen figure.
    void LoadDetail();
    QString rangeStartShown_, rangeEndShown_;  // the range of the last query
};

}  // namespace tj::queries
