/*
 * Tests the time functions: the reported platform version, the clock, and zone rules read from the
 * zone database for the zone named in TZ. The ZoneTest fixture saves TZ before each test and
 * restores it afterwards, and useZone switches zones within a test. SYSTEMTIME values are built
 * with at() and compared as fixed text, so a failure shows the whole date. Conversions in both
 * directions are checked against the zone's history, against one year's rules given explicitly,
 * and against invalid records. A last test covers the fixed date and time forms of GetDateFormatW
 * and GetTimeFormatW.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/winapi/WinApi.h"

namespace {

// Runs a test in a zone of the zone database, whatever the machine's zone.
class ZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every zone test needs the database, so a machine without it skips the test instead of
        // failing it.
        if (::access("/usr/share/zoneinfo/Europe/Berlin", R_OK) != 0) GTEST_SKIP() << "no zone database";
        // Whether TZ was set at all is kept apart from its value, so TearDown can unset it again
        // instead of setting it to an empty string.
        const char* previous = std::getenv("TZ");
        hadZone = previous != nullptr;
        if (hadZone) savedZone = previous;
    }
    // tzset after restoring TZ makes the C library reread the zone, so later tests see the
    // machine's own zone.
    void TearDown() override {
        if (hadZone)
            ::setenv("TZ", savedZone.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // setenv alone does not change the zone the C library uses; tzset makes it reread TZ at once.
    static void useZone(const char* zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }

private:
    std::string savedZone;
    bool hadZone = false;
};

// Each field is narrowed to WORD and wDayOfWeek stays 0. Values out of range, such as hour 24 or
// year 30828, are kept as given so that tests can pass them to the functions under test.
SYSTEMTIME at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0) {
    SYSTEMTIME t{};
    t.wYear = WORD(year);
    t.wMonth = WORD(month);
    t.wDay = WORD(day);
    t.wHour = WORD(hour);
    t.wMinute = WORD(minute);
    t.wSecond = WORD(second);
    t.wMilliseconds = WORD(millisecond);
    return t;
}

// Fixed widths give one spelling per value, e.g. 2021-03-28 01:59:59.999. The 64-byte buffer holds
// even five-digit years.
std::string text(const SYSTEMTIME& t) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.wYear, t.wMonth, t.wDay, t.wHour,
                  t.wMinute, t.wSecond, t.wMilliseconds);
    return buffer;
}

// A transition rule as "month/weekday/occurrence hh:mm".
std::string rule(const SYSTEMTIME& t) {
    char buffer[32];
    // Prints occurrence before hour. For example, "3/0/5 02:00" is the fifth (last) Sunday of
    // March at 02:00.
    std::snprintf(buffer, sizeof buffer, "%d/%d/%d %02d:%02d", t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute);
    return buffer;
}

// Each UTF-16 unit is cut to one char, which keeps ASCII names such as "CEST" intact and stops at
// the first NUL.
std::string name(const WCHAR* wide) {
    std::string narrow;
    for (; *wide; ++wide) narrow += char(*wide);
    return narrow;
}

}  // namespace

// The version reported is fixed rather than taken from the host, and it is checked through both
// structure sizes.
TEST(Time, TheSystemIsACurrentWindows10) {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    ASSERT_TRUE(GetVersionExW(&version));
    EXPECT_EQ(version.dwMajorVersion, 10u);
    EXPECT_EQ(version.dwMinorVersion, 0u);
    EXPECT_EQ(version.dwBuildNumber, 19045u);
    EXPECT_EQ(version.dwPlatformId, VER_PLATFORM_WIN32_NT);

    OSVERSIONINFOEXW extended{};
    extended.dwOSVersionInfoSize = sizeof extended;
    // The extended structure begins with the base fields and is passed through a base pointer. Its
    // dwOSVersionInfoSize tells the function which layout to fill, and the size stays as given.
    ASSERT_TRUE(GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&extended)));
    EXPECT_EQ(extended.dwMajorVersion, 10u);
    EXPECT_EQ(extended.wProductType, VER_NT_WORKSTATION);
    EXPECT_EQ(extended.dwOSVersionInfoSize, sizeof extended);

    // A size matching neither structure is refused.
    version.dwOSVersionInfoSize = 100;
    EXPECT_FALSE(GetVersionExW(&version));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST_F(ZoneTest, TheClockReadsTheRealTime) {
    // Kolkata has one fixed offset, so local minus universal is 330 minutes on any date.
    useZone("Asia/Kolkata");  // +05:30 all year
    std::time_t before = std::time(nullptr);
    FILETIME now{};
    ASSERT_EQ(CoFileTimeNow(&now), S_OK);
    SYSTEMTIME universal{}, local{};
    GetSystemTime(&universal);
    GetLocalTime(&local);
    std::time_t after = std::time(nullptr);

    // The two halves combine into 100-nanosecond ticks since 1601. Dividing by 10^7 gives seconds,
    // and subtracting 11644473600 moves the count to the Unix epoch so it can be bracketed by
    // std::time.
    long long ticks = (static_cast<long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    long long seconds = ticks / 10000000 - 11644473600LL;
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);
    int universalMinutes = universal.wHour * 60 + universal.wMinute;
    int localMinutes = local.wHour * 60 + local.wMinute;
    // Taking the difference modulo 1440 twice handles a date change between the two clocks. For
    // example, universal 23:00 (1380) and local 04:30 (270) give -1110 % 1440 = -1110, then +1440
    // = 330.
    int difference = ((localMinutes - universalMinutes) % 1440 + 1440) % 1440;
    // 331 covers a minute that ticks over between the GetSystemTime and GetLocalTime calls.
    EXPECT_TRUE(difference == 330 || difference == 331) << difference;
}

// Bias is the minutes added to local time to get universal time, so Berlin's +01:00 is -60.
// DaylightBias is added on top during daylight saving. Berlin in 1970 had no daylight saving, so
// its daylight bias is 0 and both names are CET.
TEST_F(ZoneTest, ZoneRulesOfAYearComeFromTheZoneDatabase) {
    struct Case {
        const char* zone;
        int year;
        LONG bias;
        LONG daylightBias;
        const char* daylightStart;  // "" for no daylight saving
        const char* standardStart;
        const char* standardName;
        const char* daylightName;
    } cases[] = {
        {"Europe/Berlin", 2021, -60, -60, "3/0/5 02:00", "10/0/5 03:00", "CET", "CEST"},
        {"Europe/Berlin", 1980, -60, -60, "4/0/1 02:00", "9/0/5 03:00", "CET", "CEST"},
        {"Europe/Berlin", 1970, -60, 0, "", "", "CET", "CET"},
        {"America/New_York", 2021, 300, -60, "3/0/2 02:00", "11/0/1 02:00", "EST", "EDT"},
        {"America/New_York", 2006, 300, -60, "4/0/1 02:00", "10/0/5 02:00", "EST", "EDT"},
        // Southern hemisphere: daylight saving over the turn of the year.
        {"Australia/Sydney", 2021, -600, -60, "10/0/1 02:00", "4/0/1 03:00", "AEST", "AEDT"},
        // Winter is the zone's "daylight" time in the database; the smaller
        // offset stays standard time as the platform has it.
        {"Europe/Dublin", 2021, 0, -60, "3/0/5 01:00", "10/0/5 02:00", "GMT", "IST"},
        {"Asia/Kolkata", 2021, -330, 0, "", "", "IST", "IST"},
        {"UTC", 2021, 0, 0, "", "", "UTC", "UTC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.year));
        useZone(c.zone);
        TIME_ZONE_INFORMATION zone{};
        ASSERT_TRUE(GetTimeZoneInformationForYear(USHORT(c.year), nullptr, &zone));
        EXPECT_EQ(zone.Bias, c.bias);
        EXPECT_EQ(zone.StandardBias, 0);
        EXPECT_EQ(zone.DaylightBias, c.daylightBias);
        // A DaylightDate month of 0 marks a year without daylight saving, and it decides for both
        // rules whether they are compared.
        EXPECT_EQ(zone.DaylightDate.wMonth == 0 ? "" : rule(zone.DaylightDate), c.daylightStart);
        EXPECT_EQ(zone.DaylightDate.wMonth == 0 ? "" : rule(zone.StandardDate), c.standardStart);
        // A year of 0 makes the rule recur every year as weekday and occurrence, rather than name
        // one absolute date.
        EXPECT_EQ(zone.DaylightDate.wYear, 0);
        EXPECT_EQ(name(zone.StandardName), c.standardName);
        EXPECT_EQ(name(zone.DaylightName), c.daylightName);
    }

    // Another zone than the current one is not known.
    TIME_ZONE_INFORMATION zone{};
    DYNAMIC_TIME_ZONE_INFORMATION other{};
    // Only the current zone can be looked up, so any dynamic zone record passed in is refused.
    EXPECT_FALSE(GetTimeZoneInformationForYear(2021, &other, &zone));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(ZoneTest, TheCurrentRulesAreThoseOfTheCurrentYear) {
    // Zones from both hemispheres are covered, plus one with no daylight saving, since each gives
    // a different expected id.
    for (const char* name : {"Europe/Berlin", "Australia/Sydney", "UTC"}) {
        SCOPED_TRACE(name);
        useZone(name);
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        TIME_ZONE_INFORMATION current{}, ofYear{};
        DWORD id = GetTimeZoneInformation(&current);
        ASSERT_TRUE(GetTimeZoneInformationForYear(USHORT(local.tm_year + 1900), nullptr, &ofYear));
        EXPECT_EQ(current.Bias, ofYear.Bias);
        EXPECT_EQ(rule(current.DaylightDate), rule(ofYear.DaylightDate));
        EXPECT_EQ(rule(current.StandardDate), rule(ofYear.StandardDate));
        // tm_gmtoff counts seconds east, so daylight time matches -60 × (Bias + DaylightBias).
        // Berlin in summer gives -60 × (-60 - 60) = 7200 seconds, i.e. +02:00. A zone with no
        // DaylightDate reports TIME_ZONE_ID_UNKNOWN.
        DWORD expected = current.DaylightDate.wMonth == 0                                 ? TIME_ZONE_ID_UNKNOWN
                         : local.tm_gmtoff == -60 * (current.Bias + current.DaylightBias) ? TIME_ZONE_ID_DAYLIGHT
                                                                                          : TIME_ZONE_ID_STANDARD;
        EXPECT_EQ(id, expected);

        DYNAMIC_TIME_ZONE_INFORMATION dynamic{};
        // The dynamic form must return the same id and carry the same bias and rules as the plain
        // one.
        EXPECT_EQ(GetDynamicTimeZoneInformation(&dynamic), id);
        EXPECT_EQ(dynamic.Bias, current.Bias);
        EXPECT_EQ(rule(dynamic.DaylightDate), rule(current.DaylightDate));
    }
}

TEST_F(ZoneTest, UniversalToLocalFollowsTheZoneThroughItsHistory) {
    struct Case {
        const char* zone;
        SYSTEMTIME universal;
        const char* local;
    } cases[] = {
        {"Europe/Berlin", at(2021, 3, 28, 0, 59, 59, 999), "2021-03-28 01:59:59.999"},
        {"Europe/Berlin", at(2021, 3, 28, 1, 0, 0), "2021-03-28 03:00:00.000"},
        {"Europe/Berlin", at(2021, 10, 31, 0, 59, 59), "2021-10-31 02:59:59.000"},
        {"Europe/Berlin", at(2021, 10, 31, 1, 0, 0), "2021-10-31 02:00:00.000"},
        {"Europe/Berlin", at(2020, 12, 31, 23, 30), "2021-01-01 00:30:00.000"},
        // 1980 ended daylight saving in September; before 1893 the zone kept
        // the local mean time of Berlin.
        {"Europe/Berlin", at(1980, 9, 30, 12, 0), "1980-09-30 13:00:00.000"},
        {"Europe/Berlin", at(1890, 6, 1, 12, 0), "1890-06-01 12:53:28.000"},
        {"America/New_York", at(1980, 4, 10, 17, 0), "1980-04-10 12:00:00.000"},
        {"America/New_York", at(2024, 2, 29, 23, 0), "2024-02-29 18:00:00.000"},
        {"America/New_York", at(2024, 3, 1, 2, 0), "2024-02-29 21:00:00.000"},
        {"Australia/Sydney", at(2021, 12, 31, 13, 30), "2022-01-01 00:30:00.000"},
        {"Australia/Sydney", at(2021, 7, 1, 0, 0), "2021-07-01 10:00:00.000"},
        {"UTC", at(1601, 1, 1), "1601-01-01 00:00:00.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + text(c.universal));
        useZone(c.zone);
        SYSTEMTIME local{};
        // A null zone means the current zone, taken from TZ with the rules each date had at the
        // time.
        ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &c.universal, &local));
        EXPECT_EQ(text(local), c.local);
    }
}

TEST_F(ZoneTest, LocalToUniversalReadsSkippedAndRepeatedTimesAsDaylightTime) {
    struct Case {
        const char* zone;
        SYSTEMTIME local;
        const char* universal;
    } cases[] = {
        {"Europe/Berlin", at(2021, 7, 1, 12, 0, 0, 250), "2021-07-01 10:00:00.250"},
        {"Europe/Berlin", at(2021, 1, 1, 0, 30), "2020-12-31 23:30:00.000"},
        {"Europe/Berlin", at(2021, 3, 28, 1, 59), "2021-03-28 00:59:00.000"},
        {"Europe/Berlin", at(2021, 3, 28, 2, 30), "2021-03-28 00:30:00.000"},  // skipped
        {"Europe/Berlin", at(2021, 3, 28, 3, 0), "2021-03-28 01:00:00.000"},
        {"Europe/Berlin", at(2021, 10, 31, 2, 30), "2021-10-31 00:30:00.000"},  // repeated
        {"Europe/Berlin", at(2021, 10, 31, 3, 0), "2021-10-31 02:00:00.000"},
        {"America/New_York", at(2021, 3, 14, 2, 30), "2021-03-14 06:30:00.000"},  // skipped
        {"America/New_York", at(2021, 11, 7, 1, 30), "2021-11-07 05:30:00.000"},  // repeated
        {"America/New_York", at(1980, 4, 10, 12, 0), "1980-04-10 17:00:00.000"},
        {"Australia/Sydney", at(2022, 1, 1, 0, 30), "2021-12-31 13:30:00.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + text(c.local));
        useZone(c.zone);
        SYSTEMTIME universal{};
        ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &c.local, &universal));
        EXPECT_EQ(text(universal), c.universal);
    }
}

// An explicit TIME_ZONE_INFORMATION carries one year's rules, and those rules are then applied to
// any year given. TZ is switched to UTC before the conversions, so a result that still shows
// Berlin or Sydney times comes from the record passed in.
TEST_F(ZoneTest, AGivenZoneAppliesItsRulesToEveryYear) {
    useZone("Europe/Berlin");
    TIME_ZONE_INFORMATION berlin{};
    ASSERT_TRUE(GetTimeZoneInformationForYear(2021, nullptr, &berlin));
    useZone("Australia/Sydney");
    TIME_ZONE_INFORMATION sydney{};
    ASSERT_TRUE(GetTimeZoneInformationForYear(2021, nullptr, &sydney));
    useZone("UTC");  // the current zone plays no part

    struct Case {
        const TIME_ZONE_INFORMATION* zone;
        SYSTEMTIME universal;
        const char* local;
    } cases[] = {
        {&berlin, at(2021, 3, 28, 0, 59, 59), "2021-03-28 01:59:59.000"},
        {&berlin, at(2021, 3, 28, 1, 0, 0), "2021-03-28 03:00:00.000"},
        {&berlin, at(2021, 10, 31, 0, 59, 59), "2021-10-31 02:59:59.000"},
        {&berlin, at(2021, 10, 31, 1, 0, 0), "2021-10-31 02:00:00.000"},
        {&berlin, at(2021, 12, 31, 22, 30), "2021-12-31 23:30:00.000"},
        // 2021's rules, not 1980's (that year daylight saving ended in September).
        {&berlin, at(1980, 9, 30, 12, 0), "1980-09-30 14:00:00.000"},
        {&sydney, at(2021, 1, 15, 0, 0), "2021-01-15 11:00:00.000"},
        {&sydney, at(2021, 7, 15, 0, 0), "2021-07-15 10:00:00.000"},
        {&sydney, at(2021, 12, 31, 13, 30), "2022-01-01 00:30:00.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.universal));
        SYSTEMTIME local{}, back{};
        // Each case is converted to local time and back with the same record.
        ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(c.zone, &c.universal, &local));
        EXPECT_EQ(text(local), c.local);
        ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(c.zone, &local, &back));
        // The repeated hour reads as daylight time: back to its first pass.
        if (text(c.universal) != "2021-10-31 01:00:00.000") EXPECT_EQ(text(back), text(c.universal));
    }

    // Rules that name no day are refused rather than read out of range.
    SYSTEMTIME noon = at(2021, 7, 1, 12), out{};
    // The unary plus turns each capture-free lambda into a plain function pointer, so that all
    // five share one type in the initializer list. Each lambda spoils one field: a month of 0 or
    // 13, weekday 7, occurrence 0, or hour 24.
    for (auto spoil : {+[](TIME_ZONE_INFORMATION& z) { z.StandardDate.wMonth = 0; },
                       +[](TIME_ZONE_INFORMATION& z) { z.StandardDate.wMonth = 13; },
                       +[](TIME_ZONE_INFORMATION& z) { z.DaylightDate.wDayOfWeek = 7; },
                       +[](TIME_ZONE_INFORMATION& z) { z.DaylightDate.wDay = 0; },
                       +[](TIME_ZONE_INFORMATION& z) { z.StandardDate.wHour = 24; }}) {
        // Each spoilt copy starts from the valid Berlin record, so only one field is bad at a
        // time.
        TIME_ZONE_INFORMATION spoilt = berlin;
        spoil(spoilt);
        // Clearing the error first shows that the refusal itself sets ERROR_INVALID_PARAMETER.
        SetLastError(0);
        EXPECT_FALSE(SystemTimeToTzSpecificLocalTime(&spoilt, &noon, &out));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        EXPECT_FALSE(TzSpecificLocalTimeToSystemTime(&spoilt, &noon, &out));
    }
}

TEST_F(ZoneTest, ConversionsRefuseRecordsOutsideThePlatformsYears) {
    useZone("Europe/Berlin");
    // Years run from 1601 to 30827. 1900 is not a leap year, being divisible by 100 but not 400.
    // Every other record breaks exactly one field's range.
    SYSTEMTIME bad[] = {
        at(1600, 12, 31),
        at(30828, 1, 1),
        at(2021, 2, 29),
        at(1900, 2, 29),
        at(2021, 13, 1),
        at(2021, 4, 31),
        at(2021, 1, 0),
        at(2021, 1, 1, 24),
        at(2021, 1, 1, 0, 60),
        at(2021, 1, 1, 0, 0, 60),
        at(2021, 1, 1, 0, 0, 0, 1000),
    };
    for (const SYSTEMTIME& t : bad) {
        SCOPED_TRACE(text(t));
        SYSTEMTIME out{};
        SetLastError(0);
        EXPECT_FALSE(SystemTimeToTzSpecificLocalTime(nullptr, &t, &out));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        EXPECT_FALSE(TzSpecificLocalTimeToSystemTime(nullptr, &t, &out));
    }
    // Leap days that exist, and a result that would leave the last year.
    SYSTEMTIME out{};
    // 2000 is a leap year by the 400 rule, and 1604 is the first leap year after 1601.
    for (SYSTEMTIME t : {at(2024, 2, 29), at(2000, 2, 29), at(1604, 2, 29)})
        EXPECT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &t, &out)) << text(t);
    // An input inside the range is refused when its result is not. In Berlin, 23:30 on the last
    // day plus one hour would land in 30828.
    SYSTEMTIME last = at(30827, 12, 31, 23, 30);
    EXPECT_FALSE(SystemTimeToTzSpecificLocalTime(nullptr, &last, &out));
    // 00:30 on the first day minus New York's five hours would land in 1600.
    SYSTEMTIME first = at(1601, 1, 1, 0, 30);
    useZone("America/New_York");
    EXPECT_FALSE(SystemTimeToTzSpecificLocalTime(nullptr, &first, &out));
}

// The date form is yyyy-MM-dd for years 1 to 9999, including years before 1601. The time form is
// HH:mm:ss, or HH:mm with TIME_NOSECONDS. Flags of 0 give the short date, and milliseconds are
// dropped. Time cases leave the date fields at 0 because only hour, minute and second are checked.
TEST(Time, DatesAndTimesHaveFixedForms) {
    struct Case {
        SYSTEMTIME time;
        DWORD flags;
        bool date;
        const char* expected;  // nullptr: refused with ERROR_INVALID_PARAMETER
    } cases[] = {
        {at(2024, 2, 29, 13, 45, 30), DATE_SHORTDATE, true, "2024-02-29"},
        {at(1, 1, 1), DATE_SHORTDATE, true, "0001-01-01"},
        {at(1600, 2, 29), 0, true, "1600-02-29"},
        {at(9999, 12, 31), DATE_SHORTDATE, true, "9999-12-31"},
        {at(10000, 1, 1), DATE_SHORTDATE, true, nullptr},
        {at(0, 1, 1), DATE_SHORTDATE, true, nullptr},
        {at(2023, 2, 29), DATE_SHORTDATE, true, nullptr},
        {at(2023, 0, 1), DATE_SHORTDATE, true, nullptr},
        {at(0, 0, 0, 7, 5, 9), TIME_NOSECONDS, false, "07:05"},
        {at(0, 0, 0, 23, 59, 59, 999), 0, false, "23:59:59"},
        {at(0, 0, 0, 24, 0), TIME_NOSECONDS, false, nullptr},
        {at(0, 0, 0, 12, 60), TIME_NOSECONDS, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.time));
        // Both functions share one signature, so a single pointer runs the same checks on either.
        auto format = c.date ? &GetDateFormatW : &GetTimeFormatW;
        SetLastError(0);
        // A buffer size of 0 asks for the length needed, counting the terminating NUL.
        int needed = format(LOCALE_USER_DEFAULT, c.flags, &c.time, nullptr, nullptr, 0);
        if (!c.expected) {
            EXPECT_EQ(needed, 0);
            EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
            continue;
        }
        std::string expected = c.expected;
        ASSERT_EQ(needed, int(expected.size()) + 1);
        WCHAR buffer[32];
        ASSERT_EQ(format(LOCALE_USER_DEFAULT, c.flags, &c.time, nullptr, buffer, needed), needed);
        EXPECT_EQ(name(buffer), expected);
        SetLastError(0);
        // A buffer one unit short fails outright with ERROR_INSUFFICIENT_BUFFER instead of
        // returning shortened text.
        EXPECT_EQ(format(LOCALE_USER_DEFAULT, c.flags, &c.time, nullptr, buffer, needed - 1), 0);
        EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    }

    SYSTEMTIME day = at(2024, 2, 29);
    WCHAR buffer[32];
    const WCHAR picture[] = u"dd.MM.yyyy";
    // A picture string is refused, since only the fixed forms are offered.
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, 0, &day, picture, buffer, 32), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Any flag outside the supported ones gives ERROR_INVALID_FLAGS, which is a different error
    // from a bad argument.
    constexpr DWORD longDate = 0x2;
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, longDate, &day, nullptr, buffer, 32), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
    // No time given: the current local one.
    EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, nullptr, nullptr, buffer, 32), 6);
}
