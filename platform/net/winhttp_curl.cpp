// WinHTTP's synchronous subset over libcurl, for the desktop stand-in: a request is made
// whole by WinHttpReceiveResponse (one curl_easy_perform), and its answer is then read
// from memory. Handles may be used from any thread, each by one thread at a time, as the
// board sender uses them. What it leaves out is said in platform/include/winhttp.h.
#include <winhttp.h>

#include <curl/curl.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

// An answer larger than this is not one the game asked for (the largest is a flight's
// recording, which a board takes up to 8 MiB): the request fails.
const size_t kMostAnswerBytes = 9 << 20;

enum class Kind { Session, Connection, Request };

// The kind tag lets As check a handle's type before casting it. The virtual destructor lets
// WinHttpCloseHandle delete any handle through a Handle pointer.
struct Handle {
    Kind kind;
    explicit Handle(Kind k) : kind(k) {}
    virtual ~Handle() = default;
};

// In milliseconds. These defaults apply until WinHttpSetTimeouts is called; in SetTimeouts a 0
// sets no limit.
struct Timeouts {
    long resolveMs = 0, connectMs = 60000, sendMs = 30000, receiveMs = 30000;
};

struct Session : Handle {
    Session() : Handle(Kind::Session) {}
    std::string agent;
    Timeouts timeouts;
};

struct Connection : Handle {
    Connection() : Handle(Kind::Connection) {}
    std::string agent;  // the session's, copied: either may be closed first
    Timeouts timeouts;
    std::string host;
    INTERNET_PORT port = 0;
};

// The handle moves through its states in order: sent by WinHttpSendRequest, then answered by a
// successful WinHttpReceiveResponse. readAt is how far WinHttpReadData has read into `answer`.
struct Request : Handle {
    Request() : Handle(Kind::Request) {}
    std::string agent, host;  // the connection's, copied
    INTERNET_PORT port = 0;
    std::string verb, object, headers;
    bool secure = false;
    Timeouts timeouts;
    std::vector<char> body;
    bool sent = false, answered = false;
    long status = 0;
    std::string answer;
    size_t readAt = 0;
};

bool Fail(DWORD error) {
    SetLastError(error);
    return false;
}

// Wide text to bytes: the game's URLs, verbs and headers are ASCII; anything else is
// refused rather than guessed at.
bool Narrow(LPCWSTR text, size_t length, std::string* out) {
    out->clear();
    if (text == nullptr) return true;
    // A length of (size_t)-1 means the text is counted up to its 0. A null text gives an empty
    // string and succeeds.
    if (length == (size_t)-1)
        for (length = 0; text[length] != 0;) ++length;
    for (size_t i = 0; i < length; ++i) {
        // CR and LF are let through because the request headers arrive as lines separated by CRLF.
        if (text[i] < 0x20 && text[i] != L'\r' && text[i] != L'\n') return false;
        if (text[i] > 0x7e) return false;
        out->push_back((char)text[i]);
    }
    return true;
}

template <class T>
T* As(HINTERNET handle, Kind kind) {
    Handle* h = static_cast<Handle*>(handle);
    // A null handle or one of another kind gives null, and the callers turn that into
    // ERROR_WINHTTP_INCORRECT_HANDLE_STATE.
    return h != nullptr && h->kind == kind ? static_cast<T*>(h) : nullptr;
}

void StartCurlOnce() {
    static std::once_flag once;
    // call_once makes sure curl_global_init runs a single time, even when sessions are first
    // opened from several threads at once.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t Collect(char* data, size_t size, size_t count, void* to) {
    std::string* answer = static_cast<std::string*>(to);
    const size_t n = size * count;
    // When this returns less than it was given, curl stops with CURLE_WRITE_ERROR, and ErrorOf
    // maps that to ERROR_WINHTTP_INVALID_SERVER_RESPONSE.
    if (answer->size() + n > kMostAnswerBytes) return 0;  // curl then fails the transfer
    answer->append(data, n);
    return n;
}

DWORD ErrorOf(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return ERROR_WINHTTP_TIMEOUT;
        case CURLE_COULDNT_RESOLVE_HOST: return ERROR_WINHTTP_NAME_NOT_RESOLVED;
        case CURLE_COULDNT_CONNECT: return ERROR_WINHTTP_CANNOT_CONNECT;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION: return ERROR_WINHTTP_SECURE_FAILURE;
        case CURLE_WRITE_ERROR:
        case CURLE_WEIRD_SERVER_REPLY: return ERROR_WINHTTP_INVALID_SERVER_RESPONSE;
        default: return ERROR_WINHTTP_CONNECTION_ERROR;
    }
}

