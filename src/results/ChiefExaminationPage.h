// The chief examination of one visit, shared by the chief-examination
// window and the centralised entry: the items still unchecked (with a line
// per department that still has some), the overall summary generated from
// the department summaries, the advice from the diagnosis dictionary, the
// visit's diagnoses marked where the dictionary has no entry, the save that
// completes the visit, the completion box, and the previous visit's summary.
#pragma once

#include "platform/db/Query.h"
#include "platform/db/WorkingTable.h"

#include <QObject>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tj::ui {
class DataGrid;
class DateEdit;
class WorkingWindow;
}  // namespace tj::ui

namespace tj::results {

class VisitBadge;
class VisitHeader;

class ChiefExaminationPage : public QObject {
    Q_OBJECT
public:
    // person: the window's person query; generating and saving need a row
    // in it. header: the person's texts the report prints. badge: the
    // loaded number and where the information line is shown.
    ChiefExaminationPage(ui::WorkingWindow* window, db::Query& person, VisitHeader* header, VisitBadge* badge);
    ~ChiefExaminationPage() override;

    // The pages and the panel the windows place: the summary and advice
    // boxes with date and examiner ("总检录入"); the buttons, boxes, note and
    // diagnosis list; the unchecked items ("未检查体检项目"); the previous
    // visit's summary ("上次总检").
    QWidget* entryPage() const { return entry_; }
    QWidget* actionsPanel() const { return actions_; }
    QWidget* uncheckedPage() const { return unchecked_; }
    QWidget* previousPage() const { return previous_; }

    // Showing the window: working table made anew, date := the server's
    // day, examiner := the logged-in user, boxes cleared, completion box
    // unticked without writing, lists closed.
    void FormShow();
    // No visit (an unknown number): information line, boxes, diagnosis
    // list, unchecked items and the previous summary cleared.
    void ClearVisit();
    // Loads the chief examination of a found visit. Returns whether all of
    // its items are checked (the summary, advice and diagnoses were loaded).
    bool LoadChiefExamination(const QString& tjhao);

    void BitBtn1Click();  // 生成总结与建议
    bool BBtnSaveClick();
    // The completion box as clicked by the user.
    void ChkBx_wcbzhiClick();
    // A diagnosis completed or corrected in the diagnosis dictionary.
    void DBGrdDBTbVw_ZdjlunDblClick(int row);
    // 打印报告: the examination report of the number shown, cover and body,
    // in the preview when 打印预览 is ticked, else to the printer.
    void BBtnPrintClick();

    // The loaded visit; empty while none is.
    const QString& visit() const { return visit_; }
    // Whether the loaded visit still has unchecked items in the database.
    bool hasUncheckedItems() const;

    db::Query QryYhu;        // users, for the chief examiner
    db::Query QryWjxm;       // the visit's unchecked result rows
    db::Query QryWjks;       // departments with unchecked rows and their count
    db::WorkingTable ZjZdjlun;  // #tjian_zjian_zdjlun

    QPlainTextEdit* Mm_zjie = nullptr;
    QPlainTextEdit* Mm_jyi = nullptr;
    ui::DateEdit* dtpZjSjian = nullptr;
    QComboBox* DBLkpCmbBx_Zjysheng = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BBtnSave = nullptr;
    QPushButton* BBtnPrint = nullptr;
    QCheckBox* ChkBx_wcbzhi = nullptr;
    QCheckBox* ChkBx_Preview = nullptr;
    QLabel* LblNote = nullptr;
    ui::DataGrid* DBGrdZdjlun = nullptr;
    ui::DataGrid* cxGrdWjxm = nullptr;
    ui::DataGrid* cxGrdWjks = nullptr;
    QLabel* LblPrevious = nullptr;
    QPlainTextEdit* MmPreviousZjie = nullptr;
    QPlainTextEdit* MmPreviousJyi = nullptr;

private:
    void setCompletion(bool ticked);  // from code: no writes
    void applyCompletion();
    void fillDiagnoses();
    void showPrevious();
    // The visit completed or open again: zjbzhi and tjztai of the visit,
    // djbzhi of the person (inside the caller's transaction).
    void writeStatus(bool completed);

    ui::WorkingWindow* window_;
    db::Query& person_;
    VisitHeader* header_;
    VisitBadge* badge_;
    QString visit_;
    QWidget* entry_ = nullptr;
    QWidget* actions_ = nullptr;
    QWidget* unchecked_ = nullptr;
    QWidget* previous_ = nullptr;
};

}  // namespace tj::results
