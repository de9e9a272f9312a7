// What must hold of a centre's database whatever happened to the presses
// that wrote it (many workstations at once, a workstation or the server
// killed in the middle): every visit whole, every number unique, every
// counter at the highest number issued.
#pragma once

#include "platform/db/Connection.h"
#include "registration/ExamNumber.h"

#include <QString>
#include <gtest/gtest.h>

namespace tj::test {

inline void ExpectEveryVisitWhole(db::Connection& c)
{
    auto count = [&](const char* sql) { return c.scalar(QString::fromUtf8(sql)).toInteger(); };
    const qint64 visits = count("select count(*) from tjian_sfei_main");
    EXPECT_EQ(count("select count(distinct tjhao) from tjian_sfei_main"), visits);
    // No visit without its charge lines or its result rows, no result row without its visit.
    EXPECT_EQ(count("select count(*) from tjian_sfei_main m where not exists (select * from tjian_sfei_sub s where "
                    "s.sfid=m.id) or not exists (select * from tjian_jguo j where j.tjhao=m.tjhao)"),
              0);
    EXPECT_EQ(count("select count(*) from tjian_jguo j where not exists (select * from tjian_sfei_main m where "
                    "m.tjhao=j.tjhao)"),
              0);
    // Each visit has exactly the result rows of its charge lines in force:
    // an item added or withdrawn took its rows with it, whole.
    EXPECT_EQ(count("select count(*) from tjian_sfei_main m where (select count(*) from tjian_jguo j where "
                    "j.tjhao=m.tjhao) <> (select count(*) from tjian_sfei_sub d   inner join tjian_zhxmu_sub b on "
                    "b.zhxmid=d.zhxmid and b.bzhi=1 where d.sfid=m.id and d.hsbzhi=1)"),
              0);
    // A completed visit has its chief examination.
    EXPECT_EQ(count("select count(*) from tjian_sfei_main m where m.zjbzhi=1 and not exists (select * from "
                    "tjian_jguo_zjian z where z.tjhao=m.tjhao)"),
              0);
    for (const registration::CounterState& s : registration::ReadCounters(c)) {
        SCOPED_TRACE(s.name().toStdString());
        EXPECT_TRUE(s.readable);
        EXPECT_EQ(s.stored, s.highestIssued);
    }
}

}  // namespace tj::test
