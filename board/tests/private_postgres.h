// A private PostgreSQL for the store tests: Debian's own server binaries, a scratch
// cluster on a free loopback port, started once by the first test that asks and stopped
// when the tests end. Each test gets a schema of its own in it.
#pragma once

#include <string>

namespace board {

// A connection string to a new, empty schema (the search path points at it). Throws,
// saying why, when no server could be started.
std::string FreshPostgresSchema();

}  // namespace board
