// The clock and calendar service. A time value is a signed 64-bit count of
// microseconds since 1900-01-01 00:00:00, universal time unless an operation
// says local; its millisecond form is that count divided by 1,000.
#pragma once

#include <cstdint>

#include "framework/core/GlobalObjFactory.h"
#include "framework/core/String.h"

namespace vexa {

// The calendar form of a time value: fourteen 32-bit words, the two offsets
// taking two each.
struct DateTimeRecord {
    int32_t year = 0;
    int32_t month = 0;   // 1 to 12
    int32_t day = 0;     // 1 to 31
    int32_t hour = 0;    // 0 to 23
    int32_t minute = 0;  // 0 to 59
    int32_t second = 0;  // 0 to 59
    int32_t millisecond = 0;
    int32_t microsecond = 0;  // within the millisecond
    int32_t dayOfWeek = 0;    // 0 = Sunday
    int32_t zoneOffset = 0;   // minutes, local minus universal
    // Microseconds: the zone's offset without daylight saving, and the offset
    // that applied at that instant.
    int64_t standardZoneOffset = 0;
    int64_t effectiveZoneOffset = 0;
};
static_assert(sizeof(DateTimeRecord) == 56, "fourteen 32-bit words");

// No operation raises an error. Conversions whose result lies beyond the
// 64-bit range give the nearest value it holds.
class ITimeManager : public virtual IBase {
public:
    virtual int64_t getCurrentTimeMillis() = 0;
    virtual int64_t getCurrentTime() = 0;
    // The current time to the second (the millisecond word stays 0); the local
    // record carries the zone offset in minutes.
    virtual DateTimeRecord& getLocalTime(DateTimeRecord& out) = 0;
    virtual DateTimeRecord& getSystemTime(DateTimeRecord& out) = 0;
    // To the second, without offsets; `out` becomes a copy of `in` when the
    // time cannot be converted.
    virtual DateTimeRecord& localToUniversal(DateTimeRecord& out, const DateTimeRecord& in) = 0;
    virtual DateTimeRecord& universalToLocal(DateTimeRecord& out, const DateTimeRecord& in) = 0;
    // The local calendar time of a universal time, with both zone offsets.
    virtual DateTimeRecord& millisToLocalDateTime(DateTimeRecord& out, int64_t millis) = 0;
    virtual DateTimeRecord& timeToLocalDateTime(DateTimeRecord& out, int64_t time) = 0;
    // The calendar form of a value as it is, offsets 0. Neither these nor the
    // two above write the zone-offset word.
    virtual DateTimeRecord& millisToUniversalDateTime(DateTimeRecord& out, int64_t millis) = 0;
    virtual DateTimeRecord& timeToUniversalDateTime(DateTimeRecord& out, int64_t time) = 0;
    // The universal time of a local calendar time (to the millisecond). Fields
    // out of their range carry over into the next larger one (month 13 is
    // January of the next year).
    virtual int64_t localDateTimeToTime(const DateTimeRecord& local) = 0;
    virtual int64_t localDateTimeToMillis(const DateTimeRecord& local) = 0;
    // The value of a calendar time taken as it is; the record receives its
    // day of the week.
    virtual int64_t universalDateTimeToMillis(DateTimeRecord& universal) = 0;
    virtual int64_t universalDateTimeToTime(DateTimeRecord& universal) = 0;
    // Microseconds, local minus universal.
    virtual int64_t getStandardZoneOffset() = 0;
    virtual int64_t getZoneOffset(int64_t time) = 0;
    virtual int64_t universalToLocalTime(int64_t time) = 0;
    virtual int64_t localToUniversalTime(int64_t time) = 0;
    // The value as it is, in the user's short date form, time of day without
    // seconds, or both joined by a blank; the empty string when the date (or
    // the time) cannot be formatted.
    virtual String& formatDate(String& out, int64_t time) = 0;
    virtual String& formatTime(String& out, int64_t time) = 0;
    virtual String& formatDateTime(String& out, int64_t time) = 0;
};

template <>
struct Creator<ITimeManager> {
    using Type = ITimeManager;
    static P<ITimeManager>& create(P<ITimeManager>& out);
};

}  // namespace vexa
