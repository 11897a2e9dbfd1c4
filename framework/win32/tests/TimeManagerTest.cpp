/*
 * Checks the time manager's conversions between time values and file times, calendar records,
 * local zone times and formatted text. Time values are signed 64-bit microsecond counts from
 * 1900-01-01 00:00 UTC. It also checks the Windows version tests and the comparison against zone
 * transition rules. Expected values come from tables, or independently from the C library through
 * utc. Zone tests run on TimeZoneTest, which sets TZ for each case and restores it afterwards; its
 * rulesOnly manager, built with empty entry points, exercises the path without the platform's zone
 * conversions.
 */
#include "framework/win32/TimeManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

using namespace vexa;
using namespace vexa::win32;

namespace {

constexpr int64_t minTime = std::numeric_limits<int64_t>::min();
constexpr int64_t maxTime = std::numeric_limits<int64_t>::max();
// One hour and one minute in microseconds, the unit of time values and of the offsets
// getZoneOffset returns.
constexpr int64_t hour = 3600000000LL;
constexpr int64_t minute = 60000000LL;
// DWORD(-1) as a version part: the tables show that a comparison containing it in the pair that
// applies never succeeds.
constexpr DWORD never = DWORD(-1);

// Microseconds since 1900 of a universal calendar time, through the C library.
int64_t utc(int year, int month, int day, int h = 0, int m = 0, int s = 0) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = h;
    fields.tm_min = m;
    fields.tm_sec = s;
    // 2208988800 is the number of seconds from 1900 to 1970: 25567 days of 86400 s. So utc(1900,
    // 1, 1) gets -2208988800 from timegm and returns 0.
    return (int64_t(timegm(&fields)) + 2208988800LL) * 1000000;
}

// The microsecond, day-of-week and zone offset fields are left as DateTimeRecord leaves them.
DateTimeRecord record(int year, int month, int day, int h = 0, int m = 0, int s = 0, int ms = 0) {
    DateTimeRecord r;
    r.year = year;
    r.month = month;
    r.day = day;
    r.hour = h;
    r.minute = m;
    r.second = s;
    r.millisecond = ms;
    return r;
}

// Prints the fields in the order year-month-day, hour:minute:second, millisecond, microsecond,
// then wN for the day of the week, so tables can compare whole records as text.
std::string text(const DateTimeRecord& r) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%d-%02d-%02d %02d:%02d:%02d.%03d.%03d w%d", r.year, r.month, r.day, r.hour,
                  r.minute, r.second, r.millisecond, r.microsecond, r.dayOfWeek);
    return buffer;
}

// Floor division by 1000, where / alone truncates toward zero. For example, -1 gives 0 - 1 = -1,
// and -1000 gives -1 - 0 = -1.
int64_t floorMillis(int64_t time) {
    return time / 1000 - (time % 1000 < 0 ? 1 : 0);
}

// Splits 64-bit ticks into the low and high DWORD halves of FILETIME; ticksOf joins them back.
FILETIME fileTime(uint64_t ticks) {
    return FILETIME{DWORD(ticks), DWORD(ticks >> 32)};
}

uint64_t ticksOf(const FILETIME& t) {
    return uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime;
}

