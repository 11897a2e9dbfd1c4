/*
 * Tests the logging services: CTextFileLog's line formatting, timestamps and file writing, and
 * CLogManager's dispatch of messages to logs registered for one component or for all components. A
 * recording ILog appends each message it receives to a vector owned by the fixture, so tests
 * compare the order and content of deliveries as strings. The fixture sets TZ to UTC for its
 * lifetime, so the local times the log prints match fixed expectations. Each test gets a fresh
 * manager.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/services/Log.h"
#include "framework/services/LogManager.h"
#include "framework/services/TextFileLog.h"
#include "framework/win32/tests/TempFiles.h"

using namespace vexa;
namespace fs = std::filesystem;

namespace {

// 2000-01-01 10:00:00 UTC in milliseconds since 1900.
constexpr int64_t tenOClock = (2208988800LL + 946684800LL + 36000LL) * 1000;

// Log times are local; the tests run in UTC so that they read the same everywhere.
class UTCZone {
public:
    // Remembers whether TZ was set and to what, then sets it to UTC. tzset makes the C library
    // read the new value.
    UTCZone() {
        const char* previous = std::getenv("TZ");
        saved = previous ? previous : "";
        hadZone = previous != nullptr;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    // Puts back the saved value, or removes TZ if it was unset, so later tests see the process's
    // own zone.
    ~UTCZone() {
        if (hadZone)
            ::setenv("TZ", saved.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Meaningful only when hadZone is true. hadZone is what tells an unset variable from an empty
    // one.
    std::string saved;
    bool hadZone = false;
};

// Records every message as "name:LEVEL:component:text".
class CRecordingLog : public CObject, public virtual ILog {
public:
    // record is held by reference, so the vector must outlive every recorder. The fixture owns it.
    CRecordingLog(std::string name, std::vector<std::string>& record) : name(std::move(name)), record(record) {}
    // Only the format is kept, so tests can see which logs setFormat reached. The component
    // argument is ignored.
    void setFormat(const String&, const String& newFormat) override { format = newFormat; }
    // Levels are not modelled here, and getLevel always reports 0.
    void setLevel(int32_t) override {}
    int32_t getLevel() override { return 0; }
    // Throws CStreamClosedError while failing is set, so tests see how the manager treats a log
    // that fails. Otherwise it appends the name, level name, component and text, joined by colons.
    void log(int32_t level, const String& component, const String& text, int64_t) override {
        if (failing) throw CStreamClosedError();
        record.push_back(name + ":" + CTextFileLog::levelName(level).toUTF8() + ":" + component.toUTF8() + ":" +
                         text.toUTF8());
    }

    std::string name;
    std::vector<std::string>& record;
    String format;
    // Set by a test to make log throw.
    bool failing = false;
};

class LogTest : public test::TempFilesTest {
protected:
    // Makes a recording log that writes into this fixture's record.
    P<CRecordingLog> recorder(const std::string& name) { return makeObject<CRecordingLog>(name, record); }

    // Declared first, so UTC is in force before any other member is built and stays in force until
    // all are destroyed.
    UTCZone zone;
    CPrivateObjFactoryScope scope;
    std::vector<std::string> record;
    // By member order, the manager is built after scope and record and released before them.
    P<CLogManager> manager = makeObject<CLogManager>();
};

}  // namespace

TEST_F(LogTest, FormatsLines) {
    // Levels 0 to 3 print DEBUG, INFO, WARNING and ERROR, and 7 prints UNKNOWN. A null component
    // prints as empty.
    struct Case {
        const char16_t* format;
        int32_t level;
        String component;
        const char16_t* text;
        const char* expected;
    } cases[] = {
        {u"%TIMESTAMP% [%LOGLEVEL%] %COMPONENT%: %LOG%", 1, String(u"plv"), u"CParlavoFrame::saveToFile(a.lng)",
         "10:00:00 [INFO] plv: CParlavoFrame::saveToFile(a.lng)"},
        {u"%TIMESTAMP% [%LOGLEVEL%] %COMPONENT%: %LOG%", 1, String(null), u"text", "10:00:00 [INFO] : text"},
        {u"[%LOGLEVEL%]", 0, String(u"x"), u"", "[DEBUG]"},
        {u"[%LOGLEVEL%]", 2, String(u"x"), u"", "[WARNING]"},
        {u"[%LOGLEVEL%]", 3, String(u"x"), u"", "[ERROR]"},
        {u"[%LOGLEVEL%]", 7, String(u"x"), u"", "[UNKNOWN]"},
        // Each placeholder is replaced in turn, also inside what was inserted.
        {u"%COMPONENT%", 1, String(u"<%LOG%>"), u"text", "<text>"},
        {u"constant", 1, String(u"x"), u"text", "constant"},
        {u"%LOG%", 1, String(u"x"), u"Größe 日本", "Größe 日本"},
    };
    // Every case uses the time tenOClock, printed as 10:00:00 because the zone is UTC.
    for (const Case& c : cases)
        EXPECT_EQ(CTextFileLog::formatLine(String(c.format), tenOClock, c.level, c.component, String(c.text)).toUTF8(),
                  c.expected)
            << c.expected;
}

TEST_F(LogTest, StampsTheCurrentTimeForMinusOne) {
    // -1 asks for the current time. Reading the clock before and after the call allows for a
    // second ticking over during it.
    std::time_t before = std::time(nullptr);
    std::string now = CTextFileLog::formatTime(-1).toUTF8();
    std::time_t after = std::time(nullptr);
    // gmtime matches the log's local time only because the fixture sets the zone to UTC.
    auto clock = [](std::time_t t) {
        char text[16];
        std::strftime(text, sizeof text, "%H:%M:%S", std::gmtime(&t));
        return std::string(text);
    };
    EXPECT_TRUE(now == clock(before) || now == clock(after)) << now;
    // 59 minutes plus 59999 ms after ten o'clock is 10:59:59.999. The milliseconds are dropped,
    // not rounded up.
    EXPECT_EQ(CTextFileLog::formatTime(tenOClock + 59 * 60 * 1000 + 59999).toUTF8(), "10:59:59");
}

TEST_F(LogTest, TheTextLogWritesUTF8LinesEndedByCRLF) {
    // Stale text is planted first, and the expected content shows it replaced rather than appended
    // to.
    put("app.log", "the log of the last run");
    {
        P<CTextFileLog> log = makeObject<CTextFileLog>(uriOf("app.log").get(), String(u"plv"), true);
        log->log(ELogLevel::info, String(u"plv"), String(u"started"), tenOClock);
        // At the starting level a debug message is dropped. After setLevel(debug), the next one is
        // written.
        log->log(ELogLevel::debug, String(u"plv"), String(u"dropped"), tenOClock);
        log->setLevel(ELogLevel::debug);
        log->log(ELogLevel::debug, String(u"plv"), String(u"Größe"), tenOClock);
        // setFormat with an empty component still changes this log's format, so the error after it
        // prints only its text.
        log->setFormat(String(), String(u"%LOG%"));
        log->error(String(u"plv"), String(u"last"));
        // Auto-flush: the lines are in the file while it is still open.
        EXPECT_EQ(contentOf("app.log"),
                  "10:00:00 [INFO] plv: started\r\n10:00:00 [DEBUG] plv: Gr\xC3\xB6\xC3\x9F"
                  "e\r\nlast\r\n");
    }
    // The closed file must be readable and writable by its owner only: mode 0600 once the type
    // bits are masked off with 07777.
    struct stat info {};
    ASSERT_EQ(::stat(at("app.log").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(LogTest, TheLogFileIsNeverWrittenThroughAPlantedLink) {
    put("victim.txt", "precious");
    // app.log is planted as a symbolic link to another file before the log opens it.
    fs::create_symlink(at("victim.txt"), at("app.log"));
    P<CTextFileLog> log = makeObject<CTextFileLog>(uriOf("app.log").get(), String(u"plv"), true);
    log->info(String(u"plv"), String(u"text"));
    // The link's target keeps its content, and app.log is no longer a link afterwards.
    EXPECT_EQ(contentOf("victim.txt"), "precious");
    EXPECT_FALSE(fs::is_symlink(at("app.log")));
}

TEST_F(LogTest, ALogThatCannotBeOpenedIsNotMade) {
    P<CTextFileLog> log;
    // A missing parent folder makes construction throw CFileNotFoundError, so createObject never
    // fills log.
    EXPECT_THROW(createObject(log, uriOf("no/such/folder/app.log").get(), String(u"plv"), true), CFileNotFoundError);
    EXPECT_FALSE(log);
}

TEST_F(LogTest, TheManagerDispatchesByComponentThenToAll) {
    P<CRecordingLog> first = recorder("first"), second = recorder("second"), third = recorder("third");
    P<CRecordingLog> all1 = recorder("all1"), all2 = recorder("all2");
    // x gets three logs plus all1. The empty and the null component both register a log for all
    // components.
    manager->addLog(String(u"x"), first.get());
    manager->addLog(String(u"x"), second.get());
    manager->addLog(String(u"x"), third.get());
    manager->addLog(String(), all1.get());
    manager->addLog(String(null), all2.get());
    manager->addLog(String(u"x"), all1.get());

    manager->info(String(u"x"), String(u"a"));
    // Component names match case-sensitively, so X reaches only the all-components logs, as the
    // empty component does. all1, registered both ways, receives x's message twice.
    manager->warning(String(u"X"), String(u"b"));
    manager->error(String(), String(u"c"));
    EXPECT_EQ(record, (std::vector<std::string>{
                          // The first registered stays first, later ones follow newest first.
                          "first:INFO:x:a",
                          "all1:INFO:x:a",
                          "third:INFO:x:a",
                          "second:INFO:x:a",
                          // The all-components list is newest first.
                          "all2:INFO:x:a",
                          "all1:INFO:x:a",
                          "all2:WARNING:X:b",
                          "all1:WARNING:X:b",
                          "all2:ERROR::c",
                          "all1:ERROR::c",
                      }));
}

TEST_F(LogTest, TheManagerFiltersByItsOwnLevel) {
    P<CRecordingLog> log = recorder("log");
    manager->addLog(String(), log.get());
    // The manager starts at info, so this debug message never reaches the log.
    manager->debug(String(u"x"), String(u"hidden"));
    EXPECT_EQ(manager->getLevel(), ELogLevel::info);
    manager->setLevel(ELogLevel::debug);
    manager->debug(String(u"x"), String(u"shown"));
    // errorException logs the exception's message at error level.
    manager->errorException(String(u"x"), CError(String(u"went wrong"), String()));
    EXPECT_EQ(record, (std::vector<std::string>{"log:DEBUG:x:shown", "log:ERROR:x:went wrong"}));
}

TEST_F(LogTest, RemovingLogs) {
    P<CRecordingLog> a = recorder("a"), b = recorder("b");
    manager->addLog(String(u"x"), a.get());
    manager->addLog(String(), b.get());
    manager->addLog(String(), b.get());
    manager->removeLog(String(u"x"), a.get());
    manager->removeLog(String(u"x"), b.get());  // not registered there: nothing happens
    manager->removeLog(String(), b.get());      // the first of two registrations
    // Message 1 reaches only b, and once: a is gone from x, and one registration of b for all
    // remains.
    manager->info(String(u"x"), String(u"1"));
    // Adding a again puts it back on x, delivered ahead of the all-components b.
    manager->addLog(String(u"x"), a.get());
    manager->info(String(u"x"), String(u"2"));
    EXPECT_EQ(record, (std::vector<std::string>{"b:INFO:x:1", "a:INFO:x:2", "b:INFO:x:2"}));
}

TEST_F(LogTest, SetFormatReachesTheComponentsLogsAndTheAllComponentsLogs) {
    P<CRecordingLog> mine = recorder("mine"), other = recorder("other"), all = recorder("all");
    manager->addLog(String(u"x"), mine.get());
    manager->addLog(String(u"y"), other.get());
    manager->addLog(String(), all.get());
    // setFormat for x reaches x's logs and the all-components logs, but not the logs of another
    // component such as y.
    manager->setFormat(String(u"x"), String(u"%LOG%"));
    EXPECT_EQ(mine->format, String(u"%LOG%"));
    EXPECT_EQ(all->format, String(u"%LOG%"));
    EXPECT_EQ(other->format, String());
}

TEST_F(LogTest, ABrokenLogIsDroppedAndNeitherTheCallerNorTheOtherLogsSuffer) {
    P<CRecordingLog> broken = recorder("broken"), healthy = recorder("healthy");
    manager->addLog(String(u"x"), broken.get());
    manager->addLog(String(), broken.get());
    manager->addLog(String(), healthy.get());
    // broken is registered for x and for all, so its failure is met first through x.
    broken->failing = true;
    // The manager swallows the exception, and healthy still receives message 1.
    EXPECT_NO_THROW(manager->info(String(u"x"), String(u"1")));
    broken->failing = false;
    // With failing cleared, broken would record this message if it were still registered. The
    // record shows it is not, under either registration.
    manager->info(String(u"x"), String(u"2"));
    EXPECT_EQ(record, (std::vector<std::string>{"healthy:INFO:x:1", "healthy:INFO:x:2"}));
}

TEST_F(LogTest, TheFreeFunctionsGoThroughTheProcessLogManager) {
    // get<ILogManager>() returns the process-wide manager, which must be a CLogManager.
    P<ILogManager>& processManager = get<ILogManager>();
    ASSERT_TRUE(interfaceCast<CLogManager>(processManager.get()));
    P<CRecordingLog> log = recorder("log");
    processManager->addLog(String(), log.get());
    // The free functions route through that manager. logException logs at error level with the
    // exception's message.
    logInfo(String(u"plv"), String(u"info"));
    logError(String(u"plv"), String(u"error"));
    logException(String(u"plv"), CError(String(u"exception"), String()));
    EXPECT_EQ(record,
              (std::vector<std::string>{"log:INFO:plv:info", "log:ERROR:plv:error", "log:ERROR:plv:exception"}));
    // The recorder writes into this fixture's record, so it must be unregistered before the
    // fixture is destroyed.
    processManager->removeLog(String(), log.get());
}
