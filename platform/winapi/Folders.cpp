/*
 * Gives the program's executable path, working folder and temporary folder as UTF-16 text through
 * copyPathOut, reading them from /proc, getcwd and TMPDIR. The temporary folder is a per-user
 * folder under TMPDIR or /tmp; each call of GetTempPathW makes or checks it with
 * ensurePrivateFolder before handing out its path with a trailing slash. Module handles other than
 * null are refused, and the Windows folder is not supported.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/winapi/Utf16.h"
#include "platform/winapi/WinApi.h"

using plv::winapi::copyPathOut;
using plv::winapi::utf16Of;

namespace {

std::string temporaryBase() {
    const char* base = std::getenv("TMPDIR");
    return base && base[0] == '/' ? std::string(base) : std::string("/tmp");
}

// The folder is shared by every program of the user and lies in a place that
// everybody may write to: only a real folder of our own that nobody else can
// enter will do, else another user could see or swap the files made in it.
bool ensurePrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        setLastErrorFromErrno(errno);
        return false;
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        setLastErrorFromErrno(errno);
        return false;
    }
    // lstat rather than stat, so a symbolic link placed at the path fails S_ISDIR instead of being
    // followed; the mode must have every group and other bit clear.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return true;
}

}  // namespace

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
    if (module) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    std::string path(4096, '\0');
    for (;;) {
        // readlink writes no terminator and cuts long paths without saying so: a result that fills
        // the whole buffer may be cut, so the buffer doubles and the read is repeated.
        ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) {
            setLastErrorFromErrno(errno);
            return 0;
        }
        if (size_t(n) < path.size()) {
            path.resize(size_t(n));
            break;
        }
        path.resize(path.size() * 2);
    }
    std::u16string text = utf16Of(path);
    if (size == 0 || !fileName) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // A buffer too small gets the first size - 1 units and a terminator, and the answer is size
    // itself with ERROR_INSUFFICIENT_BUFFER set.
    if (text.size() >= size) {
        text.copy(fileName, size - 1);
        fileName[size - 1] = u'\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    return copyPathOut(text, fileName, size);
}

DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer) {
    char* path = ::getcwd(nullptr, 0);
    if (!path) {
        setLastErrorFromErrno(errno);
        return 0;
    }
    std::u16string text = utf16Of(path);
    std::free(path);
    return copyPathOut(text, buffer, size);
}

DWORD GetTempPathW(DWORD size, LPWSTR buffer) {
    std::string folder = temporaryBase();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // Example: TMPDIR "/tmp//" is trimmed to "/tmp" and, for user id 1000, becomes "/tmp/" plus
    // the prefix and "1000"; TMPDIR "/" gets no second slash.
    folder += (folder == "/" ? "" : "/") + std::string("parlavo-") + std::to_string(::geteuid());
    if (!ensurePrivateFolder(folder)) return 0;
    return copyPathOut(utf16Of(folder + "/"), buffer, size);
}

UINT GetWindowsDirectoryW(LPWSTR, UINT) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
}