// curl's timeouts are for the whole transfer; WinHTTP's are a step's each. The whole
// transfer may take them all together.
void SetTimeouts(CURL* curl, const Timeouts& t) {
    // With the defaults, the connection must be made within 0 + 60000 = 60000 ms and the whole
    // transfer within 120000 ms. If any of connect, send or receive is 0 (no limit), the whole
    // transfer has no limit.
    if (t.connectMs > 0) curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, t.resolveMs + t.connectMs);
    if (t.connectMs > 0 && t.sendMs > 0 && t.receiveMs > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, t.resolveMs + t.connectMs + t.sendMs + t.receiveMs);
}

bool Perform(Request* r) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return Fail(ERROR_NOT_ENOUGH_MEMORY);
    const std::string url = std::string(r->secure ? "https://" : "http://") + r->host + ":" +
                            std::to_string(r->port) + r->object;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Only http and https can be used, whatever the URL holds.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // a thread of its own: no SIGALRM
    curl_easy_setopt(curl, CURLOPT_USERAGENT, r->agent.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, r->verb.c_str());
    if (r->verb == "HEAD") curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    // POSTFIELDS does not copy the data, which works because r->body outlives the transfer. A POST
    // or PUT with no body still sends a body of size 0.
    if (!r->body.empty() || r->verb == "POST" || r->verb == "PUT") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r->body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t)r->body.size());
    }
    // The request's own headers, one a line; none of curl's own added beside them.
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    size_t from = 0;
    // The headers are split on CRLF and empty lines are skipped. "A: 1\r\nB: 2\r\n" gives "A: 1"
    // and "B: 2"; with no CRLF at the end, the last piece runs to the end of the string.
    while (from < r->headers.size()) {
        size_t to = r->headers.find("\r\n", from);
        if (to == std::string::npos) to = r->headers.size();
        if (to > from) headers = curl_slist_append(headers, r->headers.substr(from, to - from).c_str());
        from = to + 2;
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r->answer);
    SetTimeouts(curl, r->timeouts);

    const CURLcode code = curl_easy_perform(curl);
    // The status is read only after a transfer that worked.
    if (code == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r->status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    // The partial answer is cleared and `answered` stays false, so a later WinHttpReceiveResponse
    // performs the whole request again and starts from an empty answer rather than appending to
    // stale bytes.
    if (code != CURLE_OK) {
        r->answer.clear();
        return Fail(ErrorOf(code));
    }
    r->answered = true;
    return true;
}

}  // namespace

