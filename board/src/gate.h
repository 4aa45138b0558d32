// What every request passes before its route: the per-address rate limit (429 with
// Retry-After) and, for a body, its announced size (413 when over the limit, 411 without
// a length). It runs before the body is read, so a body over the limit is never read.
#pragma once

#include "http.h"

#include "app.h"

namespace board {

// The client's address: the peer's, or behind our own proxy on loopback, the last
// address the proxy appended to X-Forwarded-For.
std::string ClientAddress(const httplib::Request& req, bool behindProxy);

httplib::Server::HandlerResponse Gate(App& app, const httplib::Request& req, httplib::Response& res);

}  // namespace board
