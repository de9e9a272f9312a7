// Laboratory results from the analysers: importing chosen message files,
// the watched inbox (files stored by the listener or dropped there), running
// the failed files again once their codes are mapped, and the log of every
// result received with its outcome.
#pragma once

#include "laboratory/LabInbox.h"
#include "reports/QueryWindow.h"

#include <QFileSystemWatcher>
#include <QTimer>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tj::laboratory {

class TFJyJgDru : public reports::QueryWindow {
    Q_OBJECT
public:
    explicit TFJyJgDru(QWidget* parent = nullptr);
    ~TFJyJgDru() override;

    void FormShow() override;
    void FormClose() override;
    bool Search() override;
    QString PrintSubtitle() const override;

    // 导入文件(&I): files chosen by the user.
    void BtnImportClick();
    // 处理收件箱(&R): the files waiting in the inbox.
    void BtnInboxClick();
    // 重新导入失败(&F): the files of the error folder again.
    void BtnRerunClick();
    // 收件箱(&B)…: the folder of the messages for the whole centre.
    void BtnFolderClick();
    // What the inbox holds, shown under the filters.
    void RefreshInboxLine();

    QCheckBox* ChkSbai = nullptr;   // failures only
    QCheckBox* ChkTjhao = nullptr;
    QLineEdit* EdtTjhao = nullptr;
    QCheckBox* ChkAuto = nullptr;   // import the inbox as files arrive
    QLabel* LblInbox = nullptr;
    QPushButton* BtnImport = nullptr;
    QPushButton* BtnInbox = nullptr;
    QPushButton* BtnRerun = nullptr;
    QPushButton* BtnFolder = nullptr;
    std::unique_ptr<LabInbox> Inbox;

private:
    // Shows what became of the files (a message unless quiet) and the log again.
    void report(const std::vector<FileResult>& files, bool quiet);
    void autoImport();
    void watchInbox();

    QFileSystemWatcher watcher_;
    QTimer poll_;
    QTimer settle_;
    bool running_ = false;
};

}  // namespace tj::laboratory
