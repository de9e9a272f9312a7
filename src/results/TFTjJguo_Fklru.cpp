#include "results/TFTjJguo_Fklru.h"

#include "core/TDM.h"
#include "results/ResultEntryPage.h"
#include "results/VisitHeader.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tj::results {

TFTjJguo_Fklru::TFTjJguo_Fklru(QWidget* parent)
    : ui::WorkingWindow(parent), QryDwei(core::TDM::instance().Connection()), QryRyuan(core::TDM::instance().Connection())
{
    setWindowTitle(QStringLiteral("体检结果分科录入"));
    QryDwei.setSql(QStringLiteral("select * from tjian_dwei order by id"));
    openOnShow({&QryDwei});
    closeOnClose({&QryRyuan});

    Header = new VisitHeader(QStringLiteral("查询(&Q)"), this);
    Header->bind(QryRyuan, QryDwei);
    Header->searchOnEnter(this);
    connect(Header->BBtnSearch, &QPushButton::clicked, this, &TFTjJguo_Fklru::BBtnSearchClick);
    Badge = new VisitBadge(false, this);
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
    QryRyuan.close();
    Page->FormShow();
    Badge->setNumber(QString());
    Badge->clearPhoto();
    Header->EdtTjhao->clear();
    Header->EdtTjhao->setFocus();
}

void TFTjJguo_Fklru::BBtnSearchClick()
{
    const QString number = Header->search(QryRyuan, Badge);
    if (number.isEmpty())
        return;
    Header->EdtTjhao->clear();
    Header->EdtTjhao->setFocus();
    Page->CloseGrid();
    Page->OpenVisit(number);
}

}  // namespace tj::results
