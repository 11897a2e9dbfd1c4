#include "framework/win32/SafeSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/services/URI.h"
#include "framework/win32/DiskStream.h"
#include "framework/win32/Pathes.h"
#include "framework/win32/SystemError.h"

namespace vexa::win32 {

namespace {

[[noreturn]] void raise(int err, IURI* uri) {
    if (err == EACCES || err == EPERM || err == EISDIR) throw CFileAccessDeniedError(uri);
    setLastErrorFromErrno(err);
    throwSystemError(GetLastError(), String(null), uri);
}

std::string nativePath(IURI* uri) {
    if (!uri) throw CFileNotFoundError();
    if (uri->hasScheme() && !uri->isScheme(String(u"file"))) throw CFileNotFoundError(uri);
    String path;
    uriToPath(path, uri, false);
    if (path->isEmpty()) throw CFileNotFoundError(uri);
    return path.toUTF8();
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A link is followed so that the file it names is replaced and the link kept.
std::string resolveLink(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved)) return path;
    return resolved;
}

// The data of a save before it is renamed into place.
// Writes every byte, at the file's own position, or at offset where it is not negative.
void writeAll(int descriptor, const uint8_t* bytes, size_t left, int64_t offset, IURI* target) {
    while (left > 0) {
        ssize_t n = offset < 0 ? ::write(descriptor, bytes, left) : ::pwrite(descriptor, bytes, left, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            raise(errno, target);
        }
        if (n == 0) throwSystemError(ERROR_DISK_FULL, String(null));
        bytes += n;
        left -= size_t(n);
        if (offset >= 0) offset += n;
    }
}

class CTemporaryOutStream : public CObject, public virtual IOutStream {
public:
    CTemporaryOutStream(int descriptor, IURI* target) : descriptor(descriptor), target(target) {}

    int64_t position() override { return written; }
    int64_t size() override { return written; }
    bool isClosed() override { return closed; }
    // The file itself stays open: the save closes it once the data is on the disk.
    void close() override { closed = true; }
    P<IURI> uri() override { return target; }

    void write(const void* data, int32_t count) override {
        if (closed) throw CStreamClosedError();
        if (count < 0) throw CInvalidArgError(String("count"), String("CTemporaryOutStream::write"));
        writeAll(descriptor, static_cast<const uint8_t*>(data), size_t(count), -1, target.get());
        written += count;
    }
    int32_t writeSome(const void* data, int32_t count) override {
        write(data, count);
        return count;
    }
    // The save pushes everything to the disk before the rename.
    void flush() override {
        if (closed) throw CStreamClosedError();
    }
    // Nothing is held back.
    void finish() {}

private:
    int descriptor;
    P<IURI> target;
    int64_t written = 0;
    bool closed = false;
};

// The same for writers that go back to fill in sizes after the data (a
// chunk file), so that a large file is written as it is made instead of
// being made whole in memory first. Writes are gathered into blocks.
class CResetableTemporaryOutStream : public CObject, public virtual IResetableOutStream {
public:
    CResetableTemporaryOutStream(int descriptor, IURI* target) : descriptor(descriptor), target(target) {}

    int64_t position() override { return at; }
    int64_t size() override { return end; }
    bool isClosed() override { return closed; }
    // The file itself stays open: the save closes it once the data is on the disk.
    void close() override {
        if (closed) return;
        finish();
        closed = true;
    }
    P<IURI> uri() override { return target; }

    void write(const void* data, int32_t count) override {
        if (closed) throw CStreamClosedError();
        if (count < 0) throw CInvalidArgError(String("count"), String("CResetableTemporaryOutStream::write"));
        // A write after going back starts a block of its own.
        if (at != blockStart + int64_t(block.size())) {
            finish();
            blockStart = at;
        }
        const auto* bytes = static_cast<const uint8_t*>(data);
        block.insert(block.end(), bytes, bytes + count);
        at += count;
        end = std::max(end, at);
        if (block.size() >= blockSize) finish();
    }
    int32_t writeSome(const void* data, int32_t count) override {
        write(data, count);
        return count;
    }
    // The save pushes everything to the disk before the rename.
    void flush() override {
        if (closed) throw CStreamClosedError();
    }

