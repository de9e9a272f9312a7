// Hostile input typed into every text field of the windows on the
// demonstration data: the maintenance windows, the front desk's person
// fields, the parameters and every search box. Each text is stored as the
// box shows it, or refused with a message in Chinese; a search never fails.
#include "admin/TFCsSz.h"
#include "admin/TFYhu.h"
#include "app/TFLogin.h"
#include "app/TFSetBGround.h"
#include "app/TFSetDBConn.h"
#include "app/TFSetPass.h"
#include "core/CentreParameters.h"
#include "core/LocalSettings.h"
#include "core/Passwords.h"
#include "masterdata/Dictionaries.h"
#include "masterdata/TFCjjguo.h"
#include "masterdata/TFDwei.h"
#include "masterdata/TFKShi.h"
#include "masterdata/TFTCan.h"
#include "masterdata/TFXmu.h"
#include "masterdata/TFZdjlYJy.h"
#include "masterdata/TFZhXmu.h"
#include "platform/db/SqlText.h"
#include "platform/ui/MaintenanceController.h"
#include "queries/TFPrint_TjryLbiao.h"
#include "registration/TFDaWhu.h"
#include "registration/TFRyCx.h"
#include "registration/TFSjDj.h"
#include "registration/TFTjDj.h"
#include "registration/TFTjDj_Add.h"
#include "platform/ui/DataGrid.h"
#include "registration/TFVideo.h"
#include "registration/TFZjXm.h"
#include "registration/TFZxTjhao.h"
#include "registration/TFZjXm_Add.h"
#include "registration/TFZjXm_Dec.h"
#include "reports/TFPrint_Djd.h"
#include "reports/TFPrint_JySqd.h"
#include "reports/TFPrint_TjbgCxun.h"
#include "support/HostileInput.h"
#include "support/WindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <functional>
#include <memory>

using namespace tj::masterdata;
using tj::test::HostileField;
using tj::test::Held;

namespace {

class HostileInput : public tj::test::DemoWindowTest {
protected:
    // Opens the maintenance window on its first row and types the corpus into it.
    template <typename Window>
    QStringList typeInto()
    {
        Window w;
        w.show();
        QApplication::processEvents();
        return tj::test::TypeHostileInput(*w.Maint, dialogs);
    }

