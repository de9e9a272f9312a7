/*
 * Captures a photo for a person found by 体检号 and stores it in that person's zpian field.
 * BtnQueryClick loads the person into QryRyuan, and ShowPerson copies its fields into the
 * read-only boxes. FormShow creates the camera once, then connects it and rebuilds the source and
 * format submenus. Each 拍摄 press saves a frame to CaptureFile and shows it in ImgFrame. It then
 * takes the crop into photo_ and, when a person is loaded, writes it to zpian. 确定 accepts the
 * dialog only once photo_ holds a picture, whether or not a person was found.
 */
#include "registration/TFVideo.h"

#include "core/LocalFiles.h"
#include "core/TDM.h"
#include "platform/capture/CaptureViews.h"
#include "platform/db/Lookup.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/ErrorHandler.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/PhotoView.h"
#include "platform/ui/Validators.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace tj::registration {

using core::TDM;
using db::SqlText;

namespace {
// The largest live picture and frame shown, so that the window fits the screen.
constexpr QSize ShownPicture{480, 360};
}  // namespace

// Both queries share the TDM connection. QryDwei holds every unit so ShowPerson can turn a dwid
// into a name. QryRyuan holds the person found by BtnQueryClick.
TFVideo::TFVideo(QWidget* parent)
    : ui::WorkingWindow(parent), QryRyuan(TDM::instance().Connection()), QryDwei(TDM::instance().Connection())
{
    setWindowTitle(QStringLiteral("照片采集"));
    QryDwei.setSql(QStringLiteral("select * from tjian_dwei order by id"));
    // The update table and key field let the edit and post in BtnCaptureClick write zpian back to
    // tjian_ryuan by id.
    QryRyuan.setUpdateTable(QStringLiteral("tjian_ryuan"));
    QryRyuan.setKeyFields({QStringLiteral("id")});
    openOnShow({&QryDwei});
    closeOnClose({&QryRyuan});

    auto* body = new QHBoxLayout(this);

    // Left: the person and the stored photo.
    auto* left = new QVBoxLayout;
    LblInfo = new QLabel(this);
    LblInfo->setWordWrap(true);
    left->addWidget(LblInfo);
    auto* search = new QHBoxLayout;
    EdtTjhao = new QLineEdit(this);
    ui::LimitLength(EdtTjhao, 50);
    auto* lblTjhao = new QLabel(QStringLiteral("体检号："), this);
    lblTjhao->setBuddy(EdtTjhao);
    BtnQuery = new QPushButton(QStringLiteral("查询(&Q)"), this);
    BtnQuery->setAutoDefault(false);
    search->addWidget(lblTjhao);
    search->addWidget(EdtTjhao, 1);
    search->addWidget(BtnQuery);
    left->addLayout(search);
    auto* person = new QGroupBox(QStringLiteral("基本信息"), this);
    // ShowPerson sets the text of each of these read-only boxes from QryRyuan.
    ui::FormBuilder f(nullptr, person);
    EdtXming = f.text(QStringLiteral("姓名："), QStringLiteral("xming"), {.readOnly = true});
    EdtDwei = f.text(QStringLiteral("所属单位："), QStringLiteral("dwid"), {.readOnly = true});
    EdtXbie = f.text(QStringLiteral("性别："), QStringLiteral("xbie"), {.readOnly = true});
    EdtNling = f.text(QStringLiteral("年龄："), QStringLiteral("nling"), {.readOnly = true});
    EdtZdybhao = f.text(QStringLiteral("自定义编号："), QStringLiteral("zdybhao"), {.readOnly = true});
    left->addWidget(person);
    ImgZpian = new ui::PhotoView(QStringLiteral("照片"), this);
    // The stored photo gets the capture module's largest photo size and follows the zpian field of
    // whatever record QryRyuan is on.
    ImgZpian->setFixedSize(capture::MaxPhotoSize);
    ImgZpian->bind(QryRyuan, QStringLiteral("zpian"));
    left->addWidget(ImgZpian, 0, Qt::AlignHCenter);
    auto* note = new QLabel(QStringLiteral("注意：\n请先查询再拍摄！"), this);
    note->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    left->addWidget(note);
    left->addStretch();
    body->addLayout(left);

    // Right: the live picture, the frame taken with its crop frame, the buttons.
    auto* right = new QVBoxLayout;
    PnlVideo = new capture::VideoPanel(QStringLiteral("视频窗口"), this);
    PnlVideo->setMaximumPictureSize(ShownPicture);
    right->addWidget(PnlVideo, 0, Qt::AlignLeft);
    ImgFrame = new capture::CropView(this);
    ImgFrame->setMaximumPictureSize(ShownPicture);
    right->addWidget(ImgFrame, 0, Qt::AlignLeft);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    BtnCapture = new QPushButton(QStringLiteral("拍摄"), this);
    BtnSettings = new QPushButton(QStringLiteral("视频设置"), this);
    // The menu is parented to the button it drops from. Its source and format submenus start empty
    // and are filled by FillSourceMenu and FillFormatMenu whenever video is opened, closed or
    // switched.
    MnuSettings = new QMenu(BtnSettings);
    MnuSettings->addAction(QStringLiteral("打开视频"), this, &TFVideo::OpenVideo);
    MnuSettings->addAction(QStringLiteral("关闭视频"), this, &TFVideo::CloseVideo);
    MnuSource = MnuSettings->addMenu(QStringLiteral("视频源"));
    MnuFormat = MnuSettings->addMenu(QStringLiteral("视频格式"));
    BtnSettings->setMenu(MnuSettings);
    BtnOk = new QPushButton(QStringLiteral("确定(&O)"), this);
    BtnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    buttons->addWidget(BtnCapture);
    buttons->addWidget(BtnSettings);
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    // No button is an auto-default, so Enter never presses one. In EdtTjhao, Enter runs the query
    // through EnterRuns, and elsewhere EnterMovesFocus handles it.
    for (QPushButton* b : {BtnQuery, BtnCapture, BtnSettings, BtnOk, BtnCancel})
        b->setAutoDefault(false);
    right->addLayout(buttons);
    body->addLayout(right, 1);
    // 300 for the left column plus the shown picture width plus 60, so 300 + 480 + 60 = 840
    // pixels.
    setMinimumWidth(300 + ShownPicture.width() + 60);

    ui::EnterMovesFocus::install(this);
    ui::EnterRuns(this, EdtTjhao, [this] { BtnQueryClick(); });
    connect(BtnQuery, &QPushButton::clicked, this, &TFVideo::BtnQueryClick);
    connect(BtnCapture, &QPushButton::clicked, this, &TFVideo::BtnCaptureClick);
    connect(BtnOk, &QPushButton::clicked, this, &TFVideo::BtnOkClick);
    // Cancel rejects directly. Only BtnOkClick can accept, and only with a photo.
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFVideo::~TFVideo() = default;

QString TFVideo::CaptureFile()
{
    return core::Local().captureFile();
}

// The camera object is made on the first show and kept across later shows. Only its device
// connection is dropped in FormClose. Every show reconnects device 0 and refreshes the person
// boxes from whatever QryRyuan currently holds.
void TFVideo::FormShow()
{
    if (!camera_) {
        camera_ = capture::CreateCamera();
        // Live frames go straight to the panel, and a resolution change resizes the panel to the
        // new picture size.
        connect(camera_.get(), &capture::Camera::frameArrived, PnlVideo, &capture::VideoPanel::showFrame);
        connect(camera_.get(), &capture::Camera::resolutionChanged, PnlVideo, &capture::VideoPanel::fitTo);
    }
    OpenVideo();
    ShowPerson();
    EdtTjhao->setFocus(Qt::OtherFocusReason);
}

// The camera object survives, so the next FormShow reuses it without reconnecting the signals.
void TFVideo::FormClose()
{
    if (camera_)
        camera_->disconnectDevice();
    PnlVideo->clear();
}

// Dereferences camera_, so it must only run after FormShow has created it. Names the first device
// or reports that none was found.
void TFVideo::ListDevices()
{
    const QStringList devices = camera_->devices();
    LblInfo->setText(devices.isEmpty() ? QStringLiteral("未检测到摄像头设备！")
                                       : QStringLiteral("当前视频设备：%1").arg(devices.first()));
}

// On success the panel is resized and the label names the connected device. On failure the label
// keeps what ListDevices wrote. An index past the device list gives an empty name.
void TFVideo::ConnectDevice(int index)
{
    if (camera_->connectDevice(index)) {
        PnlVideo->fitTo(camera_->resolution());
        LblInfo->setText(QStringLiteral("当前视频设备：%1").arg(camera_->devices().value(index)));
    }
}

// The order matters. ListDevices writes the label first so a successful connect can overwrite it.
// The menus are filled after connecting so the format submenu lists the connected device's
// resolutions.
void TFVideo::OpenVideo()
{
    ListDevices();
    ConnectDevice(0);
    FillSourceMenu();
    FillFormatMenu();
}

// After the disconnect isConnected is false, so the format submenu rebuilds with only its disabled
// placeholder.
void TFVideo::CloseVideo()
{
    camera_->disconnectDevice();
    PnlVideo->clear();
    FillSourceMenu();
    FillFormatMenu();
}

namespace {
// Ticks the entry of a submenu whose data is the value in use (the menu is
// not rebuilt while one of its entries is being triggered).
void tick(QMenu* menu, const QVariant& current)
{
    // Each entry is compared by its stored data. A current value of -1 or an empty QVariant
    // matches no entry, so nothing is ticked.
    for (QAction* a : menu->actions())
        a->setChecked(a->data() == current);
}
}  // namespace

void TFVideo::FillSourceMenu()
{
    MnuSource->clear();
    const QStringList devices = camera_ ? camera_->devices() : QStringList();
    if (devices.isEmpty())
        MnuSource->addAction(QStringLiteral("未检测到摄像头设备！"))->setEnabled(false);
    for (int i = 0; i < devices.size(); ++i) {
        // Each entry captures its device index. Triggering it reconnects, re-ticks by the device
        // actually in use and rebuilds the format submenu, because the resolutions depend on the
        // device.
        QAction* a = MnuSource->addAction(devices[i], this, [this, i] {
            ConnectDevice(i);
            tick(MnuSource, camera_->currentDevice());
            FillFormatMenu();
        });
        a->setCheckable(true);
        a->setData(i);
    }
    // Without a camera no index is current, so -1 leaves every entry unticked.
    tick(MnuSource, camera_ ? camera_->currentDevice() : -1);
}

void TFVideo::FillFormatMenu()
{
    MnuFormat->clear();
    // Resolutions are listed only while a device is connected. Otherwise the submenu shows the
    // disabled placeholder.
    const QList<QSize> sizes = camera_ && camera_->isConnected() ? camera_->resolutions() : QList<QSize>();
    if (sizes.isEmpty())
        MnuFormat->addAction(QStringLiteral("（未打开视频）"))->setEnabled(false);
    for (const QSize& size : sizes) {
        QAction* a = MnuFormat->addAction(QStringLiteral("%1 × %2").arg(size.width()).arg(size.height()), this,
                                          [this, size] {
                                              // The panel is resized only if the camera accepted
                                              // the size. The tick follows the resolution the
                                              // camera reports, so a refused change leaves the old
                                              // entry ticked.
                                              if (camera_->setResolution(size))
                                                  PnlVideo->fitTo(size);
                                              tick(MnuFormat, camera_->resolution());
                                          });
        a->setCheckable(true);
        a->setData(size);
    }
    tick(MnuFormat, camera_ && camera_->isConnected() ? QVariant(camera_->resolution()) : QVariant());
}

void TFVideo::BtnQueryClick()
{
    const QString number = EdtTjhao->text().trimmed();
    if (number.isEmpty()) {
        ui::Dialogs::instance().warning(QStringLiteral("请输入体检号！"));
        EdtTjhao->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The query is closed before its SQL is replaced, then reopened with the new text.
    QryRyuan.close();
    // Finds persons through their tjian_sfei_main rows for that 体检号. Grouping by ryid returns each
    // person once, even when several charge rows share the number.
    QryRyuan.setSql(SqlText::format("select a.* from tjian_ryuan a   inner join     (      select ryid      from "
                                    "tjian_sfei_main      where tjhao='%s'      group by ryid     ) b on b.ryid=a.id ",
                                    number));
    QryRyuan.open();
    // Runs before the not-found message, so the boxes are already cleared when it appears.
    ShowPerson();
    if (QryRyuan.isEmpty())
        ui::Dialogs::instance().message(QStringLiteral("无此体检号对应人员！"));
}

void TFVideo::ShowPerson()
{
    // A closed or empty QryRyuan clears every box. The unit box shows the QryDwei name for the
    // person's dwid.
    const bool found = QryRyuan.isOpen() && !QryRyuan.isEmpty();
    auto text = [&](const char* field) {
        return found ? QryRyuan.field(QString::fromLatin1(field)).asString() : QString();
    };
    EdtXming->setText(text("xming"));
    EdtDwei->setText(found ? db::Lookup(QryDwei).name(QryRyuan.field(QStringLiteral("dwid")).value()) : QString());
    EdtXbie->setText(text("xbie"));
    EdtNling->setText(text("nling"));
    EdtZdybhao->setText(text("zdybhao"));
}

void TFVideo::BtnCaptureClick()
{
    // Only a frame saved by this press is taken: a file left from an earlier
    // capture is another person's picture.
    const QString file = CaptureFile();
    if (camera_ && camera_->saveFrame(file)) {
        const QImage frame(file);
        if (!frame.isNull())
            ImgFrame->setPicture(frame);
    }
    // With no frame shown at all there is nothing to crop.
    if (!ImgFrame->hasPicture()) {
        ui::Dialogs::instance().message(QStringLiteral("请先拍摄再裁剪照片！"));
        return;
    }
    // The crop is kept even when no person is loaded, so 确定 can still accept it.
    photo_ = ImgFrame->photo();
    if (!QryRyuan.isOpen() || QryRyuan.isEmpty())
        return;
    // If edit, the byte conversion or post throws, the edit is cancelled so QryRyuan is not left
    // in edit state, and the error goes to ErrorHandler.
    try {
        QryRyuan.edit();
        QryRyuan.setField(QStringLiteral("zpian"), capture::BitmapBytes(photo_));
        QryRyuan.post();
    } catch (const std::exception& e) {
        QryRyuan.cancel();
        ui::ErrorHandler::handle(e);
    }
}

void TFVideo::BtnOkClick()
{
    // photo_ is set only by BtnCaptureClick, so at least one capture must have succeeded.
    if (photo_.isNull()) {
        ui::Dialogs::instance().warning(QStringLiteral("没有裁剪照片，无法获得照片！"));
        return;
    }
    accept();
}

}  // namespace tj::registration
