#pragma once

#include <string>

namespace fleet::domain {

// Must be called once before any other function here.
void initCrypto();

// argon2id, libsodium's interactive limits; the result carries its own parameters and salt.
std::string hashPassword(const std::string& password);
bool verifyPassword(const std::string& hash, const std::string& password);

// An opaque random access token (256 bits, URL-safe base64) and the form it is stored in.
std::string newToken();
std::string tokenDigest(const std::string& token);

// A random password for generated accounts (no built-in passwords anywhere).
std::string randomPassword();

}  // namespace fleet::domain
