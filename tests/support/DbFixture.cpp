/*
 * Builds a fresh test database and fills it with catalogue, people and visit rows through plain
 * SQL on one connection. The constructor picks the backend once. With onServer() it gets a
 * ServerDatabase and its connection. Otherwise it copies the built template into a new temporary
 * program folder, has CreateDatabase make data/NAME.db beside it, and opens that file. Each
 * builder inserts its main row and then reads the id with newId(), so the id must be read before
 * any further insert on the connection. Whether server_ is set decides the branch taken by
 * sqlite(), configure(), openAnother(), the sibling methods and refuse()/allow().
 */
#include "support/DbFixture.h"

#include "core/LocalFiles.h"
#include "platform/db/PgConnection.h"
#include "platform/db/SqlText.h"
#include "schema/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

using tj::db::SqlText;

namespace tj::test {

QString runtimeDir()
{
    // An unset or an empty TJ_RUNTIME_DIR both fall back to the folder compiled in as
    // TJ_RUNTIME_DIR.
    const QByteArray env = qgetenv("TJ_RUNTIME_DIR");
    return env.isEmpty() ? QStringLiteral(TJ_RUNTIME_DIR) : QString::fromLocal8Bit(env);
}

QString templateDatabasePath()
{
    return QDir(runtimeDir()).filePath(QStringLiteral("data/template.db"));
}

TestDatabase::TestDatabase(bool withDemoData, const QString& name)
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder for the test database");
    QDir(dir_.path()).mkpath(QStringLiteral("data"));
    if (onServer()) {
        // On the server neither the template file nor CreateDatabase is used; the ServerDatabase
        // is built with demo or template content and the constructor returns before the embedded
        // steps.
        server_ = std::make_unique<ServerDatabase>(withDemoData ? ServerDatabase::Content::Demo : ServerDatabase::Content::Template);
        connection_ = server_->connect();
        return;
    }
    const QString source = templateDatabasePath();
    if (!QFileInfo::exists(source))
        throw std::runtime_error(("template database missing (build target tj_template_db): " + source).toStdString());
    // The program folder of a build: the template and the databases beside
    // the executable.
    const tj::core::LocalFiles files = tj::core::LocalFiles::of(dir_.path());
    QDir().mkpath(files.databaseFolder());
    // The copy lands in a fresh temporary folder, so no older file is in the way, and
    // CreateDatabase is called only after the template sits at files.templateDatabase() in that
    // same program folder.
    QFile::copy(source, files.templateDatabase());
    path_ = tj::core::CreateDatabase(name, dir_.path());
    connection_ = std::make_unique<tj::db::SqliteConnection>(path_);
    connection_->open();
    // Demo data goes in through the connection just opened, after the database file exists.
    if (withDemoData)
        tj::schema::loadDemoData(*connection_);
}

// Members are destroyed in reverse declaration order, so connection_ goes before siblings_,
// server_ and the temporary folder dir_; the explicit close here runs even earlier.
TestDatabase::~TestDatabase()
{
    if (connection_ && connection_->isOpen())
        connection_->close();
}

tj::db::SqliteConnection& TestDatabase::sqlite()
{
    if (server_)
        throw std::logic_error("the test database is on the server, not an embedded file");
    // The cast holds because without server_ the constructor only ever makes connection_ a
    // SqliteConnection.
    return static_cast<tj::db::SqliteConnection&>(*connection_);
}

void TestDatabase::configure(tj::core::TDBConnectConfig& c) const
{
    if (!server_) {
        c.Server = tj::core::EmbeddedServer;
        // The embedded DBName is the file name without its suffix, e.g. .../data/his.db gives his.
        c.DBName = QFileInfo(path_).completeBaseName();
        return;
    }
    // The test server's login; its password comes from the password file.
    using tj::db::PgConnection;
    // Host, port and user are each read out of the one conninfo string, while the database name
    // comes from the ServerDatabase itself.
    const QString info = server_->conninfo();
    c.Provider = tj::core::PostgresProvider;
    c.Server = PgConnection::optionOf(info, QStringLiteral("host"));
    c.Port = PgConnection::optionOf(info, QStringLiteral("port"));
    c.DBName = server_->name();
    c.LoginMode = QStringLiteral("Sql server");
    c.UserName = PgConnection::optionOf(info, QStringLiteral("user"));
    c.PassWord.clear();
}

