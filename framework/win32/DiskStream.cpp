/*
 * Gives POSIX files Windows-style share modes and delete-on-close. A process-wide table under one
 * mutex groups open CDiskFile handles by device and inode: open checks a new handle's access and
 * share against the handles already there, and close drops the handle and unlinks the file once
 * the last handle of a file marked for deletion goes. CDiskIOStream turns its integer share, open
 * and access codes into these flags, opens through CDiskFile and locks its own mutex for each
 * operation. The in and out streams wrap one with fixed access, and the factory serves only URIs
 * with no scheme or with "file".
 */
#include "framework/win32/DiskStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/services/URI.h"
#include "framework/win32/Pathes.h"
#include "framework/win32/SystemError.h"

namespace vexa::win32 {

// ---- the table of open files -------------------------------------------------------

namespace {

// Two paths to one file, such as hard links, stat to the same device and inode and so share one
// entry; the map orders by device, then inode.
struct FileKey {
    dev_t device;
    ino_t inode;
    friend bool operator<(const FileKey& a, const FileKey& b) {
        return a.device != b.device ? a.device < b.device : a.inode < b.inode;
    }
};

// The path is the one this handle was opened by, and is the one removed when the handle asked for
// delete-on-close.
struct OpenHandle {
    uint64_t id;
    uint32_t access;
    uint32_t share;
    bool deleteOnClose;
    std::string path;
};

struct OpenFile {
    std::vector<OpenHandle> handles;
    // Set once a delete-on-close handle has closed; the file goes with the last handle.
    bool deletePending = false;
    std::string deletePath;
};

// keys leads from a handle's id back to its file, so close needs no stat of a path that may since
// have gone; nextId starts at 1 and only grows.
struct OpenFileTable {
    std::mutex mutex;
    std::map<FileKey, OpenFile> files;
    std::map<uint64_t, FileKey> keys;
    uint64_t nextId = 1;
};

// Function-local static: built on first use and shared by every CDiskFile in the process.
OpenFileTable& table() {
    static OpenFileTable instance;
    return instance;
}

bool keyOf(const std::string& path, FileKey& key) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    key = FileKey{info.st_dev, info.st_ino};
    return true;
}

// Whether one handle's share lets another handle have the access it asks for.
bool shares(uint32_t share, uint32_t access) {
    // An access bit passes only when share holds the same bit; only the read, write and delete
    // bits are checked, any others pass.
    return (access & ~share & (CDiskFile::readAccess | CDiskFile::writeAccess | CDiskFile::deleteAccess)) == 0;
}

// The check runs both ways: each handle's share must allow the new access, and the new share must
// allow each handle's access; a file with no handles accepts anything.
bool compatible(const OpenFile& file, uint32_t access, uint32_t share) {
    for (const OpenHandle& handle : file.handles)
        if (!shares(handle.share, access) || !shares(share, handle.access)) return false;
    return true;
}

// Errors other than these three go through setLastErrorFromErrno.
void setError(int err) {
    // The platform refuses to open a folder or a device as a file.
    if (err == EISDIR || err == ENXIO || err == ENODEV) {
        SetLastError(ERROR_ACCESS_DENIED);
        return;
    }
    setLastErrorFromErrno(err);
}

}  // namespace

CDiskFile::~CDiskFile() {
    close();
}

