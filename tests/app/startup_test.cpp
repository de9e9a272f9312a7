// The application as the program prepares it at start-up: Qt's own texts in
// Chinese, captions exactly as the program sets them, windows kept on the
// screen.
#include "app/StartUp.h"
#include "platform/ui/WindowFit.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

class StartUp : public ::testing::Test {
protected:
    void SetUp() override { tj::app::PrepareApplication(); }
};

TEST_F(StartUp, QtsOwnTextsAreChinese)
{
    EXPECT_EQ(QLocale().language(), QLocale::Chinese);
    // The file dialog of 打开 and 另存为, Qt's own (not the desktop's).
    QFileDialog files(nullptr, QStringLiteral("打开"));
    files.setOption(QFileDialog::DontUseNativeDialog);
    auto* lookIn = files.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    ASSERT_NE(lookIn, nullptr);
    EXPECT_EQ(lookIn->text(), QCoreApplication::translate("QFileDialog", "Look in:"));
    EXPECT_NE(lookIn->text(), QStringLiteral("Look in:"));
    auto* fileName = files.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    ASSERT_NE(fileName, nullptr);
    EXPECT_FALSE(fileName->text().contains(QStringLiteral("File name")));
    // The standard buttons of a message box.
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text().left(1), QStringLiteral("是"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::No)->text().left(1), QStringLiteral("否"));
    // A text box's context menu.
    QLineEdit box;
    std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            texts << a->text();
    EXPECT_TRUE(texts.join(QString()).contains(QStringLiteral("复制"))) << texts.join(QLatin1Char(' ')).toStdString();
}

// The platform appends an application display name to every window's
// caption ("提示信息 — 岚川体检管理信息系统"); the program sets none, so the
// display name is always just the application's name.
TEST_F(StartUp, CaptionsGetNothingAppended)
{
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
    QCoreApplication::setApplicationName(name);
    EXPECT_EQ(name, QStringLiteral("岚川体检管理信息系统"));
}

// A window designed larger than the screen opens within it, title bar
// included; one that fits keeps its size; both stay whole.
TEST_F(StartUp, WindowsOpenWithinTheScreen)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_GE(screens.size(), 2);
    for (QScreen* screen : screens) {
        SCOPED_TRACE(screen->name().toStdString());
        const QRect free = screen->availableGeometry();
        QDialog big;
        auto* layout = new QVBoxLayout(&big);
        auto* content = new QLabel(QStringLiteral("内容"));
        content->setMinimumSize(600, 400);
        layout->addWidget(content);
        big.resize(1240, 900);
        big.move(free.topLeft() + QPoint(200, 200));
        big.show();
        EXPECT_EQ(big.screen(), screen);
        EXPECT_TRUE(free.contains(big.frameGeometry())) << big.frameGeometry().x() << "," << big.frameGeometry().y();
        EXPECT_LE(big.height() + 30, free.height());
        if (free.width() >= 1240 && free.height() >= 900 + 30)
            EXPECT_EQ(big.size(), QSize(1240, 900));
        else
            EXPECT_LT(big.height(), 900);
        EXPECT_GE(big.width(), 600);
    }
}

}  // namespace
