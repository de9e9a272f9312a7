// The chief examination: the overall summary and advice of a visit whose
// items are all checked, saved to complete the visit.
#pragma once

#include "results/VisitHeader.h"

class QTabWidget;

namespace tj::results {

class ChiefExaminationPage;

class TFZjlru : public VisitWindow {
    Q_OBJECT
public:
    explicit TFZjlru(QWidget* parent = nullptr);
    ~TFZjlru() override;

    void FormShow() override;
    void BBtnSearchClick() override;

    ChiefExaminationPage* Page = nullptr;
    QTabWidget* Tabs = nullptr;
};

}  // namespace tj::results
