// The sound around a new flight: a new best is a rising A5, C#6, E6, A6 heard note after
// note, the game's own results play it for a new best and for nothing else (heard through
// the stand-in's wave-out in SDL's disk writer), and a new flight's sound starts as at a
// new start (the countdown is heard again after a game over).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/flight/flight.h"
#include "app/results/best_flights_file.h"
#include "audio/game_sound.h"
#include "audio/sound.h"
#include "game/world.h"
#include "landscape/contour_landscape.h"
#include "tests/support/game/game_harness.h"
#include "tests/support/tone_probe.h"

namespace {

TEST(NewFlightSoundTest, ANewBestRisesThroughTheKeyNoteAfterNote) {
    Mixer mixer;
    PlayNewBestFigure(mixer);
    const int frames = (int)(1.2f * (float)kSampleRate);
    std::vector<int16_t> out((size_t)frames * 2);
    mixer.Render(out.data(), frames);
    const std::vector<float> mono = tone::Mono(out.data(), frames);
    const double want[4] = {880.0, 1108.73, 1318.51, 1760.0};
    const int window = kSampleRate / 20;  // 50 ms, inside each note before the next
    for (int i = 0; i < 4; ++i) {
        const int start = (int)((kBestNoteEvery * (float)i + 0.03f) * (float)kSampleRate);
        const double f = tone::Strongest(mono, kSampleRate, 800.0, 1900.0, 5.0, start, window);
        EXPECT_NEAR(f, want[i], 25.0) << "note " << i + 1;
    }
    // Short: over within a second.
    const int tail = (int)(1.1f * (float)kSampleRate);
    double loudest = 0.0;
    for (int i = tail; i < frames; ++i) loudest = std::max(loudest, (double)std::abs(mono[(size_t)i]));
    EXPECT_LT(loudest, 0.01);
}

// The results of a real game over, in a scratch folder whose table holds `before` (or no
// table), heard through the disk writer: returns the sound, mono, from the first sample
// that is not silence (empty when all of it is silence).
struct ResultsCase {
    const char* what;
    const char* before;  // the table before the flight, nullptr for none
    bool figure;
};

const ResultsCase kResultsCases[] = {
    {"a first flight, a new best", nullptr, true},
    {"a flight above the best", "orvendale best flights, version 1\n5.00 0 0 0 2026-12-11 06:01 -\n", true},
    {"a flight below the best", "orvendale best flights, version 1\n99.00 0 0 0 2026-12-11 06:01 -\n", false},
};

void PrintTo(const ResultsCase& c, std::ostream* os) { *os << c.what; }

class ResultsSoundTest : public ::testing::TestWithParam<ResultsCase> {};

std::vector<float> HeardOnTheResults(const ResultsCase& c) {
    char pattern[] = "/tmp/orv-results-sound.XXXXXX";
    EXPECT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    char back[4096];
    EXPECT_NE(getcwd(back, sizeof(back)), nullptr);
    EXPECT_EQ(chdir(folder.c_str()), 0);
    if (c.before != nullptr) std::ofstream(kBestFlightsFile) << c.before;
    const std::string raw = folder + "/results.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    if (SoundMuted()) ToggleSoundMute();
    OpenSound(true);
    game = GameState();
    game.totalTime = 12.5f;
    game.energy = -0.01f;
    ShowResults();
    // The figure lasts under a second and a quarter; the writer takes the sound at a real
    // card's pace.
    const long want = (long)(1.5 * kSampleRate);
    struct stat st;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    long frames = 0;
    while ((frames = stat(raw.c_str(), &st) == 0 ? (long)(st.st_size / 4) : 0) < want &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    CloseSound();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    EXPECT_GE(frames, want) << "waited 20 s for the disk writer to take 1.5 s of the results' sound";
    std::ifstream in(raw, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> s(bytes.size() / 2);
    if (!s.empty()) std::memcpy(s.data(), bytes.data(), 2 * s.size());
    for (const char* f : {kBestFlightsFile, "best_flights.lock", "results.raw"}) std::remove(f);
    EXPECT_EQ(chdir(back), 0);
    rmdir(folder.c_str());
    game = GameState();
    const std::vector<float> mono = tone::Mono(s.data(), (int)(s.size() / 2));
    size_t onset = 0;
    while (onset < mono.size() && std::fabs(mono[onset]) < 0.002f) ++onset;
    return std::vector<float>(mono.begin() + (long)onset, mono.end());
}

TEST_P(ResultsSoundTest, TheResultsPlayTheFigureForANewBestOnly) {
    const ResultsCase& c = GetParam();
    if (!SharedGameHarness().Ok()) GTEST_SKIP() << "no display or data files";
    SharedGameHarness().MakeCurrent();
    const std::vector<float> heard = HeardOnTheResults(c);
    if (!c.figure) {
        EXPECT_TRUE(heard.empty()) << c.what << ": the results play a sound, though the flight is no new best";
        return;
    }
    ASSERT_GE(heard.size(), (size_t)kSampleRate) << c.what << ": the results do not play the new best's figure";
    const double want[4] = {880.0, 1108.73, 1318.51, 1760.0};
    const int window = kSampleRate / 20;
    for (int i = 0; i < 4; ++i) {
        const int start = (int)((kBestNoteEvery * (float)i + 0.03f) * (float)kSampleRate);
        const double f = tone::Strongest(heard, kSampleRate, 800.0, 1900.0, 5.0, start, window);
        EXPECT_NEAR(f, want[i], 25.0) << c.what << ": the new best's figure on the results, note " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Flights, ResultsSoundTest, ::testing::ValuesIn(kResultsCases));

TEST(NewFlightSoundTest, TheCountdownIsHeardAgainAfterARestart) {
    GameSound sound;
    ContourLandscape land;
    GameState over;
    over.totalTime = 14.0f;
    over.energy = -0.01f;
    sound.Follow(over, land);
    sound.Restart();
    EXPECT_EQ(sound.mixer().ActiveVoices(), 0) << "the game over's fall does not ring on";
    GameState fresh;
    fresh.frameTime = 0.016f;
    sound.Follow(fresh, land);
    EXPECT_GT(sound.mixer().ActiveVoices(), 0) << "the countdown's first tick";
}

}  // namespace
