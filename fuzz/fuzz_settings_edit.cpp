// The settings file's round trip, as the options panel keeps a change: read, change one
// value, write, read back. The input's first three bytes choose the key and the value,
// the rest is the file. Checks: a file the game cannot read is refused; a change that
// goes through reads back as set, leaves every other line byte for byte as it was (the
// changed value's line alone differs, or lines are added at the end), leaves every other
// key reading as before, and changing it again to the same value changes nothing.
#include <cstdint>
#include <string>

#include "config/config_edit.h"
#include "config/config_file.h"
#include "fuzz/fuzz_support.h"

namespace {

const char* const kKeys[] = {"n_Width", "n_Height", "n_Window", "n_Sound",
                             "n_Volume", "n_Sensitivity", "n_InvertY", "x"};
const int kKeyCount = (int)(sizeof(kKeys) / sizeof(kKeys[0]));

struct Lookup {
    int result;
    int value;
};

Lookup Look(const std::string& text, const char* name) {
    ConfigFile config;
    config.ParseText(text.data(), text.size());
    Lookup l{0, -1};
    l.result = config.GetInt(name, &l.value);
    return l;
}

bool Readable(const std::string& text) {
    ConfigFile config;
    return config.ParseText(text.data(), text.size()) == ConfigOk;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const char* key = kKeys[data[0] % kKeyCount];
    const int value = (int)(data[1] | (data[2] << 8));
    const std::string before((const char*)data + 3, size - 3);
    std::string after = before;
    const ConfigEditResult r = SetConfigInt(&after, key, value, "a comment");
    if (r != ConfigEditResult::Changed) {
        FUZZ_CHECK(after == before);
        FUZZ_CHECK((r == ConfigEditResult::Unreadable) == !Readable(before));
        return 0;
    }
    const Lookup changed = Look(after, key);
    FUZZ_CHECK(changed.result == ConfigOk && changed.value == value);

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
        // A value of another kind stays of that kind.
        if (was.result == ConfigWrongKind) FUZZ_CHECK(now.result == ConfigWrongKind);
    }

    std::string again = after;
    FUZZ_CHECK(SetConfigInt(&again, key, value, "a comment") == ConfigEditResult::Changed);
    FUZZ_CHECK(again == after);
    return 0;
}
