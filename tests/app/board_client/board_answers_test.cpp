// What the game sends a world board and what it makes of the answers.
#include "app/board_client/board_answers.h"

#include <gtest/gtest.h>

namespace {

// The form's fields as a server's multipart reader would find them: the part between
// each boundary line, its headers and its value.
std::string PartAfter(const std::string& form, const std::string& boundary, const std::string& header) {
    // The part's headers are found by searching the whole form for the header text, so a field
    // that is absent yields "<missing>", a value no expected field equals, and the check fails
    // with a readable value.
    const size_t at = form.find(header);
    if (at == std::string::npos) return "<missing>";
    // The value begins after the blank line that closes the part's headers; the +4 steps over its
    // "\r\n\r\n".
    const size_t value = form.find("\r\n\r\n", at) + 4;
    // The value ends where the CRLF before the next boundary line begins, so that CRLF belongs to
    // the delimiter and not to the value, as a multipart reader treats it.
    const size_t end = form.find("\r\n--" + boundary, value);
    return form.substr(value, end - value);
}

TEST(FlightForm, HoldsTheReplayByteForByteAndTheNameAndTokenAsFields) {
    // The length is given as 15 so the string keeps everything after its NUL: 8 letters, NUL,
    // CRLF, "--x" and a 0xff byte, bytes that look like a boundary line and must still come back
    // whole.
    const std::string replay("ORVRPLAY\0\r\n--x\xff", 15);
    const std::string boundary = FormBoundary(replay, 42);
    // The name carries two UTF-8 bytes, which must reach the field unchanged.
    const std::string form = FlightForm(replay, "Ada \xc5\x81", "abc123", boundary);
    EXPECT_EQ(PartAfter(form, boundary, "name=\"replay\"; filename=\"flight.orvr\""), replay);
    EXPECT_EQ(PartAfter(form, boundary, "name=\"name\""), "Ada \xc5\x81");
    EXPECT_EQ(PartAfter(form, boundary, "name=\"token\""), "abc123");
    // The closing line "--" + boundary + "--\r\n" is boundary.size() + 6 bytes, so the tail taken
    // from that offset must be exactly that line and nothing after it.
    EXPECT_EQ(form.substr(form.size() - boundary.size() - 6), "--" + boundary + "--\r\n")
        << "the form does not end with its closing boundary";
    // An empty token leaves out the token part altogether rather than sending an empty one.
    EXPECT_EQ(FlightForm(replay, "Ada", "", boundary).find("name=\"token\""), std::string::npos)
        << "a name's first flight carries no token field";
}

TEST(FormBoundary, NeverOccursInTheReplay) {
    // A replay that holds the boundary the seed gives first: the next one is taken.
    const std::string first = FormBoundary("", 7);
    const std::string replay = "xx" + first + "yy";
    const std::string boundary = FormBoundary(replay, 7);
    EXPECT_NE(boundary, first);
    EXPECT_EQ(replay.find(boundary), std::string::npos);
}

// One row of the table: a status and body go in; the expected kind, id, token and why come out,
// and `what` names the row in failure messages.
struct PostCase {
    const char* what;
    unsigned long status;
    const char* body;
    PostAnswer::Kind kind;
    long long id;
    const char* token;
    const char* why;
};

TEST(ReadPostAnswer, TellsTakenRefusedAndTryLaterApart) {
    using K = PostAnswer::Kind;
    // Read across the rows: a 2xx with a positive id is Taken, even a 200 duplicate; a 2xx without
    // a usable id is TryLater; 400, 403 and 413 are Refused with the body's error, or "the board
    // answered 413" when there is no body; 429 and 5xx are TryLater with no reason.
    const PostCase cases[] = {
        {"a new name's first flight", 202, R"({"id":7,"status":"waiting","duplicate":false,"token":"ab12"})", K::Taken, 7, "ab12", ""},
        {"a later flight", 202, R"({"id":8,"status":"waiting","duplicate":false})", K::Taken, 8, "", ""},
        {"the same file again", 200, R"({"id":7,"status":"exact","duplicate":true})", K::Taken, 7, "", ""},
        {"a success without an id", 202, R"({"status":"waiting"})", K::TryLater, 0, "", ""},
        {"a success that is not JSON", 202, "<html>proxy</html>", K::TryLater, 0, "", ""},
        {"an id of 0", 202, R"({"id":0})", K::TryLater, 0, "", ""},
        {"a name the board does not take", 400, R"({"error":"a name is 1 to 24 characters"})", K::Refused, 0, "", "a name is 1 to 24 characters"},
        {"a wrong token", 403, R"({"error":"this name is taken: send the token its first flight was given"})", K::Refused, 0, "", "this name is taken: send the token its first flight was given"},
        {"too large, no body", 413, "", K::Refused, 0, "", "the board answered 413"},
        {"flooding", 429, R"({"error":"too many requests"})", K::TryLater, 0, "", ""},
        {"a full queue", 503, R"({"error":"too many flights wait"})", K::TryLater, 0, "", ""},
        {"a server's fault", 500, "", K::TryLater, 0, "", ""},
        {"a proxy's page", 502, "<html>", K::TryLater, 0, "", ""},
    };
    // All four fields are checked on every row, so TryLater and Refused answers must also leave
    // the id at 0 and the token and why empty.
    for (const PostCase& c : cases) {
        const PostAnswer a = ReadPostAnswer(c.status, c.body);
        EXPECT_EQ(a.kind, c.kind) << c.what;
        EXPECT_EQ(a.id, c.id) << c.what;
        EXPECT_EQ(a.token, c.token) << c.what;
        EXPECT_EQ(a.why, c.why) << c.what;
    }
}

// `day` defaults to empty, so rows without a day leave it out.
struct StateCase {
    const char* what;
    unsigned long status;
    const char* body;
    FlightState::Kind kind;
    long long rank, of;
    const char* reason;
    const char* day = "";
};

TEST(ReadFlightState, ReadsWaitingExactAndRefused) {
    using K = FlightState::Kind;
    // Exact needs both rank and of with rank no larger than of, so 12 without of and 5 of 4 fall
    // to Unknown; a refusal without a reason reads "no reason given"; a day that is not a date
    // string is dropped but the flight stays Exact.
    const StateCase cases[] = {
        {"waiting", 200, R"({"id":3,"state":"waiting"})", K::Waiting, 0, 0, ""},
        {"exact", 200, R"({"id":3,"state":"exact","rank":12,"of":340,"seconds":61})", K::Exact, 12, 340, ""},
        {"exact, first of one", 200, R"({"state":"exact","rank":1,"of":1})", K::Exact, 1, 1, ""},
        {"exact without the board's size", 200, R"({"state":"exact","rank":12})", K::Unknown, 12, 0, ""},
        {"a rank past the board's size", 200, R"({"state":"exact","rank":5,"of":4})", K::Unknown, 5, 4, ""},
        {"refused", 200, R"({"state":"refused","reason":"not exact: frame 291 differs in energy"})", K::Refused, 0, 0, "not exact: frame 291 differs in energy"},
        {"refused without a reason", 200, R"({"state":"refused"})", K::Refused, 0, 0, "no reason given"},
        {"no such flight", 404, R"({"error":"no such flight"})", K::Unknown, 0, 0, ""},
        {"a state this game does not know", 200, R"({"state":"lost"})", K::Unknown, 0, 0, ""},
        {"not JSON", 200, "exact", K::Unknown, 0, 0, ""},
        {"a day's flight", 200, R"({"state":"exact","rank":3,"of":41,"day":"2026-12-13"})", K::Exact, 3, 41, "", "2026-12-13"},
        {"a day that is no date", 200, R"({"state":"exact","rank":3,"of":41,"day":"13 Dec"})", K::Exact, 3, 41, ""},
        {"a day that is not text", 200, R"({"state":"exact","rank":3,"of":41,"day":20261213})", K::Exact, 3, 41, ""},
    };
    for (const StateCase& c : cases) {
        const FlightState s = ReadFlightState(c.status, c.body);
        EXPECT_EQ(s.kind, c.kind) << c.what;
        // Rank, of and day are compared only for Exact answers, while the reason is compared on
        // every row.
        if (s.kind == K::Exact) {
            EXPECT_EQ(s.rank, c.rank) << c.what;
            EXPECT_EQ(s.of, c.of) << c.what;
            EXPECT_EQ(s.day, c.day) << c.what;
        }
        EXPECT_EQ(s.reason, c.reason) << c.what;
    }
}

TEST(ReadBoardBest, TheFirstRowOrAnEmptyBoardOrNoAnswer) {
    using Kind = BoardBest::Kind;
    struct Case {
        unsigned long status;
        const char* body;
        Kind kind;
        long long id;
        const char* name;
        long long centiseconds;
    };
    // Found needs a 200 and an entries array whose first row has a positive integer id, a string
    // name and a centiseconds of at least 0; the first row wins (759, not the faster 9 behind it),
    // an empty array is Empty, and any other answer, including a 503 with an empty array, is
    // NotReached.
    const Case cases[] = {
        {200, R"({"entries": [{"id": 42, "name": "Ada L", "centiseconds": 759}, {"id": 7, "name": "B", "centiseconds": 9}]})",
         Kind::Found, 42, "Ada L", 759},
        {200, R"({"total": 0, "entries": []})", Kind::Empty, 0, "", 0},
        {200, R"({"entries": [{"id": 0, "name": "Ada", "centiseconds": 759}]})", Kind::NotReached, 0, "", 0},
        {200, R"({"entries": [{"id": 4, "name": 5, "centiseconds": 759}]})", Kind::NotReached, 0, "", 0},
        {200, R"({"entries": [{"id": 4, "name": "Ada", "centiseconds": -1}]})", Kind::NotReached, 0, "", 0},
        {200, R"({"entries": [{"id": 4.5, "name": "Ada", "centiseconds": 7}]})", Kind::NotReached, 0, "", 0},
        {200, R"({"entries": {}})", Kind::NotReached, 0, "", 0},
        {200, "not json", Kind::NotReached, 0, "", 0},
        {503, R"({"entries": []})", Kind::NotReached, 0, "", 0},
        {404, "", Kind::NotReached, 0, "", 0},
    };
    for (const Case& c : cases) {
        const BoardBest b = ReadBoardBest(c.status, c.body);
        EXPECT_EQ(b.kind, c.kind) << c.status << " " << c.body;
        // Only a Found answer carries an id, name and time worth comparing.
        if (b.kind != Kind::Found) continue;
        EXPECT_EQ(b.id, c.id) << c.body;
        EXPECT_EQ(b.name, c.name) << c.body;
        EXPECT_EQ(b.centiseconds, c.centiseconds) << c.body;
    }
}

}  // namespace
