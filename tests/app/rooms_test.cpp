// The application's rooms, as the README's layout table lists them, and the arrows
// between them: a file in one room includes only from its own room and the rooms listed
// after it, so no two rooms reach into each other and none can form a circle. A room
// added without its line in the README, or an include that points back up the list,
// fails here with the file and the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = fs::path(ORV_DATA_DIR) / "..";

std::string ReadAll(const fs::path& path) {
    std::ifstream f(path);
    std::stringstream text;
    text << f.rdbuf();
    return text.str();
}

// The rooms in the order the README's row for app/ names them (`name/`: ...).
std::vector<std::string> RoomsInReadme() {
    const std::string readme = ReadAll(kRoot / "README.md");
    const size_t row = readme.find("| `app/` |");
    if (row == std::string::npos) return {};
    const std::string line = readme.substr(row, readme.find('\n', row) - row);
    std::vector<std::string> rooms;
    const std::regex room("`([a-z_]+)/`:");
    for (std::sregex_iterator i(line.begin(), line.end(), room), end; i != end; ++i)
        rooms.push_back((*i)[1]);
    return rooms;
}

TEST(AppRooms, EveryRoomIsInTheReadmeAndEachIncludesOnlyItselfAndTheRoomsAfterIt) {
    const std::vector<std::string> rooms = RoomsInReadme();
    ASSERT_GE(rooms.size(), 2u) << "README.md's layout row for app/ names no rooms";
    auto place = [&](const std::string& room) {
        return (int)(std::find(rooms.begin(), rooms.end(), room) - rooms.begin());
    };
    const std::regex include("#include \"app/([a-z_]+)/[a-z_]+\\.h\"");
    int files = 0;
    for (const fs::directory_entry& dir : fs::directory_iterator(kRoot / "app")) {
        if (!dir.is_directory()) {
            ADD_FAILURE() << dir.path().filename() << " stands in app/ itself, in no room";
            continue;
        }
        const std::string room = dir.path().filename().string();
        if (room == "entry") continue;  // the program's own: it may use every room
        ASSERT_LT(place(room), (int)rooms.size())
            << "app/" << room << "/ is not among the rooms README.md's layout table lists";
        for (const fs::directory_entry& file : fs::directory_iterator(dir.path())) {
            ++files;
            std::istringstream text(ReadAll(file.path()));
            std::string line;
            for (int n = 1; std::getline(text, line); ++n) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string to = m[1];
                EXPECT_LT(place(to), (int)rooms.size())
                    << file.path() << ":" << n << " includes from app/" << to
                    << "/, a room README.md does not list";
                EXPECT_GE(place(to), place(room))
                    << file.path() << ":" << n << " reaches back up from app/" << room
                    << "/ into app/" << to << "/, which README.md lists before it";
            }
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace
