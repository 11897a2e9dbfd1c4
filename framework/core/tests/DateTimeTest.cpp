/*
 * Tests CDateTime: packing into the 32-bit MS-DOS form, splitting microsecond and millisecond time
 * values into calendar fields in universal and in local time, the three time values of CFileTimes,
 * and now(). The micros helper builds expected inputs counted from 1900 rather than from the Unix
 * epoch. The local-time test swaps the TZ variable and calls tzset, then restores both.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "framework/core/DateTime.h"

using namespace vexa;

namespace {

// Microseconds since 1900-01-01 00:00 UTC of a universal calendar time.
int64_t micros(int year, int month, int day, int hour, int minute, int second) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // Shifts Unix-epoch seconds by 2208988800, the 25567 days (70 years with 17 leap days) of
    // 86400 seconds between 1900 and 1970, then scales to microseconds.
    return (int64_t(timegm(&fields)) + 2208988800LL) * 1000000;
}

void expectFields(const P<CDateTime>& t, int year, int month, int day, int hour, int minute, int second) {
    EXPECT_EQ(t->getYear(), year);
    EXPECT_EQ(t->getMonth(), month);
    EXPECT_EQ(t->getDay(), day);
    EXPECT_EQ(t->getHour(), hour);
    EXPECT_EQ(t->getMinute(), minute);
    EXPECT_EQ(t->getSecond(), second);
}

}  // namespace

TEST(DateTime, PacksTheMsDosForm) {
    CDateTime t(2024, 3, 15, 13, 45, 31);
    // The year counts from 1980 and the seconds are stored halved, so 2024 becomes 44 in bits 25
    // and up and 31 seconds becomes 15; 2044 gives 64, which reaches bit 31.
    EXPECT_EQ(t.toDosDateTime(), (44LL << 25) | (3 << 21) | (15 << 16) | (13 << 11) | (45 << 5) | 15);
    // Years from 2044 on set the sign bit of the 32-bit value.
    EXPECT_LT(CDateTime(2044, 1, 1, 0, 0, 0).toDosDateTime(), 0);
}

TEST(DateTime, SplitsTimeValuesInUniversalTime) {
    expectFields(CDateTime::fromTimeMillis(0, true), 1900, 1, 1, 0, 0, 0);
    // Adding 999999 microseconds shows the fraction is dropped, never rounded up to second 32.
    expectFields(CDateTime::fromTime(micros(2024, 3, 15, 13, 45, 31) + 999999, true), 2024, 3, 15, 13, 45, 31);
    // One microsecond before the origin floors to the previous second instead of truncating toward
    // zero.
    expectFields(CDateTime::fromTime(-1, true), 1899, 12, 31, 23, 59, 59);
    // The values are milliseconds: 1000 is one second after the origin, and getLastAccessTimeValue
    // returns the raw 1000 unchanged.
    P<IFileTimes> times = makeObject<CFileTimes>(0, 1000, micros(2000, 2, 29, 12, 0, 0) / 1000, true);
    expectFields(times->getCreationTime(), 1900, 1, 1, 0, 0, 0);
    expectFields(times->getLastAccessTime(), 1900, 1, 1, 0, 0, 1);
    expectFields(times->getLastWriteTime(), 2000, 2, 29, 12, 0, 0);
    EXPECT_EQ(times->getLastAccessTimeValue(), 1000);
}

TEST(DateTime, LocalTimesApplyTheZone) {
    const char* previous = std::getenv("TZ");
    std::string saved = previous ? previous : "";
    // The POSIX zone is one hour ahead in winter and two in summer, so noon universal reads 13:00
    // in month 1 and 14:00 in month 7.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    expectFields(CDateTime::fromTime(micros(2024, 1, 10, 12, 0, 0), false), 2024, 1, 10, 13, 0, 0);
    expectFields(CDateTime::fromTime(micros(2024, 7, 10, 12, 0, 0), false), 2024, 7, 10, 14, 0, 0);
    P<IFileTimes> local = createFileTimes(micros(2024, 7, 10, 12, 0, 0) / 1000, 0, 0);
    expectFields(local->getCreationTime(), 2024, 7, 10, 14, 0, 0);
    if (previous)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(DateTime, NowIsTheCurrentUniversalTime) {
    std::time_t before = std::time(nullptr);
    P<CDateTime> now = CDateTime::now();
    // now() is compared with the universal year of a time taken just before the call.
    std::tm fields{};
    gmtime_r(&before, &fields);
    EXPECT_EQ(now->getYear(), fields.tm_year + 1900);
    EXPECT_GE(now->getMonth(), 1);
}
