/*
 * Tests the mapping from errno to error codes, both through winapiErrorFromErrno and through
 * setLastErrorFromErrno read back with GetLastError, and checks that the last error is kept per
 * thread.
 */
#include "platform/winapi/WinApi.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace {

TEST(LastError, ErrnoMapsToTheCodesCallersTest) {
    struct Case {
        int err;
        DWORD code;
    };
    // Several errno values share one code, as EACCES and EPERM both give ERROR_ACCESS_DENIED and
    // EBUSY and ETXTBSY both give ERROR_SHARING_VIOLATION. Errno 0 maps to ERROR_SUCCESS.
    const Case cases[] = {
        {0, ERROR_SUCCESS},
        {ENOENT, ERROR_FILE_NOT_FOUND},
        {ENOTDIR, ERROR_PATH_NOT_FOUND},
        {EACCES, ERROR_ACCESS_DENIED},
        {EPERM, ERROR_ACCESS_DENIED},
        {EBADF, ERROR_INVALID_HANDLE},
        {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
        {EINVAL, ERROR_INVALID_PARAMETER},
        {EBUSY, ERROR_SHARING_VIOLATION},
        {ETXTBSY, ERROR_SHARING_VIOLATION},
        {EEXIST, ERROR_ALREADY_EXISTS},
        {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
        {ENOSPC, ERROR_DISK_FULL},
        {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
        {EROFS, ERROR_WRITE_PROTECT},
        {ETIMEDOUT, ERROR_TIMEOUT},
        // Anything else must not pass for one of the codes above.
        {EIO, ERROR_GEN_FAILURE},
        {EXDEV, ERROR_GEN_FAILURE},
        {ELOOP, ERROR_GEN_FAILURE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(winapiErrorFromErrno(c.err), c.code) << std::strerror(c.err);
        setLastErrorFromErrno(c.err);
        EXPECT_EQ(GetLastError(), c.code) << std::strerror(c.err);
    }
}

TEST(LastError, IsKeptPerThread) {
    SetLastError(ERROR_ACCESS_DENIED);
    std::thread other([] {
        // A new thread starts with ERROR_SUCCESS, and the value it sets does not reach the thread
        // that started it.
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
        SetLastError(ERROR_INVALID_PARAMETER);
    });
    other.join();
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

}  // namespace
