// The main of every unit-test program. Death tests run in the "threadsafe" style: the
// child starts the program afresh and runs only its own test. In the default "fast" style
// the child is a bare fork of a process whose other threads (the GL driver's, SDL's
// audio) are not in it, so a lock one of them held stays held for good and the child can
// block forever; whether those threads exist depends on which tests ran before. (The
// entry tests count on it too: each of their children runs WinMain in a fresh program,
// not in one that inherited this one's state.) A program started for a part of a test
// that needs a fresh process runs that part alone (fresh_process.h).
#include <gtest/gtest.h>

#ifdef ORV_FRESH_PROCESSES
#include "fresh_process.h"
#endif

int main(int argc, char** argv) {
#ifdef ORV_FRESH_PROCESSES
    int status = 0;
    if (RunFreshProcessIfAsked(&status)) return status;
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
