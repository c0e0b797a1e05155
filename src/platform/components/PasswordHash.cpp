/*
 * Wraps libsodium's password hashing. hashPassword makes a salted string hash with the interactive
 * limits, verifyPassword checks a password against such a hash, and hasCurrentParameters tells
 * whether a stored hash was made with those limits. Every entry point first initialises libsodium
 * through initSodium. Two atomic counters record how many hashes were made and checked, and
 * hashWork reads both.
 */
#include "PasswordHash.h"
#include <sodium.h>
#include <atomic>
#include <stdexcept>

namespace components {

static std::atomic<int> g_made{ 0 };
static std::atomic<int> g_checked{ 0 };

HashWork hashWork() { return { g_made.load(), g_checked.load() }; }

static void initSodium()
{
    // sodium_init runs once per process because this is a static local. A failure is remembered,
    // so every later call throws as well.
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw std::runtime_error("libsodium could not be initialised");
}

QString hashPassword(const QString& password)
{
    initSodium();
    QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    ++g_made;
    const int rc = crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                     crypto_pwhash_MEMLIMIT_INTERACTIVE);
    // The UTF-8 copy of the password is wiped before the result code is checked, so it is wiped on
    // failure too.
    sodium_memzero(pw.data(), size_t(pw.size()));
    if (rc != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& hash, const QString& password)
{
    initSodium();
    // An empty hash fails at once, without calling libsodium or counting a check.
    if (hash.isEmpty())
        return false;
    const QByteArray h = hash.toLatin1();
    QByteArray pw = password.toUtf8();
    ++g_checked;
    const bool ok = crypto_pwhash_str_verify(h.constData(), pw.constData(), quint64(pw.size())) == 0;
    sodium_memzero(pw.data(), size_t(pw.size()));
    return ok;
}

bool hasCurrentParameters(const QString& hash)
{
    initSodium();
    const QByteArray h = hash.toLatin1();
    // needs_rehash returns 0 only for a well-formed hash with exactly these limits; a malformed
    // hash or one with other limits gives false.
    return crypto_pwhash_str_needs_rehash(h.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) == 0;
}

} // namespace components
