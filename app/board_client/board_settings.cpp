/*
 * Reads, checks and saves the world board's host, port, TLS flag and player name in the settings
 * file. ReadBoardSettings keeps a fresh BoardSettings' value for any key missing or out of range.
 * ReadBoardUrl and UsableBoardName check command-line input and explain a refusal through `why`.
 * SaveBoardSettings writes all four keys in one edit and fails on the first that was not changed.
 */
#include "app/board_client/board_settings.h"

#include "app/settings/settings.h"
#include "app/settings/settings_store.h"
#include "config/config_edit.h"
#include "config/config_file.h"

namespace {

const char kHostKey[] = "s_BoardHost";
const char kPortKey[] = "n_BoardPort";
const char kTlsKey[] = "n_BoardTls";
const char kNameKey[] = "s_BoardName";

// Counted in code points by CountCharacters, not in bytes.
const size_t kMostNameCharacters = 24;

bool Fail(std::string* why, const std::string& text) {
    *why = text;
    return false;
}

// Characters of a UTF-8 text, or -1 when it is not valid UTF-8 or holds a control
// character (C0, DEL or C1).
long CountCharacters(const std::string& s) {
    long count = 0;
    for (size_t i = 0; i < s.size(); ++count) {
        const unsigned char c = (unsigned char)s[i];
        // The lead byte gives the length: 0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4. A stray
        // continuation byte, or 0xF8 and above, gets 0 and fails.
        size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > s.size()) return -1;
        // Masks off the length marker: for three bytes 0x7f >> 3 is 0x0f, the lead byte's four
        // payload bits.
        unsigned long code = length == 1 ? c : c & (0x7f >> length);
        for (size_t k = 1; k < length; ++k) {
            const unsigned char d = (unsigned char)s[i + k];
            if ((d >> 6) != 2) return -1;
            code = (code << 6) | (d & 0x3f);
        }
        const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms (0xC0 0x80 decodes to 0, below the two-byte least of 0x80),
        // values past U+10FFFF and UTF-16 surrogates.
        if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return -1;
        if (code < 0x20 || (code >= 0x7f && code < 0xa0)) return -1;
        i += length;
    }
    return count;
}

}  // namespace

BoardSettings ReadBoardSettings(const char* fileName) {
    BoardSettings s;
    ConfigFile config;
    if (!ParseSettingsFile(fileName, &config)) return s;
    std::string text;
    if (config.GetString(kHostKey, &text) == ConfigOk) s.host = text;
    if (config.GetString(kNameKey, &text) == ConfigOk) s.name = text;
    int value = 0;
    // A port outside 1 to 65535 is ignored rather than clamped.
    if (config.GetInt(kPortKey, &value) == ConfigOk && value >= 1 && value <= 65535) s.port = value;
    if (config.GetInt(kTlsKey, &value) == ConfigOk) s.tls = value != 0;
    return s;
}

bool ReadBoardUrl(const std::string& url, BoardSettings* settings, std::string* why) {
    // Works on a copy, so *settings changes only when the whole address is accepted.
    BoardSettings s = *settings;
    std::string rest;
    if (url.compare(0, 7, "http://") == 0) {
        s.tls = false;
        s.port = 80;
        rest = url.substr(7);
    } else if (url.compare(0, 8, "https://") == 0) {
        s.tls = true;
        s.port = 443;
        rest = url.substr(8);
    } else {
        return Fail(why, "a board's address starts with http:// or https://");
    }
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    if (rest.find_first_of("/?#@ \\\"") != std::string::npos)
        return Fail(why, "a board's address is its host and port alone (http://HOST:PORT)");
    const size_t colon = rest.rfind(':');
    // When the text holds a ']' no port is split off, and the port stays the scheme's.
    if (colon != std::string::npos && rest.find(']') == std::string::npos) {
        const std::string digits = rest.substr(colon + 1);
        // At most five digits keeps stol within range before the range check; "host:8080" gives
        // port 8080 and host "host".
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos ||
            std::stol(digits) < 1 || std::stol(digits) > 65535)
            return Fail(why, "a board's port is a number from 1 to 65535");
        s.port = (int)std::stol(digits);
        rest.resize(colon);
    }
    if (rest.empty()) return Fail(why, "a board's address needs a host");
    for (char c : rest)
        if ((unsigned char)c < 0x21 || (unsigned char)c > 0x7e)
            return Fail(why, "a board's host is written in ASCII");
    s.host = rest;
    *settings = s;
    return true;
}

std::string BoardUrl(const BoardSettings& s) {
    std::string url = (s.tls ? "https://" : "http://") + s.host;
    if (s.port != (s.tls ? 443 : 80)) url += ":" + std::to_string(s.port);
    return url;
}

bool UsableBoardName(const std::string& name, std::string* why) {
    const long n = CountCharacters(name);
    if (n < 0) return Fail(why, "a name is UTF-8 text without control characters");
    if (n < 1 || (size_t)n > kMostNameCharacters) return Fail(why, "a name is 1 to 24 characters");
    if (name.front() == ' ' || name.back() == ' ') return Fail(why, "a name has no space at either end");
    std::string text;
    // The name is trial-written into an empty text; any result but Changed means the settings file
    // could not hold it.
    if (SetConfigString(&text, kNameKey, name, nullptr) != ConfigEditResult::Changed)
        return Fail(why, "a name cannot hold // or /*");
    return true;
}

bool SaveBoardSettings(const char* fileName, const BoardSettings& s, std::string* why) {
    return EditSettingsFile(fileName, [&](std::string* text, std::string* problem) {
        struct Step {
            const char* key;
            ConfigEditResult result;
        };
        // All four edits are applied to the same text before any result is read.
        const Step steps[] = {
            {kHostKey, SetConfigString(text, kHostKey, s.host,
                                       "the world board your best flights are sent to (empty: none)")},
            {kPortKey, SetConfigInt(text, kPortKey, s.port, "its port")},
            {kTlsKey, SetConfigInt(text, kTlsKey, s.tls ? 1 : 0, "1: https, 0: plain http")},
            {kNameKey, SetConfigString(text, kNameKey, s.name, "your name on the board")},
        };
        for (const Step& step : steps) {
            if (step.result == ConfigEditResult::Changed) continue;
            *problem = step.result == ConfigEditResult::Unreadable
                           ? EditProblem(step.result)
                           : std::string(step.key) + " " + EditProblem(step.result);
            return false;
        }
        return true;
    }, why);
}
