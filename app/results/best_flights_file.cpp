/*
 * Keeps the best-flights tables and the last flight's recording on disk in the game's folder.
 * EnterFlight takes an exclusive lock on a lock file beside the tables and loads the table. It
 * inserts the row with InsertFlight, writes the result to a temporary file and has
 * ReplaceFileWhole put that over the table. Load sets aside a table that cannot be read or parsed
 * and carries on with an empty one, and each failure becomes a line in FlightEntry::notes instead
 * of an error. KeepAsLastFlight moves or copies a recording into place, the copy also passing
 * through a temporary file.
 */
#include "app/results/best_flights_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include "app/shell/local_time.h"
#include "app/shell/whole_files.h"

const char kBestFlightsFile[] = "best_flights.txt";
const char kLastFlightFile[] = "last_flight.orvr";

namespace {

const char kLockFile[] = "best_flights.lock";

// Held while a game reads and rewrites the table. Without a lock file (a folder that
// cannot be written) the table cannot be written either, and the write says so.
class FolderLock {
public:
    // The lock is let go only when the object goes out of scope, so it covers everything
    // EnterFlight does after taking it. If the file cannot be opened, or on Windows cannot be
    // locked, no handle is held and the caller goes on without the lock.
    explicit FolderLock(const std::string& path) {
#ifdef _WIN32
        handle_ = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle_ != INVALID_HANDLE_VALUE) {
            OVERLAPPED o = {};
            // One byte is locked exclusively; without the fail-immediately flag the call waits
            // until no other game holds it.
            if (!LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &o)) {
                CloseHandle(handle_);
                handle_ = INVALID_HANDLE_VALUE;
            }
        }
#else
        fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ >= 0) {
            // flock waits until the lock is free; a signal that interrupts the wait makes it try
            // again.
            while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
#endif
    }
    ~FolderLock() {
#ifdef _WIN32
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
#else
        if (fd_ >= 0) close(fd_);  // closing lets the lock go
#endif
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
#ifdef _WIN32
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    int fd_ = -1;
#endif
};

enum class Read { Missing, Ok, Failed };

Read ReadWhole(const std::string& path, std::string* text) {
    FILE* f = std::fopen(path.c_str(), "rb");
    // A missing table is not a fault: ENOENT tells Missing apart from a file that exists but
    // cannot be opened.
    if (f == nullptr) return errno == ENOENT ? Read::Missing : Read::Failed;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) text->append(buffer, n);
    // A read error and a plain end of file both end the loop; ferror tells them apart.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return failed ? Read::Failed : Read::Ok;
}

bool WriteWhole(const std::string& path, const std::string& text, std::string* why) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        *why = std::strerror(errno);
        return false;
    }
    const bool wrote = std::fwrite(text.data(), 1, text.size(), f) == text.size() &&
                       std::fflush(f) == 0;
    // errno is kept before fclose can change it, so a failed write reports its own cause.
    const int error = errno;
    if (std::fclose(f) != 0 || !wrote) {
        *why = std::strerror(wrote ? errno : error);
        // A partly written file is removed, so no truncated copy stays behind.
        std::remove(path.c_str());
        return false;
    }
    return true;
}

// A table that cannot be read goes aside whole, under a name no other game picks
// (best_flights.txt as best_flights.damaged-DATE-TIME-PID.txt).
void SetAside(const std::string& folder, const std::string& table, const std::string& why,
              FlightEntry* entry) {
    // Drops the four characters of ".txt", so the table's name must end in them. The process id
    // keeps two games that set the same table aside in the same second from choosing one name.
    const std::string stem = table.substr(0, table.size() - 4);
    const std::string aside = stem + ".damaged-" + LocalTime("%Y%m%d-%H%M%S") + "-" +
                              std::to_string(ProcessId()) + ".txt";
    std::string line = "orvendale: " + table + " cannot be read (" + why + ")";
    // When the rename fails the damaged table stays in place, and the new table written afterwards
    // takes its place.
    if (std::rename((folder + table).c_str(), (folder + aside).c_str()) == 0)
        line += "; it is set aside as " + aside + " and a new table starts.";
    else
        line += std::string("; it cannot be set aside either (") + std::strerror(errno) +
                "), so a new table starts.";
    entry->notes.push_back(line);
}

