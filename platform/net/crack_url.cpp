// WinHttpCrackUrl for the stand-ins: an http or https URL cut into its scheme, host, port,
// path and query, each pointing into the URL as WinHTTP does when the caller gives no
// buffers. No user names or passwords: a URL with one is refused.
#include <winhttp.h>

namespace {

// Compares `length` wide characters with a lower-case ASCII word, folding only A to Z in the text;
// it is true only when both end together, so "http" does not match the first four letters of
// "https".
bool SameLetters(const WCHAR* text, DWORD length, const char* ascii) {
    DWORD i = 0;
    for (; i < length && ascii[i] != 0; ++i) {
        WCHAR c = text[i];
        if (c >= L'A' && c <= L'Z') c = (WCHAR)(c - L'A' + L'a');
        if (c != (WCHAR)ascii[i]) return false;
    }
    return i == length && ascii[i] == 0;
}

void Point(LPWSTR* where, DWORD* length, const WCHAR* at, DWORD count) {
    *where = const_cast<LPWSTR>(at);
    *length = count;
}

bool Fail(DWORD error) {
    SetLastError(error);
    return false;
}

}  // namespace

extern "C" BOOL WinHttpCrackUrl(LPCWSTR url, DWORD urlLength, DWORD flags,
                                LPURL_COMPONENTS c) {
    if (url == nullptr || c == nullptr || flags != 0 || c->dwStructSize != sizeof(URL_COMPONENTS))
        return Fail(ERROR_INVALID_PARAMETER);
    // A length of 0 means the URL ends with its 0.
    if (urlLength == 0)
        while (url[urlLength] != 0) ++urlLength;
    const WCHAR* end = url + urlLength;

    const WCHAR* p = url;
    while (p < end && *p != L':') ++p;
    // The scheme must be followed by "://". A URL with no colon leaves p at `end` and fails here.
    if (p + 3 > end || p[1] != L'/' || p[2] != L'/') return Fail(ERROR_WINHTTP_UNRECOGNIZED_SCHEME);
    INTERNET_SCHEME scheme;
    if (SameLetters(url, (DWORD)(p - url), "http")) scheme = INTERNET_SCHEME_HTTP;
    else if (SameLetters(url, (DWORD)(p - url), "https")) scheme = INTERNET_SCHEME_HTTPS;
    else return Fail(ERROR_WINHTTP_UNRECOGNIZED_SCHEME);
    const WCHAR* schemeEnd = p;

    const WCHAR* host = p + 3;
    const WCHAR* q = host;
    while (q < end && *q != L':' && *q != L'/' && *q != L'?' && *q != L'#') {
        // An '@' would begin a user name, which is refused rather than cut out; spaces and control
        // characters cannot be part of a host.
        if (*q == L'@' || *q <= L' ') return Fail(ERROR_WINHTTP_INVALID_URL);
        ++q;
    }
    if (q == host) return Fail(ERROR_WINHTTP_INVALID_URL);
    const WCHAR* hostEnd = q;

    INTERNET_PORT port = scheme == INTERNET_SCHEME_HTTPS ? INTERNET_DEFAULT_HTTPS_PORT
                                                         : INTERNET_DEFAULT_HTTP_PORT;
    if (q < end && *q == L':') {
        ++q;
        DWORD value = 0;
        const WCHAR* digits = q;
        while (q < end && *q >= L'0' && *q <= L'9' && value <= 65535) value = value * 10 + (DWORD)(*q++ - L'0');
        // A port of 0 is refused, and so is anything after the digits other than a path, a query
        // or a fragment.
        if (q == digits || value == 0 || value > 65535 ||
            (q < end && *q != L'/' && *q != L'?' && *q != L'#'))
            return Fail(ERROR_WINHTTP_INVALID_URL);
        port = (INTERNET_PORT)value;
    }

    const WCHAR* path = q;
    while (q < end && *q != L'?' && *q != L'#') ++q;
    const WCHAR* extra = q;

    Point(&c->lpszScheme, &c->dwSchemeLength, url, (DWORD)(schemeEnd - url));
    c->nScheme = scheme;
    Point(&c->lpszHostName, &c->dwHostNameLength, host, (DWORD)(hostEnd - host));
    c->nPort = port;
    // The user name and password come back empty, pointing at the host.
    Point(&c->lpszUserName, &c->dwUserNameLength, host, 0);
    Point(&c->lpszPassword, &c->dwPasswordLength, host, 0);
    Point(&c->lpszUrlPath, &c->dwUrlPathLength, path, (DWORD)(extra - path));
    Point(&c->lpszExtraInfo, &c->dwExtraInfoLength, extra, (DWORD)(end - extra));
    return TRUE;
}
