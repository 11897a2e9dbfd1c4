#include "framework/services/TextFileLog.h"

#include <string>

#include "framework/core/StringFormat.h"
#include "framework/core/System.h"
#include "framework/core/TimeManager.h"
#include "framework/services/StreamManager.h"
#include "framework/services/URI.h"
#include "framework/win32/SafeSave.h"

namespace vexa {

namespace {

const char16_t* const defaultFormat = u"%TIMESTAMP% [%LOGLEVEL%] %COMPONENT%: %LOG%";

bool isDiskFile(IURI* uri) {
    return uri && (!uri->hasScheme() || uri->isScheme(String(u"file")));
}

}  // namespace

CTextFileLog::CTextFileLog(IURI* uri, const String&, bool autoFlush)
    : mutex(createMutex()),
      autoFlush(autoFlush),
      format(defaultFormat),
      // Taken once here, on the thread that opens the log, so that logging from
      // a worker thread never makes that thread ask the system facade first.
      lineBreak(get<ISystem>()->getLineBreak().toUTF8()) {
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
    P<ITimeManager>& times = get<ITimeManager>();
    if (time == -1) time = times->getCurrentTimeMillis();
    DateTimeRecord local;
    times->millisToLocalDateTime(local, time);
    CStringFormat formatter(String(u"%02d:%02d:%02d"));
    formatter.doInt(local.hour, true).doInt(local.minute, true).doInt(local.second, true);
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