// The table as it is on disk, or empty (set aside when damaged, if `entry` is given).
BestFlights Load(const std::string& folder, const std::string& file, FlightEntry* entry) {
    BestFlights table;
    std::string text;
    const Read read = ReadWhole(folder + file, &text);
    if (read == Read::Missing) return table;
    std::string why;
    if (read == Read::Failed) why = std::strerror(errno);
    else if (ParseBestFlights(text, &table, &why)) return table;
    table.rows.clear();
    // ReadBestFlights passes no entry, so only EnterFlight, under the lock, ever moves a damaged
    // table.
    if (entry != nullptr) SetAside(folder, file, why, entry);
    return table;
}

}  // namespace

std::string DayTableFile(const std::string& day) { return "best_flights-" + day + ".txt"; }

bool IsTableFile(const std::string& name) {
    if (name == kBestFlightsFile) return true;
    // Day tables and set-aside tables share these prefixes; the .txt ending keeps temporary files
    // out, since "best_flights.txt.4242.tmp" ends in ".tmp".
    const bool dayOrAside = name.rfind("best_flights-", 0) == 0 || name.rfind("best_flights.damaged-", 0) == 0;
    return dayOrAside && name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0;
}

BestFlights ReadBestFlights(const std::string& folder, const std::string& table) {
    return Load(folder, table, nullptr);
}

FlightEntry EnterFlight(const std::string& folder, const FlightRow& row, const std::string& file) {
    FlightEntry entry;
    FolderLock lock(folder + kLockFile);
    entry.table = Load(folder, file, &entry);
    // Taken before the insert, while rows[0] is still the earlier best; -1 marks an empty table.
    const int bestBefore = entry.table.rows.empty() ? -1 : entry.table.rows[0].score.hundredths;
    std::vector<FlightRow> dropped;
    entry.rank = InsertFlight(&entry.table, row, &dropped);
    // When the table was not empty, the earlier best now stands at rows[1]; when it was empty, the
    // first test is true and rows[1] is never read.
    entry.newBest = entry.rank == 0 && (bestBefore < 0 || RanksAbove(row.score, entry.table.rows[1].score));
    // A flight that did not enter leaves the table on disk untouched; the lock is let go on
    // return.
    if (entry.rank < 0) return entry;

    const std::string path = folder + file;
    // The process id keeps two games from writing the same temporary file.
    const std::string temporary = path + "." + std::to_string(ProcessId()) + ".tmp";
    std::string why;
    if (!WriteWhole(temporary, FormatBestFlights(entry.table), &why)) {
        entry.notes.push_back("orvendale: " + file + " cannot be written (" + why +
                              "); the game plays on without keeping this flight.");
        return entry;
    }
    if (!ReplaceFileWhole(temporary, path)) {
        entry.notes.push_back("orvendale: " + file + " cannot be replaced (" + std::strerror(errno) +
                              "); the game plays on without keeping this flight.");
        std::remove(temporary.c_str());
        return entry;
    }
    entry.written = true;
    // Recordings of pushed-out rows are removed only once the new table is in place, so a failed
    // write never loses a recording the old table still names.
    for (const FlightRow& gone : dropped)
        if (!gone.recording.empty()) std::remove((folder + gone.recording).c_str());
    return entry;
}

bool KeepAsLastFlight(const std::string& folder, const std::string& name, bool inTable,
                      std::string* why) {
    const std::string from = folder + name;
    const std::string to = folder + kLastFlightFile;
    if (!inTable) {
        // A recording the table does not name is moved; if that fails, it is deleted instead of
        // being left behind.
        if (ReplaceFileWhole(from, to)) return true;
        *why = std::strerror(errno);
        std::remove(from.c_str());
        return false;
    }
    std::string bytes;
    if (ReadWhole(from, &bytes) != Read::Ok) {
        *why = std::strerror(errno);
        return false;
    }
    // A recording the table names must stay where it is, so its bytes are copied through a
    // temporary file instead.
    const std::string temporary = to + "." + std::to_string(ProcessId()) + ".tmp";
    if (!WriteWhole(temporary, bytes, why)) return false;
    if (!ReplaceFileWhole(temporary, to)) {
        *why = std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
