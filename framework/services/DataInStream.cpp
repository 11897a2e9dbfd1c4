/*
 * Turns raw input-stream bytes into numbers, strings, objects and URIs, in the same layouts
 * CDataOutStream writes. Every typed read ends up in readExact on the wrapped stream, and
 * multi-byte values are put together by fromLittleEndian. Counted strings go through readCounted,
 * which grows its buffer only as bytes actually arrive. Marker and seek calls are passed on only
 * when the wrapped stream supports them, and queryInterface keeps the casts in step with that.
 */
#include "framework/services/DataInStream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>

#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/services/MemoryBlock.h"
#include "framework/services/URI.h"

namespace vexa {

namespace {

// Written by the output stream after each serialised object and checked by readObject after
// deserialising. Both files must keep the same value.
constexpr int32_t objectGuard = 123456;

// The first step of a counted read; a claimed length is trusted this far and
// then only in proportion to what has arrived.
constexpr size_t trustedBytes = 64 * 1024;

// The longest text a string can hold, in bytes.
constexpr uint64_t longestText = uint64_t(std::numeric_limits<int32_t>::max()) - 8;

// Byte i is shifted by 8*i, so bytes {0x34, 0x12} give 0x1234 whatever the host byte order is.
template <class T>
T fromLittleEndian(const uint8_t* bytes) {
    using U = std::make_unsigned_t<T>;
    U value = 0;
    for (size_t i = 0; i < sizeof(T); ++i) value = U(value | (U(bytes[i]) << (8 * i)));
    return T(value);
}

// Reads `byteCount` bytes into a buffer that grows with the bytes that really
// arrive (each step at most doubles it), so the copying stays linear and a
// damaged length costs at most twice the data that is there. The buffer keeps
// `spare` bytes after the data.
std::unique_ptr<uint8_t[]> readCounted(IInStream& source, size_t byteCount, size_t spare) {
    // Trace for byteCount 200000: read 65536 bytes, grow to 131072 and read 65536 more, grow to
    // 200000 and read 68928, then return. A byteCount of 0 returns at once with only `spare` bytes
    // allocated.
    size_t capacity = std::min(byteCount, trustedBytes);
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[capacity + spare]);
    size_t got = 0;
    for (;;) {
        // The buffer grows only after this read has delivered its bytes. With a huge claimed
        // length on a short stream, readExact fails here while the buffer is still small.
        if (capacity > got) source.readExact(bytes.get() + got, int32_t(capacity - got));
        got = capacity;
        if (got == byteCount) return bytes;
        // Doubling keeps the total copying linear in the length. The min stops the last step at
        // exactly byteCount.
        capacity = std::min(byteCount, capacity * 2);
        std::unique_ptr<uint8_t[]> grown(new uint8_t[capacity + spare]);
        std::memcpy(grown.get(), bytes.get(), got);
        bytes = std::move(grown);
    }
}

[[noreturn]] void throwTooLong() {
    throw CStreamError(String("The data holds a text longer than a string can be."));
}

}  // namespace

// The two casts are null when the source lacks that ability, and every marker and seek method
// below checks them. A null source is rejected.
CDataInStream::CDataInStream(IInStream* stream)
    : source(stream),
      seekable(interfaceCast<ISeekableInStream>(stream)),
      resetable(interfaceCast<IResetableInStream>(stream)) {
    if (!source) throw CInvalidArgError(String("source"), String("CDataInStream::CDataInStream"));
}

// Refusing these interface types makes a cast to a seekable or resettable data stream fail for a
// source that cannot do it.
bool CDataInStream::queryInterface(const std::type_info& wanted, IBase*& delegate, PartEntry*& parts) {
    if (!seekable && (wanted == typeid(ISeekableInStream) || wanted == typeid(ISeekableDataInStream))) return false;
    if (!resetable && (wanted == typeid(IResetableInStream) || wanted == typeid(IResetableDataInStream))) return false;
    return CObject::queryInterface(wanted, delegate, parts);
}

P<IStreamMarker> CDataInStream::createMarker() {
    if (!resetable) throw CMethodNotImplementedError(String(null), this);
    return resetable->createMarker();
}

void CDataInStream::reset(IStreamMarker* marker) {
    if (!resetable) throw CMethodNotImplementedError(String(null), this);
    resetable->reset(marker);
}

void CDataInStream::seek(int64_t position) {
    if (!seekable) throw CMethodNotImplementedError(String(null), this);
    seekable->seek(position);
}

