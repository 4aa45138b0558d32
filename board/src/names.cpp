/*
 * Checks player names, makes secret tokens and hashes bytes for the store. NameProblem decodes the
 * name one UTF-8 character at a time with NextCodePoint, rejects any character Printable refuses,
 * then checks the character count and the spaces at the ends; an empty string means the name is
 * accepted. NewToken fills a buffer from the kernel's getrandom, Sha256Hex digests with OpenSSL's
 * EVP_Digest, and both write their bytes through Hex. SameHash compares hashes with CRYPTO_memcmp.
 */
#include "names.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/random.h>

#include <stdexcept>

#include "board_limits.h"

namespace board {
namespace {

// Two digits per byte, high nibble first: 0xA7 gives "a7", so the result is twice `size` long.
std::string Hex(const unsigned char* bytes, size_t size) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 15];
    }
    return hex;
}

// Decodes one UTF-8 character at `i`; returns its code point and advances `i`, or -1 for
// a malformed or overlong sequence.
long NextCodePoint(const std::string& s, size_t* i) {
    unsigned char c = static_cast<unsigned char>(s[*i]);
    int extra;
    long cp;
    if (c < 0x80) { extra = 0; cp = c; }
    else if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
    else return -1;
    // The last continuation byte sits at *i + extra and must lie inside the string: with size 3, i
    // 1 and extra 2, 3 >= 3 rejects it.
    if (*i + size_t(extra) >= s.size()) return -1;  // cut off inside the character
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[*i + size_t(k)]);
        if ((cc & 0xC0) != 0x80) return -1;
        // Each continuation byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (cc & 0x3F);
    }
    static const long kMinForLength[] = {0, 0x80, 0x800, 0x10000};
    // A character in more bytes than it needs is refused: C0 80 decodes to 0, below 0x80 for one
    // extra byte. UTF-16 surrogates and code points past 0x10FFFF are refused as well.
    if (cp < kMinForLength[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    *i += size_t(extra) + 1;
    return cp;
}

bool Printable(long cp) {
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) return false;   // C0, DEL, C1
    if (cp >= 0x200B && cp <= 0x200F) return false;                            // zero width, direction marks
    if (cp >= 0x202A && cp <= 0x202E) return false;                            // direction overrides
    if (cp >= 0x2066 && cp <= 0x2069) return false;                            // direction isolates
    if (cp == 0xFEFF || (cp >= 0xFFF0 && cp <= 0xFFFF)) return false;          // BOM, specials
    return true;
}

}  // namespace

std::string NameProblem(const std::string& name) {
    size_t chars = 0;
    // NextCodePoint advances `i` past each whole character, so `chars` counts code points, not
    // bytes: "é" is two bytes and counts once.
    for (size_t i = 0; i < name.size();) {
        long cp = NextCodePoint(name, &i);
        if (cp < 0) return "the name is not valid UTF-8";
        if (!Printable(cp)) return "the name holds a character that cannot be shown";
        ++chars;
    }
    if (chars < limits::kMinNameChars) return "the name is empty";
    if (chars > limits::kMaxNameChars) return "the name is longer than 24 characters";
    // Only the ASCII space is tested here; other spacing characters pass at the ends.
    if (name.front() == ' ' || name.back() == ' ') return "the name starts or ends with a space";
    return "";
}

std::string NewToken() {
    unsigned char bytes[limits::kTokenBytes];
    size_t got = 0;
    // getrandom can return fewer bytes than asked for, so the loop asks again for the rest; a
    // failure throws rather than return a short token.
    while (got < sizeof bytes) {
        ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) throw std::runtime_error("getrandom failed");
        got += size_t(n);
    }
    return Hex(bytes, sizeof bytes);
}

std::string Sha256Hex(const void* data, size_t size) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest returns 1 on success and sets `length`, which is 32 for SHA-256, so the result
    // has 64 hex digits.
    if (EVP_Digest(data, size, digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return Hex(digest, length);
}

std::string HashToken(const std::string& token) { return Sha256Hex(token.data(), token.size()); }

bool SameHash(const std::string& a, const std::string& b) {
    // The lengths are compared first, so CRYPTO_memcmp only reads as many bytes as both strings
    // hold; its time depends on the length, not on where the bytes differ.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace board