extern "C" {

HINTERNET WinHttpOpen(LPCWSTR agent, DWORD accessType, LPCWSTR, LPCWSTR, DWORD flags) {
    // Nonzero flags (such as asynchronous use) are refused. Only the two access types are
    // accepted, and the proxy arguments are ignored.
    if (flags != 0 || accessType > WINHTTP_ACCESS_TYPE_NO_PROXY) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    StartCurlOnce();
    Session* s = new Session();
    if (!Narrow(agent, (size_t)-1, &s->agent)) {
        delete s;
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return s;
}

HINTERNET WinHttpConnect(HINTERNET session, LPCWSTR serverName, INTERNET_PORT port, DWORD) {
    Session* s = As<Session>(session, Kind::Session);
    Connection* c = new Connection();
    if (s == nullptr || serverName == nullptr || !Narrow(serverName, (size_t)-1, &c->host) ||
        c->host.empty()) {
        delete c;
        // A missing or wrong session gives a handle-state error. A host name that is null, empty
        // or not ASCII gives ERROR_WINHTTP_INVALID_URL.
        SetLastError(s == nullptr ? ERROR_WINHTTP_INCORRECT_HANDLE_STATE : ERROR_WINHTTP_INVALID_URL);
        return nullptr;
    }
    c->agent = s->agent;
    c->timeouts = s->timeouts;
    // A port of 0 becomes 80.
    c->port = port != 0 ? port : (INTERNET_PORT)INTERNET_DEFAULT_HTTP_PORT;
    return c;
}

HINTERNET WinHttpOpenRequest(HINTERNET connection, LPCWSTR verb, LPCWSTR objectName, LPCWSTR,
                             LPCWSTR, LPCWSTR*, DWORD flags) {
    Connection* c = As<Connection>(connection, Kind::Connection);
    if (c == nullptr) {
        SetLastError(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
        return nullptr;
    }
    Request* r = new Request();
    r->agent = c->agent;
    r->host = c->host;
    r->port = c->port;
    r->secure = (flags & WINHTTP_FLAG_SECURE) != 0;
    r->timeouts = c->timeouts;
    // A null verb is taken as GET and a null object as "/". The object must start with '/',
    // because Perform appends it directly after the port.
    if (!Narrow(verb != nullptr ? verb : L"GET", (size_t)-1, &r->verb) ||
        !Narrow(objectName != nullptr ? objectName : L"/", (size_t)-1, &r->object) ||
        r->verb.empty() || r->object.empty() || r->object[0] != '/') {
        delete r;
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return r;
}

// Both 0 and -1 mean no limit, and anything below -1 is refused. Only a session or a request can
// take timeouts. A connection copies its session's timeouts when it is opened, so later changes to
// the session reach only connections opened after them.
BOOL WinHttpSetTimeouts(HINTERNET handle, int resolve, int connect, int send, int receive) {
    if (resolve < -1 || connect < -1 || send < -1 || receive < -1) return Fail(ERROR_INVALID_PARAMETER);
    Timeouts t;
    // -1 waits for ever as 0 does.
    t.resolveMs = resolve > 0 ? resolve : 0;
    t.connectMs = connect > 0 ? connect : 0;
    t.sendMs = send > 0 ? send : 0;
    t.receiveMs = receive > 0 ? receive : 0;
    if (Session* s = As<Session>(handle, Kind::Session)) s->timeouts = t;
    else if (Request* r = As<Request>(handle, Kind::Request)) r->timeouts = t;
    else return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    return TRUE;
}

BOOL WinHttpSendRequest(HINTERNET request, LPCWSTR headers, DWORD headersLength,
                        LPVOID optional, DWORD optionalLength, DWORD totalLength, DWORD_PTR) {
    Request* r = As<Request>(request, Kind::Request);
    // Each request can be sent once. The body is copied here, so the caller's buffer may be freed
    // as soon as this returns.
    if (r == nullptr || r->sent) return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    if (totalLength != optionalLength || (optional == nullptr && optionalLength != 0))
        return Fail(ERROR_INVALID_PARAMETER);
    if (headers != nullptr && !Narrow(headers, headersLength == (DWORD)-1 ? (size_t)-1 : headersLength,
                                      &r->headers))
        return Fail(ERROR_INVALID_PARAMETER);
    const char* bytes = static_cast<const char*>(optional);
    r->body.assign(bytes, bytes + optionalLength);
    r->sent = true;
    return TRUE;
}

BOOL WinHttpReceiveResponse(HINTERNET request, LPVOID) {
    Request* r = As<Request>(request, Kind::Request);
    // Allowed only after sending and before an answer has been received. The whole transfer
    // happens inside this call.
    if (r == nullptr || !r->sent || r->answered) return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    return Perform(r) ? TRUE : FALSE;
}

BOOL WinHttpQueryHeaders(HINTERNET request, DWORD infoLevel, LPCWSTR, LPVOID buffer,
                         LPDWORD bufferLength, LPDWORD) {
    Request* r = As<Request>(request, Kind::Request);
    if (r == nullptr || !r->answered) return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    if (infoLevel != (WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER) || bufferLength == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    // A null or too small buffer sets the needed size (four bytes) and fails with
    // ERROR_INSUFFICIENT_BUFFER, which lets a caller ask for the size first.
    if (buffer == nullptr || *bufferLength < sizeof(DWORD)) {
        *bufferLength = sizeof(DWORD);
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    *static_cast<DWORD*>(buffer) = (DWORD)r->status;
    *bufferLength = sizeof(DWORD);
    return TRUE;
}

BOOL WinHttpQueryDataAvailable(HINTERNET request, LPDWORD bytesAvailable) {
    Request* r = As<Request>(request, Kind::Request);
    if (r == nullptr || !r->answered) return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    // This counts the bytes not yet read and is 0 once the answer has been read to its end. A null
    // pointer is accepted and gets nothing written.
    if (bytesAvailable != nullptr) *bytesAvailable = (DWORD)(r->answer.size() - r->readAt);
    return TRUE;
}

BOOL WinHttpReadData(HINTERNET request, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead) {
    Request* r = As<Request>(request, Kind::Request);
    if (r == nullptr || !r->answered) return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    if (bytesRead == nullptr || (buffer == nullptr && bytesToRead != 0)) return Fail(ERROR_INVALID_PARAMETER);
    // Each call continues from readAt. A 10-byte answer read 4 bytes at a time gives 4, 4, 2 and
    // then 0, and the 0 ends a reading loop.
    size_t n = r->answer.size() - r->readAt;
    if (n > bytesToRead) n = bytesToRead;
    if (n > 0) r->answer.copy(static_cast<char*>(buffer), n, r->readAt);
    r->readAt += n;
    *bytesRead = (DWORD)n;
    return TRUE;
}

BOOL WinHttpCloseHandle(HINTERNET handle) {
    Handle* h = static_cast<Handle*>(handle);
    if (h == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    // As on Windows, a session or connection may be closed before what was opened from
    // it: each handle copied what it needs when it was opened.
    delete h;
    return TRUE;
}

}  // extern "C"
