/*
 * Declares the person record's editors, required-field checks, grid columns and fixed choice lists
 * in one place, so every window editing a person shows them alike. DeclarePersonFields places the
 * editors on three form builders in display order and returns pointers to them. AddPersonChecks
 * needs those pointers and the labels of the basic builder, so it runs after that call.
 * PersonLists holds the unit and category queries from which both the lookup editors and the
 * lookup grid columns read names. LikeLiteral prepares typed text for a contains-search.
 */
#include "registration/PersonFields.h"

#include "common/PinyinCode.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/MaintenanceController.h"
#include "schema/Names.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tj::registration {

namespace PersonChoices {
// Taken from schema::SexMale and schema::SexFemale rather than written here, so this list stores
// the same text as every other user of those names.
QStringList sexes() { return {schema::SexMale, schema::SexFemale}; }
QStringList education()
{
    return {QStringLiteral("小学"), QStringLiteral("初中"), QStringLiteral("中专"), QStringLiteral("高中"),
            QStringLiteral("大专"), QStringLiteral("本科"), QStringLiteral("研究生"), QStringLiteral("博士")};
}
QStringList marriage() { return {QStringLiteral("未婚"), QStringLiteral("已婚"), QStringLiteral("离婚")}; }
// Only suggestions: the field is built with freeList, so any other nation can be typed.
QStringList nations() { return {QStringLiteral("汉族"), QStringLiteral("回族")}; }
QStringList bloodGroups()
{
    return {QStringLiteral("A型"), QStringLiteral("B型"), QStringLiteral("AB型"), QStringLiteral("O型")};
}
QStringList staffGroups() { return {QStringLiteral("经理"), QStringLiteral("员工")}; }
QStringList exercise()
{
    return {QStringLiteral("经常参加体育煅炼"), QStringLiteral("不参加体育煅炼"), QStringLiteral("偶而煅炼")};
}
QStringList diet() { return {QStringLiteral("嗜咸食品"), QStringLiteral("嗜甜食品"), QStringLiteral("嗜冷食品")}; }
QStringList smoking() { return {QStringLiteral("不吸烟"), QStringLiteral("吸烟")}; }
QStringList drinking() { return {QStringLiteral("不饮酒"), QStringLiteral("饮酒")}; }
}  // namespace PersonChoices

// Only the SQL is set here and nothing is opened; both queries use the connection given.
PersonLists::PersonLists(db::Connection& c) : QryDwei(c), QryRylbie(c)
{
    QryDwei.setSql(QStringLiteral("select * from tjian_dwei order by id"));
    QryRylbie.setSql(QStringLiteral("select * from tjian_rylbie order by id"));
}

PersonEditors DeclarePersonFields(ui::FormBuilder& basic, ui::FormBuilder& contact, ui::FormBuilder& life,
                                  PersonLists& lists)
{
    PersonEditors e;
    // The name box must be declared before the pinyin box, which is bound to it; .first = true
    // places it first on the form.
    e.EdtXming = basic.text(QStringLiteral("姓名："), QStringLiteral("xming"), {.first = true});
    // The unit lookup reads its choices from lists.QryDwei and takes two cells of the row.
    e.CmbDwid = basic.lookup(QStringLiteral("所属单位："), QStringLiteral("dwid"), lists.QryDwei, {.span = 2});
    e.CmbXbie = basic.pickList(QStringLiteral("性别："), QStringLiteral("xbie"), PersonChoices::sexes());
    e.DtpCsrqi = basic.date(QStringLiteral("出生日期："), QStringLiteral("csrqi"));
    e.EdtNling = basic.text(QStringLiteral("年龄："), QStringLiteral("nling"));
    e.CmbWhcdu = basic.pickList(QStringLiteral("文化程度："), QStringLiteral("whcdu"), PersonChoices::education());
    e.CmbHyzkuang = basic.pickList(QStringLiteral("婚姻状况："), QStringLiteral("hyzkuang"), PersonChoices::marriage());
    e.CmbMzu = basic.freeList(QStringLiteral("民族："), QStringLiteral("mzu"), PersonChoices::nations());
    e.CmbXxing = basic.pickList(QStringLiteral("血型："), QStringLiteral("xxing"), PersonChoices::bloodGroups());
    e.CmbFzu = basic.pickList(QStringLiteral("人员分组："), QStringLiteral("fzu"), PersonChoices::staffGroups());
    e.EdtSfzhao = basic.text(QStringLiteral("身份证号："), QStringLiteral("sfzhao"), {.span = 2});
    e.CmbRylbid = basic.lookup(QStringLiteral("人员类别："), QStringLiteral("rylbid"), lists.QryRylbie);
    // This call needs e.EdtXming already set, because the initials are derived from the name box
    // with common::SearchCode; moving it above the name's declaration would hand it a null editor.
    e.EdtPyjma = basic.pinyin(QStringLiteral("拼音简码："), QStringLiteral("pyjma"), e.EdtXming, common::SearchCode);
    e.EdtGzdwei = basic.text(QStringLiteral("工作单位："), QStringLiteral("gzdwei"));
    e.EdtZdybhao = basic.text(QStringLiteral("自定义编号："), QStringLiteral("zdybhao"));

    e.EdtJtdhua = contact.text(QStringLiteral("家庭电话："), QStringLiteral("jtdhua"));
    e.EdtBgdhua = contact.text(QStringLiteral("办公电话："), QStringLiteral("bgdhua"));
    e.EdtSji = contact.text(QStringLiteral("手机："), QStringLiteral("sji"));
    e.EdtYxiang = contact.text(QStringLiteral("邮箱："), QStringLiteral("yxiang"));
    e.EdtJguan = contact.text(QStringLiteral("籍贯："), QStringLiteral("jguan"));
    e.EdtYbian = contact.text(QStringLiteral("邮编："), QStringLiteral("ybian"));
    // The address takes three cells, a full row of the contact group.
    e.EdtDzhi = contact.text(QStringLiteral("地址："), QStringLiteral("dzhi"), {.span = 3});

    e.CmbDlqkuang = life.freeList(QStringLiteral("煅练情况："), QStringLiteral("dlqkuang"), PersonChoices::exercise());
    e.CmbYsqkuang = life.freeList(QStringLiteral("饮食情况："), QStringLiteral("ysqkuang"), PersonChoices::diet());
    e.CmbYan = life.pickList(QStringLiteral("烟："), QStringLiteral("yan"), PersonChoices::smoking());
    e.CmbJiu = life.pickList(QStringLiteral("酒："), QStringLiteral("jiu"), PersonChoices::drinking());
    // The two history memos take two cells each at a fixed height of 54.
    e.MemJwbing = life.memo(QStringLiteral("既往病："), QStringLiteral("jwbing"), {.span = 2, .height = 54});
    e.MemJzbing = life.memo(QStringLiteral("家族病："), QStringLiteral("jzbing"), {.span = 2, .height = 54});
    return e;
}

