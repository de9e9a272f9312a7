/*
 * Holds the four queries the user windows share, all on the program's connection. The constructor
 * only sets their SQL; a window opens them in the order sets returns. QryYhu is the editable list,
 * with changes written to pub_yhu and keyed by id.
 */
#include "admin/UserList.h"

#include "core/TDM.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridColumns.h"

namespace tj::admin {

using core::TDM;

UserList::UserList()
    : QryYhu(TDM::instance().Connection()),
      QryKshi(TDM::instance().Connection()),
      QryXbie(TDM::instance().Connection()),
      QryYhlbie(TDM::instance().Connection())
{
    QryYhu.setSql(QStringLiteral("select *\n"
                                 "from pub_yhu a\n"
                                 "  inner join pub_kshi b on b.id=a.kshi\n"
                                 "where b.kslbie in (11,12,13)\n"
                                 "order by a.kshi,a.xhao"));
    QryYhu.setUpdateTable(QStringLiteral("pub_yhu"));
    QryYhu.setKeyFields({QStringLiteral("id")});
    QryKshi.setSql(QStringLiteral("select * from pub_kshi where kslbie in (11,12,13)"));
    QryXbie.setSql(QStringLiteral("select * from pub_xbie"));
    QryYhlbie.setSql(QStringLiteral("select * from pub_yhlbie"));
}

std::vector<db::Query*> UserList::sets()
{
    // The lookups come before the users, so department, sex and category values can be named once
    // the users open.
    return {&QryKshi, &QryXbie, &QryYhlbie, &QryYhu};
}

int UserList::currentUserId() const
{
    if (!QryYhu.isOpen() || QryYhu.recNo() < 0)
        return 0;
    return int(QryYhu.field(QStringLiteral("id")).asInteger());
}

void UserList::reopen()
{
    const int id = currentUserId();
    QryYhu.close();
    QryYhu.open();
    // Locates the user only when one was current; if that user is gone, the record stays where
    // open left it.
    if (id)
        QryYhu.locate(QStringLiteral("id"), id);
}

void UserList::setUpGrid(ui::DataGrid* grid)
{
    // The department column is hidden and used only for grouping, named through QryKshi; the count
    // summary is on column 1, the name.
    const int dept = ui::AddColumns(*grid, {{"kshi", "科室名称", 100, ui::ColumnDef::Hidden, &QryKshi},
                                            {"xming", "用户姓名", 160}});
    grid->setGroupColumn(dept);
    grid->addSummary({1, ui::GridSummary::Kind::Count, QStringLiteral("共 %d 条")});
    grid->setQuery(&QryYhu);
}

}  // namespace tj::admin
