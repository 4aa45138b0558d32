#include "routes.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "board_page.h"
#include "day.h"
#include "gate.h"
#include "board_limits.h"
#include "names.h"
#include "replay_header.h"
#include "site_files.h"

namespace board {
namespace {

using nlohmann::json;

void Json(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace) + "\n", "application/json");
}

const char kBadDay[] = "the day is a date written YYYY-MM-DD, such as 2026-12-13";

// The board asked for by ?day=YYYY-MM-DD: the all-time board without it, nothing for a
// day that is not a date.
std::optional<int64_t> DayAsked(const httplib::Request& req) {
    if (!req.has_param("day")) return kAllTime;
    std::optional<uint32_t> day = ParseDay(req.get_param_value("day"));
    if (!day) return std::nullopt;
    return int64_t(*day);
}

BoardCounts CountsOf(App& app, int64_t day) {
    return app.cache.counts.Get(std::to_string(day), [&] { return app.store.Counts(day); });
}

// The board page asked for: the board of `day`, ?page=N (1 for the best hundred) and
// ?name=NAME; the all-time board's first page with today's best beside it.
BoardView View(App& app, const httplib::Request& req, int64_t day, int64_t today) {
    BoardView v;
    v.day = day;
    if (req.has_param("page")) {
        const std::string p = req.get_param_value("page");
        if (!p.empty() && p.size() <= 6 && p.find_first_not_of("0123456789") == std::string::npos)
            v.page = std::max<int64_t>(1, std::min<int64_t>(std::stoll(p), limits::kMaxBoardPage));
    }
    const BoardCounts counts = CountsOf(app, day);
    v.total = counts.players;
    v.flights = counts.exact;
    v.pages = std::max<int64_t>(1, (v.total + limits::kBoardPageRows - 1) / limits::kBoardPageRows);
    v.rows = app.cache.rows.Get(std::to_string(day) + "&" + std::to_string(v.page), [&] {
        return app.store.Board(day, (v.page - 1) * limits::kBoardPageRows, limits::kBoardPageRows);
    });
    if (req.has_param("name")) {
        v.name = req.get_param_value("name");
        if (NameProblem(v.name).empty()) {
            v.nameRows = app.store.NameEntries(day, v.name, limits::kBoardPageRows);
            // The name's first row is its best: its place on the board.
            if (!v.nameRows.empty()) v.namePlace = v.nameRows.front().rank;
        } else {
            v.name.clear();
        }
    }
    if (day == kAllTime && v.page == 1 && today != kAllTime) {
        v.today = today;
        v.todayRows = app.store.Board(today, 0, limits::kTodayRows);
        v.todayPlayers = CountsOf(app, today).players;
    }
    return v;
}

// Every key holds the board's day and today's (the front page shows today's best, and a
// new day must not be served yesterday's).
std::string CacheKey(const char* kind, const httplib::Request& req, int64_t day, int64_t today) {
    return std::string(kind) + "?" + std::to_string(day) + "&" + std::to_string(today) + "&" +
           req.get_param_value("page") + "&" + req.get_param_value("name");
}

int64_t Today() { return int64_t(DayOf(NowMs())); }

void GetBoardPage(App& app, const httplib::Request& req, httplib::Response& res) {
    const std::optional<int64_t> day = DayAsked(req);
    if (!day) {
        res.status = 400;
        return res.set_content(std::string(kBadDay) + "\n", "text/plain; charset=utf-8");
    }
    const int64_t today = Today();
    // The page has no script at all; should a name ever slip through unescaped, the
    // browser still runs nothing of it.
    res.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'");
    res.set_content(app.cache.pages.Get(CacheKey("html", req, *day, today),
                                  [&] { return BoardHtml(View(app, req, *day, today)); }),
                    "text/html; charset=utf-8");
}

void GetBoardJson(App& app, const httplib::Request& req, httplib::Response& res) {
    const std::optional<int64_t> day = DayAsked(req);
    if (!day) return Json(res, 400, {{"error", kBadDay}});
    // The JSON has no today's part: a client asks /api/day for it.
    res.set_content(app.cache.pages.Get(CacheKey("json", req, *day, kAllTime),
                                  [&] { return BoardJson(View(app, req, *day, kAllTime)) + "\n"; }),
                    "application/json");
}

// Today's board in brief: its date, its best flight (whose replay is the day's ghost to
// race) and its number of players.
void GetDay(App& app, const httplib::Request&, httplib::Response& res) {
    const int64_t today = Today();
    res.set_content(app.cache.pages.Get("day?" + std::to_string(today), [&] {
        json body = {{"day", DayText(uint32_t(today))}, {"best", nullptr}, {"players", CountsOf(app, today).players}};
        std::vector<Entry> best = app.store.Board(today, 0, 1);
        if (!best.empty()) body["best"] = best[0].id;
        return body.dump() + "\n";
    }), "application/json");
}

// The board a posted file is for, from its header: its date's for a day's flight, the
// all-time board for any other (a file whose header cannot be read is the check's to
// refuse, and ranks nowhere).
int64_t DayOfReplay(const std::string& replay) {
    ReplayHeader h;
    if (ReadReplayHeader(reinterpret_cast<const uint8_t*>(replay.data()), replay.size(), &h) != HeaderResult::Ok ||
        !h.dayFlight)
        return kAllTime;
    return int64_t(h.day);
}

