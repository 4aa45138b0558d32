/*
 * Keeps one world board token per board address and player name in a text file in the given
 * folder, one line "URL<tab>NAME<tab>TOKEN" each. Reading and keeping both go through Lines, which
 * reads the file whole and splits it into lines. A line matches when it begins with LineHead's URL
 * and name.
 */
#include "app/board_client/board_token.h"

#include <vector>

#include "app/shell/whole_files.h"

const char kTokenFile[] = "board_token.txt";

namespace {

const size_t kMostFileBytes = 1u << 20;

// A line "URL<tab>NAME<tab>TOKEN": what comes before the token.
std::string LineHead(const BoardSettings& board) { return BoardUrl(board) + "\t" + board.name + "\t"; }

std::vector<std::string> Lines(const std::string& folder) {
    std::vector<std::string> lines;
    std::string text;
    // When ReadFileWhole fails there are no lines, so no token is found and keeping starts a fresh
    // file.
    if (!ReadFileWhole(folder + kTokenFile, &text, kMostFileBytes)) return lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        // Empty lines are dropped, and a last line without '\n' still counts: "a\n\nb" gives "a"
        // and "b".
        if (end > at) lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

}  // namespace

std::string ReadBoardToken(const std::string& folder, const BoardSettings& board) {
    const std::string head = LineHead(board);
    for (const std::string& line : Lines(folder))
        if (line.compare(0, head.size(), head) == 0) return line.substr(head.size());
    return "";
}

bool KeepBoardToken(const std::string& folder, const BoardSettings& board, const std::string& token) {
    const std::string head = LineHead(board);
    std::string kept;
    for (const std::string& line : Lines(folder))
        if (line.compare(0, head.size(), head) != 0) kept += line + "\n";
    // Any earlier line for this head was left out above, so the new token replaces it and goes
    // last.
    kept += head + token + "\n";
    return WriteFileWhole(folder + kTokenFile, kept);
}
