// orvendale-board: the world board's server. Options, start, and stop on SIGTERM or
// SIGINT: the listener closes, requests in hand are answered, a check in hand is
// stopped and its flight waits again, so that nothing accepted is lost.
#include "http.h"
#include <pthread.h>
#include <signal.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app.h"
#include "board_limits.h"
#include "names.h"
#include "options.h"
#include "routes.h"
#include "verifier.h"

using namespace board;

namespace {

std::unique_ptr<Store> OpenStore(const Options& o) {
    if (!o.database.empty()) return OpenPostgresStore(o.database, !o.removeId);
    return OpenSqliteStore(o.dataDir, !o.removeId);
}

int RemoveFlight(Store& store, int64_t id) {
    if (!store.Remove(id)) {
        std::fprintf(stderr, "orvendale-board: no flight %lld\n", static_cast<long long>(id));
        return 1;
    }
    std::printf("removed flight %lld\n", static_cast<long long>(id));
    return 0;
}

// This server's name in the claims it takes: host, process and a random part.
std::string OwnerName() {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    return std::string(host) + ":" + std::to_string(getpid()) + ":" + NewToken().substr(0, 8);
}

int Serve(const Options& o, Store& store) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string scratch = o.dataDir + "/scratch";
    fs::remove_all(scratch, ec);  // folders of checks a killed server left
    fs::create_directories(scratch, ec);
    const std::string siteRoot = fs::canonical(o.siteDir, ec).string();
    if (ec || !fs::is_directory(siteRoot)) {
        std::fprintf(stderr, "orvendale-board: --site %s is not a folder\n", o.siteDir.c_str());
        return 2;
    }
    VerifierConfig vc;
    vc.checkProgram = fs::absolute(o.checkProgram).string();
    vc.gameDataDir = fs::absolute(o.gameDataDir).string();
    vc.scratchRoot = fs::absolute(scratch).string();
    vc.owner = OwnerName();
    vc.threads = o.verifiers;
    vc.checkSeconds = o.checkSeconds;
    uint64_t hash = ServerDataHash(vc);

    // Signals are taken by one thread of ours, not by whichever thread they land on.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    Verifier verifier(store, vc, hash);
    App app{store, &verifier, siteRoot, o.rateLimit, o.behindProxy,
            RateLimiter(limits::kBucketSize, limits::kBucketRefillPerSecond, limits::kMaxTrackedAddresses),
            BoardCaches(std::chrono::milliseconds(1000))};
    httplib::Server server;
    server.new_task_queue = [] { return new httplib::ThreadPool(limits::kHttpThreads); };
    server.set_payload_max_length(limits::kMaxBodyBytes);
    server.set_keep_alive_max_count(100);
    server.set_read_timeout(limits::kReadTimeoutSeconds, 0);
    server.set_write_timeout(limits::kWriteTimeoutSeconds, 0);
    InstallRoutes(server, app);
    // cpp-httplib listens with a backlog of 5, which drops connections under a burst (and
    // the client's retry comes a second later). The listening socket is kept here to
    // listen again with a longer queue once bound.
    int listenFd = -1;
    server.set_socket_options([&listenFd](int fd) {
        int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // Accepted connections inherit it: an answer's header and body go out at once,
        // not 40 ms apart behind the client's delayed acknowledgement.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        listenFd = fd;
    });

    int port = o.port;
    if (port == 0) port = server.bind_to_any_port(o.listen);
    else if (!server.bind_to_port(o.listen, port)) port = -1;
    if (port <= 0) {
        std::fprintf(stderr, "orvendale-board: cannot listen on %s port %d\n", o.listen.c_str(), o.port);
        return 1;
    }
    if (listenFd >= 0) listen(listenFd, limits::kListenBacklog);
    app.port = port;
    app.maxWaiting = o.maxWaiting > 0 ? o.maxWaiting : limits::kMaxWaitingFlights;
    verifier.Start();
    std::printf("orvendale-board: listening on http://%s:%d/ (game data %016llx)\n", o.listen.c_str(), port,
                static_cast<unsigned long long>(hash));
    std::fflush(stdout);

    std::thread signals([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        std::fprintf(stderr, "orvendale-board: stopping (signal %d)\n", sig);
        server.stop();
    });
    server.listen_after_bind();
    // listen_after_bind returned because stop() was called, or because listening failed:
    // either way the signal thread must end; a signal to ourselves ends its wait (a
    // second one, after a real signal, stays pending and blocked until we exit).
    kill(getpid(), SIGTERM);
    signals.join();
    verifier.Stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = ParseOptions(argc, argv, &error);
    if (!options) {
        std::fprintf(stderr, "orvendale-board: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (options->help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    try {
        std::filesystem::create_directories(options->dataDir);
        auto store = OpenStore(*options);
        if (options->removeId) return RemoveFlight(*store, *options->removeId);
        return Serve(*options, *store);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvendale-board: %s\n", e.what());
        return 1;
    }
}
