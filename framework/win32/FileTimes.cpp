#include "framework/win32/FileTimes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <limits>

#include "framework/core/Exception.h"
#include "framework/services/URI.h"
#include "framework/win32/DiskStream.h"
#include "framework/win32/Pathes.h"

namespace vexa::win32 {

namespace {

// Milliseconds since 1900-01-01 00:00 UTC, rounded down.
int64_t millisOf(const struct statx_timestamp& t) {
    constexpr int64_t secondsFrom1900To1970 = 2208988800;
    __int128 millis = (__int128(t.tv_sec) + secondsFrom1900To1970) * 1000 + t.tv_nsec / 1000000;
    if (millis > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
    if (millis < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
    return int64_t(millis);
}

}  // namespace

CFileTimes::CFileTimes(IURI* uri) : vexa::CFileTimes(0, 0, 0, true) {
    String path;
    try {
        if (uri) uriToPath(path, uri, false);
    } catch (const CException&) {
        return;  // a URI that names no file: no times, as for a missing file
    }
    // Opened for reading like any reader, but sharing everything: a file that
    // someone is writing still has its times.
    CDiskFile file;
    if (!file.open(path.toUTF8(), CDiskFile::readAccess,
                   CDiskFile::shareRead | CDiskFile::shareWrite | CDiskFile::shareDelete, CDiskFile::openExisting,
                   false))
        return;
    struct statx info {};
    if (::statx(file.getDescriptor(), "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) return;
    lastAccessTime = millisOf(info.stx_atime);
    lastWriteTime = millisOf(info.stx_mtime);
    creationTime = (info.stx_mask & STATX_BTIME) ? millisOf(info.stx_btime) : lastWriteTime;
}

P<IFileTimes> createFileTimes(IURI* uri) {
    return makeObject<CFileTimes>(uri);
}

}  // namespace vexa::win32
