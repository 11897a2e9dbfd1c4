#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/winapi/WinApi.h"

// The platform's clock, time zones, version and date formats over the C
// library: its real-time clock and its zone database. Every zone question
// reads the environment's zone again first, so a changed TZ takes effect as a
// changed system zone does.

namespace {

using std::int64_t;

constexpr int64_t secondsFrom1601To1970 = 11644473600;
constexpr int64_t ticksPerSecond = 10000000;
constexpr int64_t secondsPerDay = 86400;
constexpr int minimumYear = 1601;
constexpr int maximumYear = 30827;

bool isLeapYear(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int64_t year, int month) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

bool isValid(const SYSTEMTIME& t) {
    return t.wYear >= minimumYear && t.wYear <= maximumYear && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
           t.wDay <= daysInMonth(t.wYear, t.wMonth) && t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 &&
           t.wMilliseconds < 1000;
}

bool isValidRule(const SYSTEMTIME& rule) {
    return rule.wMonth >= 1 && rule.wMonth <= 12 && rule.wDayOfWeek < 7 && rule.wDay >= 1 && rule.wDay <= 5 &&
           rule.wHour < 24 && rule.wMinute < 60 && rule.wSecond < 60;
}

bool isValid(const TIME_ZONE_INFORMATION& zone) {
    return zone.DaylightDate.wMonth == 0 || (isValidRule(zone.DaylightDate) && isValidRule(zone.StandardDate));
}

BOOL fail(DWORD code) {
    SetLastError(code);
    return FALSE;
}

// Seconds since 1970 of a calendar date read as universal time.
int64_t secondsOfDate(int64_t year, int month, int day) {
    std::tm fields{};
    fields.tm_year = int(year - 1900);
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    return int64_t(timegm(&fields));
}

// Seconds since 1970 of a valid record read as universal time (its
// milliseconds aside).
int64_t secondsOf(const SYSTEMTIME& t) {
    return secondsOfDate(t.wYear, t.wMonth, t.wDay) + t.wHour * 3600 + t.wMinute * 60 + t.wSecond;
}

SYSTEMTIME recordOf(const std::tm& fields, WORD milliseconds) {
    SYSTEMTIME record{};
    record.wYear = WORD(fields.tm_year + 1900);
    record.wMonth = WORD(fields.tm_mon + 1);
    record.wDayOfWeek = WORD(fields.tm_wday);
    record.wDay = WORD(fields.tm_mday);
    record.wHour = WORD(fields.tm_hour);
    record.wMinute = WORD(fields.tm_min);
    record.wSecond = WORD(fields.tm_sec);
    record.wMilliseconds = milliseconds;
    return record;
}

// The record of seconds since 1970 read as universal time; false when it
// lies outside the years a record covers.
bool recordOfSeconds(int64_t seconds, WORD milliseconds, SYSTEMTIME& out) {
    time_t t = time_t(seconds);
    std::tm fields{};
    if (!gmtime_r(&t, &fields)) return false;
    int64_t year = int64_t(fields.tm_year) + 1900;
    if (year < minimumYear || year > maximumYear) return false;
    out = recordOf(fields, milliseconds);
    return true;
}

// ---- the zone database -------------------------------------------------------------

// The current zone's offset at an instant, in seconds east of universal time.
long offsetAt(int64_t seconds) {
    time_t t = time_t(seconds);
    std::tm fields{};
    return localtime_r(&t, &fields) ? fields.tm_gmtoff : 0;
}

std::u16string zoneNameAt(int64_t seconds) {
    time_t t = time_t(seconds);
    std::tm fields{};
    std::u16string name;
    if (localtime_r(&t, &fields) && fields.tm_zone)
        for (const char* c = fields.tm_zone; *c && name.size() < 31; ++c)
            name += char16_t(static_cast<unsigned char>(*c));
    return name;
}

// The offset of a local wall time (seconds read as universal time). A wall
// time that a change skips or repeats takes the larger offset of the two,
// which reads a daylight-saving change as daylight time as the platform does.
long offsetOfWallTime(int64_t wall) {
    long candidates[3] = {offsetAt(wall - secondsPerDay), offsetAt(wall), offsetAt(wall + secondsPerDay)};
    long chosen = 0;
    bool found = false;
    for (long offset : candidates) {
        if (offsetAt(wall - offset) != offset) continue;
        chosen = found ? std::max(chosen, offset) : offset;
        found = true;
    }
    return found ? chosen : *std::max_element(std::begin(candidates), std::end(candidates));
}

struct Change {
    int64_t at;  // the first second of the new offset
    long before;
    long after;
};

// The changes of offset between two instants. The day-long steps would miss
// the first of two changes within one day, which no zone makes.
std::vector<Change> changesBetween(int64_t from, int64_t to) {
    std::vector<Change> changes;
    long previous = offsetAt(from);
    for (int64_t start = from; start < to;) {
        int64_t end = std::min(start + secondsPerDay, to);
        long offset = offsetAt(end);
        if (offset != previous) {
            int64_t low = start, high = end;
            while (high - low > 1) {
                int64_t middle = low + (high - low) / 2;
                (offsetAt(middle) == previous ? low : high) = middle;
            }
            changes.push_back({high, previous, offset});
            previous = offset;
        }
        start = end;
    }
    return changes;
}

// A change as the rule of its year: the weekday, its occurrence in the month
// (5 when no later one follows in the month) and the wall time just before.
SYSTEMTIME ruleOf(const Change& change) {
    time_t wall = time_t(change.at + change.before);
    std::tm fields{};
    gmtime_r(&wall, &fields);
    SYSTEMTIME rule = recordOf(fields, 0);
    rule.wYear = 0;
    bool last = fields.tm_mday + 7 > daysInMonth(int64_t(fields.tm_year) + 1900, fields.tm_mon + 1);
    rule.wDay = WORD(last ? 5 : (fields.tm_mday - 1) / 7 + 1);
    return rule;
}

// A year's rules: daylight saving when the year switches between exactly two
// offsets in both directions, the smaller being standard time. Any other year
// has the offset in force at the reference instant all year.
void fillRules(TIME_ZONE_INFORMATION& zone, int64_t year, int64_t reference) {
    zone = TIME_ZONE_INFORMATION{};
    int64_t from = secondsOfDate(year, 1, 1);
    std::vector<Change> changes = changesBetween(from, secondsOfDate(year + 1, 1, 1));
    long low = offsetAt(from), high = low;
    for (const Change& change : changes) {
        low = std::min(low, change.after);
        high = std::max(high, change.after);
    }
    const Change* toDaylight = nullptr;
    const Change* toStandard = nullptr;
    bool twoOffsets = true;
    for (const Change& change : changes) {
        if (change.after != low && change.after != high) twoOffsets = false;
        if (change.after == high && !toDaylight) toDaylight = &change;
        if (change.after == low && !toStandard) toStandard = &change;
    }
    std::u16string standardName, daylightName;
    if (twoOffsets && toDaylight && toStandard) {
        zone.Bias = LONG(-low / 60);
        zone.DaylightBias = LONG(-(high - low) / 60);
        zone.DaylightDate = ruleOf(*toDaylight);
        zone.StandardDate = ruleOf(*toStandard);
        standardName = zoneNameAt(toStandard->at);
        daylightName = zoneNameAt(toDaylight->at);
    } else {
        zone.Bias = LONG(-offsetAt(reference) / 60);
        standardName = daylightName = zoneNameAt(reference);
    }
    std::copy(standardName.begin(), standardName.end(), zone.StandardName);
    std::copy(daylightName.begin(), daylightName.end(), zone.DaylightName);
}

int64_t yearOf(int64_t seconds) {
    time_t t = time_t(seconds);
    std::tm fields{};
    gmtime_r(&t, &fields);
    return int64_t(fields.tm_year) + 1900;
}

// The wall time (read as universal time) at which a rule changes in a year.
int64_t changeInYear(const SYSTEMTIME& rule, int64_t year) {
    int64_t first = secondsOfDate(year, rule.wMonth, 1);
    time_t firstDay = time_t(first);
    std::tm fields{};
    gmtime_r(&firstDay, &fields);
    int day = 1 + (int(rule.wDayOfWeek) - fields.tm_wday + 7) % 7 + 7 * (rule.wDay - 1);
    while (day > daysInMonth(year, rule.wMonth)) day -= 7;
    return first + (day - 1) * secondsPerDay + rule.wHour * 3600 + rule.wMinute * 60 + rule.wSecond;
}

// Whether a zone's daylight time holds, given the wall time as standard time
// and as daylight time. The daylight-saving period wraps the year's end where
// it starts later in the year than it ends.
bool daylightHolds(const TIME_ZONE_INFORMATION& zone, int64_t standardWall, int64_t daylightWall) {
    int64_t standardYear = yearOf(standardWall), daylightYear = yearOf(daylightWall);
    bool started = standardWall >= changeInYear(zone.DaylightDate, standardYear);
    bool ending = daylightWall < changeInYear(zone.StandardDate, daylightYear);
    // Either reading crossed into another year than the other: its change is a
    // year away.
    if (daylightYear > standardYear) ending = false;
    if (daylightYear < standardYear) started = true;
    bool wraps = zone.DaylightDate.wMonth >= zone.StandardDate.wMonth;
    return wraps ? started || ending : started && ending;
}

long ruleOffsetOfUniversal(const TIME_ZONE_INFORMATION& zone, int64_t seconds) {
    long bias = zone.Bias;
    if (zone.DaylightDate.wMonth != 0) {
        int64_t standardWall = seconds - int64_t(zone.Bias + zone.StandardBias) * 60;
        int64_t daylightWall = seconds - int64_t(zone.Bias + zone.DaylightBias) * 60;
        bias += daylightHolds(zone, standardWall, daylightWall) ? zone.DaylightBias : zone.StandardBias;
    }
    return -bias * 60;
}

long ruleOffsetOfWallTime(const TIME_ZONE_INFORMATION& zone, int64_t wall) {
    long bias = zone.Bias;
    if (zone.DaylightDate.wMonth != 0) bias += daylightHolds(zone, wall, wall) ? zone.DaylightBias : zone.StandardBias;
    return -bias * 60;
}

// ---- formatting ------------------------------------------------------------------

void appendNumber(std::u16string& text, int value, int digits) {
    std::u16string number;
    for (int i = 0; i < digits || value > 0; ++i, value /= 10)
        number.insert(number.begin(), char16_t(u'0' + value % 10));
    text += number;
}

int answer(const std::u16string& text, LPWSTR buffer, int size) {
    int needed = int(text.size()) + 1;
    if (size == 0) return needed;
    if (size < needed) return fail(ERROR_INSUFFICIENT_BUFFER);
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return needed;
}

bool checkFormatArguments(LPCWSTR format, LPWSTR buffer, int size) {
    if (format || size < 0 || (size > 0 && !buffer)) return fail(ERROR_INVALID_PARAMETER);
    return true;
}

}  // namespace

