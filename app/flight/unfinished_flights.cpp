#include "app/flight/unfinished_flights.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#ifdef _WIN32
#include <windows.h>
#include <process.h>
#else
#include <dirent.h>
#include <signal.h>
#include <unistd.h>
#endif

#include "app/results/best_flights_file.h"
#include "app/shell/whole_files.h"

#if defined(_WIN32) && !defined(PROCESS_QUERY_LIMITED_INFORMATION)
#define PROCESS_QUERY_LIMITED_INFORMATION 0x1000  // Vista's, older headers lack the name
#endif

namespace {

bool AllDigits(const std::string& s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool StartsWith(const std::string& s, const std::string& head) {
    return s.size() >= head.size() && s.compare(0, head.size(), head) == 0;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Adds every word of the file `path` to `words`; false when it exists and cannot be read.
bool AddWords(const std::string& path, std::set<std::string>* words) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return errno == ENOENT;
    std::string word;
    for (int c; (c = std::fgetc(f)) != EOF;) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (!word.empty()) words->insert(word);
            word.clear();
        } else {
            word += (char)c;
        }
    }
    if (!word.empty()) words->insert(word);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return !failed;
}

}  // namespace

int LeftoverProcessId(const std::string& name) {
    // flight-DATE-TIME-PID-N.orvr
    if (StartsWith(name, "flight-") && EndsWith(name, ".orvr")) {
        const std::string middle = name.substr(7, name.size() - 7 - 5);
        std::vector<std::string> parts;
        size_t from = 0;
        for (size_t dash; (dash = middle.find('-', from)) != std::string::npos; from = dash + 1)
            parts.push_back(middle.substr(from, dash - from));
        parts.push_back(middle.substr(from));
        if (parts.size() != 4) return -1;
        for (const std::string& p : parts)
            if (!AllDigits(p)) return -1;
        return std::stoi(parts[2]);
    }
    // best_flights.txt.PID.tmp (a day's table's alike), last_flight.orvr.PID.tmp
    const size_t table = name.find(".txt.");
    const std::string whole = table != std::string::npos ? name.substr(0, table + 4) : std::string(kLastFlightFile);
    const std::string head = whole + ".";
    if ((whole == kLastFlightFile || IsTableFile(whole)) && StartsWith(name, head) && EndsWith(name, ".tmp") &&
        name.size() > head.size() + 4) {
        const std::string pid = name.substr(head.size(), name.size() - head.size() - 4);
        return AllDigits(pid) ? std::stoi(pid) : -1;
    }
    return -1;
}

bool OtherProcessRunning(int pid) {
    if (pid <= 0 || pid == ProcessId()) return false;
#ifdef _WIN32
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, (DWORD)pid);
    if (h == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
    CloseHandle(h);
    return running;
#else
    // Another user's process exists too (EPERM): only "no such process" is dead.
    return kill((pid_t)pid, 0) == 0 || errno != ESRCH;
#endif
}

std::vector<std::string> RemoveUnfinishedFlights(const std::string& folder) {
    std::vector<std::string> removed;
    const std::vector<std::string> files = FolderFiles(folder);
    // What a table names is kept (the all-time table's, a day's), and so is what a table set
    // aside as damaged names: the player may mend it. Read as words, so a table too damaged
    // to read still counts.
    std::set<std::string> named;
    bool allRead = AddWords(folder + kBestFlightsFile, &named);
    for (const std::string& name : files)
        if (name != kBestFlightsFile && IsTableFile(name)) allRead = AddWords(folder + name, &named) && allRead;
    for (const std::string& name : files) {
        const int pid = LeftoverProcessId(name);
        if (pid < 0 || named.count(name) != 0 || OtherProcessRunning(pid)) continue;
        if (!allRead && EndsWith(name, ".orvr")) continue;
        if (std::remove((folder + name).c_str()) == 0) removed.push_back(name);
    }
    return removed;
}
