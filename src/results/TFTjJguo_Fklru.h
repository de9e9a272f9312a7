// The doctor's workstation: results of the doctor's own department for one
// visit at a time, typed or scanned by examination number.
#pragma once

#include "results/VisitHeader.h"

class QTabWidget;

namespace tj::results {

class ResultEntryPage;

class TFTjJguo_Fklru : public VisitWindow {
    Q_OBJECT
public:
    explicit TFTjJguo_Fklru(QWidget* parent = nullptr);
    ~TFTjJguo_Fklru() override;

    void FormShow() override;
    void BBtnSearchClick() override;

    ResultEntryPage* Page = nullptr;
    QTabWidget* Tabs = nullptr;
};

}  // namespace tj::results
