// The doctor's workstation: results of the doctor's own department for one
// visit at a time, typed or scanned by examination number.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/WorkingWindow.h"

class QTabWidget;

namespace tj::results {

class ResultEntryPage;
class VisitBadge;
class VisitHeader;

class TFTjJguo_Fklru : public ui::WorkingWindow {
    Q_OBJECT
public:
    explicit TFTjJguo_Fklru(QWidget* parent = nullptr);
    ~TFTjJguo_Fklru() override;

    void FormShow() override;
    void BBtnSearchClick();

    db::Query QryDwei;   // units, naming the person's unit
    db::Query QryRyuan;  // the person and visit of the number
    VisitHeader* Header = nullptr;
    VisitBadge* Badge = nullptr;
    ResultEntryPage* Page = nullptr;
    QTabWidget* Tabs = nullptr;
};

}  // namespace tj::results
