// What the game says to a world board and makes of its answers, apart from the network:
// the form a flight is sent in, and what a post's answer and a flight's state mean. The
// board sender (board_sender.h) moves these bytes; this reads and writes them.
#pragma once

#include <string>

// The multipart form of a flight: its replay file's bytes, the player's name and, from the
// name's second flight on, its token. `boundary` must not occur in the bytes (see
// FormBoundary). The Content-Type to send it with is "multipart/form-data; boundary=" and
// the boundary.
std::string FlightForm(const std::string& replay, const std::string& name,
                       const std::string& token, const std::string& boundary);

// A boundary that occurs nowhere in `replay`, made from `seed` (any number: the sender
// gives the clock's).
std::string FormBoundary(const std::string& replay, unsigned long long seed);

// What a post's answer says of the flight sent.
struct PostAnswer {
    enum class Kind {
        Taken,     // the board holds it (202): `id`, and `token` when the name was new
        Refused,   // the board will never take it as sent (400, 403, 411, 413): `why`
        TryLater,  // the board cannot take it now (429, 503, 5xx, or no answer one can read)
    };
    Kind kind = Kind::TryLater;
    long long id = 0;
    std::string token;
    std::string why;
};
PostAnswer ReadPostAnswer(unsigned long status, const std::string& body);

// What GET /api/flights/ID says of a flight.
struct FlightState {
    enum class Kind { Waiting, Exact, Refused, Unknown };
    Kind kind = Kind::Unknown;
    long long rank = 0, of = 0;  // Exact: its place on the board, and the board's size
    std::string day;             // Exact: "YYYY-MM-DD" when the board is that day's, else ""
    std::string reason;          // Refused
};
FlightState ReadFlightState(unsigned long status, const std::string& body);

// What the first row of GET /api/board says: the board's best flight, to race it.
struct BoardBest {
    enum class Kind {
        Found,       // `id`, `name` and `centiseconds` of the best exact flight
        Empty,       // a board with no exact flight yet
        NotReached,  // no answer one can read: try later
    };
    Kind kind = Kind::NotReached;
    long long id = 0;
    std::string name;
    long long centiseconds = 0;
};
BoardBest ReadBoardBest(unsigned long status, const std::string& body);
