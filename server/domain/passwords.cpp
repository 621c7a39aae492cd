/*
 * Turns passwords and access tokens into the forms that can be stored, and draws new random ones,
 * all through libsodium. A password goes through a slow salted hash and can only be checked by
 * verifying against it, while a token gets a fast digest that comes out the same each time. The
 * library must be initialised before the rest is used.
 */
#include "server/domain/passwords.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace fleet::domain {

void initCrypto() {
    // A repeated call is harmless: sodium_init returns 1 when it has already run, and only a
    // negative result is a failure.
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium could not be initialised");
    }
}

std::string hashPassword(const std::string& password) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(
            out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw std::runtime_error("password hashing ran out of memory");
    }
    return out;
}

bool verifyPassword(const std::string& hash, const std::string& password) {
    // A string this long cannot be a hash made above, since the constant counts the closing zero
    // byte too.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) {
        return false;
    }
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

namespace {
std::string base64Url(const unsigned char* bytes, std::size_t size) {
    const int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    // The encoded length includes the terminating zero, so the buffer can be returned as a C
    // string.
    std::vector<char> out(sodium_base64_ENCODED_LEN(size, variant));
    sodium_bin2base64(out.data(), out.size(), bytes, size, variant);
    return out.data();
}
}  // namespace

std::string newToken() {
    // 32 bytes encode to 43 characters without padding.
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    return base64Url(bytes, sizeof bytes);
}

std::string tokenDigest(const std::string& token) {
    unsigned char digest[crypto_generichash_BYTES];
    // No key and no salt, so equal tokens give equal digests: 32 bytes, written as 64 hex digits.
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    char hex[crypto_generichash_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

std::string randomPassword() {
    // 18 bytes divide evenly by three and give exactly 24 characters.
    unsigned char bytes[18];
    randombytes_buf(bytes, sizeof bytes);
    return base64Url(bytes, sizeof bytes);
}

}  // namespace fleet::domain