// Runs a test in a zone of the zone database, whatever the machine's zone.
class TimeZoneTest : public ::testing::Test {
protected:
    // Tests are skipped when the zone database is missing. TZ is saved so TearDown can restore it,
    // or unset it if it was not set.
    void SetUp() override {
        if (::access("/usr/share/zoneinfo/Europe/Berlin", R_OK) != 0) GTEST_SKIP() << "no zone database";
        const char* previous = std::getenv("TZ");
        hadZone = previous != nullptr;
        if (hadZone) savedZone = previous;
    }
    void TearDown() override {
        if (hadZone)
            ::setenv("TZ", savedZone.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // tzset makes the C library reread TZ. Without it, later local conversions could still use the
    // previous zone.
    static void useZone(const char* zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }

    P<CTimeManager> times = makeObject<CTimeManager>();
    // The same manager as on a platform without the zone conversions.
    P<CTimeManager> rulesOnly = makeObject<CTimeManager>(CTimeManager::EntryPoints{});

private:
    std::string savedZone;
    bool hadZone = false;
};

}  // namespace

TEST(TimeManager, FileTimesConvertAndRoundDown) {
    // File time ticks are 100 ns counted from 1601-01-01. From 1601 to 1900 is 299 years with 72
    // leap days, 109207 days in all, so 9435484800 s, or this many ticks.
    constexpr uint64_t fileTimeOf1900 = 94354848000000000ULL;
    // Ticks become a time value by flooring to microseconds and become millis by flooring to
    // milliseconds. 10000019 ticks past 1900 are 1000001.9 µs, giving 1000001 and 1000. 10001
    // ticks before are -1000.1 µs, giving -1001 and -2. ~0 is read as unsigned:
    // 1844674407370955161 µs past 1601.
    struct Case {
        uint64_t ticks;
        int64_t time;
        int64_t millis;
    } cases[] = {
        {fileTimeOf1900, 0, 0},
        {fileTimeOf1900 + 10000019, 1000001, 1000},
        {fileTimeOf1900 - 1, -1, -1},  // before 1900: toward the earlier instant
        {fileTimeOf1900 - 10000, -1000, -1},
        {fileTimeOf1900 - 10001, -1001, -2},
        {0, -9435484800000000LL, -9435484800000LL},  // 1601-01-01
        {~0ULL, 1835238922570955161LL, 1835238922570955LL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(fileTimeToTime(fileTime(c.ticks)), c.time);
        EXPECT_EQ(fileTimeToMillis(fileTime(c.ticks)), c.millis);
    }
    // 2000-01-01 00:00 UTC.
    EXPECT_EQ(fileTimeToMillis(fileTime(125911584000000000ULL)), 3155673600000LL);

    // Converting back, each microsecond becomes 10 ticks. Times before 1601 clamp to tick 0, and
    // maxTime gives 2^63-1 ticks instead of a wrapped value. Example: 912879503999999000 plus
    // 9435484800000000 is 922314988799999000 µs since 1601, which is 9223149887999990000 ticks.
    struct Back {
        int64_t time;
        uint64_t ticks;
    } backs[] = {
        {0, fileTimeOf1900},
        {-1, fileTimeOf1900 - 10},
        {-9435484800000000LL, 0},
        {-9435484800000001LL, 0},  // before 1601: the first file time
        {minTime, 0},
        {maxTime, uint64_t(maxTime)},                    // past the last one the platform reads
        {912879503999999000LL, 9223149887999990000ULL},  // 30827-12-31 23:59:59.999
    };
    for (const Back& b : backs) {
        SCOPED_TRACE(b.time);
        EXPECT_EQ(ticksOf(timeToFileTime(b.time)), b.ticks);
    }
    for (int64_t time : {int64_t(0), int64_t(-1), int64_t(123456789012345), int64_t(-9435484800000000LL)})
        EXPECT_EQ(fileTimeToTime(timeToFileTime(time)), time);
}

TEST(TimeManager, VersionTests) {
    auto version = [](DWORD platform, DWORD major, DWORD minor) {
        OSVERSIONINFOW v{};
        v.dwOSVersionInfoSize = sizeof v;
        // Platform id 2 is VER_PLATFORM_WIN32_NT and 1 is VER_PLATFORM_WIN32_WINDOWS, so nineX is
        // version 4.10 of the latter.
        v.dwPlatformId = platform;
        v.dwMajorVersion = major;
        v.dwMinorVersion = minor;
        return v;
    };
    OSVERSIONINFOW nt51 = version(2, 5, 1), nt60 = version(2, 6, 0), nt100 = version(2, 10, 0),
                   nineX = version(1, 4, 10);
    // NT versions are compared against the NT pair and others against the other pair, major first,
    // then minor: 4.10 is below 4.90 but above 3.95. A never in either part of the pair that
    // applies makes the answer false, even when the major alone would pass, as 10 against 6.never
    // shows.
    struct Case {
        const OSVERSIONINFOW& v;
        DWORD ntMajor, ntMinor, otherMajor, otherMinor;
        bool atLeast;
    } cases[] = {
        {nt51, 6, 0, never, never, false},   {nt60, 6, 0, never, never, true}, {nt100, 6, 0, never, never, true},
        {nineX, 6, 0, never, never, false},  {nt51, 5, 1, never, never, true}, {nt51, 5, 2, never, never, false},
        {nt100, 10, 1, never, never, false}, {nt100, never, 0, 4, 0, false},   {nt100, 6, never, 4, 0, false},
        {nineX, never, never, 4, 10, true},  {nineX, 5, 0, 4, 90, false},      {nineX, 5, 0, 3, 95, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.v.dwPlatformId) + ":" + std::to_string(c.v.dwMajorVersion) + "." +
                     std::to_string(c.v.dwMinorVersion) + " vs " + std::to_string(c.ntMajor) + "." +
                     std::to_string(c.ntMinor));
        EXPECT_EQ(isWindowsVersionAtLeast(c.v, c.ntMajor, c.ntMinor, c.otherMajor, c.otherMinor), c.atLeast);
    }
    // isWindowsVersion asks for an exact NT major and minor; the 9x record does not match even
    // with equal numbers.
    EXPECT_TRUE(isWindowsVersion(nt100, 10, 0));
    EXPECT_FALSE(isWindowsVersion(nt100, 6, 0));
    EXPECT_TRUE(isWindowsVersion(nt60, 6, 0));
    EXPECT_FALSE(isWindowsVersion(nt60, 6, 1));
    EXPECT_FALSE(isWindowsVersion(nt100, 10, never));
    EXPECT_FALSE(isWindowsVersion(nineX, 4, 10));

    // This system answers as Windows 10 does.
    EXPECT_TRUE(isWindowsNT());
    // These overloads take no version record and read the running system's version.
    EXPECT_TRUE(isWindowsVersionAtLeast(6, 0, never, never));
    EXPECT_TRUE(isWindowsVersionAtLeast(10, 0, never, never));
    EXPECT_FALSE(isWindowsVersionAtLeast(10, 1, never, never));
    EXPECT_TRUE(isWindowsVersion(10, 0));
}

// Day of week counts from Sunday as 0: 1900-01-01 was a Monday, hence w1. The calendar is
// proleptic Gregorian with a year 0 and negative years, so 1600 and 2000 have 29 February while
// 1900 does not.
TEST(TimeManager, TimeValuesSplitIntoTheCalendar) {
    struct Case {
        int64_t time;
        const char* fields;
    } cases[] = {
        {0, "1900-01-01 00:00:00.000.000 w1"},
        {1000001, "1900-01-01 00:00:01.000.001 w1"},
        {-1, "1899-12-31 23:59:59.999.999 w0"},
        {5097600000000LL, "1900-03-01 00:00:00.000.000 w4"},  // 1900 has no 29 February
        {3160771200000000LL, "2000-02-29 00:00:00.000.000 w2"},
        {3918203130123456LL, "2024-02-29 13:45:30.123.456 w4"},
        {-9435484800000000LL, "1601-01-01 00:00:00.000.000 w1"},
        {-9461966400000000LL, "1600-02-29 12:00:00.000.000 w2"},
        {-59953046400000000LL, "0-03-01 00:00:00.000.000 w3"},
        {-59958230400001000LL, "-1-12-31 23:59:59.999.000 w5"},
        {912879503999999000LL, "30827-12-31 23:59:59.999.000 w5"},
        {maxTime, "294177-01-09 04:00:54.775.807 w4"},
        {minTime, "-290378-12-22 19:59:05.224.192 w4"},
    };
    P<CTimeManager> times = makeObject<CTimeManager>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        DateTimeRecord r;
        // Sentinel values: the split must zero both the standard and the effective offset but
        // leave zoneOffset at 77.
        r.zoneOffset = 77;
        r.standardZoneOffset = r.effectiveZoneOffset = 5;
        times->timeToUniversalDateTime(r, c.time);
        EXPECT_EQ(text(r), c.fields);
        EXPECT_EQ(r.standardZoneOffset, 0);
        EXPECT_EQ(r.effectiveZoneOffset, 0);
        EXPECT_EQ(r.zoneOffset, 77);  // not this routine's word

        // Back to the millisecond, with the day of the week written.
        r.dayOfWeek = 9;
        int64_t millis = floorMillis(c.time);
        // The record form keeps only milliseconds, so the expected time is the floored millisecond
        // times 1000. For minTime, floorMillis gives -9223372036854776, and that times 1000 lies
        // below the int64 range, so the conversion saturates at minTime instead.
        EXPECT_EQ(times->universalDateTimeToTime(r), c.time == minTime ? minTime : millis * 1000);
        // Unchanged text means the conversion wrote the correct day over the 9 in dayOfWeek and
        // altered no other field.
        EXPECT_EQ(text(r), c.fields);
        EXPECT_EQ(times->universalDateTimeToMillis(r), millis);
    }
    DateTimeRecord r;
    EXPECT_EQ(text(times->millisToUniversalDateTime(r, 3155673600000LL)), "2000-01-01 00:00:00.000.000 w6");
    // Milliseconds beyond the range of time values give its ends.
    EXPECT_EQ(text(times->millisToUniversalDateTime(r, maxTime / 10)), "294177-01-09 04:00:54.775.807 w4");
    EXPECT_EQ(text(times->millisToUniversalDateTime(r, minTime / 10)), "-290378-12-22 19:59:05.224.192 w4");
}

