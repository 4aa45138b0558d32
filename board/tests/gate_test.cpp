#include "gate.h"

#include <gtest/gtest.h>

namespace board {
namespace {

httplib::Request From(const std::string& peer, const std::string& forwarded = "") {
    httplib::Request req;
    req.remote_addr = peer;
    if (!forwarded.empty()) req.headers.emplace("X-Forwarded-For", forwarded);
    return req;
}

// Behind our proxy the client is the address the proxy appended last; anything the
// client put before it is the client's own claim and is not believed.
TEST(ClientAddress, TheProxysLastAddressAndOnlyFromLoopback) {
    const struct { const char* peer; const char* forwarded; bool behindProxy; const char* client; } cases[] = {
        {"127.0.0.1", "198.51.100.7", true, "198.51.100.7"},
        {"127.0.0.1", "203.0.113.1, 198.51.100.7", true, "198.51.100.7"},
        {"::1", "2001:db8::5", true, "2001:db8::5"},
        {"127.0.0.1", "", true, "127.0.0.1"},
        {"127.0.0.1", "198.51.100.7", false, "127.0.0.1"},   // no proxy: the header is anyone's
        {"192.0.2.9", "198.51.100.7", true, "192.0.2.9"},    // not from our proxy on loopback
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClientAddress(From(c.peer, c.forwarded), c.behindProxy), c.client)
            << c.peer << " / " << c.forwarded << " / " << c.behindProxy;
}

}  // namespace
}  // namespace board
