// The log that writes formatted lines to a text file.
#pragma once

#include <string>

#include <cstdint>

#include "framework/core/Mutex.h"
#include "framework/services/LogManager.h"
#include "framework/services/Stream.h"

namespace vexa {

class IURI;

// Lines are UTF-8 without a byte-order mark, each ended by "\r\n".
class CTextFileLog : public CObject, public virtual ILog {
public:
    // Opens the file at once and keeps it open; others may read it meanwhile.
    // A file on the disk is created anew for the owner alone, replacing one
    // of that name. The tag is not used by the log.
    CTextFileLog(IURI* uri, const String& tag, bool autoFlush);
    ~CTextFileLog() override;

    void setFormat(const String& component, const String& format) override;
    void setLevel(int32_t level) override;
    int32_t getLevel() override;
    // Errors of writing pass to the caller.
    void log(int32_t level, const String& component, const String& text, int64_t time) override;

    // The placeholders are replaced in turn, so one that stands inside an
    // inserted text is replaced by a later step.
    static String formatLine(const String& format, int64_t time, int32_t level, const String& component,
                             const String& text);
    // The local time of day, "HH:MM:SS".
    static String formatTime(int64_t time);
    static String levelName(int32_t level);

private:
    P<IMutex> mutex;
    P<IOutStream> stream;
    P<IURI> uri;
    bool autoFlush;
    int32_t level = ELogLevel::info;
    String format;
    std::string lineBreak;
};

}  // namespace vexa
