/*
 * A query window whose print button prints the sheets of the selected visits. The constructor may
 * add a number box and rewires the button. SearchNumber opens the list for one number,
 * selectedVisits turns the selected rows into ListedVisit records, and BtnPrintVisitsClick hands
 * them to the subclass's PrintVisits.
 */
#include "reports/VisitPrintWindow.h"

#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "reports/VisitColumns.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace tj::reports {

VisitPrintWindow::VisitPrintWindow(const QString& caption, Finder finder, QWidget* parent)
    : QueryWindow(caption, parent), finder_(finder)
{
    if (finder == Finder::Number) {
        // Enter in the box starts the search, and an empty result returns focus to the box.
        EdtTjhao = addTextFilter(QStringLiteral("体检号："), QStringLiteral("tjian_sfei_main"), QStringLiteral("tjhao"),
                                 {.width = 160, .enterSearches = true});
        emptyResultFocus = EdtTjhao;
    }
    Grid->setMultiSelect(true);
    // The print button prints the selected visits' sheets, not the list.
    disconnect(BtnPrint, nullptr, this, nullptr);
    connect(BtnPrint, &QPushButton::clicked, this, &VisitPrintWindow::BtnPrintVisitsClick);
}

void VisitPrintWindow::addVisitColumns(const QStringList& fields)
{
    AddVisitColumns(Grid, fields);
    const int number = Grid->columnIndex(QStringLiteral("tjhao"));
    // A field list without tjhao gets no footer count and no sort.
    if (number >= 0) {
        Grid->addSummary({number, ui::GridSummary::Kind::Count, QStringLiteral("%d")});
        Grid->sortBy(number);
    }
}

void VisitPrintWindow::addPreview(const QString& caption)
{
    ChkPreview = new QCheckBox(caption, this);
    ChkPreview->setChecked(true);
    addFilter(QString(), ChkPreview);
}

void VisitPrintWindow::FormShow()
{
    if (ChkQxuan)
        ChkQxuan->setChecked(false);
    if (EdtTjhao) {
        EdtTjhao->clear();
        EdtTjhao->setFocus(Qt::OtherFocusReason);
    }
}

bool VisitPrintWindow::SearchNumber(const char* sql)
{
    // Surrounding spaces are dropped, so a box holding only spaces counts as empty.
    const QString number = EdtTjhao->text().trimmed();
    if (number.isEmpty()) {
        ui::Dialogs::instance().warning(QStringLiteral("请输入体检号！"));
        EdtTjhao->setFocus(Qt::OtherFocusReason);
        return false;
    }
    openResult(db::SqlText::format(sql, number));
    selectAllRows();
    // When the window has no ChkQxuan box, every displayed row is selected directly, so a visit
    // that was found is ready to print.
    if (!ChkQxuan)
        Grid->selectRows(Grid->displayRows());
    return true;
}

std::vector<ListedVisit> VisitPrintWindow::selectedVisits() const
{
    std::vector<ListedVisit> out;
    if (!Qry.isOpen())
        return out;
    auto text = [this](int row, const char* field) {
        const int col = Qry.fieldIndex(QString::fromLatin1(field));
        // A field the result lacks gives an empty string instead of an error.
        return col < 0 ? QString() : Qry.value(row, col).toString();
    };
    // CentreName, the first member, stays empty here. The other five are read from the row in the
    // grid's selection order.
    for (int row : Grid->selectedRows())
        out.push_back({QString(), text(row, "tjhao"), text(row, "xming"), text(row, "xbie"), text(row, "nling"),
                       text(row, "dwmcheng")});
    return out;
}

void VisitPrintWindow::BtnPrintVisitsClick()
{
    // With no list open or an empty list, the click does nothing and shows no message.
    if (!Qry.isOpen() || Qry.isEmpty())
        return;
    const std::vector<ListedVisit> visits = selectedVisits();
    if (visits.empty()) {
        ui::Dialogs::instance().warning(NothingSelectedMessage());
        return;
    }
    PrintVisits(visits);
}

}  // namespace tj::reports
