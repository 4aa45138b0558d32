/*
 * Rewrites the settings file through a caller-supplied text edit. The file is read whole, edited
 * as a string, written to a temporary named with the process id, and moved over the original, so a
 * failure at any step leaves the original untouched. SaveSettings is one such edit, setting each
 * chosen key with SetConfigInt.
 */
#include "app/settings/settings_store.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/shell/whole_files.h"
#include "config/config_edit.h"

namespace {

// The whole file; an empty text for a missing one. False when it is there but unreadable.
bool ReadWhole(const char* path, std::string* text, std::string* why) {
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        // A missing file is not an error: text stays empty and the caller seeds it.
        if (errno == ENOENT) return true;
        *why = std::strerror(errno);
        return false;
    }
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) text->append(buffer, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) *why = "it cannot be read";
    return !failed;
}

bool WriteWhole(const std::string& path, const std::string& text, std::string* why) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        *why = std::strerror(errno);
        return false;
    }
    const bool wrote =
        std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
    // errno is saved before fclose, which may overwrite it; the saved value explains a failed
    // write, the later one a failed close.
    const int error = errno;
    if (std::fclose(f) != 0 || !wrote) {
        *why = std::strerror(wrote ? errno : error);
        // A partly written temporary is removed so no stray .tmp file is left.
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace

const char* EditProblem(ConfigEditResult r) {
    switch (r) {
        case ConfigEditResult::Changed: return nullptr;
        case ConfigEditResult::Unreadable: return "it does not read as settings";
        case ConfigEditResult::Unwritable: return "cannot be written in the file";
        default: return "cannot be changed alone";
    }
}

bool EditSettingsFile(const char* fileName, const SettingsEdit& edit, std::string* why) {
    std::string text;
    if (!ReadWhole(fileName, &text, why)) return false;
    // An empty text, from a missing or empty file, gets a first comment line before the edit runs.
    if (text.empty()) text = "// Orvendale settings (the game's options panel writes here too).\n";
    if (!edit(&text, why)) return false;
    const std::string temporary =
        std::string(fileName) + "." + std::to_string(ProcessId()) + ".tmp";
    if (!WriteWhole(temporary, text, why)) return false;
    if (!ReplaceFileWhole(temporary, fileName)) {
        *why = std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool SaveSettings(const char* fileName, const PlayerSettings& settings, const Setting* which,
                  int count, std::string* why) {
    return EditSettingsFile(fileName, [&](std::string* text, std::string* problem) {
        for (int i = 0; i < count; ++i) {
            const SettingInfo& info = InfoOf(which[i]);
            const ConfigEditResult r = SetConfigInt(text, info.key, settings.Get(which[i]), info.comment);
            // Unreadable means the whole text failed to parse, so its phrase names no key; other
            // results that are not Changed name the key, e.g. "n_Volume cannot be changed alone".
            if (r == ConfigEditResult::Unreadable) {
                *problem = EditProblem(r);
                return false;
            }
            if (r != ConfigEditResult::Changed) {
                *problem = std::string(info.key) + " " + EditProblem(r);
                return false;
            }
        }
        return true;
    }, why);
}
