/*
 * Checks the WinApi layer's mutexes on Linux. Unnamed mutexes are re-entrant for the owning thread
 * and keep out every other thread. Named ones also keep out other handles and other processes, and
 * keep one lock file per name in a folder under XDG_RUNTIME_DIR. The NamedMutex fixture points
 * that variable at a fresh temporary folder for each test and restores it afterwards. Tests that
 * need a second contender use waitFromAnotherThread, because a wait from the owning thread itself
 * would simply re-enter.
 */
#include "platform/winapi/WinApi.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// WaitForSingleObject from another thread, released again when it succeeded.
DWORD waitFromAnotherThread(HANDLE mutex, DWORD timeout, milliseconds* took = nullptr) {
    // The join makes the call synchronous: the caller blocks for the whole wait, and result and
    // took are read only after the thread has written them.
    DWORD result = WAIT_FAILED;
    std::thread other([&] {
        const auto start = steady_clock::now();
        result = WaitForSingleObject(mutex, timeout);
        if (took) *took = std::chrono::duration_cast<milliseconds>(steady_clock::now() - start);
        // Releasing on success leaves the mutex as it was found, so one probe cannot change what
        // the next one sees.
        if (result == WAIT_OBJECT_0) ReleaseMutex(mutex);
    });
    other.join();
    return result;
}

TEST(LocalMutex, OwnerReentersWhileOthersWaitInVain) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
    ASSERT_NE(mutex, nullptr);
    milliseconds took{};

    // Two successful waits by the same thread make it the owner with a count of two, and each
    // needs its own ReleaseMutex.
    ASSERT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    ASSERT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_EQ(waitFromAnotherThread(mutex, 50, &took), WAIT_TIMEOUT);
    // The elapsed time shows the wait really ran out the full 50 ms instead of failing at once.
    EXPECT_GE(took, milliseconds(50));

    EXPECT_TRUE(ReleaseMutex(mutex));
    // After one of two releases the count is one, so another thread still times out.
    EXPECT_EQ(waitFromAnotherThread(mutex, 0), WAIT_TIMEOUT) << "still owned once";
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(waitFromAnotherThread(mutex, 0), WAIT_OBJECT_0);

    // The error is cleared first, so ERROR_NOT_OWNER can only come from this failed release.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(ReleaseMutex(mutex)) << "not owned";
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    CloseHandle(mutex);
}

TEST(LocalMutex, InitialOwnerHoldsItUntilRelease) {
    HANDLE mutex = CreateMutexW(nullptr, TRUE, nullptr);
    // bInitialOwner TRUE makes the creating thread the owner at once, without any wait.
    EXPECT_EQ(waitFromAnotherThread(mutex, 0), WAIT_TIMEOUT);
    std::thread waiter([&] {
        EXPECT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_OBJECT_0);
        ReleaseMutex(mutex);
    });
    // The pause gives the waiter time to block in its INFINITE wait before the release; should it
    // start later, it still succeeds because nobody owns the mutex by then.
    std::this_thread::sleep_for(milliseconds(20));
    EXPECT_TRUE(ReleaseMutex(mutex));
    waiter.join();
    CloseHandle(mutex);
}

// Named mutexes keep their lock files under a runtime folder of the test's own.
class NamedMutex : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so afterwards pattern holds the created folder's
        // path.
        char pattern[] = "/tmp/plv-winapi-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        // The old value is kept with a flag, so TearDown can tell an unset variable from an empty
        // one.
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) oldRuntime_ = old, hadRuntime_ = true;
        setenv("XDG_RUNTIME_DIR", root_.c_str(), 1);
    }

    void TearDown() override {
        if (hadRuntime_)
            setenv("XDG_RUNTIME_DIR", oldRuntime_.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::filesystem::remove_all(root_);
    }

    // Folder in which the named mutexes are expected to keep their lock files.
    std::filesystem::path lockFolder() const { return std::filesystem::path(root_) / "parlavo-locks"; }

    std::string root_;
    std::string oldRuntime_;
    bool hadRuntime_ = false;
};

TEST_F(NamedMutex, SecondHandleInTheProcessIsExcluded) {
    // Two CreateMutexW calls with the same name give two handles that share one lock.
    HANDLE first = CreateMutexW(nullptr, FALSE, u"plv-test.mutex");
    HANDLE second = CreateMutexW(nullptr, FALSE, u"plv-test.mutex");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    milliseconds took{};

    ASSERT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);
    ASSERT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0) << "re-entrant for the owner";
    EXPECT_EQ(waitFromAnotherThread(second, 50, &took), WAIT_TIMEOUT);
    EXPECT_GE(took, milliseconds(50));
    // Ownership belongs to the thread: another thread is kept out even when it uses the owner's
    // very handle.
    EXPECT_EQ(waitFromAnotherThread(first, 0), WAIT_TIMEOUT) << "threads sharing a handle exclude each other";

    EXPECT_TRUE(ReleaseMutex(first));
    EXPECT_EQ(waitFromAnotherThread(second, 0), WAIT_TIMEOUT) << "still owned once";
    EXPECT_TRUE(ReleaseMutex(first));
    // A third release fails once the count of two has dropped to zero.
    EXPECT_FALSE(ReleaseMutex(first));
    EXPECT_EQ(waitFromAnotherThread(second, 0), WAIT_OBJECT_0);
    EXPECT_EQ(waitFromAnotherThread(first, INFINITE), WAIT_OBJECT_0);

    CloseHandle(first);
    CloseHandle(second);
}