// ---- the clock -----------------------------------------------------------------------

void GetSystemTime(SYSTEMTIME* time) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm fields{};
    gmtime_r(&now.tv_sec, &fields);
    *time = recordOf(fields, WORD(now.tv_nsec / 1000000));
}

void GetLocalTime(SYSTEMTIME* time) {
    tzset();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm fields{};
    localtime_r(&now.tv_sec, &fields);
    *time = recordOf(fields, WORD(now.tv_nsec / 1000000));
}

HRESULT CoFileTimeNow(FILETIME* time) {
    constexpr HRESULT invalidPointer = HRESULT(0x80004003);
    if (!time) return invalidPointer;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    auto ticks = std::uint64_t((int64_t(now.tv_sec) + secondsFrom1601To1970) * ticksPerSecond + now.tv_nsec / 100);
    time->dwLowDateTime = DWORD(ticks);
    time->dwHighDateTime = DWORD(ticks >> 32);
    return S_OK;
}

// ---- the time zone ----------------------------------------------------------------

DWORD GetTimeZoneInformation(TIME_ZONE_INFORMATION* zone) {
    if (!zone) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return TIME_ZONE_ID_INVALID;
    }
    tzset();
    int64_t now = int64_t(::time(nullptr));
    fillRules(*zone, yearOf(now + offsetAt(now)), now);
    if (zone->DaylightDate.wMonth == 0) return TIME_ZONE_ID_UNKNOWN;
    return offsetAt(now) == -60 * (zone->Bias + zone->DaylightBias) ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

