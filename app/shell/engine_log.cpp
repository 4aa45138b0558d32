/*
 * Writes Engine.log by reopening it on each call: StartLog truncates it and writes a header,
 * LogLine appends. Both do nothing once SilenceLog has run.
 */
#include "app/shell/engine_log.h"

#include <cstdio>

namespace {
const char kLogName[] = "Engine.log";
bool g_silent = false;
}  // namespace

void SilenceLog() { g_silent = true; }

void StartLog() {
    if (g_silent) return;
    FILE* f = std::fopen(kLogName, "w");
    if (f == nullptr) return;
    std::fprintf(f, "__________Engine - Log__________\n");
    std::fclose(f);
}

void LogLine(const char* text) {
    if (g_silent) return;
    FILE* f = std::fopen(kLogName, "a");
    if (f == nullptr) return;
    std::fprintf(f, "%s\n", text);
    std::fclose(f);
}
