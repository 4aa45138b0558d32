// The short-lived cache: a value is made once while it is fresh; once expired, one request
// makes it anew while the others are given the value it replaces, not a value each.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "short_lived_cache.h"

namespace board {
namespace {

TEST(ShortLivedCache, OneRequestRemakesAnExpiredPageWhileTheOthersTakeThePrevious) {
    ShortLivedCache<std::string> fresh(std::chrono::hours(1));
    int made = 0;
    auto count = [&made] { return "made " + std::to_string(++made); };
    EXPECT_EQ(fresh.Get("a", count), "made 1");
    EXPECT_EQ(fresh.Get("a", count), "made 1") << "a fresh page is not made again";
    EXPECT_EQ(fresh.Get("b", count), "made 2") << "each key its own page";

    ShortLivedCache<std::string> expired(std::chrono::milliseconds(0));
    EXPECT_EQ(expired.Get("a", [] { return std::string("old"); }), "old");
    std::promise<void> started, release;
    std::shared_future<void> go = release.get_future().share();
    auto slow = std::async(std::launch::async, [&] {
        return expired.Get("a", [&] {
            started.set_value();
            go.wait();
            return std::string("new");
        });
    });
    started.get_future().wait();
    int others = 0;
    EXPECT_EQ(expired.Get("a", [&] { ++others; return std::string("another"); }), "old")
        << "a request while the page is being made takes the previous one";
    EXPECT_EQ(others, 0);
    release.set_value();
    EXPECT_EQ(slow.get(), "new");
    EXPECT_EQ(expired.Get("a", [] { return std::string("newer"); }), "newer") << "expired again, made again";

    // A page that fails to be made is made by the next request.
    EXPECT_THROW(expired.Get("c", []() -> std::string { throw std::runtime_error("no store"); }), std::runtime_error);
    EXPECT_EQ(expired.Get("c", [] { return std::string("made"); }), "made");
}

}  // namespace
}  // namespace board
