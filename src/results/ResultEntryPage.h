// The result page of a department of one visit, shared by the doctor's
// workstation (the doctor's own department) and the centralised entry (every
// examination department of the visit): the department list, the result
// grid over the working copy #tjian_jguo with the evaluation of each result
// confirmed with Enter, the findings, the department summary, the doctor,
// the lock box and the save of results, summary and diagnoses in one
// transaction.
#pragma once

#include "platform/db/Query.h"
#include "platform/db/WorkingTable.h"
#include "platform/ui/WorkingTableEditor.h"
#include "results/DepartmentFindings.h"
#include "results/PreviousResults.h"
#include "results/ResultEvaluation.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QPushButton;
class QTextEdit;

namespace tj::ui {
class DataGrid;
class WorkingWindow;
}  // namespace tj::ui

namespace tj::results {

class TFSelect_JcJguo;

class ResultEntryPage : public QObject {
    Q_OBJECT
public:
    enum class Departments {
        Own,  // the logged-in user's department, when the visit has items of it
        All,  // every examination department of the visit, starting at the user's own
    };

    // person: the window's person query (the visit's header); the page
    // works only while it holds a row.
    ResultEntryPage(ui::WorkingWindow* window, db::Query& person, Departments departments);
    ~ResultEntryPage() override;

    // The grid with the summary box under it, and the side panel with the
    // doctor, the save button, the lock box and the department list; the
    // window places both.
    QWidget* resultsPanel() const { return results_; }
    QWidget* sidePanel() const { return side_; }

    // Showing the window: lists opened (by the window), working tables
    // made anew, doctor := the logged-in user, summary cleared, grid closed.
    void FormShow();
    // A new search: the grid is closed (nothing is loaded).
    void CloseGrid();
    // Opens the department list of a visit and loads its department.
    void OpenVisit(const QString& tjhao);
    void LoadDepartmentResults();
    void DBGrdDBTbVw_KshiCellClick(int row);
    bool BBtnSaveClick();
    void ChkBx_wcbzhiClick();
    void cxGrdDBTbVw_TjJguoDblClick();
    void cxGrdDBTbVw_TjJguoycbzhiPropertiesEditValueChanged(int row, bool checked);
    // 确认检验结果(&J): every unchecked row whose result an analyser sent
    // (and that still holds it) is confirmed as Enter confirms a typed one.
    // Returns the rows confirmed.
    int BBtnConfirmLabClick();
    // Runs the findings on the grid's rows and puts their text into the
    // summary box (Enter on the last row).
    void RunFindings();

    // Controls in which Enter keeps its own meaning (the number box, memo boxes).
    void exempt(QWidget* control);
    // Runs after a successful save.
    std::function<void()> afterSave;

    // The loaded visit and department; empty and 0 while none is.
    const QString& visit() const { return visit_; }
    int department() const { return ksid_; }
    const QString& pendingSummary() const { return pending_; }
    const PreviousResults& previousResults() const { return previous_; }
    bool locked() const;
    // The picker, made on first use.
    TFSelect_JcJguo* picker();

    db::Query QryYhu;     // users, for the doctor
    db::Query QryXmu;     // items, naming the rows
    db::Query QryZhxmu;   // combined items, naming the groups
    db::Query QryCjjguo;  // common results, offered in the result cell
    db::Query QryKshi;    // the visit's department list
    db::WorkingTable TjJguo;  // #tjian_jguo

    ui::DataGrid* cxGrdTjJguo = nullptr;
    ui::WorkingTableEditor* Editor = nullptr;
    QGroupBox* GrpXjie = nullptr;
    QTextEdit* RchEdt_xjie = nullptr;
    QComboBox* DBLkpCmbBx_Tjysheng = nullptr;
    QPushButton* BBtnSave = nullptr;
    QPushButton* BBtnConfirmLab = nullptr;
    QCheckBox* ChkBx_wcbzhi = nullptr;
    ui::DataGrid* DBGrdKshi = nullptr;

    // Columns of the result grid.
    int colXmid = -1, colJcjguo = -1, colDwei = -1, colJcbzhi = -1, colYcbzhi = -1, colCkxxian = -1,
        colCksxian = -1, colTshi = -1, colSzjgbzhi = -1, colPrevious = -1, colChange = -1, colPreviousDate = -1,
        colZhxmid = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool onEnter(const ui::WorkingTableEditor::Enter& e);
    bool onKey(QKeyEvent* key, QWidget* focus);
    bool EvaluateRow(int row, const QString& text);
    void MoveAfterEnter(int row, int column);
    void applyLock();
    ResultReference referenceOf(int row) const;
    bool hasRows() const;
    QString rowText(int row, const char* field) const;
    std::vector<FindingsRow> findingsRows() const;
    const PreviousResult* previousOf(int row) const;
    QWidget* makeResultEditor(QWidget* parent, int row);

    ui::WorkingWindow* window_;
    db::Query& person_;
    Departments departments_;
    QString visitNumber_;  // the visit whose department list is open
    QString visit_;        // the visit whose rows the grid holds
    int ksid_ = 0;         // the department whose rows the grid holds
    QString pending_;
    PreviousResults previous_;
    QWidget* results_ = nullptr;
    QWidget* side_ = nullptr;
    QPointer<TFSelect_JcJguo> picker_;
};

}  // namespace tj::results
