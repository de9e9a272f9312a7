/*
 * A result window for the doctor's own departments. The constructor places the shared result page
 * beside the badge, and each successful search reloads that page for the number found. The page,
 * the header and the badge all work on the window's person query QryRyuan, so a search that
 * reopens it updates them together.
 */
#include "results/TFTjJguo_Fklru.h"

#include "results/ResultEntryPage.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tj::results {

TFTjJguo_Fklru::TFTjJguo_Fklru(QWidget* parent)
    : VisitWindow(QStringLiteral("体检结果分科录入"), QStringLiteral("查询(&Q)"), false, parent)
{
    Page = new ResultEntryPage(this, QryRyuan, ResultEntryPage::Departments::Own);
    Page->exempt(Header->EdtTjhao);
    // Saved: ready for the next number.
    Page->afterSave = [this] { Header->EdtTjhao->setFocus(); };

    Tabs = new QTabWidget(this);
    Tabs->addTab(Page->resultsPanel(), QStringLiteral("体检明细"));
    auto* right = new QVBoxLayout;
    right->addWidget(Badge);
    right->addWidget(Page->sidePanel(), 1);
    auto* body = new QHBoxLayout;
    body->addWidget(Tabs, 1);
    body->addLayout(right);
    Page->sidePanel()->setFixedWidth(200);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Header);
    layout->addLayout(body, 1);
    resize(1240, 900);
}

TFTjJguo_Fklru::~TFTjJguo_Fklru() = default;

void TFTjJguo_Fklru::FormShow()
{
    // The page is reset first. The window then closes the person query and empties the badge and
    // number box, so each showing starts with no visit.
    Page->FormShow();
    ClearVisitShown();
}

void TFTjJguo_Fklru::BBtnSearchClick()
{
    const QString number = Header->search(QryRyuan, Badge);
    if (number.isEmpty())
        return;
    Header->EdtTjhao->clear();
    Header->EdtTjhao->setFocus();
    // A number that is not found returns above and leaves the page as it was. A found one replaces
    // the previous visit's grid.
    Page->CloseGrid();
    Page->OpenVisit(number);
}

}  // namespace tj::results
