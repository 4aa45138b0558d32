// The table of best flights (best_flights.txt), a file a player may edit or be sent:
// ParseBestFlights on the input, then the file as the game meets it at game over
// (EnterFlight in a scratch folder). A table it reads holds at most ten rows, best first,
// naming only plain recording names, and comes back the same when written and read
// again; one it cannot read is said so, set aside byte for byte and never overwritten,
// and a new table with the flight starts.
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/results/best_flights.h"
#include "app/results/best_flights_file.h"
#include "fuzz/fuzz_support.h"

namespace {

std::string g_folder;  // one scratch folder per process, ending in a separator

std::vector<std::string> Files() {
    std::vector<std::string> names;
    DIR* d = opendir(g_folder.c_str());
    FUZZ_CHECK(d != nullptr);
    while (const dirent* e = readdir(d))
        if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
    return names;
}

std::string ReadFile(const std::string& path) {
    std::string text;
    FILE* f = std::fopen(path.c_str(), "rb");
    FUZZ_CHECK(f != nullptr);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) text.append(buffer, n);
    std::fclose(f);
    return text;
}

void WriteFile(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(f != nullptr);
    FUZZ_CHECK(text.empty() || std::fwrite(text.data(), 1, text.size(), f) == text.size());
    FUZZ_CHECK(std::fclose(f) == 0);
}

void ClearFolder() {
    for (const std::string& name : Files()) FUZZ_CHECK(std::remove((g_folder + name).c_str()) == 0);
}

void CheckTable(const BestFlights& t) {
    FUZZ_CHECK(t.rows.size() <= (size_t)kBestFlightsKept);
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const FlightRow& r = t.rows[i];
        FUZZ_CHECK(r.score.hundredths >= 0);
        FUZZ_CHECK(r.score.catches == r.collected[0] + r.collected[1] + r.collected[2]);
        FUZZ_CHECK(r.recording.empty() || IsRecordingName(r.recording));
        if (i > 0) FUZZ_CHECK(!RanksAbove(r.score, t.rows[i - 1].score));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/orv-fuzz-table-XXXXXX";
    FUZZ_CHECK(mkdtemp(&pattern[0]) != nullptr);
    g_folder = pattern + "/";
    std::atexit([] {
        ClearFolder();
        rmdir(g_folder.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    // The text.
    BestFlights table;
    std::string why;
    const bool read = ParseBestFlights(text, &table, &why);
    if (read) {
        CheckTable(table);
        const std::string written = FormatBestFlights(table);
        BestFlights again;
        FUZZ_CHECK(ParseBestFlights(written, &again, &why));
        FUZZ_CHECK(FormatBestFlights(again) == written);
    } else {
        FUZZ_CHECK(table.rows.empty());
        FUZZ_CHECK(!why.empty());
    }

    // The file, met at a game over: a flight that ranks above every other enters.
    ClearFolder();
    WriteFile(g_folder + kBestFlightsFile, text);
    FlightRow flight;
    flight.score.hundredths = 99999999;
    flight.date = "2026-12-13 01:00";
    flight.recording = "flight-20261213-010000-1-1.orvr";
    const FlightEntry entry = EnterFlight(g_folder, flight);
    if (entry.rank < 0) {
        // Ten flights as good (the best score a table can hold): the file stays as it was.
        FUZZ_CHECK(read && table.rows.size() == (size_t)kBestFlightsKept && entry.notes.empty());
        FUZZ_CHECK(ReadFile(g_folder + kBestFlightsFile) == text);
        return 0;
    }
    FUZZ_CHECK(entry.written);
    CheckTable(entry.table);
    BestFlights onDisk;
    FUZZ_CHECK(ParseBestFlights(ReadFile(g_folder + kBestFlightsFile), &onDisk, &why));
    FUZZ_CHECK(FormatBestFlights(onDisk) == FormatBestFlights(entry.table));
    std::string aside;
    for (const std::string& name : Files())
        if (name.rfind("best_flights.damaged-", 0) == 0) aside = name;
    if (read) {
        FUZZ_CHECK(entry.notes.empty() && aside.empty());
        FUZZ_CHECK(onDisk.rows.size() == std::min(table.rows.size() + 1, (size_t)kBestFlightsKept));
    } else {
        // Said once, set aside whole, and the new table holds only this flight.
        FUZZ_CHECK(entry.notes.size() == 1 && entry.notes[0].find(aside) != std::string::npos);
        FUZZ_CHECK(!aside.empty() && ReadFile(g_folder + aside) == text);
        FUZZ_CHECK(onDisk.rows.size() == 1);
    }
    return 0;
}
