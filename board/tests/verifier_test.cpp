/*
 * Tests the verdicts VerifyFlight reaches before running any check program. One case is a replay
 * recorded with other game data. Another is a day's flight judged on its date's states and its
 * board's open hours. The check program given cannot run, so a verdict that got past the header is
 * never one of those header verdicts. A scratch folder that cannot be made gives a verdict with
 * retry set.
 */
#include "verifier.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <iterator>

#include "day.h"
#include "replay_bytes.h"
#include "replay_header.h"

namespace board {
namespace {

// Reads the whole fixture flight as bytes. A missing file gives an empty vector, and the callers'
// header assert then fails.
std::vector<uint8_t> Flight() {
    std::ifstream in(BOARD_FIXTURES "/flight_1.orvr", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The config uses the given check program and scratch root, the game data folder found from the
// replays' folder, and a 5 second limit on the check.
VerifierConfig Config(const std::string& check, const std::string& scratch) {
    VerifierConfig c;
    c.checkProgram = check;
    c.gameDataDir = GAME_REPLAYS "/../../data";
    c.scratchRoot = scratch;
    c.checkSeconds = 5;
    return c;
}

TEST(VerifyFlight, OtherGameDataIsRefusedFromTheHeaderWithoutACheck) {
    std::vector<uint8_t> flight = Flight();
    ReplayHeader h;
    ASSERT_EQ(ReadReplayHeader(flight.data(), flight.size(), &h), HeaderResult::Ok);
    // A check that cannot run: were it asked, the verdict would be "did not finish".
    Verdict v = VerifyFlight(Config("/nonexistent/check", "/tmp/board-verifier-test"), h.dataHash ^ 1, flight, 0, nullptr);
    EXPECT_FALSE(v.exact);
    EXPECT_FALSE(v.retry);
    EXPECT_EQ(v.reason, "recorded with other game data");
}

// A day's flight is held to its date's two states and to its board's open hours, from
// the header alone: the check is one that cannot run, so any verdict but these two says
// the flight went on to a check.
TEST(VerifyFlight, ADaysFlightIsJudgedOnItsDateFromTheHeaderWithoutACheck) {
    const std::vector<uint8_t> v4 = ReadBytes(GAME_REPLAYS "/options_flight.orvr");
    ASSERT_GT(v4.size(), 88u);
    const uint32_t date = 20261213;
    const DayStates states = DayStatesOf(date);
    // The board opens at the date's start and stays open 26 hours. So start+26h-1 is checked,
    // while start+26h and start-1 are closed.
    const int64_t start = DayStartMs(date), hour = 3600 * 1000;
    // Builds a day flight, then writes the main state at offset 36. It recomputes the CRC over
    // bytes 32 to 71 and stores it at 72, so the header still reads Ok and only the states differ.
    auto flight = [&](uint32_t day, uint32_t main, uint32_t kinds) {
        std::vector<uint8_t> b = AsDayFlight(v4, day, kinds);
        PutU32(&b, 36, main);
        PutU32(&b, 72, Crc32(b.data() + 32, 40));
        return b;
    };
    // The states are judged before the hours: a flight with wrong states outside the open hours
    // still gets "not the day's flight".
    const char kNotTheDays[] = "not the day's flight", kClosed[] = "the day is closed", kChecked[] = "checked";
    struct Case {
        const char* what;
        std::vector<uint8_t> replay;
        int64_t receivedMs;
        const char* verdict;
    } cases[] = {
        {"the day's flight at noon", flight(date, states.main, states.kinds), start + 12 * hour, kChecked},
        {"the day's flight in its last two hours", flight(date, states.main, states.kinds), start + 26 * hour - 1, kChecked},
        {"the day's flight at 26:00", flight(date, states.main, states.kinds), start + 26 * hour, kClosed},
        {"the day's flight before its day", flight(date, states.main, states.kinds), start - 1, kClosed},
        {"another main state", flight(date, states.main ^ 1, states.kinds), start + hour, kNotTheDays},
        {"another kinds' state", flight(date, states.main, states.kinds + 1), start + hour, kNotTheDays},
        {"the states of the day after", flight(date, DayStatesOf(20261214).main, DayStatesOf(20261214).kinds),
         start + hour, kNotTheDays},
        {"a date not of the calendar", flight(20261232, states.main, states.kinds), start + hour, kNotTheDays},
        {"the wrong states after the day too", flight(date, 0, 0), start + 40 * hour, kNotTheDays},
    };
    // mkdtemp replaces the X's with a unique name and creates the folder, so the cases that reach
    // the check have a scratch root; it is removed after the loop.
    char scratch[] = "/tmp/board-verifier-test.XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    for (const Case& c : cases) {
        ReplayHeader h;
        ASSERT_EQ(ReadReplayHeader(c.replay.data(), c.replay.size(), &h), HeaderResult::Ok) << c.what;
        Verdict v = VerifyFlight(Config("/nonexistent/check", scratch), h.dataHash, c.replay, c.receivedMs, nullptr);
        EXPECT_FALSE(v.exact) << c.what;
        // Only the two header verdicts are compared as written. Any other reason means the flight
        // went on to the check and counts as "checked".
        const bool judged = v.reason == kNotTheDays || v.reason == kClosed;
        EXPECT_EQ(judged ? v.reason : std::string(kChecked), c.verdict) << c.what << ": " << v.reason;
        if (judged) {
            // A header verdict is final, so it never asks for another try.
            EXPECT_FALSE(v.retry) << c.what;
        }
    }
    RemoveFolder(scratch);
}

TEST(VerifyFlight, WhenTheBoardCannotRunTheCheckTheFlightWaitsAgain) {
    std::vector<uint8_t> flight = Flight();
    ReplayHeader h;
    ASSERT_EQ(ReadReplayHeader(flight.data(), flight.size(), &h), HeaderResult::Ok);
    // No scratch folder can be made under a file.
    Verdict v = VerifyFlight(Config("/bin/true", "/dev/null/scratch"), h.dataHash, flight, 0, nullptr);
    EXPECT_TRUE(v.retry) << v.reason;
    EXPECT_FALSE(v.exact);
}

}  // namespace
}  // namespace board
