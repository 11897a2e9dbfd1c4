/*
 * Makes random version-4 GUIDs from the kernel's random bytes, reads them from text and writes
 * them as upper-case hexadecimal in braces. Two GUIDs are equal when their four fields are equal.
 * CGUID::parse turns a failed read into null, while the factory's createGUIDFromString lets the
 * raised CException through.
 */
#include "framework/win32/GUID.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "framework/core/Exception.h"

namespace vexa {

P<IGUIDFactory>& Creator<IGUIDFactory>::create(P<IGUIDFactory>& out) {
    return createObjectAs<win32::CGUIDFactory>(out);
}

namespace win32 {

namespace {

[[noreturn]] void throwCreateError() {
    throw CException(String("Error create GUID"), String("OS Error"));
}

// Loops over short reads and retries after EINTR; end of file or an error gives false.
bool readAll(int fd, unsigned char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::read(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// The kernel's random source: a GUID must not repeat across processes and
// machines, which a seeded generator cannot promise.
bool fillRandom(unsigned char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::getrandom(data, size, 0);
        if (n < 0 && errno == EINTR) continue;
        // ENOSYS means the kernel has no getrandom call; /dev/urandom then supplies the bytes
        // still missing.
        if (n < 0 && errno == ENOSYS) {
            int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
            if (fd < 0) return false;
            bool ok = readAll(fd, data, size);
            ::close(fd);
            return ok;
        }
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Exactly 8-4-4-4-12 hexadecimal digits separated by "-".
bool parseRecord(std::u16string_view text, GUID& record) {
    // 32 hexadecimal digits and 4 dashes make 36 characters.
    if (text.size() != 36) return false;
    unsigned char bytes[16];
    size_t count = 0;
    for (size_t i = 0; i < text.size();) {
        // The dashes sit at positions 8, 13, 18 and 23; each pair of digits in between makes one
        // byte.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i++] != u'-') return false;
            continue;
        }
        int high = hexValue(text[i]);
        int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes[count++] = static_cast<unsigned char>(high << 4 | low);
        i += 2;
    }
    // The first three fields are read big-endian, as written in the text: "01234567-…" gives Data1
    // 0x01234567, and Data4 is copied in text order.
    record.Data1 = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    record.Data2 = uint16_t(bytes[4] << 8 | bytes[5]);
    record.Data3 = uint16_t(bytes[6] << 8 | bytes[7]);
    std::memcpy(record.Data4, bytes + 8, 8);
    return true;
}

}  // namespace

CGUID::CGUID() {
    unsigned char bytes[16];
    if (!fillRandom(bytes, sizeof bytes)) throwCreateError();
    // The raw random bytes fill the whole record before the version and variant bits are forced.
    std::memcpy(&record, bytes, sizeof record);
    // Version 4 (random) in the top bits of Data3, the RFC 4122 variant in Data4[0].
    record.Data3 = uint16_t((record.Data3 & 0x0FFF) | 0x4000);
    // Keeps the low six bits and sets the top two to binary 10: 0xFF becomes 0xBF, and Data3
    // 0xABCD becomes 0x4BCD above.
    record.Data4[0] = static_cast<unsigned char>((record.Data4[0] & 0x3F) | 0x80);
}

CGUID::CGUID(const GUID& record) : record(record) {}

CGUID::CGUID(const String& text) {
    std::u16string copy = text.toU16();
    std::u16string_view rest(copy);
    // Each brace is dropped on its own, so "{x" and "x}" pass too.
    if (!rest.empty() && rest.front() == u'{') rest.remove_prefix(1);
    if (!rest.empty() && rest.back() == u'}') rest.remove_suffix(1);
    if (!parseRecord(rest, record)) throwCreateError();
}

String CGUID::toString() {
    static const char digits[] = "0123456789ABCDEF";
    // Two braces, 32 digits and 4 dashes fill exactly 38 characters.
    char16_t text[38];
    size_t at = 0;
    auto put = [&](uint32_t value, int hexDigits) {
        for (int shift = (hexDigits - 1) * 4; shift >= 0; shift -= 4)
            text[at++] = char16_t(digits[(value >> shift) & 0xF]);
    };
    text[at++] = u'{';
    put(record.Data1, 8);
    text[at++] = u'-';
    put(record.Data2, 4);
    text[at++] = u'-';
    put(record.Data3, 4);
    text[at++] = u'-';
    put(record.Data4[0], 2);
    put(record.Data4[1], 2);
    text[at++] = u'-';
    for (int i = 2; i < 8; ++i) put(record.Data4[i], 2);
    text[at++] = u'}';
    return String::fromWCharText(text, int32_t(at));
}

String& CGUID::toString(String& out) {
    out = toString();
    return out;
}

bool CGUID::equals(IGUID* other) {
    // Only the four fields of the record are compared.
    IWin32GUID* windowsView = interfaceCastOrThrow<IWin32GUID>(other);
    if (!windowsView) return false;
    GUID theirs = windowsView->getGUID();
    return record.Data1 == theirs.Data1 && record.Data2 == theirs.Data2 && record.Data3 == theirs.Data3 &&
           std::memcmp(record.Data4, theirs.Data4, sizeof record.Data4) == 0;
}

P<IGUID>& CGUID::parse(P<IGUID>& out, const String& text) {
    try {
        // A malformed text raises in the constructor; here it is caught and yields null.
        createObjectAs<CGUID>(out, text);
    } catch (const CException&) {
        out = nullptr;
    }
    return out;
}

P<IGUID>& CGUIDFactory::createGUID(P<IGUID>& out) {
    return createObjectAs<CGUID>(out);
}

P<IGUID>& CGUIDFactory::createGUIDFromString(P<IGUID>& out, const String& text) {
    // Unlike parse, a malformed text raises CException to the caller.
    return createObjectAs<CGUID>(out, text);
}

}  // namespace win32
}  // namespace vexa