TEST(TimeManager, CalendarFieldsCarryOverAndSaturate) {
    P<CTimeManager> times = makeObject<CTimeManager>();
    // Out-of-range fields carry into the next larger unit. Month 13 becomes January of the next
    // year, and month 0 becomes the previous December. Day 0 becomes the last day of the previous
    // month, and 30 February 2024 becomes 1 March. Hour 24 becomes the next day, and 1500 ms
    // becomes one and a half seconds. Years beyond 294177 or below -290378 saturate to maxTime or
    // minTime.
    struct Case {
        DateTimeRecord fields;
        int64_t time;
    } cases[] = {
        {record(2020, 13, 1), utc(2021, 1, 1)},
        {record(2021, 0, 1), utc(2020, 12, 1)},
        {record(2021, 3, 0), utc(2021, 2, 28)},
        {record(2024, 2, 30), utc(2024, 3, 1)},
        {record(2021, 1, 1, 24), utc(2021, 1, 2)},
        {record(2021, 1, 1, 0, -1), utc(2020, 12, 31, 23, 59)},
        {record(2021, 1, 1, 0, 0, 0, 1500), utc(2021, 1, 1, 0, 0, 1) + 500000},
        {record(std::numeric_limits<int32_t>::max(), 12, 31), maxTime},
        {record(std::numeric_limits<int32_t>::min(), 1, 1), minTime},
        {record(300000, 1, 1), maxTime},
        {record(-300000, 1, 1), minTime},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(text(c.fields));
        EXPECT_EQ(times->universalDateTimeToTime(c.fields), c.time);
    }
    // The microsecond and offset words play no part.
    DateTimeRecord r = record(2021, 1, 1);
    r.microsecond = 999;
    r.zoneOffset = 60;
    r.effectiveZoneOffset = hour;
    EXPECT_EQ(times->universalDateTimeToTime(r), utc(2021, 1, 1));
}

