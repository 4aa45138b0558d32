/*
 * Wraps platform file calls for whole-file reads and writes. A write goes to a temporary named
 * with the process id, then ReplaceFileWhole moves it over the target. Folder listing uses
 * FindFirstFileA on Windows and readdir elsewhere.
 */
#include "app/shell/whole_files.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#include <process.h>
#else
#include <dirent.h>
#include <unistd.h>
#endif

int ProcessId() {
#ifdef _WIN32
    return _getpid();
#else
    return (int)getpid();
#endif
}

bool ReplaceFileWhole(const std::string& from, const std::string& to) {
#ifdef _WIN32
    return MoveFileExA(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

std::vector<std::string> FolderFiles(const std::string& folder) {
    std::vector<std::string> names;
#ifdef _WIN32
    WIN32_FIND_DATAA found;
    // folder must be "" or end in a separator, because the pattern is the folder text with "*"
    // appended, e.g. "saves\\" gives "saves\\*".
    HANDLE h = FindFirstFileA((folder + "*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        // Only the Windows branch skips directories.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileA(h, &found));
    FindClose(h);
#else
    DIR* d = opendir(folder.empty() ? "." : folder.c_str());
    if (d == nullptr) return names;
    while (const dirent* e = readdir(d)) names.push_back(e->d_name);
    closedir(d);
#endif
    return names;
}

bool ReadFileWhole(const std::string& path, std::string* bytes, size_t most) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    char buffer[65536];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) {
        bytes->append(buffer, n);
        // Reading stops at the first chunk that passes most, so bytes can exceed most by less than
        // one buffer.
        if (bytes->size() > most) {
            ok = false;
            break;
        }
    }
    ok = ok && !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool WriteFileWhole(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + "." + std::to_string(ProcessId()) + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (f == nullptr) return false;
    const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The temporary is removed on any failure, including a failed move, so the target keeps its
    // old content.
    if (std::fclose(f) != 0 || !wrote || !ReplaceFileWhole(temporary, path)) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
