/*
 * Splits the engine's SQL file into numbered steps. Each line starting "-- version N" opens a
 * step, and the lines after it, up to the next marker, become that step's SQL. Lines before the
 * first marker are dropped.
 */
#include "schema.h"

#include <sstream>
#include <stdexcept>

namespace board {

std::vector<SchemaStep> SchemaSteps(const std::string& file) {
    std::vector<SchemaStep> steps;
    std::istringstream in(file);
    std::string line;
    const std::string marker = "-- version ";
    while (std::getline(in, line)) {
        if (line.compare(0, marker.size(), marker) == 0) {
            int version = std::stoi(line.substr(marker.size()));
            // Versions must run 1, 2, 3 with no gap or repeat: "-- version 3" right after step 1
            // throws. A marker not followed by a number makes std::stoi throw.
            if (version != int(steps.size()) + 1)
                throw std::runtime_error("schema steps out of order at version " + std::to_string(version));
            steps.push_back({version, ""});
        } else if (!steps.empty()) {
            steps.back().sql += line + "\n";
        }
    }
    return steps;
}

}  // namespace board