bool CDiskFile::open(const std::string& path, uint32_t access, uint32_t share, DWORD disposition, bool deleteOnClose) {
    // An earlier file of this object is closed first, so one CDiskFile holds at most one
    // descriptor.
    close();
    // Asking for delete access means a handle that does not share delete refuses this one, and
    // this one refuses handles it does not share with.
    if (deleteOnClose) access |= deleteAccess;
    int flags = O_CLOEXEC | O_NONBLOCK;
    // With neither read nor write access the file is opened read-only.
    if ((access & readAccess) && (access & writeAccess))
        flags |= O_RDWR;
    else if (access & writeAccess)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    // openExisting adds no O_CREAT, so a missing file fails; createNew adds O_EXCL, so an existing
    // file fails.
    if (disposition == createAlways || disposition == openAlways) flags |= O_CREAT;
    if (disposition == createNew) flags |= O_CREAT | O_EXCL;

    OpenFileTable& files = table();
    // The lock covers the open, the checks and the insert, so two opens of one file cannot both
    // pass before either is recorded.
    std::lock_guard<std::mutex> lock(files.mutex);
    // Opened without blocking, so that a pipe or a device never holds the
    // program before it is refused below.
    int fd;
    // An open cut short by a signal is tried again.
    do fd = ::open(path.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        setError(errno);
        return false;
    }
    struct stat info {};
    // Anything but a regular file is closed again and refused as access denied, the same answer
    // setError gives a folder.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FileKey key{info.st_dev, info.st_ino};
    auto found = files.files.find(key);
    if (found != files.files.end()) {
        // Once a delete-on-close handle has closed, any new open of the file is refused until its
        // last handle goes.
        if (found->second.deletePending) {
            ::close(fd);
            SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
        if (!compatible(found->second, access, share)) {
            ::close(fd);
            SetLastError(ERROR_SHARING_VIOLATION);
            return false;
        }
    }
    // Emptied only now: a refused open must leave the file as it was.
    if (disposition == createAlways && info.st_size != 0 && ::ftruncate(fd, 0) != 0) {
        // errno is saved because the close that follows may change it.
        int err = errno;
        ::close(fd);
        setError(err);
        return false;
    }
    descriptor = fd;
    handleId = files.nextId++;
    // operator[] makes the entry when no handle held the file yet.
    files.files[key].handles.push_back(OpenHandle{handleId, access, share, deleteOnClose, path});
    files.keys[handleId] = key;
    return true;
}

void CDiskFile::close() {
    // Closing twice, or before any open, does nothing.
    if (descriptor < 0) return;
    OpenFileTable& files = table();
    std::lock_guard<std::mutex> lock(files.mutex);
    ::close(descriptor);
    descriptor = -1;
    auto keyEntry = files.keys.find(handleId);
    // Without an entry for this id only the descriptor is closed.
    if (keyEntry == files.keys.end()) return;
    FileKey key = keyEntry->second;
    files.keys.erase(keyEntry);
    OpenFile& file = files.files[key];
    for (auto it = file.handles.begin(); it != file.handles.end(); ++it) {
        if (it->id != handleId) continue;
        if (it->deleteOnClose) {
            file.deletePending = true;
            file.deletePath = it->path;
        }
        file.handles.erase(it);
        break;
    }
    // While other handles remain the file and its entry stay.
    if (!file.handles.empty()) return;
    if (file.deletePending) {
        // Only the file that was opened: a file put there since stays.
        FileKey current{};
        // Keys are equal when neither is less than the other; if the path no longer stats, nothing
        // is unlinked.
        if (keyOf(file.deletePath, current) && !(current < key) && !(key < current)) ::unlink(file.deletePath.c_str());
    }
    // The entry goes whether the file was removed or not.
    files.files.erase(key);
}

// Only the existing handles' shares are checked, not the reverse; a path that does not stat, or a
// file no handle holds, answers true, and the last error is set only on refusal.
bool CDiskFile::othersMay(const std::string& path, uint32_t access) {
    FileKey key{};
    if (!keyOf(path, key)) return true;
    OpenFileTable& files = table();
    std::lock_guard<std::mutex> lock(files.mutex);
    auto found = files.files.find(key);
    if (found == files.files.end()) return true;
    for (const OpenHandle& handle : found->second.handles) {
        if (!shares(handle.share, access)) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return false;
        }
    }
    return true;
}

// ---- the stream ----------------------------------------------------------------------

namespace {

[[noreturn]] void throwLastErrno() {
    // errno is mapped first, so throwSystemError gets the Windows-style code setError chose.
    setError(errno);
    throwSystemError(GetLastError(), String(null));
}

// Share codes: 0 shares nothing, 1 reading, 2 reading, writing and deleting; any other code
// throws.
uint32_t shareBits(int32_t share) {
    switch (share) {
        case 0:
            return 0;
        case 1:
            return CDiskFile::shareRead;
        case 2:
            return CDiskFile::shareRead | CDiskFile::shareWrite | CDiskFile::shareDelete;
        default:
            throw CInvalidArgError(String(), String());
    }
}

// Open codes 1 to 3 only; createNew is not among them.
DWORD disposition(int32_t open) {
    switch (open) {
        case 1:
            return CDiskFile::openExisting;
        case 2:
            return CDiskFile::createAlways;
        case 3:
            return CDiskFile::openAlways;
        default:
            throw CInvalidArgError(String(), String());
    }
}

bool servesScheme(IURI* uri) {
    return !uri->hasScheme() || uri->isScheme(String(u"file"));
}

}  // namespace

