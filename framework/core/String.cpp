/*
 * Wraps counted IString objects in String values. Null pointers become the null singleton of the
 * matching encoding, so a String always holds an object. The text constructors and the adopt and
 * ref functions build one class directly with a storage mode, and the from...Text functions copy
 * through createStringCopy with an encoding accessor. The to...String conversions return the
 * source itself when it already has the target encoding. Operators and case changes delegate to
 * IString and wrap the new object it returns.
 */
#include "framework/core/String.h"

#include <cstring>
#include <ostream>

#include "framework/core/StringClasses.h"

namespace vexa {

// An empty UTF-8 string built in reference mode over a literal; the -1 byte length means the
// length is measured, and the character count is 0.
P<IString>& Creator<CUTF8String>::create(P<IString>& out) {
    return createObjectAs<CUTF8String>(out, "", -1, 0, CString::reference);
}

namespace {

// The object that stands for "no text" wherever a UTF-8 String would otherwise get a null pointer.
P<IString> nullUTF8() {
    return vexa::get<CNullUTF8String>();
}

// Builds a Class with the given arguments and hands it out as a String through P<IString>.
template <class Class, class... Args>
String make(Args&&... args) {
    P<Class> made;
    createObject(made, std::forward<Args>(args)...);
    return String(P<IString>(std::move(made)));
}

// Declared here because they are defined further down, after the member functions that use them.
ICharEncoding* cp();
ICharEncoding* latin1();
ICharEncoding* utf8();
ICharEncoding* utf16();
ICharEncoding* utf32();

// Counts char16_t units up to, and not including, the first zero unit; u"ab" gives 2.
int32_t wideUnits(const char16_t* text) {
    int32_t n = 0;
    while (text[n]) ++n;
    return n;
}

}  // namespace

// Not the null string: this is the object vexa::get yields for CUTF8String, which the Creator
// above builds as an empty UTF-8 string.
String::String() : text(vexa::get<CUTF8String>()) {}
String::String(NullTag) : text(nullUTF8()) {}
// The three handle constructors turn a null object into the null UTF-8 string.
String::String(IString* t) : text(t ? P<IString>(t) : nullUTF8()) {}
String::String(const P<IString>& t) : text(t ? t : nullUTF8()) {}
String::String(P<IString>&& t) : text(t ? std::move(t) : nullUTF8()) {}

// Built in reference mode with both lengths -1, so the length is measured from the caller's text.
String::String(const char* t) {
    if (!t) {
        text = nullUTF8();
        return;
    }
    text = make<CCPString>(t, -1, -1, CString::reference).ptr();
}

// A null wide pointer maps to the null wide string, not to the null UTF-8 one.
String::String(const char16_t* t) {
    if (!t) {
        text = vexa::get<CNullWCharString>();
        return;
    }
    text = make<CWCharString>(t, -1, -1, CString::reference).ptr();
}

// The -1 arguments let the copy measure the bytes and count the characters itself.
String String::fromCPText(const char* t) {
    return t ? String(createStringCopy(t, -1, -1, cp())) : String(vexa::get<CNullCPString>());
}
String String::fromCPText(const char* t, int32_t byteLength) {
    return t ? String(createStringCopy(t, byteLength, -1, cp())) : String(vexa::get<CNullCPString>());
}
String String::fromCPText(const char* t, int32_t byteLength, int32_t charCount) {
    return t ? String(createStringCopy(t, byteLength, charCount, cp())) : String(vexa::get<CNullCPString>());
}
String String::fromLatin1Text(const char* t, int32_t byteLength) {
    // One byte per character.
    return t ? String(createStringCopy(t, byteLength, byteLength, latin1())) : String(vexa::get<CNullLatin1String>());
}
String String::fromWCharText(const char16_t* t) {
    return t ? String(createStringCopy(t, -1, -1, utf16())) : String(vexa::get<CNullWCharString>());
}
String String::fromWCharText(const char16_t* t, int32_t count) {
    if (!t) return String(vexa::get<CNullWCharString>());
    // The count is in char16_t units and the copy wants bytes: 5 units give 10 bytes, and -1 stays
    // -1 so the copy measures the text.
    return String(createStringCopy(t, count == -1 ? -1 : count * 2, -1, utf16()));
}
String String::fromUTF16Text(const void* d, int32_t byteLength) {
    return d ? String(createStringCopy(d, byteLength, -1, utf16())) : String(vexa::get<CNullUTF16String>());
}
String String::fromUTF8Text(const void* d, int32_t byteLength) {
    return d ? String(createStringCopy(d, byteLength, -1, utf8())) : String(vexa::get<CNullUTF8String>());
}
String String::fromUTF32Text(const uint32_t* t) {
    return t ? String(createStringCopy(t, -1, -1, utf32())) : String(vexa::get<CNullUTF32String>());
}
String String::fromUTF32Text(const uint32_t* t, int32_t count) {
    if (!t) return String(vexa::get<CNullUTF32String>());
    // Four bytes per unit: a count of 3 gives 12 bytes with 3 characters.
    return String(createStringCopy(t, count == -1 ? -1 : count * 4, count, utf32()));
}
// Decodes into a terminated wide string, then copies it through fromWCharText with no length. That
// copy stops at the first zero unit and always yields a wide-char string. The UTF-8 variant below
// works the same way.
String String::fromUTF16Bytes(const void* d, int32_t byteLength) {
    if (!d) return String(vexa::get<CNullWCharString>());
    String wide = toWCharStringTerminated(fromUTF16Text(d, byteLength));
    return fromWCharText(static_cast<const char16_t*>(wide->getData()));
}
String String::fromUTF8Bytes(const void* d, int32_t byteLength) {
    if (!d) return String(vexa::get<CNullWCharString>());
    String wide = toWCharStringTerminated(fromUTF8Text(d, byteLength));
    return fromWCharText(static_cast<const char16_t*>(wide->getData()));
}
// The buffer's length is measured here with strlen; the wide variant below measures units and
// doubles them into bytes.
String String::adoptCPBuffer(char* buffer) {
    return make<CCPString>(buffer, int32_t(std::strlen(buffer)), -1, CString::adopt);
}
String String::adoptWCharBuffer(char16_t* buffer) {
    return make<CWCharString>(buffer, wideUnits(buffer) * 2, -1, CString::adopt);
}
String String::adoptUTF8Buffer(char* buffer, int32_t byteLength) {
    return make<CUTF8String>(buffer, byteLength, -1, CString::adopt);
}
// count must be the real number of units: it gives both the byte length (count * 2) and the
// character count.
String String::refWCharText(const char16_t* t, int32_t count) {
    return make<CWCharString>(t, count * 2, count, CString::reference);
}

String String::terminatedCopy() const {
    return String(text->terminatedCopy());
}

String String::operator+(const String& other) const {
    return String(text->append(*other));
}
String String::operator+(const char* latin1) const {
    return String(text->append(latin1));
}
String String::concat(const char16_t* wide) const {
    return String(text->append(wide));
}
// Each += builds a new object through the + above and reassigns the handle, so the previous text
// object is not changed.
String& String::operator+=(const String& other) {
    return *this = *this + other;
}
String& String::operator+=(const char* latin1) {
    return *this = *this + latin1;
}
String& String::operator+=(const char16_t* wide) {
    return *this = concat(wide);
}

String operator+(const String& t, const char16_t* wide) {
    return t.concat(wide);
}
// Text in front of a String goes through prepend on the right-hand operand.
String operator+(const char* latin1, const String& t) {
    return String(t->prepend(latin1));
}
String operator+(const char16_t* wide, const String& t) {
    return String(t->prepend(wide));
}

String String::replaceAll(const char16_t* from, const char16_t* to) const {
    return String(text->replaceAll(from, to));
}
String String::replaceAll(const char* from, const char* to) const {
    return String(text->replaceAll(from, to));
}
// Unlike its name, this replaces every occurrence, through replaceAll on the two underlying
// objects.
String String::replace(const String& from, const String& to) const {
    return String(text->replaceAll(*from, *to));
}
String String::toLowerCase() const {
    return String(text->toLowerCase());
}
String String::toUpperCase() const {
    return String(text->toUpperCase());
}

String String::fromUTF8(std::string_view utf8) {
    return fromUTF8Text(utf8.data(), int32_t(utf8.size()));
}
String String::fromU16(std::u16string_view wide) {
    return fromWCharText(wide.data(), int32_t(wide.size()));
}

// Copies exactly getByteLength bytes, so the converted string needs no terminator.
std::string String::toUTF8() const {
    String utf8 = toUTF8String(*this);
    return std::string(static_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

std::u16string String::toU16() const {
    String wide = toWCharString(*this);
    // The byte length is halved into units: 6 bytes give 3 char16_t.
    return std::u16string(static_cast<const char16_t*>(wide->getData()), size_t(wide->getByteLength() / 2));
}

// The same object is equal at once. Differing lengths are unequal without a full compare.
// Otherwise the whole text is compared from 0 with -1.
bool operator==(const String& a, const String& b) {
    return a.get() == b.get() || (a->length() == b->length() && a->compare(*b, 0, -1) == 0);
}
bool operator<(const String& a, const String& b) {
    return a->compare(*b, 0, -1) < 0;
}
std::ostream& operator<<(std::ostream& out, const String& t) {
    return out << t.toUTF8();
}

// ---- conversions -----------------------------------------------------------

namespace {

// A source already in the target encoding comes back as the same object. It is copied only when a
// terminated result is asked for and the source is not NUL-terminated. A null source gives the
// target's null singleton, and anything else is built anew from the source's IString.
template <class Class, class Null, class Encoding>
String convert(const String& source, bool terminated) {
    if (source->isType(Encoding::typeCode)) {
        if (terminated && !source->isNullTerminated()) return source.terminatedCopy();
        return source;
    }
    if (source->isNull()) return String(get<Null>());
    return make<Class>(*source);
}

}  // namespace

String toCPString(const String& t) {
    return convert<CCPString, CNullCPString, CCPCharEncoding>(t, false);
}
String toCPStringTerminated(const String& t) {
    return convert<CCPString, CNullCPString, CCPCharEncoding>(t, true);
}
String toLatin1String(const String& t) {
    return convert<CLatin1String, CNullLatin1String, CLatin1CharEncoding>(t, false);
}
String toLatin1StringTerminated(const String& t) {
    return convert<CLatin1String, CNullLatin1String, CLatin1CharEncoding>(t, true);
}
String toUTF8String(const String& t) {
    return convert<CUTF8String, CNullUTF8String, CUTF8CharEncoding>(t, false);
}
String toUTF8StringTerminated(const String& t) {
    return convert<CUTF8String, CNullUTF8String, CUTF8CharEncoding>(t, true);
}
String toUTF16String(const String& t) {
    return convert<CUTF16String, CNullUTF16String, CUTF16CharEncoding>(t, false);
}
String toUTF32String(const String& t) {
    return convert<CUTF32String, CNullUTF32String, CUTF32CharEncoding>(t, false);
}
// The wide-char conversions test against the UTF-16 type code, so a CUTF16String already passes
// and comes back unchanged.
String toWCharString(const String& t) {
    return convert<CWCharString, CNullWCharString, CUTF16CharEncoding>(t, false);
}
String toWCharStringTerminated(const String& t) {
    return convert<CWCharString, CNullWCharString, CUTF16CharEncoding>(t, true);
}

// ---- the string classes ---------------------------------------------------

namespace {
// Each accessor returns the raw pointer held by the P that vexa::get gives for its encoding class.
ICharEncoding* cp() {
    return vexa::get<CCPCharEncoding>().get();
}
ICharEncoding* latin1() {
    return vexa::get<CLatin1CharEncoding>().get();
}
ICharEncoding* utf8() {
    return vexa::get<CUTF8CharEncoding>().get();
}
ICharEncoding* utf16() {
    return vexa::get<CUTF16CharEncoding>().get();
}
ICharEncoding* utf32() {
    return vexa::get<CUTF32CharEncoding>().get();
}
}  // namespace

// Every text constructor marks its text NUL-terminated exactly when it had to
// measure it.
CCPString::CCPString(const char* t, int32_t byteLength, int32_t charCount, StorageMode mode) {
    // charCount is passed through as given, and -1 leaves it for init to work out.
    init(t, byteLength, charCount, byteLength == -1, cp(), mode);
}
CCPString::CCPString(const IString& source) : CString(source, cp()) {}

CLatin1String::CLatin1String(const char* t, int32_t byteLength, StorageMode mode) {
    // Latin-1 stores one byte per character, so the byte length doubles as the character count.
    init(t, byteLength, byteLength, byteLength == -1, latin1(), mode);
}
CLatin1String::CLatin1String(const IString& source) : CString(source, latin1()) {}

CUTF8String::CUTF8String(const void* t, int32_t byteLength, int32_t charCount, StorageMode mode) {
    init(t, byteLength, charCount, byteLength == -1, utf8(), mode);
}
CUTF8String::CUTF8String(const IString& source) : CString(source, utf8()) {}

CUTF16String::CUTF16String(const void* t, int32_t byteLength, int32_t charCount, StorageMode mode) {
    init(t, byteLength, charCount, byteLength == -1, utf16(), mode);
}
CUTF16String::CUTF16String(const IString& source) : CString(source, utf16()) {}

CWCharString::CWCharString(const char16_t* t, int32_t byteLength, int32_t charCount, StorageMode mode) {
    init(t, byteLength, charCount, byteLength == -1, utf16(), mode);
}
CWCharString::CWCharString(const IString& source) : CString(source, utf16()) {}

CUTF32String::CUTF32String(const uint32_t* t, int32_t count, StorageMode mode) {
    // A count of -1 stays -1 and marks the text as terminated; any other count becomes 4 bytes per
    // unit.
    init(t, count == -1 ? -1 : count * 4, count, count == -1, utf32(), mode);
}
CUTF32String::CUTF32String(const IString& source) : CString(source, utf32()) {}

}  // namespace vexa
