// Visits taken to 检完 for the report tests: a small catalogue of three
// departments whose order numbers differ from the order they were made in,
// results with tips, department summaries and the chief examination.
//
//   Catalogue c = addCatalogue(db);
//   QString tjhao = addCompletedVisit(db, c, {.name = "张三", .tjhao = "7-15"});
#pragma once

#include "support/DbFixture.h"

#include <QString>

namespace tj::test {

struct Catalogue {
    int internal = 0, lab = 0, surgery = 0;                  // departments (order numbers 3, 1, 2)
    int bloodPressure = 0, heartRate = 0;                     // 内科
    int haemoglobin = 0, whiteCells = 0, alt = 0;             // 检验科
    int skin = 0;                                             // 外科
    int internalExam = 0, bloodCount = 0, liver = 0, surgeryExam = 0;  // combined items
};

Catalogue addCatalogue(TestDatabase& db);

struct CompletedVisitData {
    QString name = QStringLiteral("张三");
    QString sex = QStringLiteral("男");
    int dwid = 0;                  // 0: a unit "岚川机械厂" made on first use
    QString tjhao;                 // empty: "<unit>-<n>"
    QString registeredAt = QStringLiteral("2024-05-06 08:30:00");
    bool chief = true;             // with a chief examination row
    QString summary = QStringLiteral("一、检验科：血红蛋白偏低\r\n二、内科：血压偏高");
    QString advice = QStringLiteral("1、注意饮食，适当补充含铁食物，三个月后复查血常规。\r\n2、低盐饮食，监测血压。");
    int zjysid = 0;                // chief examiner; 0: none recorded
    QString reviewedAt = QStringLiteral("2024-05-08 10:20:00");
    QString labSummary = QStringLiteral("血红蛋白偏低");
    bool completed = true;         // zjbzhi=1 and 检完; false leaves it 检中
};

// Registers a new person of the unit for every combined item of the
// catalogue and enters results, summaries and (optionally) the chief
// examination. Returns the examination number.
QString addCompletedVisit(TestDatabase& db, const Catalogue& c, const CompletedVisitData& def);

// The unit the visits are made in when none is given.
int defaultUnit(TestDatabase& db);

}  // namespace tj::test
