/*
 * Tests the folder queries. GetTempPathW must give a per-user folder named parlavo-<euid> under
 * TMPDIR that exists with mode 0700, and must refuse it when it is open to others, a symlink or
 * not a directory. GetModuleFileNameW and GetCurrentDirectoryW must match /proc/self/exe and the
 * current path, following their buffer-size rules, and GetWindowsDirectoryW is unsupported. The
 * fixture gives each test an empty base folder keyed by process id and points TMPDIR at it through
 * EnvironmentScope, which restores TMPDIR when the fixture is destroyed.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/winapi/Utf16.h"
#include "platform/winapi/WinApi.h"
#include "platform/winapi/tests/EnvironmentScope.h"

namespace fs = std::filesystem;
using plv::winapi::utf16Of;

namespace {

class Folders : public ::testing::Test {
protected:
    void SetUp() override {
        base = fs::temp_directory_path() / ("plv-folders-" + std::to_string(::getpid()));
        // Removing first clears anything left behind by an earlier run that had the same process
        // id.
        fs::remove_all(base);
        fs::create_directories(base);
        environment.set("TMPDIR", base.c_str());
    }
    void TearDown() override { fs::remove_all(base); }
    fs::path privateFolder() { return base / ("parlavo-" + std::to_string(::geteuid())); }

    fs::path base;
    plv::test::EnvironmentScope environment;
};

TEST_F(Folders, TheTemporaryPathIsAFolderOfTheUsersOwn) {
    WCHAR buffer[600];
    DWORD n = GetTempPathW(600, buffer);
    EXPECT_EQ(std::u16string(buffer, n), utf16Of(privateFolder().string() + "/"));
    struct stat info {};
    ASSERT_EQ(::lstat(privateFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // With too small a buffer the call returns the size needed including the null, which is n + 1.
    // With exactly n + 1 the path fits and the call returns its length n.
    EXPECT_EQ(GetTempPathW(3, buffer), n + 1) << "too small: the characters needed";
    EXPECT_EQ(GetTempPathW(n + 1, buffer), n);

    // Open to others, a link, or no folder at all: refused.
    fs::permissions(privateFolder(), fs::perms(0770));
    EXPECT_EQ(GetTempPathW(600, buffer), 0u);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    fs::remove(privateFolder());
    fs::create_directories(base / "other");
    fs::permissions(base / "other", fs::perms(0700));
    fs::create_directory_symlink(base / "other", privateFolder());
    EXPECT_EQ(GetTempPathW(600, buffer), 0u);
    fs::remove(privateFolder());
    ::close(::creat(privateFolder().c_str(), 0600));
    EXPECT_EQ(GetTempPathW(600, buffer), 0u);

    environment.set("TMPDIR", "relative/place");
    n = GetTempPathW(600, buffer);
    // A relative TMPDIR is not used, and the folder falls back to one under /tmp.
    EXPECT_EQ(std::u16string(buffer, n), utf16Of("/tmp/parlavo-" + std::to_string(::geteuid()) + "/"));
}

TEST_F(Folders, TheProgramsFileAndTheCurrentFolder) {
    const std::u16string program = utf16Of(fs::read_symlink("/proc/self/exe").string());
    WCHAR buffer[4096];
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, 4096), program.size());
    EXPECT_EQ(std::u16string(buffer), program);
    // With room for 5 characters the path is cut to 4 plus a null, the call returns the full
    // buffer size 5, and it reports ERROR_INSUFFICIENT_BUFFER.
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, 5), 5u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(buffer), program.substr(0, 4));
    EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(buffer), buffer, 4096), 0u);

    const std::u16string current = utf16Of(fs::current_path().string());
    EXPECT_EQ(GetCurrentDirectoryW(0, nullptr), current.size() + 1);
    EXPECT_EQ(GetCurrentDirectoryW(4096, buffer), current.size());
    EXPECT_EQ(std::u16string(buffer), current);

    EXPECT_EQ(GetWindowsDirectoryW(buffer, 4096), 0u);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

}  // namespace
