// The board's routes for the boards by day, through real HTTP on loopback over a real
// store: ?day= picks the board (a day that is no date is refused with its reason),
// /api/day gives today's best and size, a flight's status names its day and ranks it
// there, and a posted day's flight goes to its date's board. The page cache lives for
// the whole test, so a key without the day would answer one board for another.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "app.h"
#include "board_limits.h"
#include "day.h"
#include "http.h"
#include "replay_bytes.h"
#include "routes.h"
#include "store_fixture.h"

namespace board {
namespace {

using nlohmann::json;

class Routes : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        app_.reset(new App{*store_, nullptr, "/nonexistent", false, false, RateLimiter(1, 1, 1),
                           BoardCaches(std::chrono::hours(1))});
        app_->maxWaiting = 1000;
        InstallRoutes(server_, *app_);
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        app_->port = port_;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        server_.stop();
        if (thread_.joinable()) thread_.join();
        StoreTest::TearDown();
    }
    httplib::Result Get(const std::string& path) {
        httplib::Client client("127.0.0.1", port_);
        return client.Get(path);
    }
    json GetJson(const std::string& path) {
        auto r = Get(path);
        EXPECT_TRUE(r) << path;
        if (!r) return json();
        EXPECT_EQ(r->status, 200) << path << ": " << r->body;
        return json::parse(r->body, nullptr, false);
    }
    static std::vector<int64_t> Ids(const json& entries) {
        std::vector<int64_t> ids;
        for (const auto& e : entries) ids.push_back(e["id"].get<int64_t>());
        return ids;
    }

    std::unique_ptr<App> app_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

TEST_P(Routes, EachDaysBoardIsServedByItsDate) {
    const int64_t today = int64_t(DayOf(NowMs())), past = 20261201;
    const int64_t allTime = Fly("Ada", 900);
    const int64_t pastAda = FlyOnDay(past, "Ada", 700), pastBob = FlyOnDay(past, "Bob", 800);
    const int64_t todayCy = FlyOnDay(today, "Cy", 300), todayAda = FlyOnDay(today, "Ada", 500);
    FlyOnDay(today, "Ada", 400);
    const std::string todayText = DayText(uint32_t(today));

    struct Case {
        std::string path;
        json day;
        std::vector<int64_t> ids;
        int64_t total;
    } cases[] = {
        {"/api/board", nullptr, {allTime}, 1},
        {"/api/board?day=2026-12-01", "2026-12-01", {pastBob, pastAda}, 2},
        {"/api/board?day=" + todayText, todayText, {todayAda, todayCy}, 2},
        {"/api/board?day=2026-12-02", "2026-12-02", {}, 0},
        {"/api/board?day=2026-12-01&name=Ada", "2026-12-01", {pastBob, pastAda}, 2},
    };
    for (const Case& c : cases) {
        const json j = GetJson(c.path);
        EXPECT_EQ(j["day"], c.day) << c.path;
        EXPECT_EQ(Ids(j["entries"]), c.ids) << c.path;
        EXPECT_EQ(j["total"], c.total) << c.path;
    }
    const json named = GetJson("/api/board?day=2026-12-01&name=Ada");
    EXPECT_EQ(Ids(named["name_entries"]), std::vector<int64_t>{pastAda}) << "a name's view of that day alone";
    EXPECT_EQ(named["name_place"], 2);

    // Today's best, and its ghost's replay in a second request.
    const json day = GetJson("/api/day");
    EXPECT_EQ(day, (json{{"day", todayText}, {"best", todayAda}, {"players", 2}})) << day.dump();

    // A day's flight ranks among its day's players; an all-time flight has no day.
    const json flight = GetJson("/api/flights/" + std::to_string(pastAda));
    EXPECT_EQ(flight["day"], "2026-12-01");
    EXPECT_EQ(flight["rank"], 2);
    EXPECT_EQ(flight["of"], 2);
    EXPECT_FALSE(GetJson("/api/flights/" + std::to_string(allTime)).contains("day"));
    EXPECT_EQ(GetJson("/api/flights/" + std::to_string(allTime))["of"], 1);

    // The pages: a day's, and the front page with today's best beside the all-time board.
    auto page = Get("/board?day=2026-12-01");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("<h1>The board of 2026-12-01</h1>"), std::string::npos) << page->body;
    EXPECT_NE(page->body.find("id=\"f" + std::to_string(pastBob) + "\""), std::string::npos);
    EXPECT_EQ(page->body.find("id=\"f" + std::to_string(allTime) + "\""), std::string::npos) << "an all-time row";
    auto front = Get("/board");
    ASSERT_TRUE(front);
    EXPECT_NE(front->body.find("<h2>Today, " + todayText + "</h2>"), std::string::npos) << front->body;
    EXPECT_NE(front->body.find("id=\"f" + std::to_string(todayAda) + "\""), std::string::npos);
    EXPECT_NE(front->body.find("id=\"f" + std::to_string(allTime) + "\""), std::string::npos);
    EXPECT_EQ(front->body.find("id=\"f" + std::to_string(pastBob) + "\""), std::string::npos) << "another day's row";
}

