/*
 * Finds the board's connection to a client by walking /proc/self/fd. It keeps the sockets whose
 * peer is the client's address and port and whose own port is the board's, then writes the
 * response to each of them and shuts it both ways.
 */
#include "cut_off.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cstdlib>

namespace board {
namespace {

// The address and port of a socket's end, as text and number.
bool EndOf(int fd, bool peer, std::string* address, int* port) {
    // sockaddr_storage holds either an IPv4 or an IPv6 end; any other family, such as a local
    // socket, returns false and is skipped.
    sockaddr_storage ss{};
    socklen_t length = sizeof ss;
    int rc = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&ss), &length)
                  : getsockname(fd, reinterpret_cast<sockaddr*>(&ss), &length);
    if (rc != 0) return false;
    char text[INET6_ADDRSTRLEN] = {};
    if (ss.ss_family == AF_INET) {
        auto* in = reinterpret_cast<sockaddr_in*>(&ss);
        inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
        *port = ntohs(in->sin_port);
    } else if (ss.ss_family == AF_INET6) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&ss);
        inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
        *port = ntohs(in6->sin6_port);
    } else {
        return false;
    }
    *address = text;
    return true;
}

}  // namespace

bool AnswerAndCutOff(const std::string& clientAddress, int clientPort, int boardPort, const std::string& response) {
    DIR* fds = opendir("/proc/self/fd");
    if (!fds) return false;
    bool found = false;
    while (dirent* entry = readdir(fds)) {
        // The entries "." and ".." read as 0 and are skipped along with descriptors 0 to 2, and
        // the directory stream's own descriptor fails S_ISSOCK.
        int fd = std::atoi(entry->d_name);
        struct stat st;
        if (fd <= 2 || fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
        std::string address;
        int port = 0;
        if (!EndOf(fd, true, &address, &port) || port != clientPort || address != clientAddress) continue;
        if (!EndOf(fd, false, &address, &port) || port != boardPort) continue;
        size_t sent = 0;
        while (sent < response.size()) {
            // A partial send goes on from where it stopped, and MSG_NOSIGNAL keeps a peer that has
            // closed from raising SIGPIPE.
            ssize_t n = send(fd, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += size_t(n);
        }
        // The server's own answer then finds the connection gone and is dropped.
        shutdown(fd, SHUT_RDWR);
        // The walk goes on after a match, so every socket with the same two ends is answered and
        // cut.
        found = true;
    }
    closedir(fds);
    return found;
}

}  // namespace board
