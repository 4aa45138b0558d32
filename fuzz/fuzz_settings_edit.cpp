// The settings file's round trip, as the options panel (a number) or `--board` and `--name`
// (a string) keep a change: read, change one value, write, read back. The input's first
// three bytes choose the key and the value (a number, or with the first byte's high bit a
// string from a table of awkward ones), the rest is the file. Checks: a file the game
// cannot read is refused; a readable file without the key takes it; a change that goes
// through reads back as set, leaves every other line byte for byte as it was (the changed
// value's line alone differs, or lines are added at the end), leaves every other key
// reading as before, and changing it again to the same value changes nothing.
#include <cstdint>
#include <string>

#include "config/config_edit.h"
#include "config/config_file.h"
#include "fuzz/fuzz_support.h"

namespace {

const char* const kKeys[] = {"n_Width",   "n_Height",    "n_Window", "n_Sound",
                             "n_Volume",  "n_Sensitivity", "n_InvertY", "x",
                             "s_BoardHost", "s_BoardName", "n_Ghost"};
const int kKeyCount = (int)(sizeof(kKeys) / sizeof(kKeys[0]));

// Strings a player's name or a board's host could be, the awkward ones among them.
const char* const kTexts[] = {"", "Ada", "board.example.org", "a \"quoted\" name", "back\\slash",
                              "\xc5\x81ucja", "a//b", "a/*b", "end/", "*/", "tab\there", "line\nend",
                              "semi;colon = 5", "'x'", "{1, 2}"};
const int kTextCount = (int)(sizeof(kTexts) / sizeof(kTexts[0]));

// A key's value as each lookup sees it.
struct Lookup {
    int result;
    int value;
    int textResult;
    std::string text;
};

Lookup Look(const std::string& text, const char* name) {
    ConfigFile config;
    config.ParseText(text.data(), text.size());
    Lookup l{0, -1, 0, ""};
    l.result = config.GetInt(name, &l.value);
    l.textResult = config.GetString(name, &l.text);
    return l;
}

// Whether the reader reads what is added at the end of `text`.
bool ReadsAnAddedKey(const std::string& text) {
    const std::string probed = text + "\nzz_probe = 1;\n";
    ConfigFile config;
    int v = 0;
    return config.ParseText(probed.data(), probed.size()) == ConfigOk &&
           config.GetInt("zz_probe", &v) == ConfigOk && v == 1;
}

// What the syntax cannot hold between quotes.
bool Unwritable(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return true;
    return s.find("//") != std::string::npos || s.find("/*") != std::string::npos;
}

bool Readable(const std::string& text) {
    ConfigFile config;
    return config.ParseText(text.data(), text.size()) == ConfigOk;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const char* key = kKeys[(data[0] & 0x7f) % kKeyCount];
    const bool isText = (data[0] & 0x80) != 0;
    const int value = (int)(data[1] | (data[2] << 8));
    const std::string text = kTexts[value % kTextCount];
    const std::string before((const char*)data + 3, size - 3);
    std::string after = before;
    auto set = [&](std::string* t) {
        return isText ? SetConfigString(t, key, text, "a comment") : SetConfigInt(t, key, value, "a comment");
    };
    const ConfigEditResult r = set(&after);
    // A readable file that never names the key takes any value the syntax can hold: it is
    // added at the end (where the reader reads: not after a 0 byte or in a comment left
    // open).
    if (Readable(before) && ReadsAnAddedKey(before) && before.find(key) == std::string::npos &&
        !(isText && Unwritable(text)))
        FUZZ_CHECK(r == ConfigEditResult::Changed);
    if (r != ConfigEditResult::Changed) {
        FUZZ_CHECK(after == before);
        FUZZ_CHECK((r == ConfigEditResult::Unwritable) == (isText && Unwritable(text)));
        if (r != ConfigEditResult::Unwritable)
            FUZZ_CHECK((r == ConfigEditResult::Unreadable) == !Readable(before));
        return 0;
    }
    const Lookup changed = Look(after, key);
    if (isText) FUZZ_CHECK(changed.textResult == ConfigOk && changed.text == text);
    else FUZZ_CHECK(changed.result == ConfigOk && changed.value == value);

    // Every other line byte for byte: either lines were added after the old text (its
    // last line perhaps given its end), or the bytes that differ lie within one line.
    const bool appended =
        after.size() >= before.size() && after.compare(0, before.size(), before) == 0;
    if (!appended) {
        size_t head = 0;
        while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
        size_t tail = 0;
        while (tail < before.size() - head && tail < after.size() - head &&
               before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
            ++tail;
        FUZZ_CHECK(before.find('\n', head) >= before.size() - tail);
        FUZZ_CHECK(after.find('\n', head) >= after.size() - tail);
    }

    for (const char* other : kKeys) {
        if (std::string(other) == key) continue;
        const Lookup was = Look(before, other);
        const Lookup now = Look(after, other);
        // "Not found" and "nothing parsed" are the same to the game: no key.
        FUZZ_CHECK((was.result == ConfigOk) == (now.result == ConfigOk));
        if (was.result == ConfigOk) FUZZ_CHECK(was.value == now.value);
        FUZZ_CHECK((was.textResult == ConfigOk) == (now.textResult == ConfigOk));
        if (was.textResult == ConfigOk) FUZZ_CHECK(was.text == now.text);
        // A value of another kind stays of that kind.
        if (was.result == ConfigWrongKind) FUZZ_CHECK(now.result == ConfigWrongKind);
    }

    std::string again = after;
    FUZZ_CHECK(set(&again) == ConfigEditResult::Changed);
    FUZZ_CHECK(again == after);
    return 0;
}
