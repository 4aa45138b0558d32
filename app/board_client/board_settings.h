// Where the player's best flights go: a world board's address and the name they are sent
// under, kept in Settings.ini. Nothing is ever sent while the host or the name is empty,
// as it is without the keys: sending is the player's choice, made once with
// `orvendale --board URL --name NAME` or by writing the keys.
//
// The address is kept as its parts, not as a URL: the settings' syntax takes "//" for a
// comment even between quotes.
#pragma once

#include <string>

struct BoardSettings {
    std::string host;  // s_BoardHost: a host name or address; empty, nothing is sent
    int port = 443;    // n_BoardPort: 1 to 65535
    bool tls = true;   // n_BoardTls: 1 https, 0 plain http (a board on this machine)
    std::string name;  // s_BoardName: the player's name on the board
    bool On() const { return !host.empty() && !name.empty(); }
};

// The keys from the file; missing keys, or values out of range, give the defaults above.
BoardSettings ReadBoardSettings(const char* fileName);

// The board's address as the player gives it: http://HOST[:PORT][/] or https://...
// False with `why` for anything else (another scheme, a path, a user name, a query).
bool ReadBoardUrl(const std::string& url, BoardSettings* settings, std::string* why);
// The address as a URL again, for what the game prints.
std::string BoardUrl(const BoardSettings& settings);

// Whether `name` can go to a board: 1 to 24 characters of valid UTF-8 without control
// characters, no space at either end, and writable in the file. False with `why`. The board
// has the last word on names; this keeps a name it would refuse out of the file.
bool UsableBoardName(const std::string& name, std::string* why);

// Puts the address and the name into the file, as SaveSettings does (only those keys
// change, the file whole or not at all). False with `why`.
bool SaveBoardSettings(const char* fileName, const BoardSettings& settings, std::string* why);
