/*
 * Implements the platform's time manager around one time value: a signed 64-bit count of
 * microseconds since 1900-01-01, universal time. The helpers turn that value into calendar fields
 * and back through a proleptic Gregorian day count, and they saturate instead of overflowing. File
 * times become time values by dividing the platform's 100-nanosecond ticks. Zone offsets come from
 * the platform conversions held in entryPoints when those exist and the year fits a SYSTEMTIME.
 * Otherwise the current zone's rules are checked by comparing calendar fields with the
 * daylight-saving transitions. Formatting uses the user's locale through the platform's date and
 * time formatters.
 */
#include "framework/win32/TimeManager.h"

#include <limits>
#include <string>

namespace vexa {

// The framework's factory for ITimeManager builds a CTimeManager into out.
P<ITimeManager>& Creator<ITimeManager>::create(P<ITimeManager>& out) {
    return createObjectAs<win32::CTimeManager>(out);
}

namespace win32 {

namespace {

// Unit sizes in microseconds, the resolution of a time value; one day is 86,400,000,000.
constexpr int64_t microsPerMilli = 1000;
constexpr int64_t microsPerSecond = 1000 * microsPerMilli;
constexpr int64_t microsPerMinute = 60 * microsPerSecond;
constexpr int64_t microsPerHour = 60 * microsPerMinute;
constexpr int64_t microsPerDay = 24 * microsPerHour;
// 1900-01-01 as a file time.
constexpr uint64_t fileTimeOf1900 = 94354848000000000;
constexpr int64_t largestFileTime = std::numeric_limits<int64_t>::max();

// Rounds toward minus infinity for a positive divisor: floorDiv(-1, 1000) gives -1 where plain
// division gives 0, so instants before 1900 fall into the earlier day or millisecond.
int64_t floorDiv(int64_t value, int64_t divisor) {
    int64_t quotient = value / divisor;
    return value % divisor < 0 ? quotient - 1 : quotient;
}

// The matching remainder, never negative for a positive divisor: floorMod(-1, 7) is 6.
int64_t floorMod(int64_t value, int64_t divisor) {
    int64_t rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
}

// Clamps a 128-bit intermediate to the int64 range, so sums and products that are too large stick
// at the limits instead of wrapping.
int64_t saturated(__int128 value) {
    if (value > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
    if (value < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
    return int64_t(value);
}

int64_t add(int64_t a, int64_t b) {
    return saturated(__int128(a) + b);
}

// The calendar is the proleptic Gregorian one for every year a time value
// reaches, so times before 1601 or after 30827, which the platform's own
// records cannot hold, still have their dates.

// Days since 1900-01-01; a month outside 1 to 12 and a day outside the month
// carry over.
int64_t daysOfDate(int64_t year, int64_t month, int64_t day) {
    // The month carries into the year first: month 13 of 2023 becomes January 2024, and month 0
    // becomes December of the year before.
    year += floorDiv(month - 1, 12);
    month = floorMod(month - 1, 12) + 1;
    int64_t y = month <= 2 ? year - 1 : year;  // years start in March here
    int64_t era = floorDiv(y, 400);
    int64_t yearOfEra = y - era * 400;
    // Days from March 1st to the first of the month: March 0, April 31, up to February 337, so a
    // leap day falls at the very end of the March-based year.
    int64_t dayOfYear = (153 * ((month + 9) % 12) + 2) / 5;
    // A 400-year era holds 146,097 days; within it every fourth year adds a day and every
    // hundredth takes one back.
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    constexpr int64_t daysFromMarch1stOfYear0To1900 = 693901;
    // Traced for 1900-01-01: y is 1899, era 4, yearOfEra 299, dayOfYear 306, so 4 * 146097 +
    // 109513 equals 693901 exactly and the result is 0. The day is added last, so day 32 of
    // January lands on February 1st.
    return era * 146097 + dayOfEra - daysFromMarch1stOfYear0To1900 + (day - 1);
}

int32_t daysInMonth(int64_t year, int64_t month) {
    // The first day of the next month minus the first of this one: February 2000 gives 29, and
    // December carries into the next January.
    return int32_t(daysOfDate(year, month + 1, 1) - daysOfDate(year, month, 1));
}

// 1900-01-01 was a Monday.
int32_t weekdayOfDays(int64_t days) {
    // Sunday is 0, as in the platform's wDayOfWeek; day 0 gives 1 (Monday), and day -1 gives 0
    // through floorMod.
    return int32_t(floorMod(days + 1, 7));
}

// The inverse of daysOfDate. Day 0 shifts to 693901, which is era 4, day of era 109513, yearOfEra
// 299, dayOfYear 306 and shiftedMonth 10. That is January 1st of 299 + 1600 + 1 = 1900.
void setDate(DateTimeRecord& record, int64_t days) {
    int64_t shifted = days + 693901;  // days since 0000-03-01
    int64_t era = floorDiv(shifted, 146097);
    int64_t dayOfEra = shifted - era * 146097;
    // Removing one day per 4 years, adding one back per 100 and removing it again per 400 leaves a
    // count that divides into 365-day March-based years.
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    // January and February belong to the March-based year before, so they take one year more.
    record.year = int32_t(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    record.month = int32_t(month);
    record.day = int32_t(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    record.dayOfWeek = weekdayOfDays(days);
}

// The calendar fields down to the microsecond; the offsets become 0 and the
// zone-offset word stays.
void split(DateTimeRecord& record, int64_t time) {
    // Floor division keeps the time of day non-negative: time -1 gives rest 86,399,999,999 on day
    // -1, that is 23:59:59.999999 on 1899-12-31.
    int64_t rest = floorMod(time, microsPerDay);
    setDate(record, floorDiv(time, microsPerDay));
    record.hour = int32_t(rest / microsPerHour);
    record.minute = int32_t(rest / microsPerMinute % 60);
    record.second = int32_t(rest / microsPerSecond % 60);
    record.millisecond = int32_t(rest / microsPerMilli % 1000);
    record.microsecond = int32_t(rest % microsPerMilli);
    record.standardZoneOffset = 0;
    record.effectiveZoneOffset = 0;
}

DateTimeRecord split(int64_t time) {
    DateTimeRecord record;
    split(record, time);
    return record;
}

// The time value of the fields down to the millisecond.
int64_t join(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second,
             int64_t millisecond) {
    // Summed in 128 bits, so extreme years cannot wrap before saturated clamps the total.
    __int128 time = __int128(daysOfDate(year, month, day)) * microsPerDay;
    time += __int128(hour) * microsPerHour + __int128(minute) * microsPerMinute + __int128(second) * microsPerSecond +
            __int128(millisecond) * microsPerMilli;
    return saturated(time);
}

int64_t join(const DateTimeRecord& r) {
    return join(r.year, r.month, r.day, r.hour, r.minute, r.second, r.millisecond);
}

int64_t join(const SYSTEMTIME& t) {
    return join(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
}

// The platform's record of the calendar fields; false when a field does not
// fit it, rather than passing on a cut one that names another date.
bool toSystemTime(const DateTimeRecord& r, SYSTEMTIME& out) {
    // Each field must fit a WORD; a year of 70000 or a negative month refuses the conversion
    // instead of wrapping.
    for (int32_t field : {r.year, r.month, r.day, r.hour, r.minute, r.second, r.millisecond})
        if (field < 0 || field > 0xFFFF) return false;
    // The third member, the day of week, is set to 0.
    out = SYSTEMTIME{WORD(r.year),   WORD(r.month),      0, WORD(r.day), WORD(r.hour), WORD(r.minute),
                     WORD(r.second), WORD(r.millisecond)};
    return true;
}

// A fresh record of the platform's calendar fields to the second.
DateTimeRecord& fromSystemTime(DateTimeRecord& out, const SYSTEMTIME& t) {
    out = DateTimeRecord{};
    out.year = t.wYear;
    out.month = t.wMonth;
    out.day = t.wDay;
    out.hour = t.wHour;
    out.minute = t.wMinute;
    out.second = t.wSecond;
    out.dayOfWeek = t.wDayOfWeek;
    return out;
}

// The daylight-saving period wraps the year's end where it starts later in
// the year than it ends (the southern hemisphere).
bool daylightInForce(const TIME_ZONE_INFORMATION& zone, int afterStart, int afterEnd) {
    // A northern zone (daylight month 3, standard month 10) is in force only from start to end. A
    // southern zone (daylight month 10, standard month 4) is in force after the start or before
    // the end.
    if (zone.DaylightDate.wMonth >= zone.StandardDate.wMonth) return afterStart >= 0 || afterEnd < 0;
    return afterStart >= 0 && afterEnd < 0;
}

bool hasDaylightSaving(const TIME_ZONE_INFORMATION& zone) {
    // A zero month in the daylight rule is the platform's mark for a zone without daylight saving.
    return zone.DaylightDate.wMonth != 0;
}

using FormatFunction = int (*)(LCID, DWORD, const SYSTEMTIME*, LPCWSTR, LPWSTR, int);

String& formatWith(String& out, FormatFunction format, DWORD flags, const SYSTEMTIME& time) {
    out = String();
    // The first call, with no buffer, asks for the length including the terminating NUL. A result
    // of 0 or less means the format failed, and out stays empty.
    int needed = format(LOCALE_USER_DEFAULT, flags, &time, nullptr, nullptr, 0);
    if (needed <= 0) return out;
    // The buffer is zero-filled and larger than the length given to the second call, so the text
    // is always terminated.
    std::u16string buffer(size_t(needed) + 3, u'\0');
    if (format(LOCALE_USER_DEFAULT, flags, &time, nullptr, buffer.data(), needed + 1) > 0)
        out = String::fromWCharText(buffer.c_str());
    return out;
}

bool readVersion(OSVERSIONINFOW& version) {
    version = OSVERSIONINFOW{};
    // The size member must be set before the call, or the platform will not fill the record.
    version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
    return GetVersionExW(&version) != FALSE;
}

// A version number that makes its family never qualify.
constexpr DWORD never = DWORD(-1);

}  // namespace

// ---- file times ------------------------------------------------------------------------

namespace {

uint64_t ticksOf(const FILETIME& fileTime) {
    return uint64_t(fileTime.dwHighDateTime) << 32 | fileTime.dwLowDateTime;
}

// Intervals since 1900 divided by `unit`, rounded down.
int64_t since1900(const FILETIME& fileTime, uint64_t unit) {
    uint64_t ticks = ticksOf(fileTime);
    // Unsigned arithmetic on both sides of 1900 avoids signed overflow for any tick count. Before
    // 1900 the distance is rounded up and negated, so one tick before 1900 at unit 10 gives -1,
    // not 0.
    if (ticks >= fileTimeOf1900) return int64_t((ticks - fileTimeOf1900) / unit);
    return -int64_t((fileTimeOf1900 - ticks + unit - 1) / unit);
}

}  // namespace

int64_t fileTimeToTime(const FILETIME& fileTime) {
    return since1900(fileTime, 10);
}

int64_t fileTimeToMillis(const FILETIME& fileTime) {
    return since1900(fileTime, 10000);
}

FILETIME timeToFileTime(int64_t time) {
    // Widened to 128 bits so the multiplication cannot overflow before the clamps; time 0 gives
    // exactly fileTimeOf1900 ticks.
    __int128 ticks = __int128(time) * 10 + fileTimeOf1900;
    if (ticks < 0) ticks = 0;
    if (ticks > largestFileTime) ticks = largestFileTime;
    return FILETIME{DWORD(uint64_t(ticks)), DWORD(uint64_t(ticks) >> 32)};
}

// ---- the system version --------------------------------------------------------------

bool isWindowsVersionAtLeast(const OSVERSIONINFOW& version, DWORD ntMajor, DWORD ntMinor, DWORD otherMajor,
                             DWORD otherMinor) {
    // The platform id chooses the pair: (6, 0, never, never) passes NT 6.0 or later and fails on
    // the other family.
    bool nt = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    DWORD major = nt ? ntMajor : otherMajor;
    DWORD minor = nt ? ntMinor : otherMinor;
    if (major == never || minor == never) return false;
    // A higher major version passes whatever its minor: 10.0 passes a test for 6.1, while 6.0
    // fails it on the major.
    if (version.dwMajorVersion != major) return version.dwMajorVersion > major;
    return version.dwMinorVersion >= minor;
}

bool isWindowsVersionAtLeast(DWORD ntMajor, DWORD ntMinor, DWORD otherMajor, DWORD otherMinor) {
    OSVERSIONINFOW version;
    return readVersion(version) && isWindowsVersionAtLeast(version, ntMajor, ntMinor, otherMajor, otherMinor);
}

bool isWindowsVersion(const OSVERSIONINFOW& version, DWORD major, DWORD minor) {
    return version.dwPlatformId == VER_PLATFORM_WIN32_NT && major != never && minor != never &&
           version.dwMajorVersion == major && version.dwMinorVersion >= minor;
}

bool isWindowsVersion(DWORD major, DWORD minor) {
    OSVERSIONINFOW version;
    return readVersion(version) && isWindowsVersion(version, major, minor);
}

bool isWindowsNT() {
    OSVERSIONINFOW version;
    return readVersion(version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

// ---- zone transitions ------------------------------------------------------------

int compareWithZoneTransition(const DateTimeRecord& time, const SYSTEMTIME& rule) {
    // Only called for unequal values, so it yields -1 or 1.
    auto order = [](int64_t a, int64_t b) { return a < b ? -1 : 1; };
    if (time.month != rule.wMonth) return order(time.month, rule.wMonth);
    int32_t firstWeekday = weekdayOfDays(daysOfDate(time.year, time.month, 1));
    int32_t length = daysInMonth(time.year, time.month);
    int32_t candidate = 0;
    // The day of the first occurrence of the rule's weekday. March 2024 starts on Friday (5), so a
    // Sunday rule (0) gives day 1 + 0 - 5 + 7 = 3.
    int32_t day = 1 + rule.wDayOfWeek - firstWeekday + (rule.wDayOfWeek < firstWeekday ? 7 : 0);
    // Keeps the last occurrence up to wDay that fits the month: occurrence 2 gives March 10th, and
    // occurrence 5 gives the last Sunday, the 31st.
    for (int occurrence = 1; occurrence <= rule.wDay && day <= length; ++occurrence, day += 7) candidate = day;
    if (time.day != candidate) return order(time.day, candidate);
    if (time.hour != rule.wHour) return order(time.hour, rule.wHour);
    if (time.minute != rule.wMinute) return order(time.minute, rule.wMinute);
    // At the rule's hour and minute, any second or millisecond past it counts as after;
    // microseconds and the rule's own seconds are not compared.
    return time.second != 0 || time.millisecond != 0 ? 1 : 0;
}

// ---- the manager --------------------------------------------------------------------

namespace {

// The functions are part of the program rather than of a system library that
// may lack them; the system version still decides which ones are used.
CTimeManager::EntryPoints platformEntryPoints() {
    CTimeManager::EntryPoints found;
    // The year-specific and dynamic zone queries need NT 6.0, the local-to-universal conversion
    // 5.1, and the universal-to-local one any NT version. The other family gets no entry points
    // and uses the fallback rules.
    if (isWindowsVersionAtLeast(6, 0, never, never)) {
        found.getTimeZoneInformationForYear = &GetTimeZoneInformationForYear;
        found.getDynamicTimeZoneInformation = &GetDynamicTimeZoneInformation;
    }
    if (isWindowsVersionAtLeast(5, 1, never, never))
        found.tzSpecificLocalTimeToSystemTime = &TzSpecificLocalTimeToSystemTime;
    if (isWindowsNT()) found.systemTimeToTzSpecificLocalTime = &SystemTimeToTzSpecificLocalTime;
    return found;
}

}  // namespace

CTimeManager::CTimeManager() : entryPoints(platformEntryPoints()) {}

// Any entry may be null, and each method then takes its fallback path.
CTimeManager::CTimeManager(const EntryPoints& entryPoints) : entryPoints(entryPoints) {}

int64_t CTimeManager::getCurrentTimeMillis() {
    // Floor division, so a time before 1900 gives the earlier millisecond.
    return floorDiv(getCurrentTime(), microsPerMilli);
}

int64_t CTimeManager::getCurrentTime() {
    FILETIME now{};
    CoFileTimeNow(&now);
    return fileTimeToTime(now);
}

DateTimeRecord& CTimeManager::getLocalTime(DateTimeRecord& out) {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    fromSystemTime(out, now);
    // An offset in minutes at the current instant, for example 120 for two hours east, read with a
    // clock call separate from the fields.
    out.zoneOffset = int32_t(offsetOfUniversal(getCurrentTime()) / microsPerMinute);
    return out;
}

DateTimeRecord& CTimeManager::getSystemTime(DateTimeRecord& out) {
    SYSTEMTIME now{};
    ::GetSystemTime(&now);
    return fromSystemTime(out, now);
}

DateTimeRecord& CTimeManager::localToUniversal(DateTimeRecord& out, const DateTimeRecord& in) {
    DateTimeRecord local = in;  // `out` may be `in`
    if (entryPoints.getDynamicTimeZoneInformation) {
        DYNAMIC_TIME_ZONE_INFORMATION zone{};
        entryPoints.getDynamicTimeZoneInformation(&zone);
    }
    SYSTEMTIME wall{}, universal{};
    // A null zone makes the platform use the current zone. On any failure, including a field that
    // does not fit a WORD, the input comes back unchanged.
    if (entryPoints.tzSpecificLocalTimeToSystemTime && toSystemTime(local, wall) &&
        entryPoints.tzSpecificLocalTimeToSystemTime(nullptr, &wall, &universal))
        return fromSystemTime(out, universal);
    return out = local;
}

DateTimeRecord& CTimeManager::universalToLocal(DateTimeRecord& out, const DateTimeRecord& in) {
    DateTimeRecord universal = in;  // `out` may be `in`
    TIME_ZONE_INFORMATION zone{};
    // The zone for the record's own year is asked for when that year fits a USHORT; without it the
    // platform converts with the current zone.
    bool haveZone = entryPoints.getTimeZoneInformationForYear && universal.year >= 0 && universal.year <= 0xFFFF &&
                    entryPoints.getTimeZoneInformationForYear(USHORT(universal.year), nullptr, &zone);
    SYSTEMTIME time{}, local{};
    if (entryPoints.systemTimeToTzSpecificLocalTime && toSystemTime(universal, time) &&
        entryPoints.systemTimeToTzSpecificLocalTime(haveZone ? &zone : nullptr, &time, &local))
        return fromSystemTime(out, local);
    return out = universal;
}

DateTimeRecord& CTimeManager::millisToLocalDateTime(DateTimeRecord& out, int64_t millis) {
    // Milliseconds become microseconds with saturation, so extreme millisecond values clamp
    // instead of wrapping.
    return timeToLocalDateTime(out, saturated(__int128(millis) * microsPerMilli));
}

DateTimeRecord& CTimeManager::timeToLocalDateTime(DateTimeRecord& out, int64_t time) {
    // The offset is taken at the universal instant and then added; both stored offsets are in
    // microseconds, for example 3,600,000,000 for one hour east.
    int64_t offset = offsetOfUniversal(time);
    split(out, add(time, offset));
    out.standardZoneOffset = getStandardZoneOffset();
    out.effectiveZoneOffset = offset;
    return out;
}

DateTimeRecord& CTimeManager::millisToUniversalDateTime(DateTimeRecord& out, int64_t millis) {
    return timeToUniversalDateTime(out, saturated(__int128(millis) * microsPerMilli));
}

DateTimeRecord& CTimeManager::timeToUniversalDateTime(DateTimeRecord& out, int64_t time) {
    split(out, time);
    return out;
}

int64_t CTimeManager::localDateTimeToTime(const DateTimeRecord& local) {
    // The offset is the one of the local time itself, so that the hours
    // after a daylight-saving change convert like every other hour.
    return localToUniversalTime(join(local));
}

int64_t CTimeManager::localDateTimeToMillis(const DateTimeRecord& local) {
    return floorDiv(localDateTimeToTime(local), microsPerMilli);
}

int64_t CTimeManager::universalDateTimeToMillis(DateTimeRecord& universal) {
    return floorDiv(universalDateTimeToTime(universal), microsPerMilli);
}

int64_t CTimeManager::universalDateTimeToTime(DateTimeRecord& universal) {
    // The record is not const because its day of week is refreshed from the joined value; its
    // microseconds are not part of the result.
    int64_t time = join(universal);
    universal.dayOfWeek = weekdayOfDays(floorDiv(time, microsPerDay));
    return time;
}

int64_t CTimeManager::getStandardZoneOffset() {
    TIME_ZONE_INFORMATION zone{};
    // Bias is universal minus local in minutes, so it is negated: a Bias of -60 gives
    // +3,600,000,000 microseconds. A failed query gives 0.
    if (::GetTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) return 0;
    return -int64_t(zone.Bias) * microsPerMinute;
}

int64_t CTimeManager::getZoneOffset(int64_t time) {
    return offsetOfUniversal(time);
}

int64_t CTimeManager::universalToLocalTime(int64_t time) {
    return add(time, offsetOfUniversal(time));
}

int64_t CTimeManager::localToUniversalTime(int64_t time) {
    return add(time, -offsetOfLocal(time));
}

// The platform converts to the millisecond; the offset it shows is applied to
// the whole value so that its microseconds stay.
int64_t CTimeManager::offsetOfUniversal(int64_t time) {
    SYSTEMTIME universal{}, local{};
    // Split and checked against the WORD range first, so years above 65535 or below 0 fall through
    // to the zone rules.
    if (entryPoints.systemTimeToTzSpecificLocalTime && toSystemTime(split(time), universal) &&
        entryPoints.systemTimeToTzSpecificLocalTime(nullptr, &universal, &local))
        return join(local) - join(universal);

    // Beyond the platform's years, or without its conversion: the zone's rules
    // of the current year.
    TIME_ZONE_INFORMATION zone{};
    if (::GetTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) return 0;
    // In the fallback, a zone one hour east with an hour of daylight saving has Bias -60,
    // StandardBias 0 and DaylightBias -60.
    int64_t bias = zone.Bias;
    if (hasDaylightSaving(zone)) {
        // The start rule is in local standard time and the end rule in local daylight time, so
        // each is compared with the instant read in that time.
        DateTimeRecord standard = split(add(time, -int64_t(zone.Bias + zone.StandardBias) * microsPerMinute));
        DateTimeRecord daylight = split(add(time, -int64_t(zone.Bias + zone.DaylightBias) * microsPerMinute));
        // For 2024-07-01 12:00 universal in that zone, the standard reading 13:00 is after the
        // March start and the daylight reading 14:00 is before the October end. The bias becomes
        // -120, and the offset +2 hours.
        int afterStart = compareWithZoneTransition(standard, zone.DaylightDate);
        int afterEnd = compareWithZoneTransition(daylight, zone.StandardDate);
        // One reading crossed into another year than the other: that reading's
        // transition is a year away.
        if (daylight.year > standard.year) afterEnd = 1;
        if (daylight.year < standard.year) afterStart = 1;
        bias += daylightInForce(zone, afterStart, afterEnd) ? zone.DaylightBias : zone.StandardBias;
    }
    return -bias * microsPerMinute;
}

int64_t CTimeManager::offsetOfLocal(int64_t time) {
    // The current zone through its whole history, like the conversion the
    // other way, so that the two undo each other.
    SYSTEMTIME local{}, universal{};
    if (entryPoints.tzSpecificLocalTimeToSystemTime && toSystemTime(split(time), local) &&
        entryPoints.tzSpecificLocalTimeToSystemTime(nullptr, &local, &universal))
        return join(local) - join(universal);

    TIME_ZONE_INFORMATION zone{};
    if (::GetTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) return 0;
    int64_t bias = zone.Bias;
    if (hasDaylightSaving(zone)) {
        // The time is already a wall time, so both rules are compared with it directly; a wall
        // time before the end rule's hour on the change day still counts as daylight.
        DateTimeRecord wall = split(time);
        bool inForce = daylightInForce(zone, compareWithZoneTransition(wall, zone.DaylightDate),
                                       compareWithZoneTransition(wall, zone.StandardDate));
        bias += inForce ? zone.DaylightBias : zone.StandardBias;
    }
    return -bias * microsPerMinute;
}

// ---- formatting ---------------------------------------------------------------------

String& CTimeManager::formatDate(String& out, int64_t time) {
    DateTimeRecord fields = split(time);
    SYSTEMTIME date{};
    // A year outside the WORD range gives an empty string. The clock fields are cleared, and the
    // date comes from the value as given, with no zone offset applied.
    if (!toSystemTime(fields, date)) return out = String();
    date.wHour = date.wMinute = date.wSecond = date.wMilliseconds = 0;
    return formatWith(out, &GetDateFormatW, DATE_SHORTDATE, date);
}

String& CTimeManager::formatTime(String& out, int64_t time) {
    DateTimeRecord fields = split(time);
    SYSTEMTIME clock{};
    // Only clock fields are set, all in WORD range from split; the date fields stay 0, and
    // TIME_NOSECONDS leaves out the seconds.
    clock.wHour = WORD(fields.hour);
    clock.wMinute = WORD(fields.minute);
    clock.wSecond = WORD(fields.second);
    clock.wMilliseconds = WORD(fields.millisecond);
    return formatWith(out, &GetTimeFormatW, TIME_NOSECONDS, clock);
}

String& CTimeManager::formatDateTime(String& out, int64_t time) {
    String date, clock;
    formatDate(date, time);
    // An empty date gives an empty result, and a missing time gives the date alone; otherwise the
    // two are joined by a single space.
    if (date->isEmpty()) return out = String();
    formatTime(clock, time);
    if (clock->isEmpty()) return out = date;
    return out = date + u" " + clock;
}

}  // namespace win32

}  // namespace vexa
