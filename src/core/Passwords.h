// User passwords (pub_yhu.mma): one piece of code for the login, the
// password change and the administrator's reset.
//
// A password is stored as a salted PBKDF2-HMAC-SHA256 hash of its UTF-8
// bytes, in the self-describing text form
//   $pbkdf2-sha256$i=600000$<salt>$<hash>
// (16 random salt bytes and the 32-byte hash in unpadded base64; 90
// characters, the column holds 100). The empty password is stored as the
// empty text, as user maintenance leaves a new user.
//
// Databases made by earlier versions hold the enciphered hexadecimal text
// of the password (the text cipher with the user-password key). Such a value
// still logs in, and the login replaces it with the hash.
#pragma once

#include <QString>

namespace tj::db {
class Connection;
}

namespace tj::core {

// The login box takes at most this many characters; the password change and
// the administrator's reset hold new passwords to it.
constexpr int MaxPasswordLength = 20;

// PBKDF2 rounds of new hashes.
constexpr int PasswordHashIterations = 600000;

// The stored text of a password (the empty password gives the empty text);
// a new random salt every time, so equal passwords never store alike.
QString HashPassword(const QString& password, int iterations = PasswordHashIterations);

// Whether a stored value is in the hash form.
bool IsPasswordHash(const QString& stored);

// How a typed password compares with a stored value.
enum class PasswordMatch {
    Wrong,        // does not match (or the stored value is unreadable)
    Current,      // matches a hash of the current strength, or the empty password
    NeedsRehash,  // matches, but the stored value is the old enciphered form or a weaker hash
};
PasswordMatch MatchPassword(const QString& typed, const QString& stored);

// Stores the hash of a new password for a user.
void SetUserPassword(db::Connection& c, int userId, const QString& password);

// Checks a typed password against the user's stored value (a missing user
// or a null value count as the empty password only when the row exists).
// A match of an old-form or weaker value is upgraded to a new hash at once,
// unless another workstation changed the value in the meantime.
bool CheckUserPassword(db::Connection& c, int userId, const QString& typed);

// The same against a stored value already read (the login reads the whole
// user row); upgrades as above.
bool CheckUserPassword(db::Connection& c, int userId, const QString& typed, const QString& stored);

// Overwrites the characters of a text that held a password before it is
// released (best effort: copies made elsewhere are not reached).
void WipeText(QString& text);

}  // namespace tj::core
