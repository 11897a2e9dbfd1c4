#include "framework/services/TextFileLog.h"

#include <chrono>
#include <string>

#include "framework/core/DateTime.h"
#include "framework/core/StringFormat.h"
#include "framework/services/StreamManager.h"
#include "framework/services/URI.h"
#include "framework/win32/SafeSave.h"

namespace vexa {

namespace {

const char16_t* const defaultFormat = u"%TIMESTAMP% [%LOGLEVEL%] %COMPONENT%: %LOG%";
const char* const lineBreak = "\r\n";

// Milliseconds since 1900-01-01 00:00 UTC, the clock of log times.
int64_t currentTimeMillis() {
    constexpr int64_t millisFrom1900To1970 = 2208988800LL * 1000;
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() + millisFrom1900To1970;
}

bool isDiskFile(IURI* uri) {
    return uri && (!uri->hasScheme() || uri->isScheme(String(u"file")));
}

}  // namespace

CTextFileLog::CTextFileLog(IURI* uri, const String&, bool autoFlush)
    : mutex(createMutex()), autoFlush(autoFlush), format(defaultFormat) {
    // Log files usually live in the shared temporary folder under a name
    // anyone can guess: the file is made anew for the owner alone, so that
    // nobody can read the log or have it written through a planted link.
    if (isDiskFile(uri)) win32::createPrivateFile(uri);
    stream = openOutStream(uri, streamShareRead, isDiskFile(uri) ? streamOpenExisting : streamCreateAlways, false);
    this->uri = uri ? uri->clone() : nullptr;
}

CTextFileLog::~CTextFileLog() {
    try {
        if (stream && !stream->isClosed()) stream->flush();
    } catch (const std::exception&) {
        // Nothing is left to tell about a log that cannot be flushed.
    }
}

void CTextFileLog::setFormat(const String&, const String& newFormat) {
    CMutexLock lock(mutex);
    format = newFormat;
}

void CTextFileLog::setLevel(int32_t newLevel) {
    CMutexLock lock(mutex);
    level = newLevel;
}

int32_t CTextFileLog::getLevel() {
    CMutexLock lock(mutex);
    return level;
}

void CTextFileLog::log(int32_t messageLevel, const String& component, const String& text, int64_t time) {
    CMutexLock lock(mutex);
    if (messageLevel < level) return;
    std::string line = formatLine(format, time, messageLevel, component, text).toUTF8() + lineBreak;
    stream->write(line.data(), int32_t(line.size()));
    if (autoFlush) stream->flush();
}

String CTextFileLog::formatLine(const String& format, int64_t time, int32_t level, const String& component,
                                const String& text) {
    String line = format;
    line = line.replace(String(u"%TIMESTAMP%"), formatTime(time));
    line = line.replace(String(u"%LOGLEVEL%"), levelName(level));
    line = line.replace(String(u"%COMPONENT%"), component->isNull() ? String() : component);
    line = line.replace(String(u"%LOG%"), text->isNull() ? String() : text);
    return line;
}

String CTextFileLog::formatTime(int64_t time) {
    // The time manager of the platform layer is not there yet; the calendar
    // helper of the core gives the local time of day in its place.
    if (time == -1) time = currentTimeMillis();
    P<CDateTime> local = CDateTime::fromTimeMillis(time, false);
    CStringFormat formatter(String(u"%02d:%02d:%02d"));
    formatter.doInt(local->getHour(), true).doInt(local->getMinute(), true).doInt(local->getSecond(), true);
    return formatter.getResult();
}

String CTextFileLog::levelName(int32_t level) {
    switch (level) {
        case ELogLevel::debug:
            return String(u"DEBUG");
        case ELogLevel::info:
            return String(u"INFO");
        case ELogLevel::warning:
            return String(u"WARNING");
        case ELogLevel::error:
            return String(u"ERROR");
        default:
            return String(u"UNKNOWN");
    }
}

}  // namespace vexa
