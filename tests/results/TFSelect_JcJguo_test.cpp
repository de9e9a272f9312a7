// The common-result picker on the demonstration catalogue: the phrases of the
// item asked for in their stored order, a text composed from clicked phrases
// and punctuation buttons handed back exactly, and the same dialog reused for
// another item with nothing left over from the last use.
#include "platform/db/SqlText.h"
#include "results/TFSelect_JcJguo.h"
#include "support/WindowFixture.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using tj::db::SqlText;
using tj::results::TFSelect_JcJguo;

namespace {

class PickerTest : public tj::test::DemoWindowTest {
protected:
    qint64 item(const QString& name)
    {
        return db.scalar(SqlText::format("select id from tjian_xmu where mcheng='%s'", name)).toInteger();
    }
    // The dialog's button with that caption.
    static QPushButton* button(TFSelect_JcJguo& p, const QString& caption)
    {
        for (QPushButton* b : p.findChildren<QPushButton*>())
            if (b->text() == caption)
                return b;
        ADD_FAILURE() << caption.toStdString();
        return nullptr;
    }
    // A mouse click on the row showing data-set row `row`.
    static void clickRow(TFSelect_JcJguo& p, int row)
    {
        p.cxGrdCjjguo->setCurrentRow(row);
        QTreeView* view = p.cxGrdCjjguo->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->currentIndex()).center());
    }
};

TEST_F(PickerTest, ClickedPhrasesAndMarksComposeTheTextHandedBack)
{
    const qint64 heart = item(QStringLiteral("心脏听诊"));
    // Added last with the lowest order number: the list keeps the stored order.
    db.execute(SqlText::format("insert into tjian_cjjguo(xmid, jguo, pyjma, xhao) values(%d, '心律齐', 'XLQ', 0)", heart));
    TFSelect_JcJguo p;
    p.setItem(heart);
    p.show();
    QApplication::setActiveWindow(&p);
    EXPECT_EQ(p.windowTitle(), QStringLiteral("选择检查结果"));
    EXPECT_EQ(column(p.cxGrdCjjguo, 0),
              (QStringList{"未见异常", "心律不齐", "心尖区可闻及收缩期杂音", "心律齐"}));
    EXPECT_EQ(p.cxGrdCjjguo->summaryText(0), QStringLiteral("共 4 条"));

    clickRow(p, 3);
    button(p, QStringLiteral("，"))->click();
    clickRow(p, 2);
    for (const char* mark : {"。", "；", "？", "、"})
        button(p, QString::fromUtf8(mark))->click();
    EXPECT_EQ(p.MmJguo->toPlainText(), QStringLiteral("心律齐，心尖区可闻及收缩期杂音。；？、"));
    button(p, QStringLiteral("清空"))->click();
    EXPECT_TRUE(p.MmJguo->toPlainText().isEmpty());

    // By keyboard: Space takes the current phrase, the box takes typing, Alt+O hands it back.
    p.cxGrdCjjguo->setCurrentRow(3);
    p.cxGrdCjjguo->view()->setFocus();
    QTest::keyClick(p.cxGrdCjjguo->view(), Qt::Key_Space);
    button(p, QStringLiteral("，"))->click();
    p.cxGrdCjjguo->setCurrentRow(1);
    QTest::keyClick(p.cxGrdCjjguo->view(), Qt::Key_Space);
    p.MmJguo->setFocus();
    QTest::keyClicks(p.MmJguo, " ");
    shot(&p, QStringLiteral("TFSelect_JcJguo"));
    QTest::keyClick(p.MmJguo, Qt::Key_O, Qt::AltModifier);
    QTest::qWait(250);  // the button shows itself pressed, then clicks
    EXPECT_EQ(p.result(), QStringLiteral("心律齐，心律不齐 "));  // exactly as typed, no line added
    EXPECT_EQ(p.QDialog::result(), QDialog::Accepted);
    EXPECT_FALSE(p.QryCjjguo.isOpen());
}

TEST_F(PickerTest, TheDialogIsReusedForAnotherItemAndCancelTakesNothing)
{
    TFSelect_JcJguo p;
    p.setItem(item(QStringLiteral("肺部听诊")));
    p.show();
    clickRow(p, 1);
    p.BBtnCancel->click();
    EXPECT_EQ(p.QDialog::result(), QDialog::Rejected);
    EXPECT_TRUE(p.result().isEmpty());

    // An item without common results: an empty list, and OK gives what was typed (here nothing).
    p.setItem(item(QStringLiteral("身高")));
    p.show();
    EXPECT_TRUE(p.MmJguo->toPlainText().isEmpty());
    EXPECT_EQ(p.cxGrdCjjguo->summaryText(0), QStringLiteral("共 0 条"));
    p.BBtnOk->click();
    EXPECT_EQ(p.QDialog::result(), QDialog::Accepted);
    EXPECT_EQ(p.result(), QString());

    p.setItem(item(QStringLiteral("肝脏触诊")));
    p.show();
    EXPECT_EQ(column(p.cxGrdCjjguo, 0), (QStringList{"未触及", "肋下1cm可触及，质软"}));
    clickRow(p, 1);
    p.BBtnOk->click();
    EXPECT_EQ(p.result(), QStringLiteral("肋下1cm可触及，质软"));
}

}  // namespace
