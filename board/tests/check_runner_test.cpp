/*
 * Tests RunChild's fence around a child by running /bin/sh scripts in place of the check. SetUp
 * gives each test a fresh temporary folder, removed in TearDown, and a 2-second wall deadline on
 * top of CheckLimits. The cases cover stdout and the exit code, the working folder, empty stdin,
 * resource limits and niceness, and file writes, crashes, hangs, a stop and a missing program all
 * counting as not finished.
 */
#include "check_runner.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>

#include <chrono>
#include <filesystem>

namespace board {
namespace {
namespace fs = std::filesystem;

// The child here is a shell standing in for a check that misbehaves; what is under test
// is the fence around it.
class ChildFence : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/board-child-test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // canonical resolves any symlink in the temporary path, so the folder compares equal to
        // what pwd prints.
        dir_ = fs::canonical(pattern).string();
        limits_ = CheckLimits();
        limits_.wallSeconds = 2;
    }
    void TearDown() override { fs::remove_all(dir_); }
    CheckRun Sh(const std::string& script, std::string* err = nullptr) {
        return RunChild("/bin/sh", {"-c", script}, dir_, limits_, nullptr, err);
    }
    std::string dir_;
    ChildLimits limits_;
};

TEST_F(ChildFence, OutputAndExitCodeComeBack) {
    CheckRun r = Sh("echo one; echo two >&2; exit 1");
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1);
    // The stderr line is not in out; only stdout comes back there.
    EXPECT_EQ(r.out, "one\n");
}

TEST_F(ChildFence, RunsInItsFolderWithNothingToReadAndItsLimits) {
    // cat prints nothing because stdin is empty; ulimit -v reports KiB, hence the division by
    // 1024; nice shows the parent's niceness plus the limit's, capped at 19.
    CheckRun r = Sh("pwd; cat; ulimit -n; ulimit -f; ulimit -t; ulimit -v; nice");
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.out, dir_ + "\n" + std::to_string(limits_.openFiles) + "\n0\n" +
                         std::to_string(limits_.cpuSeconds) + "\n" +
                         std::to_string(limits_.addressSpaceBytes / 1024) + "\n" +
                         std::to_string(std::min(19, getpriority(PRIO_PROCESS, 0) + limits_.niceness)) + "\n");
}

TEST_F(ChildFence, AFileWriteEndsIt) {
    CheckRun r = Sh("echo x > written; echo survived");
    EXPECT_FALSE(r.finished && r.out == "survived\n") << "it wrote a file";
    // The redirect creates the file, but the zero file-size limit stops any byte being written to
    // it.
    EXPECT_EQ(fs::file_size(dir_ + "/written"), 0u);
}

TEST_F(ChildFence, ACrashIsNotAVerdict) {
    CheckRun r = Sh("kill -SEGV $$");
    EXPECT_FALSE(r.finished);
}

TEST_F(ChildFence, AHangIsKilledAtTheDeadline) {
    auto start = std::chrono::steady_clock::now();
    // It also keeps its output open in a grandchild: the deadline still holds.
    CheckRun r = Sh("sleep 30 & sleep 30");
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(r.finished);
    EXPECT_LT(took, std::chrono::seconds(10)) << "killed at its 2 s deadline, not after 30 s";
}

TEST_F(ChildFence, StopKillsItAtOnce) {
    // With stop already true, the child is killed at once, without waiting for its deadline.
    std::atomic<bool> stop{true};
    CheckRun r = RunChild("/bin/sh", {"-c", "sleep 30"}, dir_, limits_, &stop, nullptr);
    EXPECT_FALSE(r.finished);
}

TEST_F(ChildFence, AProgramThatIsNotThereDidNotFinish) {
    CheckRun r = RunChild(dir_ + "/missing", {}, dir_, limits_, nullptr, nullptr);
    EXPECT_FALSE(r.finished);
}

}  // namespace
}  // namespace board