TEST(TimeManager, ZoneTransitionsCompareByMonthDayAndTime) {
    // SYSTEMTIME fields run year, month, day of week, day, hour, minute, second, millisecond. With
    // year 0, as here, day is the week number 1 to 5 of that weekday in the month, 5 meaning the
    // last one.
    SYSTEMTIME lastSundayOfMarch{0, 3, 0, 5, 2, 0, 0, 0};
    SYSTEMTIME secondSundayOfMarch{0, 3, 0, 2, 2, 0, 0, 0};
    SYSTEMTIME firstSundayOfNovember{0, 11, 0, 1, 2, 0, 0, 0};
    SYSTEMTIME fourthSaturdayOfFebruary{0, 2, 6, 4, 23, 30, 0, 0};
    // Week number 0 names no occurrence, and the record tested against it compares as after it.
    SYSTEMTIME noOccurrence{0, 3, 0, 0, 2, 0, 0, 0};
    // The result is -1, 0 or 1 as the record is before, at or after the rule's instant in the
    // record's own year, down to the millisecond: 02:00:00.001 on 2021-03-28 is already after.
    struct Case {
        DateTimeRecord time;
        const SYSTEMTIME& rule;
        int expected;
    } cases[] = {
        {record(2021, 3, 28, 2, 0, 0), lastSundayOfMarch, 0},
        {record(2021, 3, 28, 2, 0, 1), lastSundayOfMarch, 1},
        {record(2021, 3, 28, 2, 0, 0, 1), lastSundayOfMarch, 1},
        {record(2021, 3, 28, 1, 59, 59, 999), lastSundayOfMarch, -1},
        {record(2021, 3, 28, 2, 1), lastSundayOfMarch, 1},
        {record(2021, 3, 28, 3, 0), lastSundayOfMarch, 1},
        {record(2021, 3, 27, 23, 59), lastSundayOfMarch, -1},
        {record(2021, 3, 1), lastSundayOfMarch, -1},
        {record(2021, 3, 29), lastSundayOfMarch, 1},
        {record(2021, 2, 28, 12), lastSundayOfMarch, -1},
        {record(2021, 4, 1), lastSundayOfMarch, 1},
        {record(2020, 3, 29, 2, 0), lastSundayOfMarch, 0},  // the 5th Sunday that year
        {record(2021, 3, 14, 2, 0), secondSundayOfMarch, 0},
        {record(2021, 3, 13, 2, 0), secondSundayOfMarch, -1},
        {record(2021, 11, 7, 2, 0), firstSundayOfNovember, 0},
        {record(2021, 11, 7, 1, 59), firstSundayOfNovember, -1},
        {record(2024, 2, 24, 23, 30), fourthSaturdayOfFebruary, 0},
        {record(1880, 3, 28, 2, 0), lastSundayOfMarch, 0},
        {record(1600, 3, 26, 2, 0), lastSundayOfMarch, 0},
        {record(2021, 3, 1), noOccurrence, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.time));
        EXPECT_EQ(compareWithZoneTransition(c.time, c.rule), c.expected);
    }
}

