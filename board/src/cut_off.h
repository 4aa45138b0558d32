// Answers a request on its connection and closes the connection at once, so that a body
// the board refused (too large, no length, too many requests) is never read: cpp-httplib
// would read it as the next request on a kept-alive connection. cpp-httplib hands its
// handlers no socket, so the connection is found among the process's sockets by its two
// ends: the client's address and port, and the board's own port.
#pragma once

#include <string>

namespace board {

// Sends `response` (a whole HTTP response) and shuts the connection both ways; false when
// the connection was not found (then nothing was sent).
bool AnswerAndCutOff(const std::string& clientAddress, int clientPort, int boardPort, const std::string& response);

}  // namespace board
