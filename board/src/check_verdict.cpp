/*
 * Turns a check's run into a Verdict: it finds the output line that starts with the file's name,
 * matches it against the shapes the check prints, and takes each shape only with its own exit
 * code. A run that did not finish, has no such line, or whose line and exit code disagree keeps
 * the reason kDidNotFinish.
 */
#include "check_verdict.h"

#include <cstdio>
#include <regex>

namespace board {

const char kDidNotFinish[] = "the check did not finish";

bool ParseCentiseconds(const std::string& text, int64_t* centiseconds) {
    static const std::regex kSeconds(R"(([0-9]{1,9})\.([0-9]{2}))");
    std::smatch m;
    if (!std::regex_match(text, m, kSeconds)) return false;
    *centiseconds = std::stoll(m[1]) * 100 + std::stoll(m[2]);
    return true;
}

Verdict JudgeCheck(const CheckRun& run, const std::string& file) {
    Verdict v;
    v.reason = kDidNotFinish;
    if (!run.finished) return v;
    // The line about our file: the check prints nothing else on standard output.
    const std::string prefix = file + ": ";
    std::string line;
    size_t at = run.out.find(prefix);
    // A match at offset 0 already starts a line, but any other first match may sit inside another
    // line, so the name is sought again right after a newline.
    if (at != 0 && at != std::string::npos) at = run.out.find("\n" + prefix);
    if (at == std::string::npos) return v;
    if (run.out[at] == '\n') ++at;
    size_t end = run.out.find('\n', at);
    line = run.out.substr(at + prefix.size(), end == std::string::npos ? std::string::npos
                                                                       : end - at - prefix.size());

    static const std::regex kExact(R"(exact, ([0-9]{1,12}) frames(; score ([0-9]{1,9}\.[0-9]{2}), caught ([0-9]{1,9})/([0-9]{1,9})/([0-9]{1,9}))?)");
    std::smatch m;
    // For file "a.rec", the line "exact, 120 frames; score 8.17, caught 3/2/1" gives 120 frames,
    // 817 centiseconds, atoms 3, flowers 2, fractals 1 and an empty reason.
    if (std::regex_match(line, m, kExact)) {
        if (run.exitCode != 0) return v;  // a line and a result that disagree
        v.frames = std::stoll(m[1]);
        if (!m[2].matched) {
            v.reason = "not a flight's own recording to its game over: " + line;
            return v;
        }
        if (!ParseCentiseconds(m[3], &v.centiseconds)) return v;
        v.atoms = std::stoi(m[4]);
        v.flowers = std::stoi(m[5]);
        v.fractals = std::stoi(m[6]);
        v.exact = true;
        v.reason.clear();
        return v;
    }
    static const std::string kUnusable = "unusable: ";
    if (line.compare(0, kUnusable.size(), kUnusable) == 0) {
        if (run.exitCode != 2) return v;
        v.reason = line;
        return v;
    }
    // Any other line is where the game left the recording, and it counts only with exit code 1.
    if (run.exitCode != 1 || line.empty()) return v;
    v.reason = "not exact: " + line;
    return v;
}

}  // namespace board