DWORD GetDynamicTimeZoneInformation(DYNAMIC_TIME_ZONE_INFORMATION* dynamicZone) {
    if (!dynamicZone) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return TIME_ZONE_ID_INVALID;
    }
    TIME_ZONE_INFORMATION zone{};
    DWORD id = GetTimeZoneInformation(&zone);
    *dynamicZone = DYNAMIC_TIME_ZONE_INFORMATION{};
    dynamicZone->Bias = zone.Bias;
    std::copy(std::begin(zone.StandardName), std::end(zone.StandardName), dynamicZone->StandardName);
    dynamicZone->StandardDate = zone.StandardDate;
    dynamicZone->StandardBias = zone.StandardBias;
    std::copy(std::begin(zone.DaylightName), std::end(zone.DaylightName), dynamicZone->DaylightName);
    dynamicZone->DaylightDate = zone.DaylightDate;
    dynamicZone->DaylightBias = zone.DaylightBias;
    return id;
}

BOOL GetTimeZoneInformationForYear(USHORT year, DYNAMIC_TIME_ZONE_INFORMATION* dynamicZone,
                                   TIME_ZONE_INFORMATION* zone) {
    if (dynamicZone || !zone) return fail(ERROR_INVALID_PARAMETER);
    tzset();
    fillRules(*zone, year, secondsOfDate(int64_t(year) + 1, 1, 1) - 1);
    return TRUE;
}

BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* universal,
                                     SYSTEMTIME* local) {
    if (!universal || !local || !isValid(*universal) || (zone && !isValid(*zone))) return fail(ERROR_INVALID_PARAMETER);
    tzset();
    int64_t seconds = secondsOf(*universal);
    long offset = zone ? ruleOffsetOfUniversal(*zone, seconds) : offsetAt(seconds);
    if (!recordOfSeconds(seconds + offset, universal->wMilliseconds, *local)) return fail(ERROR_INVALID_PARAMETER);
    return TRUE;
}

BOOL TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* local,
                                     SYSTEMTIME* universal) {
    if (!local || !universal || !isValid(*local) || (zone && !isValid(*zone))) return fail(ERROR_INVALID_PARAMETER);
    tzset();
    int64_t wall = secondsOf(*local);
    long offset = zone ? ruleOffsetOfWallTime(*zone, wall) : offsetOfWallTime(wall);
    if (!recordOfSeconds(wall - offset, local->wMilliseconds, *universal)) return fail(ERROR_INVALID_PARAMETER);
    return TRUE;
}

// ---- the version ----------------------------------------------------------------------

BOOL GetVersionExW(OSVERSIONINFOW* version) {
    if (!version) return fail(ERROR_INVALID_PARAMETER);
    DWORD size = version->dwOSVersionInfoSize;
    if (size != sizeof(OSVERSIONINFOW) && size != sizeof(OSVERSIONINFOEXW)) return fail(ERROR_INSUFFICIENT_BUFFER);
    if (size == sizeof(OSVERSIONINFOEXW)) {
        auto* extended = reinterpret_cast<OSVERSIONINFOEXW*>(version);
        *extended = OSVERSIONINFOEXW{};
        extended->wProductType = VER_NT_WORKSTATION;
    } else {
        *version = OSVERSIONINFOW{};
    }
    version->dwOSVersionInfoSize = size;
    version->dwMajorVersion = 10;
    version->dwMinorVersion = 0;
    version->dwBuildNumber = 19045;
    version->dwPlatformId = VER_PLATFORM_WIN32_NT;
    return TRUE;
}

// ---- date and time formats --------------------------------------------------------

int GetDateFormatW(LCID, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR buffer, int size) {
    if (!checkFormatArguments(format, buffer, size)) return 0;
    if (flags & ~DATE_SHORTDATE) return fail(ERROR_INVALID_FLAGS);
    SYSTEMTIME now{};
    if (!date) GetLocalTime(&now);
    const SYSTEMTIME& d = date ? *date : now;
    if (d.wYear < 1 || d.wYear > 9999 || d.wMonth < 1 || d.wMonth > 12 || d.wDay < 1 ||
        d.wDay > daysInMonth(d.wYear, d.wMonth))
        return fail(ERROR_INVALID_PARAMETER);
    std::u16string text;
    appendNumber(text, d.wYear, 4);
    text += u'-';
    appendNumber(text, d.wMonth, 2);
    text += u'-';
    appendNumber(text, d.wDay, 2);
    return answer(text, buffer, size);
}

int GetTimeFormatW(LCID, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR buffer, int size) {
    if (!checkFormatArguments(format, buffer, size)) return 0;
    if (flags & ~TIME_NOSECONDS) return fail(ERROR_INVALID_FLAGS);
    SYSTEMTIME now{};
    if (!time) GetLocalTime(&now);
    const SYSTEMTIME& t = time ? *time : now;
    if (t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59 || t.wMilliseconds > 999) return fail(ERROR_INVALID_PARAMETER);
    std::u16string text;
    appendNumber(text, t.wHour, 2);
    text += u':';
    appendNumber(text, t.wMinute, 2);
    if (!(flags & TIME_NOSECONDS)) {
        text += u':';
        appendNumber(text, t.wSecond, 2);
    }
    return answer(text, buffer, size);
}
