// vexa::String: the never-null handle on an immutable framework string.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "framework/core/IString.h"

namespace vexa {

struct NullTag {};
// Passed to the String constructor to ask for the null string.
inline constexpr NullTag null{};

class String {
public:
    // The shared empty string (empty, not null).
    String();
    // The null UTF-8 string.
    String(NullTag);
    // A null pointer gives the null UTF-8 string.
    String(IString* text);
    String(const P<IString>& text);
    String(P<IString>&& text);
    // Narrow C text in the system code page, referenced, not copied: the bytes
    // must outlive the string (literals). A null pointer gives the null string.
    String(const char* text);
    // Wide (UTF-16) C text, referenced, not copied.
    String(const char16_t* text);

    String(const String& other) = default;
    String& operator=(const String& other) = default;
    // Moving keeps the source valid: a handle is never null.
    String(String&& other) noexcept : text(other.text) {}
    String& operator=(String&& other) noexcept {
        text = other.text;
        return *this;
    }

    IString* operator->() const { return text.get(); }
    IString& operator*() const { return *text; }
    IString* get() const { return text.get(); }
    const P<IString>& ptr() const { return text; }
    operator const IString&() const { return *text; }

    // Creation functions that copy, adopt or reference; a null text pointer
    // gives the null string of the encoding; length -1 measures up to the NUL.
    static String fromCPText(const char* text);
    static String fromCPText(const char* text, int32_t byteLength);
    static String fromCPText(const char* text, int32_t byteLength, int32_t charCount);
    static String fromLatin1Text(const char* text, int32_t byteLength = -1);
    static String fromWCharText(const char16_t* text);
    static String fromWCharText(const char16_t* text, int32_t count);
    static String fromUTF16Text(const void* data, int32_t byteLength);
    static String fromUTF8Text(const void* data, int32_t byteLength);
    static String fromUTF32Text(const uint32_t* text);
    static String fromUTF32Text(const uint32_t* text, int32_t count);
    // Always a wide string; text after an embedded NUL is lost.
    static String fromUTF16Bytes(const void* data, int32_t byteLength);
    static String fromUTF8Bytes(const void* data, int32_t byteLength);
    static String adoptCPBuffer(char* buffer);
    static String adoptWCharBuffer(char16_t* buffer);
    static String adoptUTF8Buffer(char* buffer, int32_t byteLength);
    static String refWCharText(const char16_t* text, int32_t count);

    String terminatedCopy() const;

    String operator+(const String& other) const;
    String operator+(const char* latin1) const;
    String concat(const String& other) const { return *this + other; }
    String concat(const char* latin1) const { return *this + latin1; }
    String concat(const char16_t* wide) const;
    String& operator+=(const String& other);
    String& operator+=(const char* latin1);
    String& operator+=(const char16_t* wide);

    String replaceAll(const char16_t* from, const char16_t* to) const;
    String replaceAll(const char* from, const char* to) const;
    String replace(const String& from, const String& to) const;
    // Narrow texts read as Latin-1, like every narrow argument of the operations.
    String replace(const char* from, const char* to) const { return replaceAll(from, to); }
    String toLowerCase() const;
    String toUpperCase() const;

    // Convenience for the code that meets the standard library.
    static String fromUTF8(std::string_view utf8);
    static String fromU16(std::u16string_view text);
    std::string toUTF8() const;
    std::u16string toU16() const;

private:
    P<IString> text;
};

String operator+(const String& text, const char16_t* wide);
String operator+(const char* latin1, const String& text);
String operator+(const char16_t* wide, const String& text);

// Exact comparison of the characters (code points), whatever the encodings.
bool operator==(const String& a, const String& b);
inline bool operator!=(const String& a, const String& b) {
    return !(a == b);
}
bool operator<(const String& a, const String& b);
std::ostream& operator<<(std::ostream& out, const String& text);

// Conversions: the same object when it already has the target type, the null
// string of the target for a null source, otherwise a converted copy.
String toCPString(const String& text);
String toCPStringTerminated(const String& text);
String toLatin1String(const String& text);
String toLatin1StringTerminated(const String& text);
String toUTF8String(const String& text);
String toUTF8StringTerminated(const String& text);
String toUTF16String(const String& text);
String toUTF32String(const String& text);
String toWCharString(const String& text);
String toWCharStringTerminated(const String& text);

}  // namespace vexa

template <>
struct std::hash<vexa::String> {
    size_t operator()(const vexa::String& text) const { return size_t(text->hashCode()); }
};
