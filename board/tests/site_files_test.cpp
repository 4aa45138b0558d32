/*
 * Checks ResolveSitePath, which maps a request path to a file under the site folder, and
 * ContentType's choice by extension. SetUp builds a scratch tree with a hidden .git folder, a file
 * outside the site, and symlinks pointing both inside and out. TearDown removes the whole tree.
 */
#include "site_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace board {
namespace {
namespace fs = std::filesystem;

class SiteFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/board-site-test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // The canonical form is used so that expected full paths compare equal to what the
        // resolver returns, even if the scratch folder's path passes through a link.
        top_ = fs::canonical(pattern).string();
        site_ = top_ + "/site";
        fs::create_directories(site_ + "/replays");
        fs::create_directories(site_ + "/.git");
        Write(site_ + "/index.html");
        Write(site_ + "/replays/a.orvr");
        Write(site_ + "/.git/config");
        Write(top_ + "/secret.txt");
        // Three links: out.txt points to a file above the site, up points to the folder above it,
        // and in.orvr points to a file inside; only in.orvr may resolve.
        fs::create_symlink(top_ + "/secret.txt", site_ + "/out.txt");
        fs::create_symlink(top_, site_ + "/up");
        fs::create_symlink(site_ + "/replays/a.orvr", site_ + "/in.orvr");
    }
    void TearDown() override { fs::remove_all(top_); }
    static void Write(const std::string& path) { std::ofstream(path) << "x"; }
    std::string top_, site_;
};

TEST_F(SiteFiles, ServesInsideTheSiteOnly) {
    const struct { const char* url; const char* file; } cases[] = {
        {"/", "/index.html"},
        {"/index.html", "/index.html"},
        {"/replays/a.orvr", "/replays/a.orvr"},
        {"/replays/", nullptr},             // a folder without an index
        {"//replays//a.orvr", "/replays/a.orvr"},
        {"/in.orvr", "/replays/a.orvr"},    // a link that stays inside
        {"/../secret.txt", nullptr},
        {"/replays/../../secret.txt", nullptr},
        {"/replays/../index.html", nullptr}, // no ".." at all, even one that stays inside
        {"/./index.html", nullptr},
        {"/.git/config", nullptr},
        {"/out.txt", nullptr},               // a link out
        {"/up/secret.txt", nullptr},         // a folder link out
        {"/missing.html", nullptr},
        {"index.html", nullptr},             // not an absolute path
        {"/replays\\a.orvr", nullptr},
    };
    for (const auto& c : cases) {
        auto got = ResolveSitePath(site_, c.url);
        // value_or gives a readable failure in place of a throw when a path that should resolve
        // comes back empty.
        if (c.file) EXPECT_EQ(got.value_or("nothing"), site_ + c.file) << c.url;
        else EXPECT_FALSE(got.has_value()) << c.url << " gave " << *got;
    }
    // Sixteen bytes with an embedded NUL must be refused, because read as a C string the path
    // would name index.html.
    EXPECT_FALSE(ResolveSitePath(site_, std::string("/index.html\0.txt", 16)).has_value());
}

TEST(ContentType, ByExtension) {
    EXPECT_EQ(ContentType("/a/index.html"), "text/html; charset=utf-8");
    EXPECT_EQ(ContentType("/a/orvendale.wasm"), "application/wasm");
    EXPECT_EQ(ContentType("/a/orvendale.data"), "application/octet-stream");
}

}  // namespace
}  // namespace board