void PostFlight(App& app, const httplib::Request& req, httplib::Response& res) {
    if (!req.is_multipart_form_data() || !req.has_file("replay") || !req.has_file("name"))
        return Json(res, 400, {{"error", "send a multipart form with the fields replay, name and (after the first flight) token"}});
    Submission s;
    s.name = req.get_file_value("name").content;
    if (std::string problem = NameProblem(s.name); !problem.empty()) return Json(res, 400, {{"error", problem}});
    if (req.has_file("token")) s.token = req.get_file_value("token").content;
    const std::string& replay = req.get_file_value("replay").content;
    if (replay.empty()) return Json(res, 400, {{"error", "the replay is empty"}});
    if (replay.size() > limits::kMaxReplayBytes) return Json(res, 413, {{"error", "the replay is too large"}});
    s.replay.assign(replay.begin(), replay.end());
    s.replaySha256 = Sha256Hex(replay.data(), replay.size());
    s.day = DayOfReplay(replay);
    s.newToken = NewToken();
    s.nowMs = NowMs();
    s.maxWaiting = app.maxWaiting;
    SubmitResult r = app.store.Submit(s);
    if (r.outcome == SubmitOutcome::WrongToken)
        return Json(res, 403, {{"error", "this name is taken: send the token its first flight was given"}});
    if (r.outcome == SubmitOutcome::QueueFull) {
        res.set_header("Retry-After", std::to_string(limits::kQueueFullRetrySeconds));
        return Json(res, 503, {{"error", "too many flights wait to be checked; try again later"}});
    }
    if (app.verifier) app.verifier->Wake();
    json body = {{"id", r.id}, {"status", "/api/flights/" + std::to_string(r.id)},
                 {"duplicate", r.outcome == SubmitOutcome::Duplicate}};
    if (r.claimedName) body["token"] = s.newToken;
    res.set_header("Location", body["status"].get<std::string>());
    Json(res, 202, body);
}

int64_t IdOf(const httplib::Request& req) { return std::stoll(req.matches[1].str()); }

void GetFlight(App& app, const httplib::Request& req, httplib::Response& res) {
    auto st = app.store.Status(IdOf(req));
    if (!st) return Json(res, 404, {{"error", "no such flight"}});
    json body;
    if (st->state == FlightState::Waiting) {
        body = {{"id", st->id}, {"state", "waiting"}};
    } else if (st->state == FlightState::Refused) {
        body = {{"id", st->id}, {"state", "refused"}, {"reason", st->reason}};
    } else {
        body = json::parse(EntryJson(st->entry));
        body["state"] = "exact";
        // The number of players beside the rank: a player's "#12 of 340" in one request. A
        // flight that is not its name's best has the rank it would have in the best's
        // place. A day's flight ranks among that day's players.
        body["of"] = st->players;
        body["best"] = st->best;
    }
    if (IsDay(uint32_t(st->day))) body["day"] = DayText(uint32_t(st->day));
    Json(res, 200, body);
}

void GetFlightReplay(App& app, const httplib::Request& req, httplib::Response& res) {
    auto bytes = app.store.ExactReplay(IdOf(req));
    if (!bytes) return Json(res, 404, {{"error", "no exact flight with this id"}});
    res.set_header("Content-Disposition", "attachment; filename=\"flight-" + req.matches[1].str() + ".orvr\"");
    res.set_content(std::string(bytes->begin(), bytes->end()), "application/octet-stream");
}

void GetSiteFile(App& app, const httplib::Request& req, httplib::Response& res) {
    auto path = ResolveSitePath(app.siteRoot, req.path);
    if (!path) {
        res.status = 404;
        return res.set_content("not found\n", "text/plain");
    }
    std::ifstream in(*path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    res.set_content(content.str(), ContentType(*path).c_str());
}

}  // namespace

void InstallRoutes(httplib::Server& server, App& app) {
    server.set_pre_routing_handler([&app](const auto& req, auto& res) { return Gate(app, req, res); });
    server.Get("/board", [&app](const auto& req, auto& res) { GetBoardPage(app, req, res); });
    server.Get("/api/board", [&app](const auto& req, auto& res) { GetBoardJson(app, req, res); });
    server.Get("/api/day", [&app](const auto& req, auto& res) { GetDay(app, req, res); });
    server.Post("/api/flights", [&app](const auto& req, auto& res) { PostFlight(app, req, res); });
    server.Get(R"(/api/flights/([0-9]{1,15}))", [&app](const auto& req, auto& res) { GetFlight(app, req, res); });
    server.Get(R"(/api/flights/([0-9]{1,15})/replay)",
               [&app](const auto& req, auto& res) { GetFlightReplay(app, req, res); });
    server.Get(R"(/.*)", [&app](const auto& req, auto& res) { GetSiteFile(app, req, res); });
    // Every answer is what its Content-Type says (a replay is never sniffed into a page).
    server.set_post_routing_handler([](const auto&, auto& res) { res.set_header("X-Content-Type-Options", "nosniff"); });
    server.set_exception_handler([](const auto&, auto& res, std::exception_ptr ep) {
        std::string what = "unknown";
        try { std::rethrow_exception(ep); } catch (const std::exception& e) { what = e.what(); } catch (...) {}
        std::fprintf(stderr, "orvendale-board: a request failed: %s\n", what.c_str());
        Json(res, 500, {{"error", "the board could not answer; try again"}});
    });
}

}  // namespace board
