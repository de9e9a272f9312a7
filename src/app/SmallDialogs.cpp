/*
 * Builds three small modal dialogs: a quit confirmation that records the operator's answer in the
 * current session, an About box, and a frameless splash picture. The About box takes its version
 * line from the executable's modification time. The splash closes itself after about a second, or
 * at the first click or key. A shared helper puts a 40×40 standard style icon on the left of the
 * first two dialogs.
 */
#include "app/SmallDialogs.h"

#include "core/Session.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace tj::app {

namespace {
// The icon comes from the parent's style, so parent must not be null.
QLabel* iconLabel(QWidget* parent, QStyle::StandardPixmap which)
{
    auto* l = new QLabel(parent);
    l->setPixmap(parent->style()->standardIcon(which).pixmap(40, 40));
    return l;
}
}  // namespace

TFQuit::TFQuit(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("退出本系统"));
    auto* text = new QLabel(QStringLiteral("您真的要退出本系统吗？"), this);
    BtnQuit = new QPushButton(QStringLiteral("退出(&X)"), this);
    BtnReturn = new QPushButton(QStringLiteral("返回(&R)"), this);
    BtnQuit->setDefault(true);
    auto* top = new QHBoxLayout;
    top->addWidget(iconLabel(this, QStyle::SP_MessageBoxQuestion));
    top->addWidget(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnQuit);
    buttons->addWidget(BtnReturn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // Only the quit button touches the session; Return just rejects and leaves QuitConfirmed as it
    // was, and that flag is what the caller reads after exec.
    connect(BtnQuit, &QPushButton::clicked, this, &TFQuit::BtnQuitClick);
    connect(BtnReturn, &QPushButton::clicked, this, &QDialog::reject);
}

void TFQuit::BtnQuitClick()
{
    core::Session::current().QuitConfirmed = true;
    accept();
}

TFAbout::TFAbout(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("关于本软件"));
    auto* title = new QLabel(QStringLiteral("岚川体检管理信息系统"), this);
    QFont f(QStringLiteral("Noto Serif CJK SC"));
    f.setPointSize(18);
    f.setBold(true);
    title->setFont(f);
    title->setStyleSheet(QStringLiteral("color:red"));
    LbVersion = new QLabel(VersionLine(QCoreApplication::applicationFilePath(), QCoreApplication::applicationVersion()), this);
    auto* ok = new QPushButton(QStringLiteral("确定(&Y)"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* top = new QHBoxLayout;
    top->addWidget(iconLabel(this, QStyle::SP_MessageBoxInformation));
    auto* texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(LbVersion);
    top->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
}

QString TFAbout::VersionLine(const QString& executable, const QString& version)
{
    // A missing file gives an invalid time, whose text is empty, leaving just "Build ".
    const QDateTime modified = QFileInfo(executable).lastModified();
    const QString build = QStringLiteral("Build %1").arg(modified.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    // With an empty version the text is "版本号：Build <time>"; otherwise it is the version, two
    // spaces, then the build part.
    return QStringLiteral("版本号：") + (version.isEmpty() ? build : version + QStringLiteral("  ") + build);
}

TFSplash::TFSplash(const QString& picture, QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    // The size is fixed before the picture label takes rect(), so the picture is stretched to
    // 400×280.
    setFixedSize(400, 280);
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, &TFSplash::timDelayTimer);
    QPixmap pm;
    // Without a readable picture no label is made, loaded_ stays false and the timer never starts,
    // so the splash stays open until a click or a key.
    if (QFileInfo::exists(picture) && pm.load(picture)) {
        auto* img = new QLabel(this);
        img->setObjectName(QStringLiteral("imgMain"));
        img->setScaledContents(true);
        img->setPixmap(pm);
        img->setGeometry(rect());
        // At 100 ms per tick, nine decrements plus the tick that finds zero make ten ticks, about
        // one second.
        countdown_ = 9;
        loaded_ = true;
        timer_.start();
    }
    // The splash is centred on the primary screen; with no screen it keeps its default position.
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TFSplash::timDelayTimer()
{
    if (countdown_ <= 0) {
        timer_.stop();
        accept();
        return;
    }
    --countdown_;
}

void TFSplash::mousePressEvent(QMouseEvent*)
{
    accept();
}

void TFSplash::keyPressEvent(QKeyEvent*)
{
    accept();
}

}  // namespace tj::app