CDiskIOStream::CDiskIOStream(IURI* uri, int32_t share, int32_t open, int32_t access, bool deleteOnClose) {
    if (!uri) throw CFileNotFoundError();
    location = uri->clone();
    // Another scheme, or a URI with no path, is reported as a missing file.
    if (!servesScheme(uri) || !uri->hasPath()) throw CFileNotFoundError(uri);
    uint32_t shareFlags = shareBits(share);
    DWORD creation = disposition(open);
    uint32_t accessBits = 0;
    // Access bit 1 is reading and bit 2 writing; 0 gives no bits, which CDiskFile::open opens
    // read-only.
    if (access & 1) accessBits |= CDiskFile::readAccess;
    if (access & 2) accessBits |= CDiskFile::writeAccess;
    String path;
    uriToPath(path, uri, true);
    if (path->isEmpty()) throw CFileNotFoundError(uri);
    // The last error picks the exception: not found, access denied (folders and devices included),
    // a link loop when isLinkLoop finds one, else the system error.
    if (!file.open(path.toUTF8(), accessBits, shareFlags, creation, deleteOnClose)) {
        DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) throw CFileNotFoundError(uri);
        if (code == ERROR_ACCESS_DENIED) throw CFileAccessDeniedError(uri);
        if (isLinkLoop(path.toUTF8())) throwLinkLoopError(uri);
        throwSystemError(code, String(null));
    }
    // The mutex exists only once the open has succeeded.
    mutex = createMutex();
}

CDiskIOStream::~CDiskIOStream() {
    file.close();
}

void CDiskIOStream::checkOpen() {
    if (!file.isOpen()) throw CStreamClosedError();
}

int64_t CDiskIOStream::position() {
    CMutexLock lock(mutex);
    checkOpen();
    // Seeking by 0 from the current place reads the position without moving it.
    off_t at = ::lseek(file.getDescriptor(), 0, SEEK_CUR);
    if (at < 0) throwLastErrno();
    return int64_t(at);
}

int64_t CDiskIOStream::size() {
    CMutexLock lock(mutex);
    checkOpen();
    struct stat info {};
    if (::fstat(file.getDescriptor(), &info) != 0) throwLastErrno();
    return int64_t(info.st_size);
}

bool CDiskIOStream::isClosed() {
    CMutexLock lock(mutex);
    return !file.isOpen();
}

void CDiskIOStream::close() {
    CMutexLock lock(mutex);
    file.close();
}

P<IURI> CDiskIOStream::uri() {
    return location;
}

// A short count is returned as it comes, and 0 at the end of the file.
int32_t CDiskIOStream::read(void* buffer, int32_t count) {
    CMutexLock lock(mutex);
    checkOpen();
    if (count <= 0) return 0;
    ssize_t n;
    do n = ::read(file.getDescriptor(), buffer, size_t(count));
    while (n < 0 && errno == EINTR);
    if (n < 0) throwLastErrno();
    return int32_t(n);
}

void CDiskIOStream::readExact(void* buffer, int32_t count) {
    // One read call only: fewer bytes than asked throws, and a negative count expects 0.
    if (read(buffer, count) != std::max(count, 0)) throw CEndOfStreamError();
}

int64_t CDiskIOStream::skip(int64_t count) {
    CMutexLock lock(mutex);
    int64_t total = size();
    int64_t at = position();
    if (count <= 0) return 0;
    // A position beyond the end (after a seek there) leaves nothing to skip.
    int64_t n = at + count > total ? std::max<int64_t>(total - at, 0) : count;
    seekRelative(n);
    return n;
}

void CDiskIOStream::skipExact(int64_t count) {
    if (skip(count) != std::max<int64_t>(count, 0)) throw CEndOfStreamError();
}

bool CDiskIOStream::isEnd() {
    CMutexLock lock(mutex);
    return position() >= size();
}

// Every byte is written or an exception is raised; a partial write moves on by what was taken.
void CDiskIOStream::write(const void* data, int32_t count) {
    CMutexLock lock(mutex);
    checkOpen();
    if (count < 0) throw CInvalidArgError(String("count"), String("CDiskIOStream::write"));
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t left = size_t(count);
    while (left > 0) {
        ssize_t n = ::write(file.getDescriptor(), bytes, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            throwLastErrno();
        }
        // A disk that takes nothing more is full, whatever it says.
        if (n == 0) throwSystemError(ERROR_DISK_FULL, String(null));
        bytes += n;
        left -= size_t(n);
    }
}

// write takes the whole count or throws, so returning count is always exact.
int32_t CDiskIOStream::writeSome(const void* data, int32_t count) {
    write(data, count);
    return count;
}

void CDiskIOStream::flush() {
    CMutexLock lock(mutex);
    checkOpen();
    // fsync asks the system to put the written data on the disk before returning.
    if (::fsync(file.getDescriptor()) != 0) throwLastErrno();
}

P<IStreamMarker> CDiskIOStream::createMarker() {
    P<IStreamMarker> marker;
    return createObjectAs<CMarker>(marker, position());
}

