/*
 * Checks that OutputDebugStringW prints nothing without a debugger, and that it writes its text as
 * UTF-8 to standard error while the process is traced. For the traced case the test forks a child
 * that asks to be traced by the parent.
 */
#include <gtest/gtest.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/winapi/WinApi.h"

namespace {

TEST(DebugOutput, GoesNowhereWithoutADebugger) {
    testing::internal::CaptureStderr();
    OutputDebugStringW(u"CService::Start (Spooler) -> success\n");
    // A null string is accepted.
    OutputDebugStringW(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A child traced by this process writes to its standard error, which the
// test reads through a pipe.
TEST(DebugOutput, ReachesTheStandardErrorWhileADebuggerIsAttached) {
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(channel[1], STDERR_FILENO);
        close(channel[0]);
        // Exit code 2 marks refused tracing, which the parent turns into a skip.
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(2);
        OutputDebugStringW(u"Gr\u00FC\u00DFe (5)\n");
        _exit(0);
    }
    // Closing the write end here lets read return 0 once the child exits.
    close(channel[1]);
    std::string written;
    char buffer[256];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) written.append(buffer, size_t(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2) GTEST_SKIP() << "tracing is not allowed here";
    EXPECT_EQ(written,
              "Gr\xC3\xBC\xC3\x9F"
              "e (5)\n");
}

}  // namespace
