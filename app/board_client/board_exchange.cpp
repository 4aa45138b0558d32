/*
 * Carries each board request over WinHTTP. Exchange opens a session, connection and request,
 * sends, and reads the status and body. It marks the reply answered only when every step worked
 * and the body stayed within its limit. PostFlight, AskFlightState and AskBoardBest hand that
 * status and body to the board_answers readers, and turn an unanswered reply into their answer's
 * default kind. FetchFlightReplay keeps the raw body, and WaitForCheck polls AskFlightState.
 */
#include "app/board_client/board_exchange.h"

#include <windows.h>
#include <winhttp.h>

#include <chrono>
#include <utility>
#include <thread>

namespace {

// Long enough for a board across the world, short enough that a game ended while the
// board is away is not held up for long.
const int kConnectMs = 5000;
const int kSendReceiveMs = 15000;

// The game's URL parts are ASCII (board_settings.h makes sure), so widening is a copy.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// answered is set only at the end of Exchange; status and body mean nothing before it.
struct Reply {
    bool answered = false;
    unsigned long status = 0;
    std::string body;
};

// Closes what was opened, whichever way the exchange ends.
struct Handles {
    HINTERNET session = nullptr, connection = nullptr, request = nullptr;
    // Closes request, then connection, then session, the reverse of opening, so each early return
    // in Exchange leaves nothing open.
    ~Handles() {
        if (request != nullptr) WinHttpCloseHandle(request);
        if (connection != nullptr) WinHttpCloseHandle(connection);
        if (session != nullptr) WinHttpCloseHandle(session);
    }
};

// A board's answers are a few hundred bytes, or a page; a megabyte is no answer of one.
const size_t kMostAnswerBytes = 1u << 20;
// A recording: at most what a board takes.
const size_t kMostReplayBytes = 8u << 20;

Reply Exchange(const BoardSettings& board, const wchar_t* verb, const std::string& path,
               const std::string& headers, const std::string& body, size_t most = kMostAnswerBytes) {
    Reply reply;
    Handles h;
    h.session = WinHttpOpen(L"orvendale", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                            WINHTTP_NO_PROXY_BYPASS, 0);
    if (h.session == nullptr) return reply;
    // Name resolution and connect get 5 s, sending and receiving 15 s each.
    WinHttpSetTimeouts(h.session, kConnectMs, kConnectMs, kSendReceiveMs, kSendReceiveMs);
    h.connection = WinHttpConnect(h.session, Wide(board.host).c_str(), (INTERNET_PORT)board.port, 0);
    if (h.connection == nullptr) return reply;
    h.request = WinHttpOpenRequest(h.connection, verb, Wide(path).c_str(), nullptr, WINHTTP_NO_REFERER,
                                   WINHTTP_DEFAULT_ACCEPT_TYPES, board.tls ? WINHTTP_FLAG_SECURE : 0);
    if (h.request == nullptr) return reply;
    const std::wstring wideHeaders = Wide(headers);
    // A header length of -1 marks the headers as null-terminated. The whole body goes in this
    // call, its size given as both the optional and the total length.
    if (!WinHttpSendRequest(h.request, headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : wideHeaders.c_str(),
                            headers.empty() ? 0 : (DWORD)-1,
                            body.empty() ? WINHTTP_NO_REQUEST_DATA : (LPVOID)body.data(),
                            (DWORD)body.size(), (DWORD)body.size(), 0) ||
        !WinHttpReceiveResponse(h.request, nullptr))
        return reply;
    DWORD status = 0, size = sizeof(status);
    if (!WinHttpQueryHeaders(h.request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
        return reply;
    char buffer[4096];
    DWORD got = 0;
    while (WinHttpReadData(h.request, buffer, sizeof(buffer), &got) && got > 0) {
        reply.body.append(buffer, got);
        // A body that grows past `most` returns unanswered, so an oversized answer reads as no
        // answer at all.
        if (reply.body.size() > most) return reply;
    }
    reply.answered = true;
    reply.status = status;
    return reply;
}

unsigned long long Seed() {
    // Ticks of the steady clock need only differ between calls; FormBoundary searches past any
    // collision.
    return (unsigned long long)std::chrono::steady_clock::now().time_since_epoch().count();
}

}  // namespace

PostAnswer PostFlight(const BoardSettings& board, const std::string& replay, const std::string& token) {
    const std::string boundary = FormBoundary(replay, Seed());
    const std::string form = FlightForm(replay, board.name, token, boundary);
    const Reply r = Exchange(board, L"POST", "/api/flights",
                             "Content-Type: multipart/form-data; boundary=" + boundary + "\r\n", form);
    if (!r.answered) return PostAnswer();
    return ReadPostAnswer(r.status, r.body);
}

FlightState AskFlightState(const BoardSettings& board, long long id) {
    const Reply r = Exchange(board, L"GET", "/api/flights/" + std::to_string(id), "", "");
    if (!r.answered) return FlightState();
    return ReadFlightState(r.status, r.body);
}

FlightState WaitForCheck(const BoardSettings& board, long long id,
                         const std::function<bool()>& stillWanted) {
    FlightState s;
    // stillWanted is asked before each look, and each look sleeps a second first; if it is false
    // at once the result is the default Unknown.
    for (int look = 0; look < 120 && stillWanted(); ++look) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        s = AskFlightState(board, id);
        if (s.kind == FlightState::Kind::Exact || s.kind == FlightState::Kind::Refused) break;
    }
    return s;
}

BoardBest AskBoardBest(const BoardSettings& board, const std::string& day) {
    const Reply r = Exchange(board, L"GET", day.empty() ? "/api/board" : "/api/board?day=" + day, "", "");
    if (!r.answered) return BoardBest();
    return ReadBoardBest(r.status, r.body);
}

bool FetchFlightReplay(const BoardSettings& board, long long id, std::string* replay) {
    // A replay is allowed up to 8 MiB, not the 1 MiB of other answers.
    Reply r = Exchange(board, L"GET", "/api/flights/" + std::to_string(id) + "/replay", "", "",
                       kMostReplayBytes);
    // An empty body counts as no recording, and *replay is left untouched on every false return.
    if (!r.answered || r.status != 200 || r.body.empty()) return false;
    *replay = std::move(r.body);
    return true;
}
