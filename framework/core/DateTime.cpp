#include "framework/core/DateTime.h"

#include <limits>

#include "framework/core/TimeManager.h"

namespace vexa {

namespace {

P<CDateTime> fromRecord(const DateTimeRecord& record) {
    return makeObject<CDateTime>(record.year, record.month, record.day, record.hour, record.minute, record.second);
}

}  // namespace

P<CDateTime> CDateTime::now() {
    DateTimeRecord record;
    return fromRecord(get<ITimeManager>()->getSystemTime(record));
}

P<CDateTime> CDateTime::fromTime(int64_t microseconds, bool universal) {
    DateTimeRecord record;
    P<ITimeManager>& times = get<ITimeManager>();
    if (universal) return fromRecord(times->timeToUniversalDateTime(record, microseconds));
    return fromRecord(times->timeToLocalDateTime(record, microseconds));
}

P<CDateTime> CDateTime::fromTimeMillis(int64_t milliseconds, bool universal) {
    // Saturated rather than overflowed: such times lie far outside any calendar.
    int64_t microseconds = 0;
    // Example: 1500 ms gives 1500000 µs; only magnitudes beyond about 9.22e15 ms overflow and are
    // clamped by sign.
    if (__builtin_mul_overflow(milliseconds, int64_t(1000), &microseconds))
        microseconds = milliseconds < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return fromTime(microseconds, universal);
}

int64_t CDateTime::toDosDateTime() const {
    // Layout from the top bit: year-1980 in 7 bits, month 4, day 5, hour 5, minute 6, seconds
    // halved in 5, so odd seconds round down; 2000-01-01 00:00:00 packs to 673251328.
    uint32_t packed = uint32_t(year - 1980) << 25 | uint32_t(month) << 21 | uint32_t(day) << 16 | uint32_t(hour) << 11 |
                      uint32_t(minute) << 5 | uint32_t(second / 2);
    // Going through int32 sign-extends bit 31, which year-1980 sets from 2044 on (64 << 25 =
    // 2^31), so such dates come out negative.
    return int64_t(int32_t(packed));
}

P<IFileTimes> createFileTimes(int64_t creationTime, int64_t lastAccessTime, int64_t lastWriteTime) {
    P<IFileTimes> out;
    // The trailing false makes every calendar form of these times local.
    return createObjectAs<CFileTimes>(out, creationTime, lastAccessTime, lastWriteTime, false);
}

}  // namespace vexa
