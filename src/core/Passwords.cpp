/*
 * Hashes, checks and stores user passwords. HashPassword draws a random salt and formats the
 * pbkdf2 result into the dollar-separated text, parse splits that text again, and MatchPassword
 * recomputes the hash with the stored salt and rounds. A stored value that is not such a text
 * falls back to a comparison with the old enciphered hex form. CheckUserPassword asks
 * MatchPassword about the stored value, whether read here or passed in, and writes a fresh hash
 * over an old-form or weaker value it has just matched.
 */
#include "core/Passwords.h"

#include "common/DesCipher.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"

#include <QByteArray>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace tj::core {

using db::SqlText;

namespace {

const QString Scheme = QStringLiteral("pbkdf2-sha256");
// With 16 salt bytes and a 32-byte hash, unpadded base64 gives 22 and 43 characters, so a hash at
// 600000 rounds is 15+9+22+1+43 = 90 characters.
constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;
// Hashes with fewer rounds than this are not accepted as hashes at all
// (a value edited by hand must not make guessing cheap).
constexpr int MinimumIterations = 1000;
// The upper bound stops a hand-edited round count from making a single login check run for an
// unbounded time.
constexpr int MaximumIterations = 10000000;

const QByteArray::Base64Options B64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

QByteArray pbkdf2(const QString& password, const QByteArray& salt, int iterations)
{
    QByteArray utf8 = password.toUtf8();
    QByteArray out(HashBytes, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                                     int(salt.size()), iterations, EVP_sha256(), HashBytes,
                                     reinterpret_cast<unsigned char*>(out.data()));
    // The UTF-8 copy is overwritten before the result is checked, so it is cleared even when the
    // derivation fails and throws.
    OPENSSL_cleanse(utf8.data(), size_t(utf8.size()));
    if (ok != 1)
        throw std::runtime_error("密码计算失败（PBKDF2）");
    return out;
}

// The parts of a stored hash; false when the text is not one.
struct Parsed {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

bool parse(const QString& stored, Parsed& p)
{
    // "$pbkdf2-sha256$i=N$salt$hash" splits into "", scheme, "i=N", salt, hash.
    const QStringList parts = stored.split(QLatin1Char('$'));
    // Any other piece count, text before the first '$', another scheme or a missing "i=" means the
    // value is not a hash; MatchPassword then tries the old form unless the value starts with '$'.
    if (parts.size() != 5 || !parts[0].isEmpty() || parts[1] != Scheme || !parts[2].startsWith(QLatin1String("i=")))
        return false;
    bool ok = false;
    p.iterations = parts[2].mid(2).toInt(&ok);
    if (!ok || p.iterations < MinimumIterations || p.iterations > MaximumIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[3].toLatin1(), B64 | QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts[4].toLatin1(), B64 | QByteArray::AbortOnBase64DecodingErrors);
    // The salt has only a lower bound, so longer salts still parse; the hash must be exactly
    // HashBytes so that MatchPassword can compare a fixed 32 bytes.
    if (!salt || !hash || salt.decoded.size() < 8 || hash.decoded.size() != HashBytes)
        return false;
    p.salt = salt.decoded;
    p.hash = hash.decoded;
    return true;
}

// The old stored form: the enciphered hexadecimal text of the password.
bool matchesOldForm(const QString& typed, const QString& stored)
{
    try {
        return common::DesEncryptToHex(typed, QString::fromLatin1(common::kUserPasswordKey)) == stored;
    } catch (const common::CipherError&) {
        return false;  // a password the old form could not hold
    }
}

}  // namespace

QString HashPassword(const QString& password, int iterations)
{
    // The empty password becomes the empty text without a range check on the rounds, which matches
    // the empty-stored case in MatchPassword.
    if (password.isEmpty())
        return QString();
    if (iterations < MinimumIterations || iterations > MaximumIterations)
        throw std::invalid_argument("password hash rounds out of range");
    QByteArray salt(SaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), SaltBytes) != 1)
        throw std::runtime_error("无法取得随机数（密码加盐）");
    const QByteArray hash = pbkdf2(password, salt, iterations);
    return QStringLiteral("$%1$i=%2$%3$%4")
        .arg(Scheme)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64(B64)), QString::fromLatin1(hash.toBase64(B64)));
}

bool IsPasswordHash(const QString& stored)
{
    Parsed p;
    return parse(stored, p);
}

PasswordMatch MatchPassword(const QString& typed, const QString& stored)
{
    if (stored.isEmpty())
        return typed.isEmpty() ? PasswordMatch::Current : PasswordMatch::Wrong;
    Parsed p;
    if (parse(stored, p)) {
        const QByteArray computed = pbkdf2(typed, p.salt, p.iterations);
        // CRYPTO_memcmp takes the same time wherever the bytes differ; both buffers hold 32 bytes,
        // one made by pbkdf2 and the other checked by parse.
        if (CRYPTO_memcmp(computed.constData(), p.hash.constData(), HashBytes) != 0)
            return PasswordMatch::Wrong;
        // A correct hash made with fewer rounds, e.g. i=100000 against 600000, still logs in but
        // is reported as NeedsRehash.
        return p.iterations < PasswordHashIterations ? PasswordMatch::NeedsRehash : PasswordMatch::Current;
    }
    if (stored.startsWith(QLatin1Char('$')))
        return PasswordMatch::Wrong;  // a damaged or unknown hash never logs in
    return matchesOldForm(typed, stored) ? PasswordMatch::NeedsRehash : PasswordMatch::Wrong;
}

void SetUserPassword(db::Connection& c, int userId, const QString& password)
{
    c.execute(SqlText::format("update pub_yhu set mma='%s' where id=%d ", HashPassword(password), userId));
}

bool CheckUserPassword(db::Connection& c, int userId, const QString& typed, const QString& stored)
{
    const PasswordMatch m = MatchPassword(typed, stored);
    if (m == PasswordMatch::Wrong)
        return false;
    if (m == PasswordMatch::NeedsRehash) {
        // Only the value that was checked is replaced: a change made on
        // another workstation in the meantime wins.
        c.execute(SqlText::format("update pub_yhu set mma='%s' where id=%d and mma='%s' ", HashPassword(typed), userId,
                                  stored));
    }
    return true;
}

bool CheckUserPassword(db::Connection& c, int userId, const QString& typed)
{
    const db::ResultSet rs = c.query(SqlText::format("select mma from pub_yhu where id=%d ", userId));
    // No row for the user means no login; otherwise the stored value is the first column of the
    // first row.
    if (rs.isEmpty())
        return false;
    return CheckUserPassword(c, userId, typed, rs.rows[0][0].toString());
}

void WipeText(QString& text)
{
    if (text.isEmpty())
        return;
    // detach gives this string its own buffer, so the overwrite reaches its characters without
    // changing another QString that shared them; the byte count is the number of characters times
    // sizeof(QChar).
    text.detach();
    OPENSSL_cleanse(text.data(), size_t(text.size()) * sizeof(QChar));
    text.clear();
}

}  // namespace tj::core