void AddPersonChecks(ui::MaintenanceController& controller, const PersonEditors& e, const ui::FormBuilder& basic)
{
    // The checks run on OK in the order of these calls. Each marks its label, taken from basic,
    // because all four editors were declared there.
    controller.addRequired(e.CmbDwid, QStringLiteral("所属单位不能为空！"), basic.labelOf(e.CmbDwid));
    controller.addRequired(e.EdtXming, QStringLiteral("姓名不能为空！"), basic.labelOf(e.EdtXming));
    controller.addRequired(e.CmbXbie, QStringLiteral("性别不能为空！"), basic.labelOf(e.CmbXbie));
    controller.addRequired(e.EdtNling, QStringLiteral("年龄不能为空！"), basic.labelOf(e.EdtNling));
}

void AddPersonColumns(ui::DataGrid& grid, PersonLists& lists, PersonColumns which)
{
    using ui::ColumnDef;
    // The personal details, hidden in the person search.
    const int personal = which == PersonColumns::All ? ColumnDef::Text : ColumnDef::Hidden;
    // dwid and rylbid are given the lists' queries so the grid shows unit and category names in
    // place of their ids; djbzhi shows as a check box.
    ui::AddColumns(grid, {{"djbzhi", "登记", 40, ColumnDef::Check},
                          {"id", "档案号", 60},
                          {"dwid", "所属单位", 160, ColumnDef::Text, &lists.QryDwei},
                          {"fzu", "分组", 60},
                          {"zdybhao", "自定义编号", 80},
                          {"xming", "姓名", 70},
                          {"xbie", "性别", 40},
                          {"csrqi", "出生日期", 85, ColumnDef::Date},
                          {"nling", "年龄", 40},
                          {"whcdu", "文化程度", 70, personal},
                          {"hyzkuang", "婚姻状况", 70, personal},
                          {"mzu", "民族", 50, personal},
                          {"xxing", "血型", 50, personal},
                          {"sfzhao", "身份证号", 150},
                          {"jtdhua", "家庭电话", 100},
                          {"bgdhua", "办公电话", 100},
                          {"sji", "手机", 100},
                          {"yxiang", "邮箱", 120, personal},
                          {"jguan", "籍贯", 80, personal},
                          {"dzhi", "地址", 160},
                          {"ybian", "邮编", 60, personal},
                          {"gzdwei", "工作单位", 140, personal},
                          {"dlqkuang", "煅练情况", 100, personal},
                          {"ysqkuang", "饮食情况", 100, personal},
                          {"yan", "烟", 60, personal},
                          {"jiu", "酒", 60, personal},
                          {"jwbing", "既往病", 120, personal},
                          {"jzbing", "家族病", 120, personal},
                          {"pyjma", "拼音简码", 70},
                          {"rylbid", "人员类别", 80, ColumnDef::Text, &lists.QryRylbie}});
    // The count under the name column gives the number of persons listed.
    grid.addSummary({grid.columnIndex(QStringLiteral("xming")), ui::GridSummary::Kind::Count, QStringLiteral("%d")});
}

QString LikeLiteral(QString typed)
{
    // '[' is escaped first, because the two later replacements write brackets of their own that
    // would be escaped again if this step ran after them. Example: 50%_a[ becomes 50%_a[[], then
    // 50[%]_a[[], then 50[%][_]a[[].
    typed.replace(QLatin1Char('['), QStringLiteral("[[]"));
    typed.replace(QLatin1Char('%'), QStringLiteral("[%]"));
    typed.replace(QLatin1Char('_'), QStringLiteral("[_]"));
    return typed;
}

}  // namespace tj::registration