void CDataInStream::seekFromEnd(int64_t offset) {
    if (!seekable) throw CMethodNotImplementedError(String(null), this);
    seekable->seekFromEnd(offset);
}

void CDataInStream::seekRelative(int64_t offset) {
    if (!seekable) throw CMethodNotImplementedError(String(null), this);
    seekable->seekRelative(offset);
}

// Each typed read takes exactly sizeof(Type) bytes and decodes them least significant first.
#define VEXA_READ_LITTLE_ENDIAN(Type)       \
    uint8_t bytes[sizeof(Type)];            \
    source->readExact(bytes, sizeof(Type)); \
    return fromLittleEndian<Type>(bytes)

int8_t CDataInStream::readInt8() {
    VEXA_READ_LITTLE_ENDIAN(int8_t);
}
int16_t CDataInStream::readInt16() {
    VEXA_READ_LITTLE_ENDIAN(int16_t);
}
int32_t CDataInStream::readInt32() {
    VEXA_READ_LITTLE_ENDIAN(int32_t);
}
int64_t CDataInStream::readInt64() {
    VEXA_READ_LITTLE_ENDIAN(int64_t);
}
uint8_t CDataInStream::readUInt8() {
    VEXA_READ_LITTLE_ENDIAN(uint8_t);
}
uint16_t CDataInStream::readUInt16() {
    VEXA_READ_LITTLE_ENDIAN(uint16_t);
}
uint32_t CDataInStream::readUInt32() {
    VEXA_READ_LITTLE_ENDIAN(uint32_t);
}
uint64_t CDataInStream::readUInt64() {
    VEXA_READ_LITTLE_ENDIAN(uint64_t);
}

#undef VEXA_READ_LITTLE_ENDIAN

// The 64-bit pattern is reinterpreted unchanged, so any value, NaN included, comes back bit for
// bit.
double CDataInStream::readDouble() {
    return std::bit_cast<double>(readUInt64());
}

float CDataInStream::readFloat() {
    return std::bit_cast<float>(readUInt32());
}

bool CDataInStream::readBool() {
    return readUInt8() != 0;
}

// Lengths up to longestText can be cast to int32_t below without overflow. One spare byte holds
// the terminating 0, and the String adopts the released buffer. For length 0 the buffer is that
// single 0 byte.
String CDataInStream::readUTF8(uint32_t byteCount) {
    if (byteCount > longestText) throwTooLong();
    std::unique_ptr<uint8_t[]> text = readCounted(*source, byteCount, 1);
    text[byteCount] = 0;
    return String::adoptUTF8Buffer(reinterpret_cast<char*>(text.release()), int32_t(byteCount));
}

String CDataInStream::readString() {
    return readUTF8(readUInt());
}

// Uses read rather than readExact, so a stream that ends before four bytes gives an empty string.
// Any bytes read on the way are not put back.
String CDataInStream::readStringOrEmpty() {
    uint8_t length[4];
    if (source->read(length, 4) != 4) return String();
    return readUTF8(fromLittleEndian<uint32_t>(length));
}

// The count is in UTF-16 units of two bytes each, low byte first. For 3 units, 6 bytes are read,
// and bytes 0x41 0x00 give u'A'.
String CDataInStream::readWString() {
    uint32_t units = readUInt32();
    if (uint64_t(units) * 2 > longestText) throwTooLong();
    size_t byteCount = size_t(units) * 2;
    std::unique_ptr<uint8_t[]> bytes = readCounted(*source, byteCount, 0);
    std::u16string text(units, u'\0');
    for (size_t i = 0; i < units; ++i) text[i] = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return String::fromWCharText(text.data(), int32_t(units));
}

// The leading flag is true for a null object, matching writeObject. Because the flag is read
// first, a null `object` is only an error when data is actually stored. A mismatched guard means
// serialize and deserialize consumed different amounts.
P<ISerializable> CDataInStream::readObject(ISerializable* object) {
    if (readBool()) return nullptr;
    if (!object) throw CInvalidArgError(String("object"), String("CDataInStream::readObject"), this);
    object->deserialize(*this);
    if (readInt() != objectGuard)
        throw CException(String("Error in object serialization.. write/read differ?"), String());
    return object;
}

// Same null flag as objects, followed by the URI text as a string.
P<IURI> CDataInStream::readURI() {
    if (readBool()) return nullptr;
    return createURIFromString(readString());
}

// The constructor throws for a null source, so a stream is only handed back over a real source.
P<IDataInStream> createDataInStream(IInStream* source) {
    P<IDataInStream> stream;
    return createObjectAs<CDataInStream>(stream, source);
}

}  // namespace vexa
