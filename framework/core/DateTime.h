// Calendar values and file times. A time value is a signed 64-bit count of
// microseconds since 1900-01-01 00:00 UTC; file times are signed 64-bit
// milliseconds since the same instant.
#pragma once

#include <cstdint>

#include "framework/core/Create.h"

namespace vexa {

class CDateTime : public CObject {
public:
    CDateTime() = default;
    CDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
        : year(year), month(month), day(day), hour(hour), minute(minute), second(second) {}

    // The current universal time.
    static P<CDateTime> now();
    // The calendar fields of a time value, in universal time or in the local
    // time zone (with its daylight saving).
    static P<CDateTime> fromTime(int64_t microseconds, bool universal);
    static P<CDateTime> fromTimeMillis(int64_t milliseconds, bool universal);

    int32_t getYear() const { return year; }
    int32_t getMonth() const { return month; }
    int32_t getDay() const { return day; }
    int32_t getHour() const { return hour; }
    int32_t getMinute() const { return minute; }
    int32_t getSecond() const { return second; }

    // The packed MS-DOS form, computed in 32 bits (years after 2107 wrap) and
    // sign-extended.
    int64_t toDosDateTime() const;

private:
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
};

class IFileTimes : public virtual IBase {
public:
    virtual P<CDateTime> getCreationTime() = 0;
    virtual P<CDateTime> getLastAccessTime() = 0;
    virtual P<CDateTime> getLastWriteTime() = 0;
    virtual int64_t getCreationTimeValue() = 0;
    virtual int64_t getLastAccessTimeValue() = 0;
    virtual int64_t getLastWriteTimeValue() = 0;
};

// The calendar forms are universal when `universalTime` is set, local otherwise.
class CFileTimes : public CObject, public IFileTimes {
public:
    CFileTimes(int64_t creationTime, int64_t lastAccessTime, int64_t lastWriteTime, bool universalTime)
        : creationTime(creationTime),
          lastAccessTime(lastAccessTime),
          lastWriteTime(lastWriteTime),
          universalTime(universalTime) {}

    P<CDateTime> getCreationTime() override { return CDateTime::fromTimeMillis(creationTime, universalTime); }
    P<CDateTime> getLastAccessTime() override { return CDateTime::fromTimeMillis(lastAccessTime, universalTime); }
    P<CDateTime> getLastWriteTime() override { return CDateTime::fromTimeMillis(lastWriteTime, universalTime); }
    int64_t getCreationTimeValue() override { return creationTime; }
    int64_t getLastAccessTimeValue() override { return lastAccessTime; }
    int64_t getLastWriteTimeValue() override { return lastWriteTime; }

protected:
    int64_t creationTime;
    int64_t lastAccessTime;
    int64_t lastWriteTime;
    bool universalTime;
};

// File times in the local time zone.
P<IFileTimes> createFileTimes(int64_t creationTime, int64_t lastAccessTime, int64_t lastWriteTime);

}  // namespace vexa
