#pragma once
#include <QString>

namespace components {

// Salted slow password hashes (libsodium's crypto_pwhash_str). Passwords are never
// stored, logged or shown; only these hashes are kept.
QString hashPassword(const QString& password);
bool verifyPassword(const QString& hash, const QString& password);

} // namespace components
