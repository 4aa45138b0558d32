// orvendale-check: checks replays by the game's rules alone, with no display, no GL and no
// sound device, with the game's data files of the working folder (or of --data DIR). Each file is
// checked by the game's own WinMain ("--check FILE") in a process of its own, so every
// check starts from the state a fresh start has, and a replay that crashes or hangs its
// check costs that file alone. One line a file; the exit status is the worst of them
// (0 exact, 1 a frame differs, 2 unusable).
#include <windows.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/standin/command_line.h"

namespace {

const char kUsage[] =
    "usage: orvendale-check [--data DIR] FILE...  check each replay by the game's rules,\n"
    "                                   drawing nothing (exit 0 all exact, 1 a frame differs,\n"
    "                                   2 a file unusable)\n"
    "       orvendale-check [--data DIR] --data-hash\n"
    "                                   print the hash of the data files replays hold\n"
    "       orvendale-check --help      print this and exit\n"
    "  --data DIR   the folder with the game's data files (font.txt, font_tech.tga,\n"
    "               font_vimra.tga, crfighter.3ds); the working folder without it\n";

const int kUnusable = 2;

int RunGame(const char* const* args, int count) {
    std::string commandLine = orvstandin::JoinCommandLine(count, args);
    return WinMain(GetModuleHandleA(nullptr), nullptr, &commandLine[0], SW_HIDE);
}

// The check of one file, in a child process; its result, or 2 when it did not finish.
int CheckInChild(const char* file) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) {
        std::printf("%s: not checked: %s\n", file, std::strerror(errno));
        return kUnusable;
    }
    if (child == 0) {
        const char* args[] = {"--check", file};
        std::exit(RunGame(args, 2));
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return kUnusable;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    std::printf("%s: the check did not finish (%s)\n", file,
                WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "stopped");
    std::fflush(stdout);
    return kUnusable;
}

int Usage() {
    std::fputs(kUsage, stderr);
    return kUnusable;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    int first = 1;
    std::vector<std::string> files;
    if (argc > 2 && std::strcmp(argv[1], "--data") == 0) first = 3;
    const bool dataHash = argc == first + 1 && std::strcmp(argv[first], "--data-hash") == 0;
    for (int i = first; i < argc && !dataHash; ++i) {
        if (argv[i][0] == '\0' || std::strncmp(argv[i], "--", 2) == 0) return Usage();
        // In another data folder, a file is named by its whole path from where the
        // checker was started.
        char* full = first == 3 ? realpath(argv[i], nullptr) : nullptr;
        files.push_back(full != nullptr ? full : argv[i]);
        std::free(full);
    }
    if (!dataHash && files.empty()) return Usage();
    if (first == 3 && chdir(argv[2]) != 0) {
        std::fprintf(stderr, "orvendale-check: cannot use the data folder %s: %s\n", argv[2],
                     std::strerror(errno));
        return kUnusable;
    }
    if (dataHash) {
        const char* args[] = {"--data-hash"};
        return RunGame(args, 1);
    }
    int worst = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        const int result = CheckInChild(files[i].c_str());
        if (result > worst) worst = result;
    }
    return worst;
}
