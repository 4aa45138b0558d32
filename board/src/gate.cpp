/*
 * Gate runs for every request before its route. When rate limiting is on, it first charges the
 * client's address, then checks a body's announced length. A refusal is written straight to the
 * socket by AnswerAndCutOff, with the same answer also set on res, and returns Handled; Unhandled
 * lets the request go on to its route.
 */
#include "gate.h"

#include <chrono>

#include "board_limits.h"
#include "cut_off.h"

namespace board {
namespace {

// These are monotonic seconds, so a change of the system clock does not shift the times the
// limiter is given.
double NowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

const char* Reason(int status) {
    switch (status) {
        case 411: return "Length Required";
        case 413: return "Payload Too Large";
        case 429: return "Too Many Requests";
        default: return "Refused";
    }
}

httplib::Server::HandlerResponse Refuse(const App& app, const httplib::Request& req, httplib::Response& res,
                                       int status, const std::string& why) {
    res.status = status;
    // The body, if any, is left unread: the connection cannot carry another request.
    res.set_header("Connection", "close");
    const std::string body = "{\"error\":\"" + why + "\"}\n";
    res.set_content(body, "application/json");
    std::string response = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) +
                           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                           "\r\nConnection: close\r\n";
    if (res.has_header("Retry-After")) response += "Retry-After: " + res.get_header_value("Retry-After") + "\r\n";
    AnswerAndCutOff(req.remote_addr, req.remote_port, app.port, response + "\r\n" + body);
    // The result is Handled whether or not the socket was found, and res then still holds the
    // answer with Connection: close.
    return httplib::Server::HandlerResponse::Handled;
}

}  // namespace

std::string ClientAddress(const httplib::Request& req, bool behindProxy) {
    if (behindProxy && (req.remote_addr == "127.0.0.1" || req.remote_addr == "::1") &&
        req.has_header("X-Forwarded-For")) {
        std::string chain = req.get_header_value("X-Forwarded-For");
        // Only the part after the last comma is taken, with leading spaces trimmed: "a, b" gives
        // "b". An empty or blank last part falls back to the peer's address.
        size_t comma = chain.rfind(',');
        std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
        size_t start = last.find_first_not_of(' ');
        return start == std::string::npos ? req.remote_addr : last.substr(start);
    }
    return req.remote_addr;
}

httplib::Server::HandlerResponse Gate(App& app, const httplib::Request& req, httplib::Response& res) {
    const bool hasBody = req.method == "POST" || req.method == "PUT" || req.method == "PATCH";
    if (app.rateLimit) {
        int wait = app.limiter.Take(ClientAddress(req, app.behindProxy),
                                    hasBody ? limits::kPostCost : limits::kReadCost, NowSeconds());
        if (wait > 0) {
            res.set_header("Retry-After", std::to_string(wait));
            return Refuse(app, req, res, 429, "too many requests from this address");
        }
    }
    // The rate limit comes first, so a request refused for its body has already been charged.
    if (hasBody) {
        // A chunked body is refused even when a Content-Length comes with it.
        if (req.has_header("Transfer-Encoding")) return Refuse(app, req, res, 411, "send the body with a Content-Length");
        if (!req.has_header("Content-Length")) return Refuse(app, req, res, 411, "send the body with a Content-Length");
        const std::string length = req.get_header_value("Content-Length");
        // A value longer than 15 characters is refused before stoull, so the number cannot
        // overflow. A sign, a space or an empty value fails the digit test and is refused as 413
        // as well.
        if (length.empty() || length.size() > 15 || length.find_first_not_of("0123456789") != std::string::npos ||
            std::stoull(length) > limits::kMaxBodyBytes)
            return Refuse(app, req, res, 413, "the body is larger than the board takes");
    }
    return httplib::Server::HandlerResponse::Unhandled;
}

}  // namespace board
