/*
 * Tests CFileTimes, which reads a file's creation, last-access and last-write times from a URI as
 * milliseconds since 1900 and as UTC CDateTime values. The fixture sets times with utimensat in
 * POSIX seconds since 1970, so every expected value adds millisFrom1900To1970. Anything that
 * cannot be opened (missing file, folder, non-file URI, null, file locked against reading) reads
 * as all zeros, and zero is 1900.
 */
#include "framework/win32/FileTimes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "framework/services/StreamManager.h"
#include "framework/win32/DiskStream.h"
#include "framework/win32/tests/TempFiles.h"

using namespace vexa;
using namespace vexa::win32;

namespace {

// 2208988800 seconds separate the two epochs; times 1000 gives milliseconds.
constexpr int64_t millisFrom1900To1970 = 2208988800LL * 1000;

class FileTimesTest : public test::TempFilesTest {
protected:
    // Sets the last-access and last-write times (seconds since 1970).
    void touch(const std::string& name, timespec access, timespec write) {
        // utimensat takes access first and write second. AT_FDCWD with the fixture's full path
        // ignores the working directory, and flags 0 follows symlinks.
        timespec times[2] = {access, write};
        ASSERT_EQ(::utimensat(AT_FDCWD, at(name).c_str(), times, 0), 0);
    }
    P<IFileTimes> timesOf(const std::string& name) { return makeObject<win32::CFileTimes>(uriOf(name).get()); }
};

void expectZeros(const P<IFileTimes>& times) {
    EXPECT_EQ(times->getCreationTimeValue(), 0);
    EXPECT_EQ(times->getLastAccessTimeValue(), 0);
    EXPECT_EQ(times->getLastWriteTimeValue(), 0);
    // A value of 0 milliseconds is the 1900 epoch itself, so the zero calendar time falls in year
    // 1900.
    EXPECT_EQ(times->getLastWriteTime()->getYear(), 1900);
}

}  // namespace

TEST_F(FileTimesTest, ReadsTheTimesInMillisecondsSince1900) {
    struct Case {
        timespec write;
        int64_t millis;
    } cases[] = {
        {{946684800, 0}, 3155673600000LL},                          // 2000-01-01 00:00 UTC
        {{946684800, 999999999}, 3155673600999LL},                  // rounded down
        {{-1, 500000000}, millisFrom1900To1970 - 500},              // 1969-12-31 23:59:59.5
        {{-631152000, 0}, millisFrom1900To1970 - 631152000000LL},   // 1950-01-01
        {{4102444800, 0}, millisFrom1900To1970 + 4102444800000LL},  // 2100-01-01
    };
    put("a.txt", "content");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.millis);
        touch("a.txt", timespec{1234567890, 0}, c.write);
        P<IFileTimes> times = timesOf("a.txt");
        EXPECT_EQ(times->getLastWriteTimeValue(), c.millis);
        EXPECT_EQ(times->getLastAccessTimeValue(), millisFrom1900To1970 + 1234567890000LL);
    }
}

TEST_F(FileTimesTest, TheCreationTimeIsTheBirthOfTheFile) {
    // The window is two seconds either side of the file's creation, turned into milliseconds since
    // 1900. The touch then moves the write time to 2000, so a write-time fallback (3155673600000)
    // cannot pass for a birth time.
    int64_t before = (int64_t(std::time(nullptr)) - 2) * 1000 + millisFrom1900To1970;
    put("new.txt", "x");
    int64_t after = (int64_t(std::time(nullptr)) + 2) * 1000 + millisFrom1900To1970;
    touch("new.txt", timespec{946684800, 0}, timespec{946684800, 0});
    P<IFileTimes> times = timesOf("new.txt");
    int64_t creation = times->getCreationTimeValue();
    // File systems that keep no birth time give the last write instead.
    EXPECT_TRUE((creation >= before && creation <= after) || creation == 3155673600000LL) << creation;
}

TEST_F(FileTimesTest, CalendarFormsAreUniversal) {
    // TZ is set to a US Eastern rule with summer time. Read locally, 2000-07-01 00:00 UTC would be
    // June 30, 20:00, and the 2000-01-01 access time would fall in December 1999. Getting July 1,
    // hour 0 and month 1 therefore shows that the calendar forms are UTC.
    const char* previous = std::getenv("TZ");
    std::string saved = previous ? previous : "";
    ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    ::tzset();
    put("a.txt", "content");
    touch("a.txt", timespec{946684800, 0}, timespec{962409600, 0});  // 2000-07-01 00:00 UTC
    P<IFileTimes> times = timesOf("a.txt");
    P<CDateTime> written = times->getLastWriteTime();
    EXPECT_EQ(written->getYear(), 2000);
    EXPECT_EQ(written->getMonth(), 7);
    EXPECT_EQ(written->getDay(), 1);
    EXPECT_EQ(written->getHour(), 0);
    EXPECT_EQ(times->getLastAccessTime()->getMonth(), 1);
    // Failed EXPECTs do not return early, so the saved TZ is always restored here.
    if (previous)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST_F(FileTimesTest, WhatCannotBeOpenedHasNoTimes) {
    put("folder/inside.txt", "x");
    expectZeros(timesOf("missing.txt"));
    expectZeros(timesOf("folder"));
    expectZeros(makeObject<win32::CFileTimes>(createURIFromString(String(u"http://example.com/a.txt")).get()));
    // A null URI is accepted and gives zeros rather than failing.
    expectZeros(makeObject<win32::CFileTimes>(nullptr));

    // The program itself holds the file without sharing reading.
    put("locked.txt", "x");
    // While `locked` lives, its streamShareNone open keeps other readers out.
    P<CDiskOutStream> locked =
        createDiskOutStream(uriOf("locked.txt").get(), streamShareNone, streamOpenExisting, false);
    expectZeros(timesOf("locked.txt"));
}

TEST_F(FileTimesTest, AFileBeingWrittenStillHasItsTimes) {
    put("log.txt", "first line\r\n");
    touch("log.txt", timespec{946684800, 0}, timespec{946684800, 0});
    // streamShareRead lets CFileTimes open the file while this writer still holds it.
    P<CDiskOutStream> writer = createDiskOutStream(uriOf("log.txt").get(), streamShareRead, streamOpenExisting, false);
    P<IFileTimes> times = timesOf("log.txt");
    EXPECT_EQ(times->getLastWriteTimeValue(), 3155673600000LL);
    // The reading leaves the writer's handle alone.
    writer->write("more", 4);
    writer->flush();
}
