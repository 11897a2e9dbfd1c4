#include "platform/winapi/Mutex.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>

// A named mutex is an open-file-description lock on a file in a folder private
// to the user. The kernel drops such a lock when the process holding it dies,
// so a waiter simply obtains the mutex: WAIT_ABANDONED never occurs here.

namespace plv::winapi {

namespace {

// Creates the folder when missing and refuses one that another user could
// have planted or could write into: whoever controls the folder controls
// which processes exclude each other.
bool ensurePrivateFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        setLastErrorFromErrno(errno);
        return false;
    }
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        setLastErrorFromErrno(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return true;
}

bool lockFolder(std::string& folder) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative runtime folder is not one the session made for the user.
    if (runtime && runtime[0] == '/') {
        folder = std::string(runtime) + "/parlavo-locks";
        return ensurePrivateFolder(folder);
    }
    const std::string base = "/tmp/parlavo-" + std::to_string(geteuid());
    if (!ensurePrivateFolder(base)) return false;
    folder = base + "/locks";
    return ensurePrivateFolder(folder);
}

// Every unit but [A-Za-z0-9._-] is written as %XXXX, so no name can hold a
// slash, and two names never share a file. The prefix keeps "." and ".." from
// naming the folder or its parent.
std::string lockFileName(std::u16string_view name) {
    static const char hex[] = "0123456789ABCDEF";
    std::string file = "mutex-";
    for (char16_t unit : name) {
        const bool plain = (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') ||
                           (unit >= u'0' && unit <= u'9') || unit == u'.' || unit == u'_' || unit == u'-';
        if (plain) {
            file += static_cast<char>(unit);
        } else {
            file += '%';
            for (int shift = 12; shift >= 0; shift -= 4) file += hex[(unit >> shift) & 0xF];
        }
    }
    return file;
}

// The file lock belongs to this handle's file description, not to a thread:
// the threads sharing the handle are kept apart by the mutex object itself.
class NamedMutex final : public MutexObject {
public:
    explicit NamedMutex(int fd) : fd_(fd) {}
    ~NamedMutex() override { close(fd_); }

protected:
    DWORD lockFirstLevel(DWORD milliseconds, Deadline deadline) override {
        struct flock range = wholeFile(F_WRLCK);
        if (milliseconds == INFINITE) {
            while (fcntl(fd_, F_OFD_SETLKW, &range) != 0) {
                if (errno != EINTR) {
                    setLastErrorFromErrno(errno);
                    return WAIT_FAILED;
                }
            }
            return WAIT_OBJECT_0;
        }
        // The kernel offers no timed wait on a file lock, so a bounded wait polls.
        for (;;) {
            if (fcntl(fd_, F_OFD_SETLK, &range) == 0) return WAIT_OBJECT_0;
            if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
                setLastErrorFromErrno(errno);
                return WAIT_FAILED;
            }
            if (std::chrono::steady_clock::now() >= deadline) return WAIT_TIMEOUT;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void unlockLastLevel() override {
        struct flock range = wholeFile(F_UNLCK);
        fcntl(fd_, F_OFD_SETLK, &range);
    }

private:
    static struct flock wholeFile(short type) {
        struct flock range {};
        range.l_type = type;
        range.l_whence = SEEK_SET;
        range.l_start = 0;
        range.l_len = 0;
        return range;
    }

    const int fd_;
};

}  // namespace

MutexObject* createNamedMutex(std::u16string_view name) {
    const std::string file = lockFileName(name);
    if (file.size() > NAME_MAX) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    std::string folder;
    if (!lockFolder(folder)) return nullptr;
    // Every handle opens its own file description, so two handles of one
    // process exclude each other as handles of two processes do. The file stays
    // after use: removing it could let two processes lock two different files.
    const std::string path = folder + "/" + file;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        setLastErrorFromErrno(errno);
        return nullptr;
    }
    auto* mutex = new (std::nothrow) NamedMutex(fd);
    if (!mutex) {
        close(fd);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    }
    return mutex;
}

}  // namespace plv::winapi
