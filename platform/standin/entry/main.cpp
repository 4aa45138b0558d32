// The process entry on systems without Win32: hands control to the game's WinMain with
// the arguments Windows would give it. On the desktop, a check by the rules alone
// ("--check FILE") and the data files' hash are the business of orvendale-check beside
// this program, which needs no display: they go there when it is there.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/standin/command_line.h"

#if !defined(__EMSCRIPTEN__)
#include <unistd.h>

#include <climits>

namespace {

void HandOverToChecker(int argc, char** argv) {
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0 && argv[2][0] != '-';
    const bool hash = argc == 2 && std::strcmp(argv[1], "--data-hash") == 0;
    if (!check && !hash) return;
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0) return;
    self[n] = '\0';
    std::string checker(self);
    checker = checker.substr(0, checker.find_last_of('/') + 1) + "orvendale-check";
    char* args[] = {const_cast<char*>(checker.c_str()), argv[argc - 1], nullptr};
    execv(checker.c_str(), args);
    // Not there: the game checks by the rules itself, in a window it does not draw in.
}

}  // namespace
#endif

int main(int argc, char** argv) {
#if !defined(__EMSCRIPTEN__)
    HandOverToChecker(argc, argv);
#endif
    std::string commandLine = orvstandin::JoinCommandLine(argc - 1, argv + 1);
    const int result = WinMain(GetModuleHandleA(nullptr), nullptr, &commandLine[0], SW_SHOWDEFAULT);
    // Said outright, as returning from main says it: in the browser main has handed the
    // thread back to the page many times by now, and only an explicit exit still ends
    // the program there and tells the page its result.
    std::exit(result);
}
