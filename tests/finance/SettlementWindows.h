// The workstation of the settlement window tests: a cashier, the centre's
// parameters, a server clock set by the test, charges and settlements put
// straight into the tables, and readers for the rows recorded and the
// sheets sent to the preview or the printer.
#pragma once

#include "support/QtPrinting.h"
#include "finance/SettlementPicker.h"
#include "finance/TFSfyRjBda.h"
#include "finance/TFSfyRjie.h"
#include "finance/TFSfyYjBda.h"
#include "finance/TFSfyYjie.h"
#include "platform/db/SqlText.h"
#include "platform/report/Output.h"
#include "support/WindowFixture.h"

#include <QCheckBox>
#include "platform/ui/DateEdit.h"
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

using namespace tj::finance;
using tj::db::SqlText;


namespace settlement_test {

inline QDateTime at(const char* text)
{
    return QDateTime::fromString(QString::fromUtf8(text), SettlementTimeFormat);
}

inline QString periodOf(const tj::report::Document& doc)
{
    for (const QString& t : doc.texts(0))
        if (t.startsWith(QStringLiteral("收费时间：")))
            return t.mid(5);
    return QString();
}

// The text next to a caption on the sheet's table, by position: the texts of
// the row whose first cell is `row` ("团检", "散检", "合计").
inline QStringList sheetRow(const tj::report::Document& doc, const QString& row)
{
    const QStringList t = doc.texts(0);
    const int i = t.indexOf(row);
    return i < 0 ? QStringList() : t.mid(i + 1, row == QStringLiteral("散检") ? 3 : 7);
}

class Settlements : public tj::test::WindowTest {
protected:
    Settlements()
    {
        cashier = db.addUser({.account = QStringLiteral("sfy"), .name = QStringLiteral("收费员甲")});
        auto& s = tj::core::Session::current();
        s.CurrentUserId = cashier;
        s.CurrentUserName = QStringLiteral("收费员甲");
        setParameter(tj::schema::ParamCentreName, QStringLiteral("岚川体检中心"));
        setParameter(tj::schema::ParamSoftwareStartTime, QStringLiteral("2024-05-20 08:00:00"));
        setParameter(tj::schema::ParamMonthEndSetting, QStringLiteral("25 18:00:00"));
        unit = db.addUnit({.name = QStringLiteral("岚川机械厂"), .settlement = 2});
        // A window no step was queued for is closed rather than waited on.
        modals.closeOthers();
    }
    ~Settlements() override { tj::db::setFixedServerTime(QDateTime()); }
    void TearDown() override { EXPECT_FALSE(modals.pending()) << "a settlement list expected did not open"; }

    // The next settlement list a handler opens: row `row` (as listed) taken with OK.
    void pick(int row)
    {
        modals.then([row](QDialog* d) {
            auto* list = qobject_cast<SettlementPicker*>(d);
            if (!list) {
                ADD_FAILURE() << "unexpected window " << d->windowTitle().toStdString();
                d->reject();
                return;
            }
            list->Grid->setCurrentRow(row);
            list->BtnOkClick();
        });
    }

    void setParameter(const QString& key, const QString& value)
    {
        db.execute(SqlText::format("delete from tjian_csszhi where jian='%s'", key));
        if (!value.isNull())
            db.execute(SqlText::format("insert into tjian_csszhi(jian, zhi) values('%s', '%s')", key, value));
    }
    static void serverAt(const char* t) { tj::db::setFixedServerTime(at(t)); }

    // A walk-in paying on the spot.
    void walkIn(const char* when, const char* amount)
    {
        const int person = db.addPerson({.name = QStringLiteral("散客%1").arg(++visits)});
        const QString tjhao = QStringLiteral("0-%1").arg(visits);
        db.execute(SqlText::format("insert into tjian_sfei_main(tjhao, ryid, jzlxing, jzbzhi, jzsjian, sfsjian) "
                                   "values('%s', %d, 1, 1, '%s', '%s')",
                                   tjhao, person, when, when));
        db.execute(SqlText::format("insert into tjian_sfei_sub(sfid, zhxmid, ysje, zkou, ssje) select id, 1, %s, 1, %s "
                                   "from tjian_sfei_main where tjhao='%s'",
                                   amount, amount, tjhao));
    }
    void daily(const char* rqi, const char* from, const char* to)
    {
        db.execute(SqlText::format("insert into tjian_sfei_rjie(yhid, rqi, kssjian, jssjian) values(%d, '%s', '%s', '%s')",
                                   cashier, rqi, from, to));
    }
    QStringList dailyRows()
    {
        QStringList out;
        const auto rs = db.query(SqlText::format(
            "select rqi, kssjian, jssjian from tjian_sfei_rjie where yhid=%d order by jssjian, kssjian", cashier));
        for (const auto& r : rs.rows)
            out << QStringLiteral("%1 %2~%3").arg(r[0].toDateTime().date().toString(Qt::ISODate),
                                                  SettlementTimeText(r[1].toDateTime()),
                                                  SettlementTimeText(r[2].toDateTime()));
        return out;
    }
    QStringList monthlyRows()
    {
        QStringList out;
        const auto rs = db.query(
            SqlText::format("select rqi, ksrqi, jsrqi from tjian_sfei_yjie where yhid=%d order by rqi", cashier));
        for (const auto& r : rs.rows)
            out << QStringLiteral("%1 %2~%3").arg(r[0].toDateTime().date().toString(Qt::ISODate),
                                                  r[1].toDateTime().date().toString(Qt::ISODate),
                                                  r[2].toDateTime().date().toString(Qt::ISODate));
        return out;
    }
    static QString shown(const SettlementWindow& w)
    {
        return SettlementTimeText(w.periodStart()) + QStringLiteral(" 至 ") + SettlementTimeText(w.periodEnd());
    }

    // The sheets sent to the preview or the printer, in order.
    const tj::report::Document& sheet(std::size_t i) const { return out.sent.at(i).document; }

    tj::report::OutputCapture out;
    int cashier = 0;
    int unit = 0;
    int visits = 0;
};

}  // namespace settlement_test
