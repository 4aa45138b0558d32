/*
 * Runs a registered part of a test in a fresh start of this test program. RegisterFreshProcess
 * fills the Parts() map of names to functions. StartFreshProcess forks and execs /proc/self/exe
 * with the part's name and its prefixed parameters in the environment. The child's main then calls
 * RunFreshProcessIfAsked, which looks up that name and runs its function.
 */
#include "fresh_process.h"

#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace {

const char kPartVariable[] = "ORV_FRESH_PROCESS";
const char kParameterPrefix[] = "ORV_FRESH_PROCESS_";

std::map<std::string, std::function<int()>>& Parts() {
    // A function-local static, so registrations made from other files' static initialisers find
    // the map already built.
    static std::map<std::string, std::function<int()>> parts;
    return parts;
}

}  // namespace

bool RegisterFreshProcess(const std::string& name, std::function<int()> run) {
    // A name already taken keeps its first function and returns false.
    return Parts().emplace(name, std::move(run)).second;
}

pid_t StartFreshProcess(const std::string& name, const std::map<std::string, std::string>& parameters) {
    // Everything the child needs is made here: between its fork and its exec it only calls
    // execve and _exit.
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return -1;
    std::vector<std::string> settings;
    settings.push_back(std::string(kPartVariable) + "=" + name);
    for (const auto& [key, value] : parameters) settings.push_back(kParameterPrefix + key + "=" + value);
    std::vector<char*> env;
    // Inherited settings of this kind are dropped, so a part started from another part sees only
    // its own.
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("ORV_FRESH_PROCESS", 0) != 0) env.push_back(*e);
    for (std::string& s : settings) env.push_back(s.data());
    env.push_back(nullptr);
    char* argv[] = {self, nullptr};
    const pid_t child = fork();
    if (child == 0) {
        execve(self, argv, env.data());
        _exit(127);
    }
    return child;
}

std::string FreshProcessParameter(const std::string& key) {
    const char* value = std::getenv((kParameterPrefix + key).c_str());
    return value ? value : "";
}

bool RunFreshProcessIfAsked(int* status) {
    const char* name = std::getenv(kPartVariable);
    if (!name) return false;
    const auto part = Parts().find(name);
    if (part == Parts().end()) {
        std::fprintf(stderr, "no part of this test program is called \"%s\"\n", name);
        *status = 127;
        return true;
    }
    *status = part->second();
    return true;
}