TEST_F(TimeZoneTest, LocalTimesFollowTheZoneAndItsHistory) {
    struct Case {
        const char* zone;
        int64_t universal;
        int64_t offset;
    } cases[] = {
        {"Europe/Berlin", utc(2021, 3, 28, 0, 59, 59), hour},
        {"Europe/Berlin", utc(2021, 3, 28, 1, 0, 0), 2 * hour},
        {"Europe/Berlin", utc(2021, 10, 31, 0, 59, 59), 2 * hour},
        {"Europe/Berlin", utc(2021, 10, 31, 2, 0, 0), hour},
        {"Europe/Berlin", utc(1980, 9, 30, 12), hour},                   // that year's rules
        {"Europe/Berlin", utc(1945, 6, 1, 12), 3 * hour},                // double summer time
        {"Europe/Berlin", utc(1890, 6, 1, 12), 53 * minute + 28000000},  // local mean time
        {"America/New_York", utc(1980, 4, 10, 17), -5 * hour},
        {"America/New_York", utc(2024, 2, 29, 23), -5 * hour},
        {"America/New_York", utc(1960, 7, 1), -4 * hour},
        {"Australia/Sydney", utc(2021, 12, 31, 13, 30), 11 * hour},
        {"Australia/Sydney", utc(2021, 7, 1), 10 * hour},
        {"Asia/Kolkata", utc(2021, 7, 1), 330 * minute},
        {"UTC", utc(2021, 7, 1), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.universal));
        useZone(c.zone);
        // Microseconds survive the conversion, which the platform makes to the
        // millisecond.
        int64_t universal = c.universal + 123456;
        // universalToLocalTime adds the offset and localToUniversalTime subtracts it, with the
        // extra 123456 µs kept intact.
        EXPECT_EQ(times->getZoneOffset(universal), c.offset);
        EXPECT_EQ(times->universalToLocalTime(universal), universal + c.offset);
        EXPECT_EQ(times->localToUniversalTime(universal + c.offset), universal);

        DateTimeRecord local, expected;
        // The local split must equal a universal split of the shifted time. effectiveZoneOffset
        // holds this instant's offset and standardZoneOffset the zone's standard one.
        times->timeToLocalDateTime(local, universal);
        times->timeToUniversalDateTime(expected, universal + c.offset);
        EXPECT_EQ(text(local), text(expected));
        EXPECT_EQ(local.effectiveZoneOffset, c.offset);
        EXPECT_EQ(local.standardZoneOffset, times->getStandardZoneOffset());
        // Starting from milliseconds, the microsecond field is 0 and the 123 ms land in
        // millisecond.
        times->millisToLocalDateTime(local, floorMillis(universal));
        EXPECT_EQ(local.microsecond, 0);
        EXPECT_EQ(local.millisecond, 123);
        EXPECT_EQ(local.second, expected.second);

        // The record form applies the local time's own offset.
        DateTimeRecord wall = expected;
        // The shifted time splits into millisecond 123 and microsecond 456. Only the 123 ms come
        // back, so the result is universal - 456.
        EXPECT_EQ(times->localDateTimeToTime(wall), universal - 456);
        EXPECT_EQ(times->localDateTimeToMillis(wall), floorMillis(universal));
        EXPECT_EQ(text(wall), text(expected));
    }
}

