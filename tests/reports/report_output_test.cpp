// The standard header filled from the session and the server clock, and the
// file names of exported examination reports.
#include "core/Session.h"
#include "reports/ReportOutput.h"
#include "support/DbFixture.h"

#include <gtest/gtest.h>

using namespace tj;

// The server's clock says 2030-01-02, whatever the workstation's says.
TEST(CentreHeader, CentreNameFromTheSessionAndDateFromTheServer)
{
    test::TestDatabase server;
    db::setFixedServerTime(QDateTime(QDate(2030, 1, 2), QTime(0, 0)));
    core::Session::current().CentreName = "岚川体检中心";
    report::ReportLayout L;
    const double y = reports::AddCentreHeader(L, "体检人员名单", server.connection());
    core::Session::reset();
    db::setFixedServerTime(QDateTime());
    EXPECT_NEAR(y, L.pageHeader.height, 1e-9);
    report::Document doc = report::layoutReport(L);
    EXPECT_EQ(doc.texts(0), (QStringList{"岚川体检中心", "体检人员名单", "打印日期：2030-01-02"}));
}

TEST(ExamReportFileName, NumberAsDigitGroupsThenTheName)
{
    EXPECT_EQ(reports::ExamReportFileName("12-35", "张三"), "00012-00035 张三");
    EXPECT_EQ(reports::ExamReportFileName("7-15", " 李四 "), "00007-00015 李四");
    EXPECT_EQ(reports::ExamReportFileName("0-3", ""), "00000-00003");
}
