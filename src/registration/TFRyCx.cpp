/*
 * A modal search dialog over tjian_ryuan. BtnQueryClick turns the three box texts into a where
 * clause through Condition and reopens QryRyuan with it, ordered by id. showEvent sets chosenId_
 * back to 0 and reopens the lookup queries of Lists each time the program shows the dialog. A
 * double click (or Enter, once enabled) on a grid row stores that row's id and accepts. done
 * closes QryRyuan on every way out.
 */
#include "registration/TFRyCx.h"

#include "core/TDM.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormBuilder.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tj::registration {

using db::SqlText;

TFRyCx::TFRyCx(QWidget* parent)
    : QDialog(parent), QryRyuan(core::TDM::instance().Connection()), Lists(core::TDM::instance().Connection())
{
    setWindowTitle(QStringLiteral("人员查询"));
    resize(1000, 560);
    ui::EnterMovesFocus::install(this);
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(this);
    auto* row = new QHBoxLayout(box);
    auto* fields = new QWidget(box);
    ui::FormBuilder f(nullptr, fields, 3);
    EdtId = f.text(QStringLiteral("档案号："), QStringLiteral("id"));
    EdtXming = f.text(QStringLiteral("姓名："), QStringLiteral("xming"));
    EdtPyjma = f.text(QStringLiteral("姓名简码："), QStringLiteral("pyjma"));
    row->addWidget(fields, 1);
    BtnQuery = new QPushButton(QStringLiteral("查询(&Q)"), box);
    BtnCancel = new QPushButton(QStringLiteral("取消(&C)"), box);
    row->addWidget(BtnQuery);
    row->addWidget(BtnCancel);
    layout->addWidget(box);
    cxGrdRyuan = new ui::DataGrid(this);
    // The lookup queries of Lists feed the grid's coded columns, which is why showEvent reopens
    // them.
    AddPersonColumns(*cxGrdRyuan, Lists, PersonColumns::SearchList);
    cxGrdRyuan->sortBy(1);
    cxGrdRyuan->setQuery(&QryRyuan);
    layout->addWidget(cxGrdRyuan, 1);
    // Tab from the last filter box goes to the query button instead of past it.
    setTabOrder(EdtPyjma, BtnQuery);

    connect(BtnQuery, &QPushButton::clicked, this, &TFRyCx::BtnQueryClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxGrdRyuan, &ui::DataGrid::rowDoubleClicked, this, &TFRyCx::cxGrdRyuanDblClick);
    cxGrdRyuan->setEnterActivatesRow(true);
}

TFRyCx::~TFRyCx() = default;

std::optional<QString> TFRyCx::Condition(const QString& id, const QString& name, const QString& initials)
{
    // "1=1" lets each filled box append " and ..." without tracking whether a condition came
    // first. With all three boxes blank the clause stays "1=1", so every row is returned.
    QString where = QStringLiteral("1=1");
    if (const QString t = id.trimmed(); !t.isEmpty()) {
        bool ok = false;
        // The id must parse as a whole number, so only digits reach the SQL. "12a" or "-3" returns
        // nullopt. QString::number writes the value back, so " 007 " becomes id=7.
        const qint64 n = t.toLongLong(&ok);
        if (!ok || n < 0)
            return std::nullopt;
        where += SqlText::format(" and id=%s ", QString::number(n));
    }
    // The typed text is a plain text to find: quotes doubled, and the
    // pattern characters of like taken literally.
    if (const QString t = name.trimmed(); !t.isEmpty())
        where += SqlText::format(" and xming like '%%%s%%' ", LikeLiteral(t));
    if (const QString t = initials.trimmed(); !t.isEmpty())
        where += SqlText::format(" and pyjma like '%%%s%%' ", LikeLiteral(t));
    return where;
}

void TFRyCx::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system (for example, restoring a minimised
    // window); only a show by the program resets the dialog.
    if (event->spontaneous())
        return;
    // A caller reading chosenId() after a rejected run gets 0, not an earlier choice.
    chosenId_ = 0;
    Lists.QryDwei.close();
    Lists.QryDwei.open();
    Lists.QryRylbie.close();
    Lists.QryRylbie.open();
    EdtId->setFocus(Qt::OtherFocusReason);
}

void TFRyCx::done(int result)
{
    // Accept, reject and Escape all pass through done.
    QryRyuan.close();
    QDialog::done(result);
}

void TFRyCx::BtnQueryClick()
{
    const auto where = Condition(EdtId->text(), EdtXming->text(), EdtPyjma->text());
    // A bad archive number leaves the previous result open and selects the box for retyping.
    if (!where) {
        ui::Dialogs::instance().warning(QStringLiteral("档案号只能是数字，请重新输入！"));
        EdtId->setFocus(Qt::OtherFocusReason);
        EdtId->selectAll();
        return;
    }
    // The statement is only replaced while the query is closed.
    QryRyuan.close();
    QryRyuan.setSql(SqlText::format("select * from tjian_ryuan where %s order by id", *where));
    QryRyuan.open();
    cxGrdRyuan->view()->setFocus(Qt::OtherFocusReason);
}

void TFRyCx::cxGrdRyuanDblClick()
{
    // With no open result or no current row, chosenId_ stays 0 and the dialog stays open.
    if (!QryRyuan.isOpen() || QryRyuan.recNo() < 0)
        return;
    chosenId_ = int(QryRyuan.field(QStringLiteral("id")).asInteger());
    accept();
}

}  // namespace tj::registration
