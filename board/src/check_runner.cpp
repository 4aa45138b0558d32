#include "check_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "board_limits.h"

namespace board {
namespace {

void SetLimit(int resource, rlim_t value) {
    struct rlimit r;
    r.rlim_cur = value;
    r.rlim_max = value;
    setrlimit(resource, &r);
}

// Appends what `fd` has to `out` up to `cap` bytes (the rest is read and dropped, so the
// child never blocks on a full pipe); false at its end.
bool Drain(int fd, std::string* out, size_t cap) {
    char buffer[4096];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) return errno == EINTR || errno == EAGAIN;
    if (n == 0) return false;
    if (out->size() < cap) out->append(buffer, std::min(size_t(n), cap - out->size()));
    return true;
}

}  // namespace

ChildLimits CheckLimits() {
    ChildLimits l;
    l.cpuSeconds = limits::kCheckCpuSeconds;
    l.addressSpaceBytes = limits::kCheckAddressSpaceBytes;
    l.openFiles = limits::kCheckOpenFiles;
    l.wallSeconds = limits::kCheckWallSeconds;
    l.outputBytes = limits::kCheckOutputBytes;
    l.niceness = limits::kCheckNiceness;
    return l;
}

CheckRun RunChild(const std::string& program, const std::vector<std::string>& args, const std::string& workDir,
                  const ChildLimits& limits, const std::atomic<bool>* stop, std::string* err) {
    CheckRun run;
    // Everything the child needs is made before fork: after it, in a threaded server,
    // only async-signal-safe calls are allowed.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0) return run;
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return run;
    }
    const pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        setpgid(0, 0);
        // The server blocks its stop signals and ignores SIGPIPE; the check starts clean.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGPIPE, SIG_DFL);
        int devnull = open("/dev/null", O_RDONLY);
        if (devnull < 0 || dup2(devnull, 0) < 0 || dup2(outPipe[1], 1) < 0 || dup2(errPipe[1], 2) < 0) _exit(127);
        if (chdir(workDir.c_str()) != 0) _exit(127);
        // Nothing of the server's (its sockets, its database) is left open in the child.
        if (close_range(3, ~0u, 0) != 0)
            for (int fd = 3; fd < 65536; ++fd) close(fd);
        SetLimit(RLIMIT_CPU, rlim_t(limits.cpuSeconds));
        SetLimit(RLIMIT_AS, rlim_t(limits.addressSpaceBytes));
        SetLimit(RLIMIT_NOFILE, rlim_t(limits.openFiles));
        SetLimit(RLIMIT_FSIZE, 0);
        SetLimit(RLIMIT_CORE, 0);
        // Answers before checks: a check waits its turn behind the board's requests.
        if (nice(limits.niceness) == -1) {}  // at worst it runs at the board's own priority
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    run.started = pid > 0;
    if (pid < 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.wallSeconds);
    bool outOpen = true, errOpen = true, killed = false;
    std::string errText;
    while (outOpen || errOpen) {
        if (std::chrono::steady_clock::now() >= deadline || (stop && stop->load())) {
            kill(pid, SIGKILL);
            kill(-pid, SIGKILL);  // and whatever it started
            killed = true;
            break;
        }
        struct pollfd fds[2] = {{outOpen ? outPipe[0] : -1, POLLIN, 0}, {errOpen ? errPipe[0] : -1, POLLIN, 0}};
        int n = poll(fds, 2, 100);
        if (n < 0 && errno != EINTR) break;
        if (n <= 0) continue;
        if (fds[0].revents) outOpen = Drain(outPipe[0], &run.out, limits.outputBytes);
        if (fds[1].revents) errOpen = Drain(errPipe[0], &errText, limits.outputBytes);
    }
    close(outPipe[0]);
    close(errPipe[0]);
    // The pipes closed: the child is ending (or a grandchild kept them; the deadline
    // still holds for the wait).
    int status = 0;
    while (true) {
        pid_t w = waitpid(pid, &status, killed ? 0 : WNOHANG);
        if (w == pid || (w < 0 && errno != EINTR)) break;
        if (w == 0) {
            if (std::chrono::steady_clock::now() >= deadline || (stop && stop->load())) {
                kill(pid, SIGKILL);
                killed = true;
            } else {
                usleep(10000);
            }
        }
    }
    if (err) *err = errText;
    run.finished = !killed && WIFEXITED(status) && WEXITSTATUS(status) != 127;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace board
