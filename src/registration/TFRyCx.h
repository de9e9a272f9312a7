// The person search of the individual registration: by archive number,
// by part of the name or by part of the name's initials; a double click
// (or Enter) on a person returns the person's archive number.
#pragma once

#include "platform/db/Query.h"
#include "registration/PersonFields.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tj::ui {
class DataGrid;
}

namespace tj::registration {

class TFRyCx : public QDialog {
    Q_OBJECT
public:
    explicit TFRyCx(QWidget* parent = nullptr);
    ~TFRyCx() override;

    db::Query QryRyuan;
    PersonLists Lists;
    QLineEdit* EdtId = nullptr;     // 档案号
    QLineEdit* EdtXming = nullptr;  // 姓名
    QLineEdit* EdtPyjma = nullptr;  // 姓名简码
    QPushButton* BtnQuery = nullptr;
    QPushButton* BtnCancel = nullptr;
    ui::DataGrid* cxGrdRyuan = nullptr;

    // The archive number chosen (0 before a person was chosen).
    int chosenId() const { return chosenId_; }

    // The condition of the boxes: "1=1", then " and id=%s ",
    // " and xming like '%%%s%%' " and " and pyjma like '%%%s%%' " for the
    // boxes with text, the texts quoted; nothing when the archive number is
    // not a number.
    static std::optional<QString> Condition(const QString& id, const QString& name, const QString& initials);

public slots:
    void BtnQueryClick();
    void cxGrdRyuanDblClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    int chosenId_ = 0;
};

}  // namespace tj::registration
