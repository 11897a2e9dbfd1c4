// The string classes: one per encoding, each only fixing the encoding and the
// meaning of its length arguments; and the null strings.
#pragma once

#include <cstdint>

#include "framework/core/CString.h"

namespace vexa {

// Text in the system code page; lengths in bytes and characters.
class CCPString : public CString {
public:
    using Unit = char;
    CCPString(const char* text, int32_t byteLength = -1, int32_t charCount = -1, StorageMode mode = copy);
    explicit CCPString(const IString& source);
};

class CLatin1String : public CString {
public:
    using Unit = char;
    CLatin1String(const char* text, int32_t byteLength = -1, StorageMode mode = copy);
    explicit CLatin1String(const IString& source);
};

class CUTF8String : public CString {
public:
    using Unit = unsigned char;
    CUTF8String(const void* text, int32_t byteLength = -1, int32_t charCount = -1, StorageMode mode = copy);
    explicit CUTF8String(const IString& source);
};

// UTF-16 given as bytes.
class CUTF16String : public CString {
public:
    using Unit = unsigned char;
    CUTF16String(const void* text, int32_t byteLength = -1, int32_t charCount = -1, StorageMode mode = copy);
    explicit CUTF16String(const IString& source);
};

// UTF-16 given as wide text.
class CWCharString : public CString {
public:
    using Unit = char16_t;
    CWCharString(const char16_t* text, int32_t byteLength = -1, int32_t charCount = -1, StorageMode mode = copy);
    explicit CWCharString(const IString& source);
};

// Counted in 32-bit units.
class CUTF32String : public CString {
public:
    using Unit = uint32_t;
    CUTF32String(const uint32_t* text, int32_t count = -1, StorageMode mode = copy);
    explicit CUTF32String(const IString& source);
};

// The empty string of a class that answers isNull with true.
template <class Unit, class Class>
class TNullString : public Class {
public:
    // Whatever the unit type, the text starts with enough zero bytes for the
    // widest terminator, so measuring it never reads past the buffer.
    TNullString() : Class(reinterpret_cast<const typename Class::Unit*>(zeros), -1) {}
    bool isNull() const override { return true; }

private:
    alignas(8) static constexpr unsigned char zeros[8] = {};
};

using CNullCPString = TNullString<unsigned char, CCPString>;
using CNullLatin1String = TNullString<char, CLatin1String>;
using CNullUTF8String = TNullString<unsigned char, CUTF8String>;
using CNullUTF16String = TNullString<unsigned char, CUTF16String>;
using CNullUTF32String = TNullString<unsigned int, CUTF32String>;
using CNullWCharString = TNullString<char16_t, CWCharString>;

// The seven string singletons are held as IString.
template <>
struct Creator<CUTF8String> {
    using Type = IString;
    static P<IString>& create(P<IString>& out);
};
template <class Unit, class Class>
struct Creator<TNullString<Unit, Class>> {
    using Type = IString;
    static P<IString>& create(P<IString>& out) { return createObjectAs<TNullString<Unit, Class>>(out); }
};

}  // namespace vexa