    // A search box: ticked (when it has a check box), typed into, searched.
    static HostileField search(const QString& name, QLineEdit* box, std::function<void()> press,
                               QCheckBox* check = nullptr)
    {
        return {.name = name,
                .editor = [box] { return box; },
                .save = [press] {
                    press();
                    return true;
                },
                .prepare = [check] {
                    if (check && !check->isChecked())
                        check->setChecked(true);
                }};
    }
};

TEST_F(HostileInput, MaintenanceWindows)
{
    EXPECT_TRUE(Held(typeInto<TFKShi>()));
    EXPECT_TRUE(Held(typeInto<TFDwei>()));
    EXPECT_TRUE(Held(typeInto<tj::admin::TFYhu>()));
    EXPECT_TRUE(Held(typeInto<TFXmu>()));
    EXPECT_TRUE(Held(typeInto<TFZhXmu>()));
    EXPECT_TRUE(Held(typeInto<TFTCan>()));
    EXPECT_TRUE(Held(typeInto<TFTCan_Dwei>()));
}

// Windows whose rows appear once a master row is chosen or a search ran.
TEST_F(HostileInput, DetailRows)
{
    // The diagnoses of a department that has some.
    TFZdjlYJy diagnoses;
    diagnoses.show();
    QApplication::processEvents();
    ASSERT_TRUE(diagnoses.QryKshi.locate("id", db.scalar("select min(ksid) from tjian_zdjlyjyi")));
    EXPECT_TRUE(Held(tj::test::TypeHostileInput(*diagnoses.Maint, dialogs)));

    // A person of the archive found by his archive number.
    tj::registration::TFDaWhu archive;
    archive.show();
    QApplication::processEvents();
    archive.ChkDah->setChecked(true);
    type(archive.EdtDah, db.scalar("select min(id) from tjian_ryuan").toString());
    archive.BtnQueryClick();
    EXPECT_TRUE(Held(tj::test::TypeHostileInput(*archive.Maint, dialogs)));

    // A common result typed in its grid cell.
    TFCjjguo results;
    results.show();
    QApplication::processEvents();
    const qint64 result = db.scalar("select min(id) from tjian_cjjguo").toInteger();
    ASSERT_TRUE(results.QryXmu.locate("id", db.scalar(tj::db::SqlText::format("select xmid from tjian_cjjguo where id=%d", result))));
    ASSERT_TRUE(results.QryCjjguo.locate("id", result));
    const int row = results.QryCjjguo.recNo();
    const HostileField cell{
        .name = QStringLiteral("常见结果"),
        .editor = [&] {
            results.cxGrdCjjguo->focusCell(row, 0);
            return results.cxGrdCjjguo->currentEditor();
        },
        .save = [&] { return results.Maint->BBtnSaveClick(); },
        .stored = [&] { return db.scalar(tj::db::SqlText::format("select jguo from tjian_cjjguo where id=%d", result)).toString(); },
        .prepare = [&] { results.Maint->BBtnEditClick(); },
        .afterRefusal = [&] { results.Maint->BBtnCancelClick(); },
    };
    EXPECT_TRUE(Held(tj::test::TypeHostileInput({cell}, dialogs)));
}

// The person fields as the front desk edits them: the individual
// registration's own fields and the group registration's staff editor,
// each saved with its window's press.
TEST_F(HostileInput, FrontDeskPersonFields)
{
    using namespace tj::registration;
    const qint64 person = db.scalar("select min(id) from tjian_ryuan where dwid>0").toInteger();
    TFSjDj single;
    single.show();
    QApplication::processEvents();
    single.QryRyuan.close();
    single.QryRyuan.setSql(tj::db::SqlText::format("select * from tjian_ryuan where id=%d ", person));
    single.QryRyuan.open();
    single.Maint->loadEditors();
    std::vector<HostileField> fields = tj::test::MaintenanceFields(*single.Maint);
    for (HostileField& f : fields)
        f.save = [&] {
            single.BtnSaveClick();
            return !single.Maint->isEditing();
        };

    TFTjDj group;
    group.show();
    QApplication::processEvents();
    ASSERT_TRUE(group.QryDwei.locate("id", db.scalar(tj::db::SqlText::format("select dwid from tjian_ryuan where id=%d", person))));
    group.cxGrdDwei->setCurrentRow(group.QryDwei.recNo());
    group.cxGrdDweiDblClick();
    ASSERT_TRUE(group.QryRyuan.locate("id", person));
    TFTjDj_Add* editor = group.editor();
    for (HostileField f : tj::test::MaintenanceFields(*editor->Maint)) {
        f.name = QStringLiteral("人员编辑：") + f.name;
        f.save = [&] {
            editor->BtnOkClick();
            return !editor->Maint->isEditing();
        };
        fields.push_back(f);
    }
    EXPECT_TRUE(Held(tj::test::TypeHostileInput(fields, dialogs)));
}

TEST_F(HostileInput, Dictionaries)
{
    EXPECT_TRUE(Held(typeInto<TFRylbie>()));
    EXPECT_TRUE(Held(typeInto<TFTjlbie>()));
    EXPECT_TRUE(Held(typeInto<TFTjfqu>()));
    EXPECT_TRUE(Held(typeInto<TFJblbie>()));
    EXPECT_TRUE(Held(typeInto<TFZcjguo>()));
    EXPECT_TRUE(Held(typeInto<TFDwxzhi>()));
    EXPECT_TRUE(Held(typeInto<TFDwlbie>()));
    EXPECT_TRUE(Held(typeInto<TFFbie>()));
    EXPECT_TRUE(Held(typeInto<TFZhxmLbie>()));
}

TEST_F(HostileInput, TheParameters)
{
    tj::admin::TFCsSz w;
    w.show();
    QApplication::processEvents();
    const HostileField centre{
        .name = QStringLiteral("体检中心名称"),
        .editor = [&] { return w.EdtZxmcheng; },
        .save = [&] {
            w.BBtnOkClick();
            return dialogs.last().text == QStringLiteral("系统参数设置保存成功！");
        },
        .stored = [&] {
            return db.scalar(tj::db::SqlText::format("select zhi from tjian_csszhi where jian='%s'",
                                                     tj::core::CentreParameters::CentreNameKey))
                .toString();
        },
    };
    EXPECT_TRUE(Held(tj::test::TypeHostileInput({centre}, dialogs)));
}

// The shell's own forms: the login's password, a new password (stored as
// a hash: it must log in as typed), the connection settings and the
// background settings (stored in the settings files).
TEST_F(HostileInput, LoginPasswordsAndSettings)
{
    using namespace tj::app;
    const int user = db.administratorId();
    tj::core::Session::current().CurrentUserId = user;
    auto mma = [&] { return db.scalar(tj::db::SqlText::format("select mma from pub_yhu where id=%d", user)).toString(); };

    TFLogin login;
    login.FormShow();
    const HostileField loginPassword{
        .name = QStringLiteral("登录：密码"),
        .editor = [&] { return login.EdtPassword; },
        .save = [&] {
            login.btnOkClick();
            return true;
        },
    };

    // A new password is typed twice; what was typed must log in afterwards.
    std::unique_ptr<TFSetPass> change;
    QString current = QString();  // the administrator of the demonstration data has none
    QString typed;
    const HostileField newPassword{
        .name = QStringLiteral("更改密码：新密码"),
        .editor = [&] { return change->EdtNew1; },
        .save = [&] {
            typed = change->EdtNew1->text();
            change->EdtNew2->setText(typed);
            change->BtnOkClick();
            if (change->result() != QDialog::Accepted)
                return false;
            current = typed;
            return true;
        },
        .stored = [&] {
            const QString stored = mma();
            return tj::core::MatchPassword(current, stored) == tj::core::PasswordMatch::Current ? current : stored;
        },
        .prepare = [&] {
            change = std::make_unique<TFSetPass>();
            change->EdtOld->setText(current);
            change->BtnOkClick();
        },
    };

    QTemporaryDir folder;
    const QString backgroundFile = folder.filePath(QStringLiteral("tj.ini"));
    const QString keptPath = tj::core::LocalSettings::path();
    tj::core::LocalSettings::setPath(backgroundFile);
    TFSetBGround background(nullptr);
    background.ChkPicture->setChecked(true);
    background.ChkMusic->setChecked(true);
    auto backgroundField = [&](const QString& name, QLineEdit* box, QString tj::core::BackgroundSettings::*member) {
        return HostileField{
            .name = name,
            .editor = [box] { return box; },
            .save = [&] {
                background.BtnOkClick();
                return true;
            },
            .stored = [&, member] { return tj::core::LocalSettings::read(backgroundFile).*member; },
        };
    };

    // The embedded database named in the settings dialog: a name that is not
    // a database beside the program is refused, the settings file unchanged.
    TFSetDBConn connection;
    tj::core::TDBConnectConfig settings = dm->baseConfig();
    settings.Server = tj::core::EmbeddedServer;
    settings.DBName = QStringLiteral("his");
    ASSERT_TRUE(tj::core::WriteConnectionSettings(settings));
    connection.setConfig(settings);
    const HostileField database{
        .name = QStringLiteral("数据库连接：数据库"),
        .editor = [&] { return connection.EdtDatabase; },
        .save = [&] {
            connection.BtnOkClick();
            return connection.result() == QDialog::Accepted;
        },
        .stored = [&] {
            tj::core::TDBConnectConfig read = dm->baseConfig();
            tj::core::ReadConnectionSettings(read);
            return read.DBName;
        },
    };

    EXPECT_TRUE(Held(tj::test::TypeHostileInput(
        {loginPassword, newPassword, backgroundField(QStringLiteral("背景设置：图象文件"), background.EdtPicture,
                                                     &tj::core::BackgroundSettings::PicFile),
         backgroundField(QStringLiteral("背景设置：声音文件"), background.EdtMusic, &tj::core::BackgroundSettings::MusicFile),
         database},
        dialogs)));
    tj::core::LocalSettings::setPath(keptPath);
}

TEST_F(HostileInput, SearchBoxes)
{
    using namespace tj::registration;
    TFDaWhu archive;
    TFZhXmu combined;
    TFRyCx persons;
    TFTjDj group;
    TFZjXm items;
    TFZxTjhao cancelling;
    TFVideo photo;
    TFZjXm_Add adding;
    TFZjXm_Dec withdrawing;
    tj::reports::TFPrint_Djd_Ryuan guideSheets;
    tj::reports::TFPrint_JySqd_Ryuan labForms;
    tj::reports::TFPrint_TjbgCxun reports;
    tj::queries::TFPrint_TjryLbiao list;
    for (QWidget* w : std::initializer_list<QWidget*>{&archive, &combined, &persons, &group, &items, &cancelling, &photo,
                                                      &adding, &withdrawing, &guideSheets, &labForms, &reports, &list})
        w->show();
    QApplication::processEvents();

    // The membership search of a combined item works while it is edited.
    HostileField members = search(QStringLiteral("组合项目：简码"), combined.EdtJma, [&] { combined.BtnCxClick(); });
    members.prepare = [&] {
        if (!combined.Maint->isEditing())
            combined.Maint->BBtnEditClick();
    };
    const std::vector<HostileField> boxes = {
        members,
        search(QStringLiteral("档案维护：档案号"), archive.EdtDah, [&] { archive.BtnQueryClick(); }, archive.ChkDah),
        search(QStringLiteral("档案维护：体检号"), archive.EdtTjhao, [&] { archive.BtnQueryClick(); }, archive.ChkTjhao),
        search(QStringLiteral("档案维护：姓名"), archive.EdtXming, [&] { archive.BtnQueryClick(); }, archive.ChkXming),
        search(QStringLiteral("人员查询：档案号"), persons.EdtId, [&] { persons.BtnQueryClick(); }),
        search(QStringLiteral("人员查询：姓名"), persons.EdtXming, [&] { persons.BtnQueryClick(); }),
        search(QStringLiteral("人员查询：简码"), persons.EdtPyjma, [&] { persons.BtnQueryClick(); }),
        search(QStringLiteral("团体登记：单位简码"), group.EdtDwJm, [&] { group.BtnDwCxClick(); }),
        search(QStringLiteral("增减项目：体检号"), items.EdtTjhao, [&] { items.EdtTjhaoEnter(); }),
        search(QStringLiteral("注销体检号：体检号"), cancelling.EdtTjhao, [&] { cancelling.BtnQueryClick(); },
               cancelling.ChkTjhao),
        search(QStringLiteral("照相：体检号"), photo.EdtTjhao, [&] { photo.BtnQueryClick(); }),
        search(QStringLiteral("增加项目：简码"), adding.EdtPyjma, [&] { adding.EdtPyjmaEnter(); }),
        search(QStringLiteral("减少项目：简码"), withdrawing.EdtPyjma, [&] { withdrawing.EdtPyjmaEnter(); }),
        search(QStringLiteral("打印导检单：体检号"), guideSheets.EdtTjhao, [&] { guideSheets.BtnQueryClick(); }),
        search(QStringLiteral("打印申请单：体检号"), labForms.EdtTjhao, [&] { labForms.BtnQueryClick(); }),
        search(QStringLiteral("报告查询：姓名"), reports.EdtXming, [&] { reports.BtnQueryClick(); }, reports.ChkXming),
        search(QStringLiteral("报告查询：档案号"), reports.EdtDahao, [&] { reports.BtnQueryClick(); }, reports.ChkDahao),
        search(QStringLiteral("报告查询：体检号"), reports.EdtTjhao, [&] { reports.BtnQueryClick(); }, reports.ChkTjhao),
        search(QStringLiteral("人员列表：姓名"), list.EdtXming, [&] { list.BtnQueryClick(); }, list.ChkXming),
    };
    EXPECT_TRUE(Held(tj::test::TypeHostileInput(boxes, dialogs)));
}

}  // namespace
