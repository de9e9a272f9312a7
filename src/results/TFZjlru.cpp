/*
 * A window for the chief examination only. The chief examination page supplies three tabs and the
 * side panel, and each search loads the found number's chief examination. The header, the badge
 * and the page share the window's QryRyuan, which the header search opens.
 */
#include "results/TFZjlru.h"

#include "results/ChiefExaminationPage.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tj::results {

TFZjlru::TFZjlru(QWidget* parent)
    // 查询 answers Alt+Q: Alt+S is the save button's.
    : VisitWindow(QStringLiteral("总检录入"), QStringLiteral("查询(&Q)"), true, parent)
{
    Page = new ChiefExaminationPage(this, QryRyuan, Header, Badge);

    Tabs = new QTabWidget(this);
    Tabs->addTab(Page->entryPage(), QStringLiteral("总检录入"));
    Tabs->addTab(Page->uncheckedPage(), QStringLiteral("未检查体检项目"));
    Tabs->addTab(Page->previousPage(), QStringLiteral("上次总检"));
    auto* right = new QWidget(this);
    right->setFixedWidth(280);
    auto* r = new QVBoxLayout(right);
    r->setContentsMargins(0, 0, 0, 0);
    r->addWidget(Badge);
    r->addWidget(Page->actionsPanel(), 1);
    auto* body = new QHBoxLayout;
    body->addWidget(Tabs, 1);
    body->addWidget(right);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Header);
    layout->addLayout(body, 1);
    resize(1200, 860);
}

TFZjlru::~TFZjlru() = default;

void TFZjlru::FormShow()
{
    Page->FormShow();
    // Each showing starts on the entry tab.
    Tabs->setCurrentIndex(0);
    ClearVisitShown();
}

void TFZjlru::BBtnSearchClick()
{
    // A number that is not found also clears the page's previous visit.
    const QString number = Header->search(QryRyuan, Badge, [this] { Page->ClearVisit(); });
    if (number.isEmpty())
        return;
    // The number box is emptied for the next scan only when loading succeeds. Otherwise the typed
    // number stays there to be corrected.
    if (Page->LoadChiefExamination(number)) {
        Header->EdtTjhao->clear();
        Header->EdtTjhao->setFocus();
    }
}

}  // namespace tj::results
