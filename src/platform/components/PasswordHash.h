#pragma once
#include <QString>

namespace components {

// Salted slow password hashes (libsodium's crypto_pwhash_str). Passwords are never
// stored, logged or shown; only these hashes are kept.
QString hashPassword(const QString& password);
bool verifyPassword(const QString& hash, const QString& password);
// Whether a stored hash was made with the parameters hashPassword uses now (a
// check of it costs what checking a new hash costs).
bool hasCurrentParameters(const QString& hash);

// How many hashes have been made and checked in this run: the log-in's paths are
// compared by their work.
struct HashWork {
    int made = 0;
    int checked = 0;
};
HashWork hashWork();

} // namespace components