TEST_F(TimeZoneTest, LocalTimesNearAChangeTakeTheirOwnOffset) {
    struct Case {
        const char* zone;
        DateTimeRecord local;
        int64_t universal;
    } cases[] = {
        // The hour after a change: the offset of that hour, not the one an
        // offset away.
        {"Europe/Berlin", record(2021, 3, 28, 1, 30), utc(2021, 3, 28, 0, 30)},
        {"Europe/Berlin", record(2021, 3, 28, 3, 30), utc(2021, 3, 28, 1, 30)},
        {"Europe/Berlin", record(2021, 10, 31, 3, 30), utc(2021, 10, 31, 2, 30)},
        {"America/New_York", record(2021, 11, 7, 0, 30), utc(2021, 11, 7, 4, 30)},
        {"America/New_York", record(2021, 11, 7, 2, 30), utc(2021, 11, 7, 7, 30)},
        // Skipped and repeated times read as daylight time.
        {"Europe/Berlin", record(2021, 3, 28, 2, 30), utc(2021, 3, 28, 0, 30)},
        {"Europe/Berlin", record(2021, 10, 31, 2, 30), utc(2021, 10, 31, 0, 30)},
        {"America/New_York", record(1980, 4, 10, 12), utc(1980, 4, 10, 17)},
    };
    // In Berlin, 02:30 on 28 March 2021 does not exist. Read at UTC+2, it gives 00:30 UTC, the
    // first of the skipped-time cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + text(c.local));
        useZone(c.zone);
        EXPECT_EQ(times->localDateTimeToTime(c.local), c.universal);
    }
}

TEST_F(TimeZoneTest, TimesBeyondThePlatformsYearsUseTheCurrentRules) {
    useZone("Europe/Berlin");
    // 1500 and the ends of the range lie outside 1601 to 30827, so the rules pick summer or winter
    // by the date alone. July gives +2 hours, January and December +1. rulesOnly must give the
    // same offsets.
    struct Case {
        int64_t universal;
        int64_t offset;
    } cases[] = {
        {-12607099200000000LL, 2 * hour},                    // 1500-07-01 12:00
        {-12622780800000000LL, hour},                        // 1500-01-01 00:00
        {maxTime, hour},                                     // 294177-01-09
        {minTime, hour},                                     // -290378-12-22
        {912879504000000000LL + 183 * 24 * hour, 2 * hour},  // 30828-07-02
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.universal);
        EXPECT_EQ(times->getZoneOffset(c.universal), c.offset);
        EXPECT_EQ(rulesOnly->getZoneOffset(c.universal), c.offset);
    }
    // The ends of the range hold rather than wrap.
    EXPECT_EQ(times->universalToLocalTime(maxTime), maxTime);
    EXPECT_EQ(times->universalToLocalTime(minTime), minTime + hour);
    EXPECT_EQ(times->localToUniversalTime(minTime), minTime);
    EXPECT_EQ(times->localToUniversalTime(maxTime), maxTime - hour);
    DateTimeRecord r;
    times->timeToLocalDateTime(r, maxTime);
    EXPECT_EQ(text(r), "294177-01-09 04:00:54.775.807 w4");
    // The year saturates to maxTime first; then the local offset of one hour is subtracted.
    EXPECT_EQ(times->localDateTimeToTime(record(std::numeric_limits<int32_t>::max(), 1, 1)), maxTime - hour);
}

