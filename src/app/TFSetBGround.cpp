/*
 * Runs the background settings dialog, which has a picture group and a music group, each with a
 * use check box, a file name box and a browse button. FormShow reads the stored settings into the
 * controls when the dialog is built. Each check box enables its own fields through SyncEnabled. OK
 * writes the settings back and, when a main window was given, applies the picture and the music to
 * it at once.
 */
#include "app/TFSetBGround.h"

#include "app/TFMain.h"
#include "core/LocalFiles.h"
#include "core/LocalSettings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tj::app {

using ui::Dialogs;
using ui::Icon;

TFSetBGround::TFSetBGround(TFMain* main, QWidget* parent) : QDialog(parent), main_(main)
{
    setWindowTitle(QStringLiteral("背景设置"));
    // A group of "use it" check box, file name box and 浏览 button.
    auto fileGroup = [this](const QString& title, const QString& use, const QString& fileCaption,
                            const QString& browse, QCheckBox*& check, QLineEdit*& file, QPushButton*& button) {
        auto* box = new QGroupBox(title, this);
        check = new QCheckBox(use, box);
        file = new QLineEdit(box);
        button = new QPushButton(browse, box);
        auto* g = new QGridLayout(box);
        g->addWidget(check, 0, 0, 1, 3);
        g->addWidget(new QLabel(fileCaption, box), 1, 0);
        g->addWidget(file, 1, 1);
        g->addWidget(button, 1, 2);
        return box;
    };
    // The lambda writes the new widgets back through its reference parameters, so ChkPicture and
    // the other members are set here, before the connections below use them.
    QGroupBox* pictureBox = fileGroup(QStringLiteral("背景图案设置"), QStringLiteral("使用背景图案"),
                                      QStringLiteral("图象文件："), QStringLiteral("浏览(&B)"), ChkPicture, EdtPicture,
                                      BtnPicture);
    QGroupBox* musicBox = fileGroup(QStringLiteral("背景音乐设置"), QStringLiteral("开启背景音乐"),
                                    QStringLiteral("声音文件："), QStringLiteral("浏览(&C)"), ChkMusic, EdtMusic, BtnMusic);

    BtnOk = new QPushButton(QStringLiteral("确定(&Y)"), this);
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pictureBox);
    layout->addWidget(musicBox);
    layout->addLayout(buttons);
    setMinimumWidth(460);

    // A box ticked by hand may also move the focus to its file field, hence true.
    connect(ChkPicture, &QCheckBox::toggled, this, [this] { SyncEnabled(true); });
    connect(ChkMusic, &QCheckBox::toggled, this, [this] { SyncEnabled(true); });
    connect(BtnPicture, &QPushButton::clicked, this, &TFSetBGround::BtnPictureClick);
    connect(BtnMusic, &QPushButton::clicked, this, &TFSetBGround::BtnMusicClick);
    connect(BtnOk, &QPushButton::clicked, this, &TFSetBGround::BtnOkClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    ui::EnterMovesFocus::install(this);
    // The controls are filled at construction, so the dialog opens with the stored values.
    FormShow();
}

void TFSetBGround::FormShow()
{
    const core::BackgroundSettings s = core::LocalSettings::read();
    // Signals are held while the stored values go in, so loading does not call SyncEnabled(true)
    // and move the focus. SyncEnabled(false) then applies the enabled state once.
    ChkPicture->blockSignals(true);
    ChkMusic->blockSignals(true);
    EdtPicture->setText(s.PicFile);
    ChkPicture->setChecked(s.ShowPic);
    EdtMusic->setText(s.MusicFile);
    ChkMusic->setChecked(s.OnMusic);
    ChkPicture->blockSignals(false);
    ChkMusic->blockSignals(false);
    SyncEnabled(false);
    BtnOk->setFocus();
}

void TFSetBGround::SyncEnabled(bool focusField)
{
    // A file box and its browse button follow their check box, whatever the file text holds.
    EdtPicture->setEnabled(ChkPicture->isChecked());
    BtnPicture->setEnabled(ChkPicture->isChecked());
    EdtMusic->setEnabled(ChkMusic->isChecked());
    BtnMusic->setEnabled(ChkMusic->isChecked());
    if (!focusField)
        return;
    // Focus moves only when the sender is a box that has just been ticked; unticking moves
    // nothing.
    if (sender() == ChkPicture && ChkPicture->isChecked())
        EdtPicture->setFocus();
    if (sender() == ChkMusic && ChkMusic->isChecked())
        EdtMusic->setFocus();
}

void TFSetBGround::BtnPictureClick()
{
    // Cancelling returns an empty name, which leaves the old text in place; both browse buttons
    // start in the same picture folder.
    const QString f = Dialogs::instance().openFile(QStringLiteral("选择背景图案"), core::Local().pictureFolder(),
                                                   QStringLiteral("图像文件 (*.bmp *.jpg *.jpeg *.png *.gif);;所有文件 (*)"));
    if (!f.isEmpty())
        EdtPicture->setText(f);
}

void TFSetBGround::BtnMusicClick()
{
    const QString f = Dialogs::instance().openFile(
        QStringLiteral("选择背景音乐"), core::Local().pictureFolder(),
        QStringLiteral("All (*.wav *.mid *.avi *.mp3 *.wma);;Wave files (*.wav);;Midi files (*.mid);;mp3 and wma (*.mp3 *.wma)"));
    if (!f.isEmpty())
        EdtMusic->setText(f);
}

void TFSetBGround::BtnOkClick()
{
    core::BackgroundSettings s;
    s.ShowPic = ChkPicture->isChecked();
    s.PicFile = EdtPicture->text();
    s.OnMusic = ChkMusic->isChecked();
    s.MusicFile = EdtMusic->text();
    // The names are saved as typed; the files are not checked for existence.
    core::LocalSettings::write(s);
    // Without a main window the settings are only saved.
    if (main_) {
        main_->ApplyBackground(s.ShowPic, s.PicFile);
        main_->ApplyMusic(s.OnMusic, s.MusicFile);
    }
    Dialogs::instance().message(QStringLiteral("设置信息已经保存！"), QStringLiteral("提示"), Icon::Information);
    accept();
}

}  // namespace tj::app
