#include "verifier.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "replay_bytes.h"
#include "replay_header.h"

namespace board {
namespace {

std::vector<uint8_t> Flight() {
    std::ifstream in(BOARD_FIXTURES "/flight_1.orvr", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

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
    Verdict v = VerifyFlight(Config("/nonexistent/check", "/tmp/board-verifier-test"), h.dataHash ^ 1, flight, nullptr);
    EXPECT_FALSE(v.exact);
    EXPECT_FALSE(v.retry);
    EXPECT_EQ(v.reason, "recorded with other game data");
}

// A day's flight races on that day's catches: the all-time board does not rank it.
TEST(VerifyFlight, ADaysFlightIsRefusedFromTheHeaderWithoutACheck) {
    const std::vector<uint8_t> v4 = ReadBytes(GAME_REPLAYS "/options_flight.orvr");
    ASSERT_GT(v4.size(), 88u);
    const std::vector<uint8_t> day = AsDayFlight(v4, 20261213, 0x9f203d5fu);
    ReplayHeader h;
    ASSERT_EQ(ReadReplayHeader(day.data(), day.size(), &h), HeaderResult::Ok);
    Verdict v = VerifyFlight(Config("/nonexistent/check", "/tmp/board-verifier-test"), h.dataHash, day, nullptr);
    EXPECT_FALSE(v.exact);
    EXPECT_FALSE(v.retry);
    EXPECT_EQ(v.reason, "a day's flight: this board ranks all-time flights");
}

TEST(VerifyFlight, WhenTheBoardCannotRunTheCheckTheFlightWaitsAgain) {
    std::vector<uint8_t> flight = Flight();
    ReplayHeader h;
    ASSERT_EQ(ReadReplayHeader(flight.data(), flight.size(), &h), HeaderResult::Ok);
    // No scratch folder can be made under a file.
    Verdict v = VerifyFlight(Config("/bin/true", "/dev/null/scratch"), h.dataHash, flight, nullptr);
    EXPECT_TRUE(v.retry) << v.reason;
    EXPECT_FALSE(v.exact);
}

}  // namespace
}  // namespace board