    P<IStreamMarker> createMarker() override { return makeObject<CMarker>(at); }
    void reset(IStreamMarker* marker) override {
        if (closed) throw CStreamClosedError();
        auto* mark = dynamic_cast<CMarker*>(marker);
        if (!mark) throw CInvalidArgError(String("marker"), String("CResetableTemporaryOutStream::reset"));
        finish();
        at = blockStart = mark->position;
    }

    // Writes the gathered block where it belongs.
    void finish() {
        writeAll(descriptor, block.data(), block.size(), blockStart, target.get());
        blockStart += int64_t(block.size());
        block.clear();
    }

private:
    class CMarker : public CObject, public virtual IStreamMarker {
    public:
        explicit CMarker(int64_t position) : position(position) {}
        void discard() override {}
        const int64_t position;
    };

    static constexpr size_t blockSize = size_t(256) << 10;
    int descriptor;
    P<IURI> target;
    std::vector<uint8_t> block;
    int64_t blockStart = 0;
    int64_t at = 0;
    int64_t end = 0;
    bool closed = false;
};

// A new file beside the target under a name nobody can guess, created
// exclusively so that nothing already there is ever written through.
int createTemporary(const std::string& folder, const std::string& target, mode_t mode, std::string& name, IURI* uri) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::string base = target.substr(target.rfind('/') + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix;
        for (int i = 0; i < 8; ++i) suffix += letters[random() % (sizeof letters - 1)];
        name = folder + "/." + base + "." + suffix + ".tmp";
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) return fd;
        if (errno != EEXIST && errno != EINTR) raise(errno, uri);
    }
    raise(EEXIST, uri);
}

void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Only makes the rename durable sooner; the data is already safe.
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

namespace {

template <class Stream, class Writer>
void replaceFile(IURI* target, const Writer& write) {
    std::string path = resolveLink(nativePath(target));
    if (!CDiskFile::othersMay(path, CDiskFile::writeAccess)) throwSystemError(GetLastError(), String(null), target);
    std::string folder = folderOf(path);

    struct stat existing {};
    bool replacing = ::stat(path.c_str(), &existing) == 0;
    if (replacing && !S_ISREG(existing.st_mode)) throw CFileAccessDeniedError(target);
    // A new file gets the permissions the user's mask gives; a replaced one
    // keeps its own, and until then the data is for the owner's eyes only.
    std::string temporary;
    int fd = createTemporary(folder, path, replacing ? 0600 : 0666, temporary, target);
    try {
        P<Stream> stream = makeObject<Stream>(fd, target);
        write(*stream);
        stream->finish();
        if (::fsync(fd) != 0) raise(errno, target);
        if (replacing && ::fchmod(fd, existing.st_mode & 07777) != 0) raise(errno, target);
        int closing = ::close(fd);
        fd = -1;
        if (closing != 0) raise(errno, target);
        if (::rename(temporary.c_str(), path.c_str()) != 0) raise(errno, target);
    } catch (...) {
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    syncFolder(folder);
}

}  // namespace

void saveFile(IURI* target, const std::function<void(IOutStream&)>& write) {
    replaceFile<CTemporaryOutStream>(target, write);
}

void saveFileResetable(IURI* target, const std::function<void(IResetableOutStream&)>& write) {
    replaceFile<CResetableTemporaryOutStream>(target, write);
}

void createPrivateFile(IURI* uri) {
    std::string path = nativePath(uri);
    if (!CDiskFile::othersMay(path, CDiskFile::deleteAccess)) throwSystemError(GetLastError(), String(null), uri);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) raise(errno, uri);
    int fd;
    do fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) raise(errno, uri);
    ::close(fd);
}

}  // namespace vexa::win32
