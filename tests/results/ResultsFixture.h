// A small centre for the result-entry and chief-examination windows: three
// examination departments (一般检查, 内科, 外科) with a combined item each, a
// doctor of 内科, and 张三's visit 0-1 registered with all three. Helpers press
// keys where the focus is, as a doctor at the keyboard would.
#pragma once

#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "results/ResultEntryPage.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QPushButton>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <functional>

namespace tj::test {

// A key pressed where the focus is.
inline void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(focus, &event);
}
// Shows a window as the active one.
inline void open(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
}

class ResultsTest : public WindowTest {
protected:
    ResultsTest()
    {
        ybjc = db.addDepartment(QStringLiteral("一般检查"), 11, 2);
        nk = db.addDepartment(QStringLiteral("内科"), 11, 3);
        wk = db.addDepartment(QStringLiteral("外科"), 11, 4);
        sg = db.addItem({.ksid = ybjc, .name = QStringLiteral("身高"), .unit = QStringLiteral("cm")});
        tz = db.addItem({.ksid = ybjc, .name = QStringLiteral("体重"), .unit = QStringLiteral("kg")});
        xt = db.addItem({.ksid = nk, .name = QStringLiteral("血糖"), .unit = QStringLiteral("mmol/L"),
                         .maleLow = QStringLiteral("3.9"), .maleHigh = QStringLiteral("6.1"),
                         .femaleLow = QStringLiteral("3.9"), .femaleHigh = QStringLiteral("6.1")});
        xzt = db.addItem({.ksid = nk, .name = QStringLiteral("心脏听诊"), .numeric = false, .normal = QStringLiteral("未见异常")});
        ndb = db.addItem({.ksid = nk, .name = QStringLiteral("尿蛋白"), .maleHigh = QStringLiteral("阳性"),
                          .femaleHigh = QStringLiteral("阳性"), .highTip = QStringLiteral("阳性"), .numeric = false,
                          .normal = QStringLiteral("阴性")});
        pf = db.addItem({.ksid = wk, .name = QStringLiteral("皮肤"), .numeric = false, .normal = QStringLiteral("未见异常")});
        ybZh = db.addCombinedItem({.ksid = ybjc, .name = QStringLiteral("身高体重"), .price = 5, .members = {sg, tz}});
        nkZh = db.addCombinedItem({.ksid = nk, .name = QStringLiteral("内科检查"), .price = 10, .members = {xt, xzt, ndb}});
        wkZh = db.addCombinedItem({.ksid = wk, .name = QStringLiteral("外科检查"), .price = 10, .members = {pf}});
        doctor = db.addUser({.account = QStringLiteral("ys1"), .name = QStringLiteral("王医生"), .kshi = nk});
        otherDoctor = db.addUser({.account = QStringLiteral("ys2"), .name = QStringLiteral("李医生"), .kshi = nk});
        logIn(doctor, nk);
        ry = db.addPerson({.name = QStringLiteral("张三")});
        db.addVisit({.ryid = ry, .tjhao = QStringLiteral("0-1"), .zhxmids = {ybZh, nkZh, wkZh}});
    }

    static void logIn(int user, int department)
    {
        core::Session::current().CurrentUserId = user;
        core::Session::current().CurrentDepartmentId = department;
    }

    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { test::press(key, modifiers); }
    static void open(QWidget& w) { test::open(w); }
    // Types a number into a number box and presses Enter.
    static void search(QLineEdit* box, const QString& number)
    {
        box->setFocus();
        type(box, number);
        press(Qt::Key_Return);
    }
    // Runs `act` on the modal dialog that the next call opens.
    static void onModal(std::function<void(QWidget*)> act)
    {
        QTimer::singleShot(0, [act] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            act(w);
        });
    }

    // Finished results of a visit's department, as the department's doctor saved them.
    void storeResults(const QString& tjhao, int ksid, const QString& summary, const QStringList& diagnoses)
    {
        db.execute(db::SqlText::format("update tjian_jguo set jcbzhi=1, tjysid=%d where tjhao='%s' and zhxmid in "
                                       "(select id from tjian_zhxmu_main where ksid=%d)",
                                       doctor, tjhao, ksid));
        db.execute(db::SqlText::format("insert into tjian_jguo_xjie(ksid, tjhao, xjie, xjysid, xjysheng, wcbzhi) "
                                       "values(%d, '%s', '%s', %d, '王医生', 1)",
                                       ksid, tjhao, summary, doctor));
        for (const QString& d : diagnoses)
            db.execute(db::SqlText::format("insert into tjian_jguo_zdjlun(ksid, tjhao, zyzduan) values(%d, '%s', '%s')",
                                           ksid, tjhao, d));
    }

    // A passport-style picture stored as the person's photo.
    void givePhoto(int person)
    {
        QImage img(120, 150, QImage::Format_RGB32);
        img.fill(QColor(200, 220, 240));
        QPainter p(&img);
        p.setBrush(QColor(240, 200, 170));
        p.drawEllipse(30, 25, 60, 75);
        p.setBrush(QColor(70, 90, 140));
        p.drawRect(15, 105, 90, 45);
        p.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
        db.connection().execute(QStringLiteral("update tjian_ryuan set zpian=? where id=?"), {db::Value(bytes), db::Value(person)});
    }

    QString text(const QString& sql) { return db.scalar(sql).toString(); }

    // 血糖 (numeric limits) of a loaded 内科 page: letters are refused on
    // Enter and keep the cell on its stored value; letters typed and left
    // for 保存 stop the save; the save after that writes nothing of either.
    void refusedResultsAreNeverSaved(results::ResultEntryPage& page)
    {
        ui::DataGrid* grid = page.cxGrdTjJguo;
        const int row = grid->displayRows().front();
        ASSERT_EQ(grid->displayText(row, page.colXmid), QStringLiteral("血糖"));
        const QString stored = page.TjJguo.query().value(row, page.TjJguo.query().fieldIndex(QStringLiteral("jcjguo"))).toString();
        auto typeInResult = [&](const QString& typed) {
            page.Editor->focus(row, QStringLiteral("jcjguo"));
            auto* combo = qobject_cast<QComboBox*>(grid->currentEditor());
            ASSERT_NE(combo, nullptr);
            combo->setEditText(typed);
        };
        dialogs.clear();
        typeInResult(QStringLiteral("abc"));
        press(Qt::Key_Return);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("请输入正确的数值！")});
        EXPECT_EQ(grid->currentRow(), row);
        EXPECT_EQ(grid->editorText(), stored);

        typeInResult(QStringLiteral("abc"));
        page.BBtnSave->setFocus();
        dialogs.clear();
        EXPECT_FALSE(page.BBtnSaveClick());
        QApplication::processEvents();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("请输入正确的数值！")});
        EXPECT_EQ(count(QStringLiteral("select count(*) from tjian_jguo_xjie")), 0);

        dialogs.answer(true);
        EXPECT_TRUE(page.BBtnSaveClick());
        EXPECT_EQ(text(db::SqlText::format("select isnull(jcjguo, '') from tjian_jguo where tjhao='0-1' and xmid=%d", xt)),
                  stored);
        EXPECT_EQ(count(QStringLiteral("select count(*) from tjian_jguo where jcjguo like '%abc%'")), 0);
    }

    int ybjc = 0, nk = 0, wk = 0;
    int sg = 0, tz = 0, xt = 0, xzt = 0, ndb = 0, pf = 0;
    int ybZh = 0, nkZh = 0, wkZh = 0;
    int doctor = 0, otherDoctor = 0, ry = 0;
};

}  // namespace tj::test
