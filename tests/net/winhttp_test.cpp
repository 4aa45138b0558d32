// The desktop's WinHTTP over libcurl against a real HTTP server on loopback: what the
// board sender relies on (the body and headers arrive, the status and the whole answer
// come back) and how it fails (nobody listening, a server that never answers, an answer
// no board would give).
#include <winhttp.h>

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The outcome of one Ask. ok is true only when both sending and receiving succeeded, so a 404
// still counts as ok. error holds GetLastError only when ok is false. status and body are filled
// only when ok is true and otherwise stay 0 and empty.
struct Answer {
    bool ok = false;
    DWORD error = 0;
    DWORD status = 0;
    std::string body;
};

// One request made as the game makes it, every handle closed after.
Answer Ask(int port, const wchar_t* verb, const wchar_t* path, const std::wstring& headers,
           const std::string& body, int timeoutMs = 5000) {
    Answer a;
    HINTERNET session = WinHttpOpen(L"orvendale-test", WINHTTP_ACCESS_TYPE_NO_PROXY,
                                    WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    EXPECT_NE(session, nullptr);
    // The four values set the resolve, connect, send and receive timeouts alike. The slow-server
    // test passes 200 ms, so the wait for its 1500 ms answer runs out first.
    WinHttpSetTimeouts(session, timeoutMs, timeoutMs, timeoutMs, timeoutMs);
    HINTERNET connection = WinHttpConnect(session, L"127.0.0.1", (INTERNET_PORT)port, 0);
    HINTERNET request = WinHttpOpenRequest(connection, verb, path, nullptr, WINHTTP_NO_REFERER,
                                           WINHTTP_DEFAULT_ACCEPT_TYPES, 0);
    EXPECT_NE(request, nullptr);
    // A header length of (DWORD)-1 lets WinHTTP measure the wide string up to its terminator. The
    // body goes whole as optional data, with a total length equal to its size, so no
    // WinHttpWriteData follows. The && skips WinHttpReceiveResponse when sending failed, so the
    // error read below comes from whichever call failed.
    a.ok = WinHttpSendRequest(request, headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                              (DWORD)-1, (LPVOID)body.data(), (DWORD)body.size(),
                              (DWORD)body.size(), 0) &&
           WinHttpReceiveResponse(request, nullptr);
    if (a.ok) {
        // size starts as the buffer's byte count, and WINHTTP_QUERY_FLAG_NUMBER makes the status
        // arrive as a DWORD rather than as text.
        DWORD size = sizeof(a.status);
        EXPECT_TRUE(WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                        WINHTTP_HEADER_NAME_BY_INDEX, &a.status, &size,
                                        WINHTTP_NO_HEADER_INDEX));
        // In small bites, as a reader that does not know the length would.
        char bite[7];
        // The loop ends when a read fails or returns zero bytes. The 100003-byte answer of the
        // POST test takes 14286 full bites, then one of a single byte, then the empty read.
        DWORD got = 0;
        while (WinHttpReadData(request, bite, sizeof(bite), &got) && got > 0) a.body.append(bite, got);
    } else {
        // Taken at once, before any handle is closed, since later calls may set another last
        // error.
        a.error = GetLastError();
    }
    // Closed in reverse order of opening, request first and session last, on success and failure
    // alike.
    EXPECT_TRUE(WinHttpCloseHandle(request));
    EXPECT_TRUE(WinHttpCloseHandle(connection));
    EXPECT_TRUE(WinHttpCloseHandle(session));
    return a;
}

