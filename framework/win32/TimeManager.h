// The platform's time manager, the conversions between time values and the
// platform's file times, and the tests of the system version that decide
// which platform functions the platform layer calls.
#pragma once

#include <cstdint>

#include "framework/core/TimeManager.h"
#include "platform/winapi/WinApi.h"

namespace vexa::win32 {

// A file time counts 100-nanosecond intervals since 1601-01-01 (unsigned).
// Both conversions round toward the earlier instant, also before 1900.
int64_t fileTimeToTime(const FILETIME& fileTime);
int64_t fileTimeToMillis(const FILETIME& fileTime);
// Times before 1601 give the file time 0, times past the last file time the
// platform reads (2^63 - 1) that one.
FILETIME timeToFileTime(int64_t time);

// A major and a minor version for the NT family, then for the other family;
// -1 in either number of a pair means that family never passes. The first
// forms ask the system, the others test the given version record.
bool isWindowsVersionAtLeast(DWORD ntMajor, DWORD ntMinor, DWORD otherMajor, DWORD otherMinor);
bool isWindowsVersionAtLeast(const OSVERSIONINFOW& version, DWORD ntMajor, DWORD ntMinor, DWORD otherMajor,
                             DWORD otherMinor);
// The NT family, exactly that major version, at least that minor one.
bool isWindowsVersion(DWORD major, DWORD minor);
bool isWindowsVersion(const OSVERSIONINFOW& version, DWORD major, DWORD minor);
bool isWindowsNT();

// Where a calendar time lies against a daylight-saving transition of its own
// year (-1 before, 0 at, 1 after). The rule is in the platform's day-in-month
// form: month, weekday, occurrence 1 to 5 (5 the last in the month), hour and
// minute.
int compareWithZoneTransition(const DateTimeRecord& time, const SYSTEMTIME& rule);

class CTimeManager : public CObject, public virtual ITimeManager {
public:
    // The optional zone functions; without them the manager works from the
    // zone's rules of the current year.
    struct EntryPoints {
        BOOL (*getTimeZoneInformationForYear)(USHORT, DYNAMIC_TIME_ZONE_INFORMATION*, TIME_ZONE_INFORMATION*) = nullptr;
        DWORD (*getDynamicTimeZoneInformation)(DYNAMIC_TIME_ZONE_INFORMATION*) = nullptr;
        BOOL (*tzSpecificLocalTimeToSystemTime)(const TIME_ZONE_INFORMATION*, const SYSTEMTIME*, SYSTEMTIME*) = nullptr;
        BOOL (*systemTimeToTzSpecificLocalTime)(const TIME_ZONE_INFORMATION*, const SYSTEMTIME*, SYSTEMTIME*) = nullptr;
    };

    // Takes the functions that the system version offers.
    CTimeManager();
    explicit CTimeManager(const EntryPoints& entryPoints);

    int64_t getCurrentTimeMillis() override;
    int64_t getCurrentTime() override;
    DateTimeRecord& getLocalTime(DateTimeRecord& out) override;
    DateTimeRecord& getSystemTime(DateTimeRecord& out) override;
    DateTimeRecord& localToUniversal(DateTimeRecord& out, const DateTimeRecord& in) override;
    DateTimeRecord& universalToLocal(DateTimeRecord& out, const DateTimeRecord& in) override;
    DateTimeRecord& millisToLocalDateTime(DateTimeRecord& out, int64_t millis) override;
    DateTimeRecord& timeToLocalDateTime(DateTimeRecord& out, int64_t time) override;
    DateTimeRecord& millisToUniversalDateTime(DateTimeRecord& out, int64_t millis) override;
    DateTimeRecord& timeToUniversalDateTime(DateTimeRecord& out, int64_t time) override;
    int64_t localDateTimeToTime(const DateTimeRecord& local) override;
    int64_t localDateTimeToMillis(const DateTimeRecord& local) override;
    int64_t universalDateTimeToMillis(DateTimeRecord& universal) override;
    int64_t universalDateTimeToTime(DateTimeRecord& universal) override;
    int64_t getStandardZoneOffset() override;
    int64_t getZoneOffset(int64_t time) override;
    int64_t universalToLocalTime(int64_t time) override;
    int64_t localToUniversalTime(int64_t time) override;
    String& formatDate(String& out, int64_t time) override;
    String& formatTime(String& out, int64_t time) override;
    String& formatDateTime(String& out, int64_t time) override;

private:
    // Microseconds, local minus universal, at a universal or a local time.
    int64_t offsetOfUniversal(int64_t time);
    int64_t offsetOfLocal(int64_t time);

    const EntryPoints entryPoints;
};

}  // namespace vexa::win32
