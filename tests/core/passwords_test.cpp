// User passwords: the stored hash form, the old enciphered form that still
// logs in once, and the upgrade made at that login.
#include "core/Passwords.h"
#include "common/DesCipher.h"
#include "platform/db/SqlText.h"
#include "support/DbFixture.h"

#include <gtest/gtest.h>

using namespace tj::core;
using tj::db::SqlText;

namespace {

QString oldForm(const QString& password)
{
    return tj::common::DesEncryptToHex(password, QString::fromLatin1(tj::common::kUserPasswordKey));
}

}  // namespace

TEST(Passwords, HashesAreSaltedSelfDescribingAndFitTheColumn)
{
    const QString a = HashPassword(QStringLiteral("Abc123"));
    const QString b = HashPassword(QStringLiteral("Abc123"));
    EXPECT_NE(a, b);  // two users with the same password store different values
    EXPECT_TRUE(a.startsWith(QStringLiteral("$pbkdf2-sha256$i=600000$"))) << a.toStdString();
    EXPECT_LE(a.size(), 100);  // pub_yhu.mma is varchar(100)
    EXPECT_FALSE(a.contains(QStringLiteral("Abc123")));
    EXPECT_TRUE(IsPasswordHash(a));
    EXPECT_FALSE(IsPasswordHash(oldForm(QStringLiteral("Abc123"))));
    // The longest password the login takes, in Chinese, still fits.
    EXPECT_LE(HashPassword(QString(MaxPasswordLength, QChar(0x5BC6))).size(), 100);
    EXPECT_TRUE(HashPassword(QString()).isEmpty());  // the empty password stays the empty text
}

TEST(Passwords, MatchingAgainstEveryStoredForm)
{
    const QString hash = HashPassword(QStringLiteral("张三'密码"));
    const QString weak = HashPassword(QStringLiteral("pw"), 1000);
    QString damaged = hash;
    damaged[damaged.size() - 2] = damaged[damaged.size() - 2] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    const struct {
        const char* what;
        QString typed;
        QString stored;
        PasswordMatch expected;
    } cases[] = {
        {"hash, right", QStringLiteral("张三'密码"), hash, PasswordMatch::Current},
        {"hash, wrong case", QStringLiteral("张三'密碼"), hash, PasswordMatch::Wrong},
        {"hash, empty typed", QString(), hash, PasswordMatch::Wrong},
        {"damaged hash", QStringLiteral("张三'密码"), damaged, PasswordMatch::Wrong},
        {"unknown scheme", QStringLiteral("x"), QStringLiteral("$md5$x$y"), PasswordMatch::Wrong},
        {"weaker hash", QStringLiteral("pw"), weak, PasswordMatch::NeedsRehash},
        {"old form, right", QStringLiteral("Abc123"), oldForm(QStringLiteral("Abc123")), PasswordMatch::NeedsRehash},
        {"old form, case differs", QStringLiteral("abc123"), oldForm(QStringLiteral("Abc123")), PasswordMatch::Wrong},
        // The old form is significant beyond eight characters.
        {"old form, longer", QStringLiteral("12345678x"), oldForm(QStringLiteral("12345678")), PasswordMatch::Wrong},
        {"empty stored, empty typed", QString(), QString(), PasswordMatch::Current},
        {"empty stored, typed", QStringLiteral("x"), QString(), PasswordMatch::Wrong},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchPassword(c.typed, c.stored), c.expected) << c.what;
}

class UserPasswords : public tj::test::DbTest {
protected:
    QString stored(int user) { return db.scalar(SqlText::format("select mma from pub_yhu where id=%d", user)).toString(); }
};

TEST_F(UserPasswords, AnOldFormValueLogsInOnceAndIsReplacedByAHash)
{
    const int user = db.addUser({.account = QStringLiteral("wang"), .name = QStringLiteral("王"), .grants = {QStringLiteral("0201")},
                                 .passwordCipher = oldForm(QStringLiteral("Abc123"))});
    EXPECT_FALSE(CheckUserPassword(db.connection(), user, QStringLiteral("abc123")));
    EXPECT_EQ(stored(user), oldForm(QStringLiteral("Abc123")));  // a wrong password changes nothing
    EXPECT_TRUE(CheckUserPassword(db.connection(), user, QStringLiteral("Abc123")));
    EXPECT_TRUE(IsPasswordHash(stored(user)));
    EXPECT_TRUE(CheckUserPassword(db.connection(), user, QStringLiteral("Abc123")));
    EXPECT_FALSE(CheckUserPassword(db.connection(), 99999, QString()));  // no such user

    // A value changed on another workstation between reading and upgrading
    // is left as that workstation wrote it.
    const QString old = oldForm(QStringLiteral("旧"));
    SetUserPassword(db.connection(), user, QStringLiteral("别处"));
    const QString elsewhere = stored(user);
    EXPECT_TRUE(CheckUserPassword(db.connection(), user, QStringLiteral("旧"), old));
    EXPECT_EQ(stored(user), elsewhere);

    SetUserPassword(db.connection(), user, QString());
    EXPECT_TRUE(stored(user).isEmpty());
    EXPECT_TRUE(CheckUserPassword(db.connection(), user, QString()));
}
