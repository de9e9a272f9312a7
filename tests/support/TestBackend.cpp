/*
 * Gives each test a PostgreSQL database of its own on the run's server, copied from a template
 * database built once per server and content kind. testBackend and testServer read the
 * environment, and a global test environment skips the server variants when no server is named.
 * ensureTemplate makes test processes take turns with an advisory lock, builds under a temporary
 * name and renames only when the build is done, so a template under its final name is one whose
 * build finished. ServerDatabase copies that template into a uniquely named database and drops it
 * when destroyed.
 */
#include "support/TestBackend.h"

#include "platform/db/PgConnection.h"
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <atomic>
#include <stdexcept>

namespace tj::test {

Backend testBackend()
{
    // Read once per process. "postgresql" in any letter case selects the server; any other value,
    // or none, selects the embedded backend.
    static const Backend b = qEnvironmentVariable("TJ_TEST_BACKEND").compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0
                                 ? Backend::Postgres
                                 : Backend::Embedded;
    return b;
}

QString testServer()
{
    return qEnvironmentVariable("TJ_TEST_PG");
}

namespace {

// Without a server the server variants skip every test, saying why.
class NeedsServer : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (onServer() && testServer().isEmpty())
            GTEST_SKIP() << "PostgreSQL variant without a server: TJ_TEST_PG is not set "
                            "(scripts/test starts a private server and sets it)";
    }
};

// Initialising this namespace-scope value registers the environment before any test runs; the bool
// itself is never read.
const bool registered = [] {
    ::testing::AddGlobalTestEnvironment(new NeedsServer);
    return true;
}();

// Each call opens a new connection for creating, renaming and dropping databases; callers keep it
// only for their own statements.
std::unique_ptr<db::PgConnection> maintenance()
{
    db::PgOptions o;
    o.requireSupport = false;
    auto c = std::make_unique<db::PgConnection>(testServer(), o);
    c->open();
    return c;
}

// The name is the kind plus the first 12 hex digits of a SHA-1 over the scripts used. Bare hashes
// the support script alone, Template adds the schema and first rows, and Demo adds the demo script
// too.
QString templateName(ServerDatabase::Content content)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(db::PgConnection::supportScript().toUtf8());
    if (content != ServerDatabase::Content::Bare) {
        h.addData(schema::schemaScript().toUtf8());
        h.addData(schema::firstRowsScript().toUtf8());
    }
    if (content == ServerDatabase::Content::Demo)
        h.addData(schema::demoScript().toUtf8());
    // Indexed by the enum's order: Bare, Template, Demo.
    static const char* const kinds[] = {"bare", "schema", "demo"};
    return QStringLiteral("tj_tpl_%1_%2").arg(QLatin1String(kinds[int(content)]), QString::fromLatin1(h.result().toHex().left(12)));
}

QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Builds the template once per server: the first test process to need it
// builds it under another name and renames it when complete, while the
// others wait for the lock.
QString ensureTemplate(ServerDatabase::Content content)
{
    const QString name = templateName(content);
    auto m = maintenance();
    // Every process uses the same key, so this call blocks until no other process is building a
    // template.
    m->executeNative(QStringLiteral("SELECT pg_advisory_lock(72817)"));
    // The destructor releases the lock even when the build throws; its errors are swallowed
    // because a destructor must not throw.
    struct Unlock {
        db::PgConnection& c;
        ~Unlock()
        {
            try {
                c.executeNative(QStringLiteral("SELECT pg_advisory_unlock(72817)"));
            } catch (...) {
            }
        }
    } unlock{*m};
    // Checked after taking the lock, so a process that waited finds the template that another
    // process just built.
    if (m->scalar(QStringLiteral("select count(*) from pg_database where datname = '%1'").arg(name)).toInteger() > 0)
        return name;
    // The pid suffix keeps concurrent builds apart, and dropping first clears a leftover from an
    // earlier failed build.
    const QString building = QStringLiteral("%1_b%2").arg(name).arg(QCoreApplication::applicationPid());
    m->executeNative(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quoted(building)));
    const QString conninfo = db::PgConnection::withDatabase(testServer(), building);
    if (content == ServerDatabase::Content::Bare) {
        schema::createEmptyPostgresDatabase(conninfo);
        db::PgOptions o;
        o.requireSupport = false;
        db::PgConnection c(conninfo, o);
        c.open();
        c.installSupport();
    } else {
        // As tjtool newdb makes a centre's database.
        schema::createPostgresDatabase(conninfo);
        if (content == ServerDatabase::Content::Demo) {
            db::PgConnection c(conninfo);
            c.open();
            schema::loadDemoData(c);
        }
    }
    m->executeNative(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quoted(building), quoted(name)));
    return name;
}

std::atomic<int> counter{0};

}  // namespace

ServerDatabase::ServerDatabase(Content content)
{
    if (testServer().isEmpty())
        throw std::runtime_error("no PostgreSQL server for the test (TJ_TEST_PG)");
    const QString source = ensureTemplate(content);
    // The pid plus a process-wide counter keeps names distinct across parallel processes and
    // within one; for example, pid 4242's second database is tj_test_4242_2.
    name_ = QStringLiteral("tj_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    auto m = maintenance();
    // FORCE ends any connections still open to a leftover database of the same name.
    m->executeNative(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoted(name_)));
    m->executeNative(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(quoted(name_), quoted(source)));
    conninfo_ = db::PgConnection::withDatabase(testServer(), name_);
}

ServerDatabase::~ServerDatabase()
{
    try {
        maintenance()->executeNative(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoted(name_)));
    } catch (...) {
    }
}

std::unique_ptr<db::PgConnection> ServerDatabase::connect() const
{
    return connect(db::PgOptions());
}

std::unique_ptr<db::PgConnection> ServerDatabase::connect(const db::PgOptions& options) const
{
    auto c = std::make_unique<db::PgConnection>(conninfo_, options);
    c->open();
    return c;
}

}  // namespace tj::test