// A name's view stands on a page of the board; both come through the server's caches,
// which must keep each page's rows apart from the others' and from the name's.
TEST_P(Routes, EachPageAndANamesViewOnItShowTheirOwnRows) {
    std::vector<int64_t> order;  // best first: the longer flight ranks first
    for (int i = 0; i < 230; ++i) order.insert(order.begin(), Fly("pilot" + std::to_string(i), 1000 + i));
    auto slice = [&order](size_t from, size_t to) {
        return std::vector<int64_t>(order.begin() + from, order.begin() + std::min(to, order.size()));
    };
    struct Case {
        std::string path;
        std::vector<int64_t> rows;
        int64_t firstRank;
        std::string name;  // whose view, and its one flight's place
        int64_t place;
    } cases[] = {
        {"/api/board", slice(0, 100), 1, "", 0},
        {"/api/board?page=2", slice(100, 200), 101, "", 0},
        {"/api/board?page=3&name=pilot5", slice(200, 230), 201, "pilot5", 225},
        {"/api/board?page=2&name=pilot200", slice(100, 200), 101, "pilot200", 30},
        {"/api/board?page=2&name=pilot0", slice(100, 200), 101, "pilot0", 230},
        {"/api/board?page=3", slice(200, 230), 201, "", 0},
        {"/api/board?name=pilot229", slice(0, 100), 1, "pilot229", 1},
    };
    for (const Case& c : cases) {
        const json j = GetJson(c.path);
        EXPECT_EQ(Ids(j["entries"]), c.rows) << c.path;
        EXPECT_EQ(j["entries"][0]["rank"], c.firstRank) << c.path;
        EXPECT_EQ(j["total"], 230) << c.path;
        EXPECT_EQ(j["pages"], 3) << c.path;
        if (c.name.empty()) {
            EXPECT_FALSE(j.contains("name_entries")) << c.path;
            continue;
        }
        EXPECT_EQ(Ids(j["name_entries"]), slice(c.place - 1, c.place)) << c.path;
        EXPECT_EQ(j["name_place"], c.place) << c.path;
    }
}

TEST_P(Routes, ADayThatIsNoDateIsRefusedWithItsReason) {
    for (const char* day : {"2026-13-01", "2026-02-30", "yesterday", "", "2026-12-1", "2026-12-01%00"}) {
        for (const char* route : {"/board", "/api/board"}) {
            auto r = Get(std::string(route) + "?day=" + day);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->status, 400) << route << "?day=" << day;
            EXPECT_NE(r->body.find("YYYY-MM-DD"), std::string::npos) << route << "?day=" << day << ": " << r->body;
        }
    }
}

TEST_P(Routes, APostedDaysFlightGoesToItsDatesBoard) {
    const std::vector<uint8_t> v4 = ReadBytes(GAME_REPLAYS "/options_flight.orvr");
    ASSERT_GT(v4.size(), 88u);
    struct Case {
        const char* what;
        std::vector<uint8_t> replay;
        int64_t day;
    } cases[] = {
        {"a day's flight", AsDayFlight(v4, 20261213, 1), 20261213},
        {"an all-time flight", v4, kAllTime},
        {"a file that is no replay", {'n', 'o', 't'}, kAllTime},
    };
    for (const Case& c : cases) {
        httplib::Client client("127.0.0.1", port_);
        httplib::MultipartFormDataItems form = {
            {"replay", std::string(c.replay.begin(), c.replay.end()), "flight.orvr", "application/octet-stream"},
            {"name", c.what, "", ""}};
        auto r = client.Post("/api/flights", form);
        ASSERT_TRUE(r) << c.what;
        ASSERT_EQ(r->status, 202) << c.what << ": " << r->body;
        const int64_t id = json::parse(r->body)["id"].get<int64_t>();
        EXPECT_EQ(store_->Status(id)->day, c.day) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, Routes, ::testing::Values("sqlite"));

}  // namespace
}  // namespace board
