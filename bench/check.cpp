// How fast a replay is checked, as a player or a server runs the check: the program
// itself, started once an iteration in a folder holding the game's data files.
//   RulesCheck/NAME     orvendale-check NAME: the rules alone, no display
//   DrawingCheck/NAME   orvendale --replay NAME --check: every frame drawn (only with an
//                       X display: run under xvfb-run, or it is skipped)
// for every replay kept in tests/replays, and for the recording ORV_LONG_REPLAY names
// (bench/check_speed.sh makes one ten times as long as the game-over game). Counters:
// frames checked a second, how many times faster than the recording was flown (by the
// wall clock, and by the processor time of the check, which runs on one core), and the
// check's peak memory (max_rss_kb), which must not grow with the recording's length.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/replay_file.h"

namespace {

struct Recording {
    std::string path;
    std::string name;
    uint64_t frames = 0;
    double seconds = 0.0;  // how long it took to fly, by the recorded counter
};

// The frames a recording holds and the time between its first and last counter reading.
bool Measure(const std::string& path, Recording* r) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    orvreplay::ReplayFile file;
    std::string error;
    if (orvreplay::ReadReplay(bytes.data(), bytes.size(), &file, &error) != orvreplay::ReadResult::Ok)
        return false;
    int64_t hz = file.header.frequency, first = 0, last = 0;
    bool seen = false;
    for (const orvreplay::Item& item : file.items) {
        if (item.kind == orvreplay::ItemKind::Frequency) hz = item.a;
        if (item.kind != orvreplay::ItemKind::Counter) continue;
        if (!seen) first = item.a;
        last = item.a;
        seen = true;
    }
    r->path = path;
    r->name = path.substr(path.find_last_of('/') + 1);
    r->frames = file.digests.size();
    r->seconds = hz > 0 ? (double)(last - first) / (double)hz : 0.0;
    return seen && r->seconds > 0.0;
}

// A scratch folder with the game's data files, as a check runs in.
const std::string& DataFolder() {
    static std::string folder;
    if (!folder.empty()) return folder;
    char name[] = "/tmp/orvendale-bench-check.XXXXXX";
    folder = mkdtemp(name);
    for (const char* f : {"crfighter.3ds", "font.txt", "font_tech.tga", "font_vimra.tga"}) {
        std::ifstream in(std::string(ORV_DATA_DIR) + "/" + f, std::ios::binary);
        std::ofstream out(folder + "/" + f, std::ios::binary);
        out << in.rdbuf();
    }
    std::atexit([] {
        for (const char* f : {"crfighter.3ds", "font.txt", "font_tech.tga", "font_vimra.tga",
                              "Engine.log", "best_flights.txt", "best_flights.lock"})
            std::remove((folder + "/" + f).c_str());
        rmdir(folder.c_str());
    });
    return folder;
}

struct Run {
    int status = -1;
    double wall = 0.0, cpu = 0.0;
    long maxRssKb = 0;
};

Run RunProgram(const std::vector<std::string>& args) {
    Run run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(DataFolder().c_str()) != 0) _exit(126);
        if (!std::freopen("/dev/null", "w", stdout)) _exit(126);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    rusage usage{};
    wait4(child, &run.status, 0, &usage);
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpu = (double)usage.ru_utime.tv_sec + (double)usage.ru_utime.tv_usec * 1e-6 +
              (double)usage.ru_stime.tv_sec + (double)usage.ru_stime.tv_usec * 1e-6;
    run.maxRssKb = usage.ru_maxrss;
    return run;
}

void CheckBenchmark(benchmark::State& state, const Recording& r, bool drawn) {
    if (drawn && std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("the drawing check needs an X display (run under xvfb-run)");
        return;
    }
    const std::vector<std::string> args =
        drawn ? std::vector<std::string>{ORV_GAME_BIN, "--replay", r.path, "--check"}
              : std::vector<std::string>{ORV_CHECK_BIN, r.path};
    double wall = 0.0, cpu = 0.0;
    long rss = 0;
    for (auto _ : state) {
        const Run run = RunProgram(args);
        if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
            state.SkipWithError("the check did not find the recording exact");
            return;
        }
        state.SetIterationTime(run.wall);
        wall += run.wall;
        cpu += run.cpu;
        if (run.maxRssKb > rss) rss = run.maxRssKb;
    }
    const double n = (double)state.iterations();
    state.counters["frames"] = (double)r.frames;
    state.counters["frames_per_s"] = (double)r.frames * n / wall;
    state.counters["x_real_time"] = r.seconds * n / wall;
    state.counters["x_real_time_cpu"] = r.seconds * n / cpu;
    state.counters["max_rss_kb"] = (double)rss;
}

std::vector<Recording> Recordings() {
    std::vector<std::string> paths;
    if (DIR* d = opendir(ORV_REPLAYS_DIR)) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n.size() > 5 && n.compare(n.size() - 5, 5, ".orvr") == 0)
                paths.push_back(std::string(ORV_REPLAYS_DIR) + "/" + n);
        }
        closedir(d);
    }
    std::sort(paths.begin(), paths.end());
    if (const char* longer = std::getenv("ORV_LONG_REPLAY")) paths.push_back(longer);
    std::vector<Recording> out;
    for (const std::string& p : paths) {
        Recording r;
        if (Measure(p, &r)) out.push_back(r);
        else std::fprintf(stderr, "bench_check: %s is no replay to measure\n", p.c_str());
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    for (const Recording& r : Recordings()) {
        for (bool drawn : {false, true}) {
            benchmark::RegisterBenchmark(((drawn ? "DrawingCheck/" : "RulesCheck/") + r.name).c_str(),
                                         [r, drawn](benchmark::State& s) { CheckBenchmark(s, r, drawn); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(drawn ? 1 : 10);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
