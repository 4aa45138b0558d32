// What PostgreSQL's rows of flights are read into, for the store and its copy of the
// boards alike: both read a flight's entry as the first seven columns (id, name,
// centiseconds, atoms, flowers, fractals, received_ms).
#pragma once

#include <pqxx/pqxx>
#include <string>

#include "ranking.h"

namespace board {

inline Entry ReadEntry(const pqxx::row& r) {
    Entry e;
    e.id = r[0].as<int64_t>();
    e.name = r[1].as<std::string>();
    e.centiseconds = r[2].as<int64_t>();
    e.atoms = r[3].as<int>();
    e.flowers = r[4].as<int>();
    e.fractals = r[5].as<int>();
    e.receivedMs = r[6].as<int64_t>();
    return e;
}

}  // namespace board
