#pragma once
// Account secrets: made from the system's random source, kept by the server only as a hash,
// and compared in constant time.
#include <string>
#include <string_view>

namespace server {

// 32 random bytes as 64 hex digits.
std::string newSecret();
// Hex SHA-256. A secret is 256 random bits, so a plain hash is as hard to reverse as the secret
// is to guess; no slow password hash is needed.
std::string hashSecret(std::string_view secret);
bool sameHash(std::string_view a, std::string_view b);

} // namespace server