// Each test gets a cpp-httplib server on a loopback port chosen by the system, running on its own
// thread. Tests add their handlers after SetUp and read what the handlers captured once Ask has
// returned.
class LoopbackServer : public ::testing::Test {
protected:
    void SetUp() override {
        // bind_to_any_port returns the port it bound, or a negative value when binding fails,
        // which the next check turns into a failed test.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        // listen_after_bind blocks until stop is called, hence the thread.
        thread = std::thread([this] { server.listen_after_bind(); });
        // listen_after_bind runs on its own thread: wait until it does, for two seconds.
        for (int i = 0; i < 2000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(server.is_running()) << "the test's HTTP server did not start";
    }
    void TearDown() override {
        // stop makes listen_after_bind return, so the join that follows can finish. Joining first
        // would wait forever.
        server.stop();
        thread.join();
    }
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

TEST_F(LoopbackServer, APostCarriesItsBodyAndHeadersAndTheWholeAnswerComesBack) {
    std::string seenBody, seenType, seenName;
    server.Post("/api/flights", [&](const httplib::Request& req, httplib::Response& res) {
        seenBody = req.body;
        seenType = req.get_header_value("Content-Type");
        seenName = req.get_header_value("X-Name");
        res.status = 202;
        // 100000 bytes plus a three-byte tail. The tail shows that the last, partial bite of the
        // 7-byte reads arrives.
        res.set_content(std::string(100000, 'x') + "end", "application/json");
    });
    // The explicit length 8 keeps the embedded NUL, which the constructor taking a bare literal
    // would stop at. The server must see all eight bytes, CR, LF and dashes included.
    std::string body("a\0b\r\n--c", 8);  // bytes, not text
    Answer a = Ask(port, L"POST", L"/api/flights",
                   L"Content-Type: application/octet-stream\r\nX-Name: Ada\r\n", body);
    ASSERT_TRUE(a.ok) << "error " << a.error;
    EXPECT_EQ(a.status, 202u);
    EXPECT_EQ(seenBody, body);
    EXPECT_EQ(seenType, "application/octet-stream");
    EXPECT_EQ(seenName, "Ada");
    EXPECT_EQ(a.body, std::string(100000, 'x') + "end");
}

TEST_F(LoopbackServer, AStatusThatIsNoSuccessIsStillAnAnswer) {
    server.Get("/api/flights/9", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("{\"error\":\"no such flight\"}", "application/json");
    });
    // Empty headers become WINHTTP_NO_ADDITIONAL_HEADERS, and the empty body is sent with size 0.
    Answer a = Ask(port, L"GET", L"/api/flights/9", L"", "");
    ASSERT_TRUE(a.ok) << "error " << a.error;
    EXPECT_EQ(a.status, 404u);
    EXPECT_EQ(a.body, "{\"error\":\"no such flight\"}");
}

// The handler sleeps 1500 ms against a 200 ms timeout. The 1200 ms bound lies between the two, so
// a request that waited for the late answer fails the last check.
TEST_F(LoopbackServer, AServerThatNeverAnswersFailsAtTheTimeoutWithItsError) {
    server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        res.set_content("late", "text/plain");
    });
    const auto start = std::chrono::steady_clock::now();
    Answer a = Ask(port, L"GET", L"/slow", L"", "", 200);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.error, (DWORD)ERROR_WINHTTP_TIMEOUT);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1200))
        << "the request waited for the answer, past its timeouts";
}

// The largest answer the game asks for is a flight's recording, which a board takes up to
// 8 MiB: that comes whole; one past 9 MiB is no answer the game asked for.
TEST_F(LoopbackServer, ARecordingOfEightMebibytesComesWholeAndAnAnswerPastNineFails) {
    // 8 << 20 is 8388608 bytes, exactly 8 MiB; (9 << 20) + 1 is 9437185 bytes.
    server.Get("/recording", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(8 << 20, 'r'), "application/octet-stream");
    });
    server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string((9 << 20) + 1, 'x'), "text/plain");
    });
    Answer r = Ask(port, L"GET", L"/recording", L"", "");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.body.size(), (size_t)(8 << 20));
    Answer a = Ask(port, L"GET", L"/huge", L"", "");
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.error, (DWORD)ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
    // The body stays empty because Ask reads only after a successful receive.
    EXPECT_TRUE(a.body.empty());
}

// Binding with sin_port 0 makes the kernel choose a free port, and getsockname reads it back.
// Closing the socket without listen leaves nothing there to accept.
TEST(WinHttp, NobodyListeningIsCannotConnect) {
    // A port bound a moment ago and closed without listening: a connection is refused.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(bind(fd, (sockaddr*)&address, sizeof(address)), 0);
    ASSERT_EQ(getsockname(fd, (sockaddr*)&address, &length), 0);
    const int port = ntohs(address.sin_port);
    close(fd);
    Answer a = Ask(port, L"GET", L"/", L"", "");
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.error, (DWORD)ERROR_WINHTTP_CANNOT_CONNECT);
}

