// Laboratory test codes: each source's (analyser's) test code mapped to the
// examination item its results go to; and, behind 来源设置, where each
// source puts the specimen id and which encoding it sends.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/WorkingWindow.h"

class QAction;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace tj::ui {
class DataGrid;
class MaintenanceController;
}  // namespace tj::ui

namespace tj::laboratory {

class TFJyXmDzhao : public ui::WorkingWindow {
    Q_OBJECT
public:
    explicit TFJyXmDzhao(QWidget* parent = nullptr);
    ~TFJyXmDzhao() override;

    void FormShow() override;
    // 来源设置(&L): the sources' settings.
    void BBtnLyuanClick();

    db::Query QryDzhao;    // the mappings
    db::Query QryXmu;      // the items, by name
    db::Query QryLyuan;    // source names seen (log, mappings, settings), offered in the source box
    db::Query QryDma;      // codes received that have no mapping yet, offered in the code box
    ui::MaintenanceController* Maint = nullptr;
    ui::DataGrid* cxGrdDzhao = nullptr;
    QComboBox* CmbLyuan = nullptr;
    QComboBox* CmbDma = nullptr;
    QComboBox* CmbXmid = nullptr;
    QPlainTextEdit* MemBzhu = nullptr;
    QAction* BBtnLyuan = nullptr;
};

// The sources' settings (tjian_jyan_lyuan): the fields the specimen id is
// taken from and the encoding, for a source that differs from the defaults.
class TFJyLyuan : public ui::WorkingWindow {
    Q_OBJECT
public:
    explicit TFJyLyuan(QWidget* parent = nullptr);
    ~TFJyLyuan() override;

    db::Query QrySettings;
    db::Query QryLyuan;
    ui::MaintenanceController* Maint = nullptr;
    ui::DataGrid* cxGrdLyuan = nullptr;
    QComboBox* CmbLyuan = nullptr;
    QLineEdit* EdtBbzduan = nullptr;
    QComboBox* CmbZfji = nullptr;
    QPlainTextEdit* MemBzhu = nullptr;
};

}  // namespace tj::laboratory
