/*
 * Holds the trace switch in an atomic flag, builds each trace line as UTF-16 text, and writes it
 * with OutputDebugStringW.
 */
#include "orv_lang/src/orv_lang_manager/Trace.h"

#include <atomic>
#include <string>

#include "platform/winapi/WinApi.h"

namespace orv_lang {

namespace {

std::atomic<bool> traceEnabled{false};

}  // namespace

void setTraceEnabled(bool enabled) {
    traceEnabled = enabled;
}

bool isTraceEnabled() {
    return traceEnabled;
}

vexa::String formatTraceLine(int line, const char* sourceFile, const vexa::String& context) {
    // The line was formatted into a buffer of 1024 characters.
    constexpr size_t capacity = 1023;
    // A null file name gives an empty one.
    std::u16string text = u"orv_trace: " + vexa::String::fromUTF8(sourceFile ? sourceFile : "").toU16() + u" (" +
                          vexa::String::fromUTF8(std::to_string(line)).toU16() + u")";
    if (!context->isEmpty()) text += u" c=" + context.toU16();
    text += u"\n";
    // Example: a high surrogate at index 1022 makes the cut 1022, so the line ends one unit short
    // of the limit.
    if (text.size() > capacity) {
        size_t cut = capacity;
        // Never half a surrogate pair.
        if (text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) --cut;
        text.resize(cut);
    }
    return vexa::String::fromU16(text);
}

}  // namespace orv_lang

void orv_trace(int line, const char* sourceFile, const vexa::String& context) {
    // The switch is not consulted here.
    std::u16string text = orv_lang::formatTraceLine(line, sourceFile, context).toU16();
    OutputDebugStringW(text.c_str());
}
