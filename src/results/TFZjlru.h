// The chief examination: the overall summary and advice of a visit whose
// items are all checked, saved to complete the visit.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/WorkingWindow.h"

class QTabWidget;

namespace tj::results {

class ChiefExaminationPage;
class VisitBadge;
class VisitHeader;

class TFZjlru : public ui::WorkingWindow {
    Q_OBJECT
public:
    explicit TFZjlru(QWidget* parent = nullptr);
    ~TFZjlru() override;

    void FormShow() override;
    void BBtnSearchClick();

    db::Query QryDwei;
    db::Query QryRyuan;
    VisitHeader* Header = nullptr;
    VisitBadge* Badge = nullptr;
    ChiefExaminationPage* Page = nullptr;
    QTabWidget* Tabs = nullptr;
};

}  // namespace tj::results