TEST_F(NamedMutex, ProcessThatDiesHoldingItLetsTheNextWaiterIn) {
    // ready tells the parent that the child holds the mutex; go lets the child end, so the parent
    // can first check that another process really holds it.
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ends without releasing the mutex or closing the handle.
        HANDLE held = CreateMutexW(nullptr, FALSE, u"plv-test-shared");
        char byte = 'x';
        // _exit skips the atexit handlers and test teardown inherited from the parent; each
        // failure has its own exit code, and 0 means the child held the mutex until told to end.
        if (!held || WaitForSingleObject(held, INFINITE) != WAIT_OBJECT_0 || write(ready[1], &byte, 1) != 1) _exit(2);
        _exit(read(go[0], &byte, 1) == 1 ? 0 : 3);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);

    HANDLE mutex = CreateMutexW(nullptr, FALSE, u"plv-test-shared");
    ASSERT_NE(mutex, nullptr);
    const auto start = steady_clock::now();
    // While the child lives, the wait must run out its full 100 ms.
    EXPECT_EQ(WaitForSingleObject(mutex, 100), WAIT_TIMEOUT);
    EXPECT_GE(steady_clock::now() - start, milliseconds(100));

    ASSERT_EQ(write(go[1], &byte, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // After the child has ended without releasing or closing, the next waiter gets the mutex with
    // WAIT_OBJECT_0 within a second.
    EXPECT_EQ(WaitForSingleObject(mutex, 1000), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(mutex));
    CloseHandle(mutex);
    for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
}

TEST_F(NamedMutex, EveryNameGetsItsOwnFileInsideTheLockFolder) {
    // Names shaped like paths, relative steps or escapes, mixed with ordinary and non-ASCII ones;
    // "a/b" and "a%002Fb" must still end up as two different files.
    const std::u16string names[] = {
        u"../escape",      u"..", u".", u"a/b", u"a%002Fb", u"/etc/passwd", u"sp ace", u"\u00DCml\u00E4ut",
        u"plain-name_1.0",
    };
    std::vector<HANDLE> handles;
    for (const std::u16string& name : names) {
        HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
        ASSERT_NE(mutex, nullptr);
        handles.push_back(mutex);
    }
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(lockFolder())) {
        EXPECT_TRUE(entry.is_regular_file()) << entry.path();
        files.push_back(entry.path().filename().string());
    }
    // Nine names give nine regular files: no two names share a file, and none made a subfolder.
    EXPECT_EQ(files.size(), std::size(names)) << "one file per name, none shared";
    std::vector<std::string> inRoot;
    for (const auto& entry : std::filesystem::directory_iterator(root_))
        inRoot.push_back(entry.path().filename().string());
    // Nothing may be created beside the lock folder in the runtime folder.
    EXPECT_EQ(inRoot, std::vector<std::string>{"parlavo-locks"});

    struct stat info {};
    ASSERT_EQ(stat(lockFolder().c_str(), &info), 0);
    // Only the owner may enter the lock folder.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    for (HANDLE mutex : handles) CloseHandle(mutex);
}

TEST_F(NamedMutex, LockFolderOthersCouldTamperWithIsRefused) {
    const std::filesystem::path elsewhere = std::filesystem::path(root_) / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    // elsewhere is this user's private folder, so in the symbolic link case only the link itself
    // can cause the refusal.
    chmod(elsewhere.c_str(), 0700);
    struct Case {
        const char* what;
        std::function<void()> prepare;
        bool needsRoot = false;
    };
    const Case cases[] = {
        {"owned by another user",
         [&] {
             std::filesystem::create_directory(lockFolder());
             chmod(lockFolder().c_str(), 0700);
             // Handing the folder to another uid needs root; the loop skips this case otherwise.
             ASSERT_EQ(chown(lockFolder().c_str(), 65534, 65534), 0);
         },
         true},
        {"writable by others",
         [&] {
             std::filesystem::create_directory(lockFolder());
             chmod(lockFolder().c_str(), 0777);
         }},
        {"a symbolic link", [&] { std::filesystem::create_directory_symlink(elsewhere, lockFolder()); }},
        {"not a folder", [&] { close(open(lockFolder().c_str(), O_CREAT | O_WRONLY, 0600)); }},
    };
    for (const Case& c : cases) {
        if (c.needsRoot && geteuid() != 0) continue;
        // Each case starts with no lock folder at all, so nothing one case prepared can leak into
        // the next.
        std::filesystem::remove_all(lockFolder());
        c.prepare();
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(CreateMutexW(nullptr, FALSE, u"plv-test"), nullptr) << c.what;
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << c.what;
    }
    // Creating the mutex through the symbolic link left no lock file in the folder it pointed to.
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

}  // namespace
