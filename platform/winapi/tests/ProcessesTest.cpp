/*
 * Checks the WinApi layer's Toolhelp process snapshot on Linux, and readProcessRecord, which
 * builds one snapshot entry from a process's stat and cmdline files. The first tests take real
 * snapshots of this process and a forked child. ProcessRecordTest instead writes those files into
 * a /proc of its own. That lets it give names the kernel cut to 15 bytes, damaged entries and odd
 * characters exactly.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/winapi/Processes.h"
#include "platform/winapi/Utf16.h"
#include "platform/winapi/WinApi.h"

namespace fs = std::filesystem;
using namespace std::string_view_literals;
using plv::winapi::ProcessRecord;
using plv::winapi::readProcessRecord;

namespace {

// The map is keyed by process id, so a later entry for the same id replaces an earlier one.
std::map<DWORD, PROCESSENTRY32W> takeSnapshot() {
    std::map<DWORD, PROCESSENTRY32W> processes;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    EXPECT_NE(snapshot, INVALID_HANDLE_VALUE);
    PROCESSENTRY32W entry{};
    // dwSize must hold the full record size, or Process32FirstW fails with ERROR_BAD_LENGTH, as
    // the next test shows.
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        processes[entry.th32ProcessID] = entry;
    // The walk must end with ERROR_NO_MORE_FILES rather than some other failure.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    CloseHandle(snapshot);
    return processes;
}

std::string nameOf(const PROCESSENTRY32W& entry) {
    return plv::winapi::utf8Of(entry.szExeFile);
}

TEST(Processes, TheSnapshotHoldsThisProcessAndItsChildWithTheirParents) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child waits in pause until the SIGKILL, so it is alive while the snapshot is taken.
        pause();
        _exit(0);
    }
    const std::map<DWORD, PROCESSENTRY32W> processes = takeSnapshot();
    // The child is killed and reaped before any assertion can return, so no zombie is left behind.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    ASSERT_TRUE(processes.count(DWORD(getpid())));
    const PROCESSENTRY32W& self = processes.at(DWORD(getpid()));
    EXPECT_EQ(self.th32ParentProcessID, DWORD(getppid()));
    EXPECT_GE(self.cntThreads, 1u);
    // The kernel keeps 15 bytes of this program's name; the snapshot has it whole.
    EXPECT_EQ(nameOf(self), fs::path(fs::read_symlink("/proc/self/exe")).filename().string());
    // The test program's file name must be longer than 15 bytes for this test to show that nothing
    // was cut.
    EXPECT_GT(nameOf(self).size(), 15u);

    ASSERT_TRUE(processes.count(DWORD(child)));
    EXPECT_EQ(processes.at(DWORD(child)).th32ParentProcessID, DWORD(getpid()));
}

TEST(Processes, RecordsMustHaveTheirFullSizeAndOnlyProcessSnapshotsAreWalked) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry) - 1;
    EXPECT_FALSE(Process32FirstW(snapshot, &entry));
    EXPECT_EQ(GetLastError(), ERROR_BAD_LENGTH);
    CloseHandle(snapshot);

    HANDLE threads = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    entry.dwSize = sizeof(entry);
    // A thread snapshot cannot be walked as processes; its handle is refused.
    EXPECT_FALSE(Process32FirstW(threads, &entry));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(threads);
}

// A /proc of the test's own: the process entries are files it writes.
class ProcessRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("plv-proc-" + std::to_string(getpid()));
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }

    void write(int pid, const std::string& file, const std::string& text) {
        fs::create_directories(root / std::to_string(pid));
        // Binary mode keeps the NULs that end each cmdline argument.
        std::ofstream(root / std::to_string(pid) / file, std::ios::binary) << text;
    }
    // A stat line with the name, the parent and a thread count in field 20.
    void stat(int pid, const std::string& name, int parent, int threads = 1) {
        write(pid, "stat",
              std::to_string(pid) + " (" + name + ") S " + std::to_string(parent) +
                  " 1 1 0 -1 4194560 100 0 0 0 0 0 0 0 20 0 " + std::to_string(threads) + " 0 12345 1000 50\n");
    }

    fs::path root;
};

TEST_F(ProcessRecordTest, NamesAreTakenWholeAndCompletedOnlyFromTheirOwnProgramFile) {
    struct Case {
        const char* comm;
        std::string_view commandLine;  // arguments, each ended by a NUL
        const char* expected;
    } cases[] = {
        {"bash", "/bin/bash\0-l\0"sv, "bash"},
        // Cut by the kernel: the program file completes it.
        {"translation-too", "/opt/bin/translation-tool-helper\0--x\0"sv, "translation-tool-helper"},
        {"translation-too", "translation-tool-helper\0"sv, "translation-tool-helper"},
        // A program file that is not the cut name's does not replace it.
        {"renamed-by-itse", "/usr/bin/something-else\0"sv, "renamed-by-itse"},
        {"exactly-fifteen", "/usr/bin/exactly-fifteen\0"sv, "exactly-fifteen"},
        // Kernel threads have no command line.
        {"kworker/u16:2-e", ""sv, "kworker/u16:2-e"},
        // Parentheses and blanks belong to the name.
        {"a (b) c)", ""sv, "a (b) c)"},
    };
    // Each case gets its own pid folder, from 100 upward, so no case reads another's files.
    int pid = 100;
    for (const Case& c : cases) {
        // Parent 1 and 3 threads, checked below for every case.
        stat(pid, c.comm, 1, 3);
        write(pid, "cmdline", std::string(c.commandLine));
        std::optional<ProcessRecord> record = readProcessRecord(root.string(), pid);
        ASSERT_TRUE(record) << c.comm;
        EXPECT_EQ(record->name, c.expected) << c.comm;
        EXPECT_EQ(record->id, DWORD(pid));
        EXPECT_EQ(record->parentId, 1u);
        EXPECT_EQ(record->threads, 3u);
        ++pid;
    }
}

TEST_F(ProcessRecordTest, AProcessThatEndedOrADamagedEntryIsNoRecord) {
    // No folder for 4242 means the process has ended.
    EXPECT_FALSE(readProcessRecord(root.string(), 4242));
    // The name's closing parenthesis is missing.
    write(4243, "stat", "4243 (cut short");
    EXPECT_FALSE(readProcessRecord(root.string(), 4243));
    // The name is closed, but no fields follow it.
    write(4244, "stat", "4244 (name)");
    EXPECT_FALSE(readProcessRecord(root.string(), 4244));
}

}  // namespace