QString TestDatabase::conninfo() const
{
    // Empty on the embedded backend, where there is no server string.
    return server_ ? server_->conninfo() : QString();
}

std::unique_ptr<tj::db::Connection> TestDatabase::openAnother() const
{
    if (server_)
        return server_->connect();
    // Each call gives a new connection of its own; on the embedded backend it opens the same file
    // path_ again.
    auto c = std::make_unique<tj::db::SqliteConnection>(path_);
    c->open();
    return c;
}

std::unique_ptr<tj::db::Connection> TestDatabase::openAnother(int lockTimeoutMs) const
{
    if (server_) {
        tj::db::PgOptions o;
        o.lockTimeoutMs = lockTimeoutMs;
        // The timeout travels in PgOptions on the server and as a constructor argument for the
        // embedded file, so on both backends the connection waits at most lockTimeoutMs for a
        // lock.
        return server_->connect(o);
    }
    auto c = std::make_unique<tj::db::SqliteConnection>(path_, lockTimeoutMs);
    c->open();
    return c;
}

QString TestDatabase::addSiblingDatabase(const QString& name)
{
    // Embedded: the name picks the file data/NAME.db and its base name is returned. On the server
    // the name is not used; the new ServerDatabase chooses its own name and is kept in siblings_
    // so it lives as long as this TestDatabase.
    if (!server_)
        return QFileInfo(tj::core::CreateDatabase(name, dir_.path())).completeBaseName();
    siblings_.push_back(std::make_unique<ServerDatabase>(ServerDatabase::Content::Template));
    return siblings_.back()->name();
}

std::unique_ptr<tj::db::Connection> TestDatabase::openSibling(const QString& dbName) const
{
    // Server siblings are matched by name first. An unknown name on the server is a logic error,
    // while on the embedded backend any name is opened as data/NAME.db in the program folder,
    // whether or not addSiblingDatabase made it.
    for (const auto& s : siblings_)
        if (s->name() == dbName)
            return s->connect();
    if (server_)
        throw std::logic_error("no such database beside the test database");
    auto c = std::make_unique<tj::db::SqliteConnection>(tj::core::LocalFiles::of(dir_.path()).database(dbName));
    c->open();
    return c;
}

namespace {
QString refusalName(const QString& table)
{
    // The trigger name, and on the server the function name, depends on the table alone, e.g.
    // tj_refuse_pub_yhu; so a table holds one refusal and allow() needs only the table.
    return QStringLiteral("tj_refuse_") + table;
}
}  // namespace

void TestDatabase::refuse(const QString& change, const QString& table, const QString& message, const QString& when)
{
    const QString name = refusalName(table);
    if (server_) {
        // PostgreSQL needs a trigger function that raises the message and a row trigger that calls
        // it; the condition is wrapped as WHEN (cond).
        connection_->executeNative(SqlText::format(
            "CREATE FUNCTION %s() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION USING MESSAGE = '%s'; END $$; "
            "CREATE TRIGGER %s BEFORE %s ON %s FOR EACH ROW %s EXECUTE FUNCTION %s()",
            name, message, name, change, table, when.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(when), name));
        return;
    }
    // SQLite takes RAISE(ABORT) straight in the trigger body, with the condition as WHEN cond.
    connection_->executeNative(SqlText::format("CREATE TRIGGER %s BEFORE %s ON %s %s BEGIN SELECT RAISE(ABORT, '%s'); END;", name,
                                               change, table,
                                               when.isEmpty() ? QString() : QStringLiteral("WHEN %1").arg(when), message));
}

void TestDatabase::allow(const QString& table)
{
    const QString name = refusalName(table);
    // Drops what refuse() created: the trigger and the function on the server, the trigger alone
    // in the embedded file.
    if (server_)
        connection_->executeNative(SqlText::format("DROP TRIGGER %s ON %s; DROP FUNCTION %s()", name, table, name));
    else
        connection_->executeNative(SqlText::format("DROP TRIGGER %s", name));
}

int TestDatabase::execute(const QString& sql)
{
    return connection_->execute(sql);
}

tj::db::ResultSet TestDatabase::query(const QString& sql)
{
    return connection_->query(sql);
}

tj::db::Value TestDatabase::scalar(const QString& sql)
{
    return connection_->scalar(sql);
}

int TestDatabase::newId()
{
    // The connection's last generated identity, narrowed to int; each builder calls this right
    // after its own insert.
    return int(connection_->lastIdentity().toInteger());
}

