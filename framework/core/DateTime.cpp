#include "framework/core/DateTime.h"

#include <ctime>
#include <limits>

namespace vexa {

namespace {

constexpr int64_t secondsFrom1900To1970 = 2208988800;
constexpr int64_t microsPerSecond = 1000000;

// The calendar conversion stands in for the time manager of the platform
// layer, which is not built yet: the C library's, in UTC or the process's
// local zone.
P<CDateTime> fromCalendar(int64_t microseconds, bool universal) {
    int64_t seconds = microseconds / microsPerSecond;
    if (microseconds % microsPerSecond < 0) --seconds;  // floor, also before 1900
    std::time_t t = std::time_t(seconds - secondsFrom1900To1970);
    std::tm fields{};
    bool ok = universal ? gmtime_r(&t, &fields) != nullptr : localtime_r(&t, &fields) != nullptr;
    if (!ok) return makeObject<CDateTime>();
    return makeObject<CDateTime>(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour,
                                 fields.tm_min, fields.tm_sec);
}

}  // namespace

P<CDateTime> CDateTime::now() {
    std::timespec current{};
    clock_gettime(CLOCK_REALTIME, &current);
    int64_t seconds = int64_t(current.tv_sec) + secondsFrom1900To1970;
    return fromCalendar(seconds * microsPerSecond + current.tv_nsec / 1000, true);
}

P<CDateTime> CDateTime::fromTime(int64_t microseconds, bool universal) {
    return fromCalendar(microseconds, universal);
}

P<CDateTime> CDateTime::fromTimeMillis(int64_t milliseconds, bool universal) {
    // Saturated rather than overflowed: such times lie far outside any calendar.
    int64_t microseconds = 0;
    if (__builtin_mul_overflow(milliseconds, int64_t(1000), &microseconds))
        microseconds = milliseconds < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return fromTime(microseconds, universal);
}

int64_t CDateTime::toDosDateTime() const {
    uint32_t packed = uint32_t(year - 1980) << 25 | uint32_t(month) << 21 | uint32_t(day) << 16 | uint32_t(hour) << 11 |
                      uint32_t(minute) << 5 | uint32_t(second / 2);
    return int64_t(int32_t(packed));
}

P<IFileTimes> createFileTimes(int64_t creationTime, int64_t lastAccessTime, int64_t lastWriteTime) {
    P<IFileTimes> out;
    return createObjectAs<CFileTimes>(out, creationTime, lastAccessTime, lastWriteTime, false);
}

}  // namespace vexa
