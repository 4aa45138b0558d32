/*
 * Checks that SchemaSteps splits a schema text into numbered steps at each "-- version N" line and
 * refuses a text whose steps do not begin at version 1. It also checks that the SQLite and
 * PostgreSQL schema files create the same tables and indexes, in the same order, at each version.
 */
#include "schema.h"

#include <gtest/gtest.h>

#include <regex>

namespace board {
namespace {

TEST(Schema, StepsInOrderAndTheSameForBothEngines) {
    // The leading comment line comes before any version marker and belongs to no step; each step's
    // sql runs from the line after its marker up to the next marker.
    auto steps = SchemaSteps("-- a comment\n-- version 1\nCREATE TABLE a (x INTEGER);\n-- version 2\nCREATE TABLE b (y INTEGER);\n");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].version, 1);
    EXPECT_EQ(steps[0].sql, "CREATE TABLE a (x INTEGER);\n");
    EXPECT_EQ(steps[1].version, 2);
    EXPECT_THROW(SchemaSteps("-- version 2\nCREATE TABLE b (y INTEGER);\n"), std::exception) << "a step left out";

    // Each engine's file brings the schema to the same version with the same tables.
    auto sqlite = SchemaSteps(kSqliteSchema), postgres = SchemaSteps(kPostgresSchema);
    ASSERT_FALSE(sqlite.empty());
    ASSERT_EQ(sqlite.size(), postgres.size());
    // Only the created objects' names are compared, in order of appearance, so the two engines'
    // SQL may differ in everything else.
    const std::regex table("CREATE (TABLE|INDEX) ([a-z_]+)");
    for (size_t i = 0; i < sqlite.size(); ++i) {
        std::string a, b;
        for (std::sregex_iterator it(sqlite[i].sql.begin(), sqlite[i].sql.end(), table), end; it != end; ++it)
            a += (*it)[2].str() + " ";
        for (std::sregex_iterator it(postgres[i].sql.begin(), postgres[i].sql.end(), table), end; it != end; ++it)
            b += (*it)[2].str() + " ";
        EXPECT_EQ(a, b) << "version " << sqlite[i].version;
    }
}

}  // namespace
}  // namespace board
