/*
 * Maps a request path to a regular file inside the site folder and picks a content type from its
 * extension. ResolveSitePath first refuses a path by its text alone and rebuilds it from its plain
 * parts. It then asks realpath where that really is, takes a folder's index.html, and accepts only
 * a regular file whose real path starts with siteRoot and a slash.
 */
#include "site_files.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <map>

namespace board {
namespace {
// realpath allocates its result with malloc when given a null buffer, so the result is copied into
// `real` and then freed. It returns false when the path does not exist or cannot be resolved.
bool RealPath(const std::string& path, std::string* real) {
    char* p = realpath(path.c_str(), nullptr);
    if (!p) return false;
    *real = p;
    free(p);
    return true;
}
}  // namespace

std::optional<std::string> ResolveSitePath(const std::string& siteRoot, const std::string& urlPath) {
    if (urlPath.empty() || urlPath[0] != '/' || urlPath.find('\0') != std::string::npos ||
        urlPath.find('\\') != std::string::npos)
        return std::nullopt;
    // Each part must be a plain name: no "..", no ".", no hidden files.
    std::string relative;
    // Walks the parts between slashes and skips empty ones, so "/a//b/" becomes "/a/b". "/"
    // becomes empty and resolves to siteRoot itself, whose index.html is served.
    size_t at = 1;
    while (at <= urlPath.size()) {
        size_t end = urlPath.find('/', at);
        if (end == std::string::npos) end = urlPath.size();
        std::string part = urlPath.substr(at, end - at);
        if (!part.empty()) {
            // One check on the first character refuses ".", "..", and hidden names such as ".env".
            if (part[0] == '.') return std::nullopt;
            relative += "/" + part;
        }
        at = end + 1;
    }
    std::string resolved;
    if (!RealPath(siteRoot + relative, &resolved)) return std::nullopt;
    struct stat st;
    if (stat(resolved.c_str(), &st) != 0) return std::nullopt;
    // A folder's index.html is resolved again with realpath, so a link there is judged by the same
    // final prefix test.
    if (S_ISDIR(st.st_mode)) {
        if (!RealPath(resolved + "/index.html", &resolved) || stat(resolved.c_str(), &st) != 0) return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    // A symbolic link anywhere on the way may lead out: judge where it really is.
    if (resolved.compare(0, siteRoot.size() + 1, siteRoot + "/") != 0) return std::nullopt;
    return resolved;
}

std::string ContentType(const std::string& path) {
    static const std::map<std::string, std::string> kTypes = {
        {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},   {".wasm", "application/wasm"},
        {".json", "application/json"},          {".png", "image/png"},
        {".svg", "image/svg+xml"},              {".ico", "image/x-icon"},
        {".txt", "text/plain; charset=utf-8"},
    };
    // Only the text after the last dot counts, so "app.min.js" is ".js". A dot only in a folder
    // name, as in "/v1.2/README", gives ".2/README", which is not in the table, and falls back to
    // octet-stream.
    size_t dot = path.rfind('.');
    if (dot != std::string::npos) {
        auto it = kTypes.find(path.substr(dot));
        if (it != kTypes.end()) return it->second;
    }
    return "application/octet-stream";
}

}  // namespace board