TEST_F(TimeZoneTest, WithoutThePlatformConversionsTheRulesDecide) {
    struct Case {
        const char* zone;
        int64_t universal;
        int64_t offset;
        bool repeated = false;  // a local time that reads as daylight time on the way back
    } cases[] = {
        {"Europe/Berlin", utc(2021, 7, 15, 12), 2 * hour},
        {"Europe/Berlin", utc(2021, 1, 15, 12), hour},
        {"Europe/Berlin", utc(2021, 3, 28, 0, 59, 59), hour},
        {"Europe/Berlin", utc(2021, 3, 28, 1, 0, 0), 2 * hour},
        {"Europe/Berlin", utc(2021, 10, 31, 0, 59, 59), 2 * hour},
        {"Europe/Berlin", utc(2021, 10, 31, 1, 0, 0), hour, true},
        {"Europe/Berlin", utc(2021, 12, 31, 22, 30), hour},  // the readings straddle the new year
        {"America/New_York", utc(2021, 3, 14, 7), -4 * hour},
        {"America/New_York", utc(2021, 3, 14, 6, 59), -5 * hour},
        {"Australia/Sydney", utc(2021, 1, 15), 11 * hour},
        {"Australia/Sydney", utc(2021, 7, 15), 10 * hour},
        {"Australia/Sydney", utc(2021, 12, 31, 13, 30), 11 * hour},
        {"Australia/Sydney", utc(2021, 4, 3, 15, 59), 11 * hour},
        {"Australia/Sydney", utc(2021, 4, 3, 16, 0), 10 * hour, true},
        {"Asia/Kolkata", utc(2021, 7, 15), 330 * minute},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.universal));
        useZone(c.zone);
        EXPECT_EQ(rulesOnly->getZoneOffset(c.universal), c.offset);
        EXPECT_EQ(rulesOnly->universalToLocalTime(c.universal), c.universal + c.offset);
        // For a repeated local hour, the way back reads it at the daylight offset. Berlin
        // 2021-10-31 01:00 UTC at +1 is local 02:00, and read at +2 that returns 00:00 UTC, one
        // hour early.
        int64_t back = c.universal - (c.repeated ? hour : 0);
        EXPECT_EQ(rulesOnly->localToUniversalTime(c.universal + c.offset), back);
    }
    useZone("Europe/Berlin");
    // Record conversions need the platform: the record comes back as it was.
    DateTimeRecord in = record(2021, 7, 1, 12, 0, 0, 500), out;
    in.microsecond = 7;
    EXPECT_EQ(text(rulesOnly->universalToLocal(out, in)), text(in));
    EXPECT_EQ(text(rulesOnly->localToUniversal(out, in)), text(in));
}