int TestDatabase::addDepartment(const QString& name, int category, int order)
{
    // Order 0 means the next free number: max(xhao)+1 over all departments, 1 on an empty table;
    // e.g. existing orders 1..7 give 8.
    if (order == 0)
        order = int(scalar(QStringLiteral("select isnull(max(xhao), 0) + 1 from pub_kshi")).toInteger());
    execute(SqlText::format("insert into pub_kshi(mcheng, pyjma, kslbie, xhao) values('%s', '', %d, %d)",
                            name, category, order));
    return newId();
}

int TestDatabase::addItem(const ItemSpec& s)
{
    int order = s.order;
    // Here the next order is counted within the item's own department only.
    if (order == 0)
        order = int(scalar(SqlText::format("select isnull(max(xhao), 0) + 1 from tjian_xmu where ksid=%d", s.ksid)).toInteger());
    execute(SqlText::format(
        "insert into tjian_xmu(ksid, mcheng, pyjma, syxbie, xhao, dwei, ckxxian1, cksxian1, ckxxian2, cksxian2, "
        "xxtshi, sxtshi, szjgbzhi, zcjguo) values(%d, '%s', '', '%s', %d, '%s', '%s', '%s', '%s', '%s', '%s', '%s', %d, '%s')",
        s.ksid, s.name, s.sex, order, s.unit, s.maleLow, s.maleHigh, s.femaleLow, s.femaleHigh, s.lowTip, s.highTip,
        s.numeric ? 1 : 0, s.normal));
    return newId();
}

int TestDatabase::addCombinedItem(const CombinedItemSpec& s)
{
    int order = s.order;
    if (order == 0)
        order = int(scalar(SqlText::format("select isnull(max(xhao), 0) + 1 from tjian_zhxmu_main where ksid=%d", s.ksid)).toInteger());
    execute(SqlText::format(
        "insert into tjian_zhxmu_main(ksid, mcheng, pyjma, xhao, sfjge, hsjge, lbie, fbie, sfxybben) "
        "values(%d, '%s', '', %d, %.2f, %.2f, '%s', '%s', '%s')",
        s.ksid, s.name, order, s.price, s.accountingPrice, s.category, s.feeCategory, s.specimen));
    // Read before the member rows are inserted, so it is the combined item's id and not a member
    // row's.
    const int id = newId();
    // As the combined-item window does: a row for every item of the
    // department, selected for the members only.
    execute(SqlText::format("insert into tjian_zhxmu_sub(zhxmid, xmid, bzhi) select %d, id, 0 from tjian_xmu where ksid=%d",
                            id, s.ksid));
    // Every item of the department already has an unselected row, so a member of the department is
    // switched to bzhi=1 by the update. Only a member the update finds no row for, such as an item
    // of another department, gets a selected row inserted. A member listed twice just updates the
    // same row again, so no duplicate appears.
    for (int xmid : s.members) {
        if (connection_->execute(SqlText::format("update tjian_zhxmu_sub set bzhi=1 where zhxmid=%d and xmid=%d", id, xmid)) == 0)
            execute(SqlText::format("insert into tjian_zhxmu_sub(zhxmid, xmid, bzhi) values(%d, %d, 1)", id, xmid));
    }
    return id;
}

int TestDatabase::addPackage(const PackageSpec& s)
{
    // Packages take order as given; unlike departments, items and combined items, 0 is not
    // replaced by a next number.
    execute(SqlText::format(
        "insert into tjian_tcan_main(dwid, mcheng, pyjma, jge, xhao, syxbie, bzhi) values(%d, '%s', '', %.2f, %d, '%s', '%s')",
        s.dwid, s.name, s.price, s.order, s.sex, s.state));
    const int id = newId();
    for (int zh : s.zhxmids)
        execute(SqlText::format("insert into tjian_tcan_sub(tcid, zhxmid) values(%d, %d)", id, zh));
    return id;
}

int TestDatabase::addUnit(const UnitSpec& s)
{
    // xhao and maxtjhao start at 0 for every unit.
    execute(SqlText::format(
        "insert into tjian_dwei(mcheng, pyjma, xhao, ksid, tjfqid, jzlxing, maxtjhao) values('%s', '', 0, %d, %d, %d, 0)",
        s.name, s.ksid, s.tjfqid, s.settlement));
    return newId();
}

