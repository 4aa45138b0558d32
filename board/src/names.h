// Names are claimed, not accounts: the first flight with a name gets a secret token, and
// later flights with that name must carry it. Only the token's hash is stored.
#pragma once

#include <string>

namespace board {

// Why a name is not accepted, or empty when it is: 1 to 24 printable characters of
// valid UTF-8, no control characters, no space at either end.
std::string NameProblem(const std::string& name);

// A fresh token: 32 random bytes from the kernel, as 64 lowercase hex digits.
std::string NewToken();

// SHA-256 of the token, in hex: what the store keeps.
std::string HashToken(const std::string& token);

// Compares two hashes in time that does not depend on where they differ.
bool SameHash(const std::string& a, const std::string& b);

// SHA-256 of any bytes, in hex (the replay's identity, so that a file sent twice counts once).
std::string Sha256Hex(const void* data, size_t size);

}  // namespace board