// WinHttpOpenRequest needs a connection handle, so a session handle yields null. The request on
// port 1 still opens, because nothing is ever sent to it.
TEST(WinHttp, HandlesOfTheWrongKindOrStateAreRefused) {
    HINTERNET session = WinHttpOpen(L"t", WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, 0);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(WinHttpOpenRequest(session, L"GET", L"/", nullptr, nullptr, nullptr, 0), nullptr);
    HINTERNET connection = WinHttpConnect(session, L"127.0.0.1", 1, 0);
    HINTERNET request = WinHttpOpenRequest(connection, L"GET", L"/", nullptr, nullptr, nullptr, 0);
    ASSERT_NE(request, nullptr);
    EXPECT_FALSE(WinHttpReceiveResponse(request, nullptr)) << "an answer before the request was sent";
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    EXPECT_FALSE(WinHttpSendRequest(request, nullptr, 0, nullptr, 0, 10, 0))
        << "a body promised longer than the one given";
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    WinHttpCloseHandle(request);
    WinHttpCloseHandle(connection);
    WinHttpCloseHandle(session);
}

// Expected results for one URL. The pointer fields of the failing cases are never read, so they
// stay null.
struct CrackCase {
    const wchar_t* url;
    bool ok;
    INTERNET_SCHEME scheme;
    const wchar_t* host;
    INTERNET_PORT port;
    const wchar_t* path;
    const wchar_t* extra;
};

TEST(WinHttpCrackUrl, CutsAUrlAsWindowsDoes) {
    // The scheme is matched in any case, while the host keeps its case. A missing port becomes 80
    // or 443, and the query goes to the extra info, not the path. Refused: ports 0 and 65536, a
    // port with trailing letters, user info, a space in the host, a missing host or scheme, and
    // ftp.
    const CrackCase cases[] = {
        {L"http://127.0.0.1:8080/api/flights", true, INTERNET_SCHEME_HTTP, L"127.0.0.1", 8080, L"/api/flights", L""},
        {L"https://board.example.org", true, INTERNET_SCHEME_HTTPS, L"board.example.org", 443, L"", L""},
        {L"HTTP://Board.example.org/b/?page=2", true, INTERNET_SCHEME_HTTP, L"Board.example.org", 80, L"/b/", L"?page=2"},
        {L"http://h:1/", true, INTERNET_SCHEME_HTTP, L"h", 1, L"/", L""},
        {L"ftp://h/", false, 0, nullptr, 0, nullptr, nullptr},
        {L"board.example.org", false, 0, nullptr, 0, nullptr, nullptr},
        {L"http://", false, 0, nullptr, 0, nullptr, nullptr},
        {L"http://h:0/", false, 0, nullptr, 0, nullptr, nullptr},
        {L"http://h:65536/", false, 0, nullptr, 0, nullptr, nullptr},
        {L"http://h:80x/", false, 0, nullptr, 0, nullptr, nullptr},
        {L"http://user:secret@h/", false, 0, nullptr, 0, nullptr, nullptr},
        {L"http://a b/", false, 0, nullptr, 0, nullptr, nullptr},
    };
    for (const CrackCase& c : cases) {
        URL_COMPONENTS u{};
        u.dwStructSize = sizeof(u);
        // Non-zero lengths with null pointers ask WinHttpCrackUrl for pointers into c.url rather
        // than copies, with each length set to its part's size. The wstrings below are therefore
        // slices of the case's own string.
        u.dwSchemeLength = u.dwHostNameLength = u.dwUrlPathLength = u.dwExtraInfoLength = (DWORD)-1;
        // Length 0 means the URL ends at its terminator; flags 0 ask for no escaping or decoding.
        const BOOL ok = WinHttpCrackUrl(c.url, 0, 0, &u);
        // ASSERT ends the loop at the first wrong verdict. The case index is the pointer
        // difference to the array's start.
        ASSERT_EQ(ok != FALSE, c.ok) << std::wstring(c.url).size() << " chars: case " << (&c - cases);
        if (!c.ok) continue;
        EXPECT_EQ(u.nScheme, c.scheme) << "case " << (&c - cases);
        EXPECT_EQ(std::wstring(u.lpszHostName, u.dwHostNameLength), c.host) << "case " << (&c - cases);
        EXPECT_EQ(u.nPort, c.port) << "case " << (&c - cases);
        EXPECT_EQ(std::wstring(u.lpszUrlPath, u.dwUrlPathLength), c.path) << "case " << (&c - cases);
        EXPECT_EQ(std::wstring(u.lpszExtraInfo, u.dwExtraInfoLength), c.extra) << "case " << (&c - cases);
    }
}

}  // namespace
