// The workstation's connection across a reconnect: the working tables of the
// windows left open come back, empty, on the new session.
#include "core/SharedConnection.h"
#include "registration/WorkingItems.h"
#include "platform/db/SqlText.h"
#include "support/DbFixture.h"

#include <gtest/gtest.h>

using tj::core::SharedConnection;

class SharedConnectionTest : public tj::test::DbTest {};

TEST_F(SharedConnectionTest, AReconnectMakesTheOpenWindowsWorkingTablesAgain)
{
    SharedConnection c;
    c.setBackend(db.openAnother());
    // A registration window's items, a findings table made by hand, and one
    // made and dropped again (a window that was closed).
    tj::registration::CreateWorkingTable(c, tj::registration::WorkingTable::Group);
    c.execute(QStringLiteral("insert into #tjian_tjdj(zhxmid, mcheng, sfjge, zkou, ssje, yhje) values(1, '血常规', 20, 1, 20, 0)"));
    c.execute(QStringLiteral("CREATE TABLE [#kept] ([id] [int] IDENTITY (1, 1) NOT NULL , [mcheng] [varchar] (20) NULL)"));
    c.execute(QStringLiteral("create table #closed (id int)"));
    c.execute(QStringLiteral("drop table #closed"));
    EXPECT_EQ(c.workingTables(), (QStringList{QStringLiteral("#kept"), QStringLiteral("#tjian_tjdj")}));

    // The server went away: a new session has no working tables until they
    // are made again.
    c.reset();
    c.setBackend(db.openAnother());
    EXPECT_THROW(c.query(QStringLiteral("select * from #tjian_tjdj")), tj::db::SqlError);
    c.remakeWorkingTables();
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from #tjian_tjdj")).toInteger(), 0);
    c.execute(QStringLiteral("insert into #kept(mcheng) values('尿常规')"));
    EXPECT_EQ(c.scalar(QStringLiteral("select SCOPE_IDENTITY()")).toInteger(), 1);
    EXPECT_THROW(c.query(QStringLiteral("select * from #closed")), tj::db::SqlError);
    // The window's own drop-and-make still works over the remade table.
    tj::registration::CreateWorkingTable(c, tj::registration::WorkingTable::Group);
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from #tjian_tjdj")).toInteger(), 0);
}
