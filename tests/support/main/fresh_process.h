// A part of a test that must run in a program of its own, started afresh: what a game
// keeps once a process (the board's sender, its fetch) from the game's start on. A bare
// fork of a test program is no such start: the threads of the tests that ran before (a
// fake board's, a sender's) are not in the child, and a lock one of them held at the fork
// (the allocator's, a sanitizer's) stays held for good, so the child can block forever.
// The test program is started again instead (fork, then at once exec), and its main runs
// the part asked for in place of the tests.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>

// Makes `run` (its return is the process's exit status) startable under `name`. At
// namespace scope in a test's file:
//   const bool kRegistered = RegisterFreshProcess("name", [] { ...; return 0; });
bool RegisterFreshProcess(const std::string& name, std::function<int()> run);

// Starts the part `name` in a fresh start of this test program, with `parameters` in its
// environment (read there with FreshProcessParameter); the caller waits for it or ends it.
pid_t StartFreshProcess(const std::string& name, const std::map<std::string, std::string>& parameters);

// A parameter the part was started with; empty when none.
std::string FreshProcessParameter(const std::string& key);

// For main: runs the part this process was started for and gives its exit status in
// `status`; false, and nothing run, in a test program started as usual.
bool RunFreshProcessIfAsked(int* status);