int TestDatabase::addPerson(const PersonSpec& s)
{
    execute(SqlText::format("insert into tjian_ryuan(xming, xbie, nling, dwid, fzu, pyjma) values('%s', '%s', %d, %d, '%s', '')",
                            s.name, s.sex, s.age, s.dwid, s.group));
    return newId();
}

int TestDatabase::addUser(const UserSpec& s)
{
    // qxian is M1 only when grants is non-empty, and each grant then becomes one pub_yhqxian row
    // for subsystem M1 keyed by the new user id.
    execute(SqlText::format(
        "insert into pub_yhu(zhao, xming, xhao, pyjma, xbie, kshi, dhua, yhlbie, mma, qxian) "
        "values('%s', '%s', 0, '', 1, %d, '%s', 2, '%s', '%s')",
        s.account, s.name, s.kshi, s.phone, s.passwordCipher,
        s.grants.isEmpty() ? QString() : QStringLiteral("M1")));
    const int id = newId();
    for (const QString& code : s.grants)
        execute(SqlText::format("insert into pub_yhqxian(yhid, qxzhi, qxcdan) values(%d, 'M1', '%s')", id, code));
    return id;
}

int TestDatabase::addVisit(const VisitSpec& s)
{
    // All four writes run in one transaction that commits only at the end, so the visit row, its
    // charge lines, its result rows and the person's flag are written together.
    tj::db::Transaction t(*connection_);
    // Only settlement 1 marks the visit settled and stamps jzsjian with the registration time; any
    // other value leaves jzbzhi 0 and jzsjian NULL.
    const bool settled = s.settlement == 1;
    execute(SqlText::format(
        "insert into tjian_sfei_main(tjhao, ryid, tjlbid, jzlxing, jzbzhi, jzsjian, tcid, sfyid, sfyuan, sfsjian, tjfqid) "
        "values('%s', %d, %d, %d, %d, %s, %d, %d, '%s', '%s', %d)",
        s.tjhao, s.ryid, s.tjlbid, s.settlement, settled ? 1 : 0,
        settled ? SqlText::quoted(s.registeredAt) : QStringLiteral("NULL"), s.tcid, s.operatorId, s.operatorName,
        s.registeredAt, s.tjfqid));
    const int visit = newId();
    // Each charge line copies the combined item's sfjge as both ysje and ssje with zkou 1; a
    // zhxmid with no catalogue row inserts nothing.
    for (int zh : s.zhxmids)
        execute(SqlText::format(
            "insert into tjian_sfei_sub(sfid, zhxmid, ysje, zkou, ssje) select %d, id, sfjge, 1, sfjge from tjian_zhxmu_main where id=%d",
            visit, zh));
    // Result rows come from the selected members of every charge line of this tjhao. They take the
    // first pair of limits (maleLow/maleHigh from addItem) when the person's xbie equals the
    // literal, the second pair otherwise. The inserts above do not set zxbzhi or hsbzhi, so rows
    // appear only if those columns default to 0 and 1.
    execute(SqlText::format(
        "insert into tjian_jguo(tjhao, zhxmid, xmid, xhao, jcjguo, dwei, ckxxian, cksxian, zcjguo, xxtshi, sxtshi) "
        "select e.tjhao, d.zhxmid, b.xmid, a.xhao, a.zcjguo, a.dwei, "
        "  (case f.xbie when '男' then ckxxian1 else ckxxian2 end) as ckxxian, "
        "  (case f.xbie when '男' then cksxian1 else cksxian2 end) as cksxian, "
        "  a.zcjguo, a.xxtshi, a.sxtshi from tjian_xmu a "
        "  inner join tjian_zhxmu_sub b on b.xmid=a.id and b.bzhi=1 "
        "  inner join tjian_zhxmu_main c on c.id=b.zhxmid "
        "  inner join tjian_sfei_sub d on d.zhxmid=c.id "
        "  inner join tjian_sfei_main e on e.id=d.sfid "
        "  inner join tjian_ryuan f on f.id=e.ryid "
        "where e.tjhao='%s' and e.zxbzhi=0 and d.hsbzhi=1 ",
        s.tjhao));
    execute(SqlText::format("update tjian_ryuan set djbzhi=1 where id=%d", s.ryid));
    t.commit();
    return visit;
}

int TestDatabase::administratorId()
{
    // The administrator is found by the account admin, not by a fixed id.
    return int(scalar(QStringLiteral("select id from pub_yhu where zhao='admin'")).toInteger());
}

}  // namespace tj::test