TEST_F(TimeZoneTest, RecordsConvertToTheSecond) {
    useZone("Europe/Berlin");
    struct Case {
        DateTimeRecord universal;
        const char* local;
    } cases[] = {
        {record(2021, 7, 1, 12, 0, 0, 500), "2021-07-01 14:00:00.000.000 w4"},
        {record(2021, 12, 31, 23, 30), "2022-01-01 00:30:00.000.000 w6"},
        {record(1980, 9, 30, 12), "1980-09-30 13:00:00.000.000 w2"},
        {record(2024, 2, 29, 22, 59, 59, 999), "2024-02-29 23:59:59.000.000 w4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.universal));
        DateTimeRecord local, back;
        // Sentinels: the conversion must reset zoneOffset and effectiveZoneOffset to 0 and drop
        // milliseconds, so 12:00:00.500 becomes 14:00:00.000.
        local.zoneOffset = 5;
        local.effectiveZoneOffset = 5;
        times->universalToLocal(local, c.universal);
        EXPECT_EQ(text(local), c.local);
        EXPECT_EQ(local.zoneOffset, 0);
        EXPECT_EQ(local.effectiveZoneOffset, 0);
        times->localToUniversal(back, local);
        DateTimeRecord expected = c.universal;
        expected.millisecond = 0;
        // The round trip yields the original minus its milliseconds. This call only fills
        // dayOfWeek in expected; its result is not used.
        times->universalDateTimeToTime(expected);
        EXPECT_EQ(text(back), text(expected));
    }
    // In place.
    DateTimeRecord same = record(2021, 1, 1, 12);
    times->universalToLocal(same, same);
    EXPECT_EQ(text(same), "2021-01-01 13:00:00.000.000 w5");

    // Records that the platform cannot hold come back as they were, never cut
    // to another date.
    for (DateTimeRecord odd : {record(70000, 1, 1), record(-5, 1, 1), record(2021, 13, 1), record(1500, 6, 1),
                               record(67136, 1, 1) /* 1600 when cut to 16 bits */}) {
        SCOPED_TRACE(text(odd));
        DateTimeRecord out;
        EXPECT_EQ(text(times->universalToLocal(out, odd)), text(odd));
        EXPECT_EQ(text(times->localToUniversal(out, odd)), text(odd));
    }
}

TEST_F(TimeZoneTest, TheCurrentTime) {
    useZone("Asia/Kolkata");
    // before and after bracket the manager's readings in whole seconds from time(). after adds 3
    // s, so a slow run or a second boundary does not fail the test.
    int64_t before = (int64_t(std::time(nullptr)) + 2208988800LL) * 1000000;
    int64_t now = times->getCurrentTime();
    int64_t nowMillis = times->getCurrentTimeMillis();
    DateTimeRecord universal, local;
    times->getSystemTime(universal);
    times->getLocalTime(local);
    int64_t after = (int64_t(std::time(nullptr)) + 3 + 2208988800LL) * 1000000;
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    EXPECT_GE(nowMillis, now / 1000);
    EXPECT_LE(nowMillis, after / 1000);

    // getSystemTime and getLocalTime give whole seconds, and zoneOffset is in minutes: 0 for
    // universal and 330 for Kolkata. getStandardZoneOffset gives the same 330 minutes in
    // microseconds.
    EXPECT_EQ(universal.millisecond, 0);
    EXPECT_EQ(universal.zoneOffset, 0);
    EXPECT_EQ(local.millisecond, 0);
    EXPECT_EQ(local.zoneOffset, 330);
    int64_t universalTime = times->universalDateTimeToTime(universal);
    EXPECT_GE(universalTime, before);
    EXPECT_LE(universalTime, after);
    EXPECT_LE(std::abs(times->localDateTimeToTime(local) - universalTime), 1000000);
    EXPECT_EQ(times->getStandardZoneOffset(), 330 * minute);
    useZone("America/New_York");
    EXPECT_EQ(times->getStandardZoneOffset(), -5 * hour);
    times->getLocalTime(local);
    // New York is at -300 or -240 minutes, depending on whether daylight time is in force when the
    // test runs.
    EXPECT_TRUE(local.zoneOffset == -300 || local.zoneOffset == -240) << local.zoneOffset;
}

TEST(TimeManager, DatesAndTimesFormatWithoutAZone) {
    P<CTimeManager> times = makeObject<CTimeManager>();
    // Dates print as year-month-day and times as hour:minute, without seconds or a zone. A date
    // whose year is 0 or 294177, or one that would wrap in 16 bits, prints as nothing, and so does
    // the combined form, while the time still prints.
    struct Case {
        int64_t time;
        const char* date;
        const char* clock;
        const char* both;
    } cases[] = {
        {utc(2024, 2, 29, 13, 45, 30), "2024-02-29", "13:45", "2024-02-29 13:45"},
        {0, "1900-01-01", "00:00", "1900-01-01 00:00"},
        {-1, "1899-12-31", "23:59", "1899-12-31 23:59"},
        {-59953046400000000LL, "", "00:00", ""},   // year 0: no date, so nothing
        {maxTime, "", "04:00", ""},                // year 294177
        {2058649257600000000LL, "", "00:00", ""},  // year 67136, cut to 16 bits 1600
        {utc(9999, 12, 31, 23, 59, 59), "9999-12-31", "23:59", "9999-12-31 23:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        String out;
        EXPECT_EQ(times->formatDate(out, c.time).toUTF8(), c.date);
        EXPECT_EQ(times->formatTime(out, c.time).toUTF8(), c.clock);
        EXPECT_EQ(times->formatDateTime(out, c.time).toUTF8(), c.both);
    }
}

TEST(TimeManager, IsTheProcessWideTimeService) {
    // get returns a reference to the stored pointer, and a second lookup must give the same
    // CTimeManager object.
    CPrivateObjFactoryScope scope;
    P<ITimeManager>& first = get<ITimeManager>();
    ASSERT_TRUE(first);
    EXPECT_NE(dynamic_cast<CTimeManager*>(first.get()), nullptr);
    EXPECT_EQ(get<ITimeManager>().get(), first.get());
}
