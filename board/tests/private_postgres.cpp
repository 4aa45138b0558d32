/*
 * Starts one throwaway PostgreSQL server for the store tests and hands out a fresh schema in it on
 * each call. Server's constructor does the whole start-up in order: a temporary directory owned by
 * the postgres user when running as root, initdb into it, a free loopback port, the postgres
 * process, then polling until a connection succeeds and the board database exists. Spawn runs each
 * program, dropping root through setpriv. FreshPostgresSchema keeps the Server in a function-local
 * static, so it is built on the first call and its destructor stops the server and deletes the
 * directory at program exit.
 */
#include "private_postgres.h"

#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <pqxx/pqxx>
#include <stdexcept>
#include <thread>
#include <vector>

namespace board {
namespace {
namespace fs = std::filesystem;

// Takes the first directory under /usr/lib/postgresql that holds bin/initdb. Directory order is
// unspecified, so which one wins is not fixed when several are installed; a missing directory sets
// ec, ends the loop and reaches the throw.
std::string PostgresBin() {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec))
        if (fs::exists(e.path() / "bin" / "initdb")) return (e.path() / "bin").string();
    throw std::runtime_error("no PostgreSQL server binaries under /usr/lib/postgresql (scripts/setup.sh installs them)");
}

// Binding to port 0 makes the kernel choose a free port, and getsockname reads it back; the socket
// is closed so postgres can bind that port itself.
int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

// Runs argv (as the postgres user when we are root: initdb refuses root); returns its pid.
pid_t Spawn(std::vector<std::string> argv, const std::string& log) {
    // --pdeathsig KILL kills the child if the test process dies. setpriv becomes argv[0], which
    // execvp finds on PATH.
    if (getuid() == 0) argv.insert(argv.begin(), {"setpriv", "--reuid=postgres", "--regid=postgres", "--init-groups",
                                                  "--pdeathsig", "KILL"});
    pid_t pid = fork();
    // In the child, stdout and stderr are appended to the log; if the log cannot be opened they
    // stay on the test's own streams.
    if (pid == 0) {
        FILE* out = fopen(log.c_str(), "a");
        if (out) {
            dup2(fileno(out), 1);
            dup2(fileno(out), 2);
        }
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when exec fails; _exit skips the atexit handlers copied from the parent,
        // and the parent sees status 127, which fails the initdb check.
        _exit(127);
    }
    return pid;
}

class Server {
  public:
    Server() {
        char pattern[] = "/tmp/board-pg-test.XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        // The postgres user must be able to write the cluster and the Unix socket under root_.
        if (getuid() == 0) {
            passwd* pg = getpwnam("postgres");
            if (!pg) throw std::runtime_error("no postgres user (scripts/setup.sh installs PostgreSQL)");
            if (chown(root_.c_str(), pg->pw_uid, pg->pw_gid) != 0) throw std::runtime_error("chown " + root_);
        }
        const std::string bin = PostgresBin(), log = root_ + "/postgres.log", cluster = root_ + "/cluster";
        int status = 0;
        // Trust authentication with superuser board lets Address connect without a password;
        // --no-sync skips flushing to disk.
        waitpid(Spawn({bin + "/initdb", "-D", cluster, "-A", "trust", "-U", "board", "--no-sync"}, log), &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("initdb failed; see " + log);
        port_ = FreePort();
        // Listens only on loopback at the chosen port; the Unix socket goes into the private
        // directory; fsync=off trades durability for speed.
        pid_ = Spawn({bin + "/postgres", "-D", cluster, "-p", std::to_string(port_), "-c", "listen_addresses=127.0.0.1",
                      "-c", "unix_socket_directories=" + root_, "-c", "fsync=off"},
                     log);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Connecting to the built-in postgres database and creating board proves the server
        // accepts work; any failure is retried every 100 ms until the deadline.
        for (;;) {
            try {
                pqxx::connection c(Address("postgres"));
                pqxx::nontransaction w(c);
                w.exec("CREATE DATABASE board");
                break;
            } catch (const std::exception& e) {
                // If the server process has already exited, the start is reported as failed at
                // once rather than after 30 s.
                if (waitpid(pid_, &status, WNOHANG) == pid_) {
                    pid_ = -1;
                    throw std::runtime_error("PostgreSQL stopped at start; see " + log);
                }
                if (std::chrono::steady_clock::now() > deadline)
                    throw std::runtime_error(std::string("PostgreSQL did not start in 30 s: ") + e.what());
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
    }
    ~Server() {
        if (pid_ > 0) {
            // SIGINT asks postgres for a fast shutdown; waiting for it ensures it has stopped
            // before its files are removed.
            kill(pid_, SIGINT);  // fast shutdown
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    std::string Address(const std::string& database) const {
        return "host=127.0.0.1 port=" + std::to_string(port_) + " user=board dbname=" + database;
    }

  private:
    std::string root_;
    int port_ = 0;
    pid_t pid_ = -1;
};

}  // namespace

// Each call returns a schema named test_1, test_2 and so on; the options part sets search_path, so
// unqualified table names resolve into that schema.
std::string FreshPostgresSchema() {
    // Made at the first call, stopped at exit.
    static std::unique_ptr<Server> server;
    static int schemas = 0;
    // If the constructor throws, server stays null and the next call tries to start one again.
    if (!server) server = std::make_unique<Server>();
    const std::string schema = "test_" + std::to_string(++schemas);
    pqxx::connection c(server->Address("board"));
    pqxx::nontransaction w(c);
    w.exec("CREATE SCHEMA " + schema);
    return server->Address("board") + " options='-c search_path=" + schema + "'";
}

}  // namespace board