void CDiskIOStream::reset(IStreamMarker* marker) {
    if (!marker) throw CInvalidArgError(String("marker"), String("CDiskIOStream::reset"));
    // A marker of another kind throws in the cast; the stream moves to the position it recorded.
    seek(interfaceCastOrThrow<IMarker>(marker)->getPosition());
}

// No lock and no open check here: the seek methods take both before calling; a negative target is
// refused before lseek.
void CDiskIOStream::moveTo(int64_t target) {
    if (target < 0) throwSystemError(ERROR_NEGATIVE_SEEK, String(null));
    if (::lseek(file.getDescriptor(), off_t(target), SEEK_SET) < 0) throwLastErrno();
}

void CDiskIOStream::seek(int64_t target) {
    CMutexLock lock(mutex);
    checkOpen();
    moveTo(target);
}

void CDiskIOStream::seekFromEnd(int64_t offset) {
    CMutexLock lock(mutex);
    // Example: on a 100-byte file an offset of -200 gives -100, refused as a negative seek.
    moveTo(size() + offset);
}

void CDiskIOStream::seekRelative(int64_t offset) {
    CMutexLock lock(mutex);
    moveTo(position() + offset);
}

// ---- the narrower streams and the factory --------------------------------------------

CDiskInStream::CDiskInStream(IURI* uri, int32_t share) : stream(uri, share, 1, 1, false) {}

// Out streams open with write access only; in streams use read access and openExisting.
CDiskOutStream::CDiskOutStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose)
    : stream(uri, share, open, 2, deleteOnClose) {}

P<CDiskIOStream> createDiskIOStream(IURI* uri, int32_t share, int32_t open, int32_t access, bool deleteOnClose) {
    return makeObject<CDiskIOStream>(uri, share, open, access, deleteOnClose);
}

P<CDiskInStream> createDiskInStream(IURI* uri, int32_t share) {
    return makeObject<CDiskInStream>(uri, share);
}

P<CDiskOutStream> createDiskOutStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose) {
    return makeObject<CDiskOutStream>(uri, share, open, deleteOnClose);
}

// A null URI or a foreign scheme gives null; a served URI that cannot be opened throws from the
// stream's constructor instead.
P<IInStream> CDiskStreamFactory::tryCreateInStream(IURI* uri, int32_t share) {
    if (!uri || !servesScheme(uri)) return nullptr;
    return createDiskInStream(uri, share);
}
P<IResetableInStream> CDiskStreamFactory::tryCreateResetableInStream(IURI* uri, int32_t share) {
    if (!uri || !servesScheme(uri)) return nullptr;
    return createDiskInStream(uri, share);
}
P<ISeekableInStream> CDiskStreamFactory::tryCreateSeekableInStream(IURI* uri, int32_t share) {
    if (!uri || !servesScheme(uri)) return nullptr;
    return createDiskInStream(uri, share);
}
P<IOutStream> CDiskStreamFactory::tryCreateOutStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose) {
    if (!uri || !servesScheme(uri)) return nullptr;
    return createDiskOutStream(uri, share, open, deleteOnClose);
}
P<IResetableOutStream> CDiskStreamFactory::tryCreateResetableOutStream(IURI* uri, int32_t share, int32_t open,
                                                                       bool deleteOnClose) {
    if (!uri || !servesScheme(uri)) return nullptr;
    return createDiskOutStream(uri, share, open, deleteOnClose);
}
P<ISeekableOutStream> CDiskStreamFactory::tryCreateSeekableOutStream(IURI* uri, int32_t share, int32_t open,
                                                                     bool deleteOnClose) {
    if (!uri || !servesScheme(uri)) return nullptr;
    return createDiskOutStream(uri, share, open, deleteOnClose);
}
P<IIOStream> CDiskStreamFactory::tryCreateIOStream(IURI* uri, int32_t share, int32_t open, bool deleteOnClose) {
    if (!uri || !servesScheme(uri)) return nullptr;
    // Access 3 asks for reading and writing.
    return createDiskIOStream(uri, share, open, 3, deleteOnClose);
}
P<IResetableIOStream> CDiskStreamFactory::tryCreateResetableIOStream(IURI* uri, int32_t share, int32_t open,
                                                                     bool deleteOnClose) {
    if (!uri || !servesScheme(uri)) return nullptr;
    return createDiskIOStream(uri, share, open, 3, deleteOnClose);
}
P<ISeekableIOStream> CDiskStreamFactory::tryCreateSeekableIOStream(IURI* uri, int32_t share, int32_t open,
                                                                   bool deleteOnClose) {
    if (!uri || !servesScheme(uri)) return nullptr;
    return createDiskIOStream(uri, share, open, 3, deleteOnClose);
}

}  // namespace vexa::win32
