/*
 * Checks the two mutex kinds: a local one from createMutex, contended by threads, and a named
 * global one from the mutex factory, contended by a forked process. Each must be re-entrant for
 * its owner. tryLock must give up at once against another thread, but wait out its timeout against
 * another process.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "framework/core/Exception.h"
#include "framework/win32/Mutex.h"

using namespace vexa;

TEST(Mutex, LocalMutexIsReentrantAndNeverWaitsInTryLock) {
    P<IMutex> mutex = createMutex();
    mutex->lock();
    mutex->lock();
    bool otherGotIt = true;
    auto started = std::chrono::steady_clock::now();
    // The other thread asks with a 5 s timeout; finishing under 1 s shows it failed without
    // waiting.
    std::thread([&] { otherGotIt = mutex->tryLock(5000); }).join();
    EXPECT_FALSE(otherGotIt);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    mutex->unlock();
    mutex->unlock();
    // After two unlocks matching the two locks, another thread takes it at once and releases it
    // again.
    std::thread([&] {
        otherGotIt = mutex->tryLock(0);
        if (otherGotIt) mutex->unlock();
    }).join();
    EXPECT_TRUE(otherGotIt);
}

TEST(Mutex, GlobalMutexExcludesAnotherProcess) {
    std::string name = "parlavo-test-" + std::to_string(getpid());
    P<IMutex> mine;
    getMutexFactory().createGlobalMutex(mine, String::fromUTF8(name));
    // The pipe lets the child say when it holds the lock, so the parent's tryLock runs only then.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    if (child == 0) {
        P<IMutex> theirs;
        getMutexFactory().createGlobalMutex(theirs, String::fromUTF8(name));
        theirs->lock();
        char byte = 1;
        (void)!write(ready[1], &byte, 1);
        // Holds the lock for 300 ms, longer than the parent's 100 ms try, then exits without
        // unlocking.
        usleep(300 * 1000);
        _exit(0);  // ends while holding it
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(mine->tryLock(100));
    // At least 90 ms passed, so tryLock waited about its timeout, with some slack for timer
    // resolution.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(90));
    int status = 0;
    // Waiting for the child first means the lock below succeeds only if the owner's exit released
    // it.
    waitpid(child, &status, 0);
    mine->lock();  // the dead owner's lock is gone
    mine->lock();  // and it is re-entrant for us
    mine->unlock();
    mine->unlock();
    close(ready[0]);
    close(ready[1]);
}
