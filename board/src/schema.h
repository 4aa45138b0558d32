// The schema's steps, from the engine's SQL file (compiled in by the build).
#pragma once

#include <string>
#include <vector>

namespace board {

struct SchemaStep {
    int version = 0;
    std::string sql;
};

// Splits an SQL file at its "-- version N" lines, in order.
std::vector<SchemaStep> SchemaSteps(const std::string& file);

extern const char kSqliteSchema[];
extern const char kPostgresSchema[];

}  // namespace board
