// The game's page: static files from the site folder, and nothing outside it. A path
// with "..", a hidden part, a NUL, or one whose real location (symbolic links resolved)
// is not inside the folder is not served.
#pragma once

#include <optional>
#include <string>

namespace board {

// The real path of the file `urlPath` names inside `siteRoot` (itself a real path), or
// nothing. "/" and a folder mean its index.html.
std::optional<std::string> ResolveSitePath(const std::string& siteRoot, const std::string& urlPath);

// The content type for a file name.
std::string ContentType(const std::string& path);

}  // namespace board
