/*
 * Writes typed values as bytes into a wrapped output stream, in the layouts CDataInStream reads
 * back. Every number goes through writeLittleEndian, which splits it least significant byte first
 * and writes all its bytes in one call. Strings are a 32-bit count followed by their bytes, while
 * objects and URIs are a null flag followed by the value. Marker and seek calls are forwarded only
 * when the wrapped stream supports them.
 */
#include "framework/services/DataOutStream.h"

#include <bit>

#include "framework/core/Errors.h"
#include "framework/services/MemoryBlock.h"
#include "framework/services/URI.h"

namespace vexa {

namespace {

// Must equal the value the input stream checks after each object.
constexpr int32_t objectGuard = 123456;

// Works on the unsigned pattern, so int16_t -2 becomes 0xFFFE and is stored as bytes FE FF.
template <class T>
void toLittleEndian(T value, uint8_t* bytes) {
    using U = std::make_unsigned_t<T>;
    U bits = U(value);
    for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = uint8_t(bits >> (8 * i));
}

// One write per value, of exactly sizeof(T) bytes.
template <class T>
void writeLittleEndian(IOutStream& target, T value) {
    uint8_t bytes[sizeof(T)];
    toLittleEndian(value, bytes);
    target.write(bytes, int32_t(sizeof(T)));
}

}  // namespace

// Each cast is null when the target lacks that ability, and the forwarding methods check it before
// use.
CDataOutStream::CDataOutStream(IOutStream* stream)
    : target(stream),
      seekable(interfaceCast<ISeekableOutStream>(stream)),
      resetable(interfaceCast<IResetableOutStream>(stream)) {
    if (!target) throw CInvalidArgError(String("target"), String("CDataOutStream::CDataOutStream"));
}

// A failed cast here is how callers learn the wrapped stream cannot seek or reset.
bool CDataOutStream::queryInterface(const std::type_info& wanted, IBase*& delegate, PartEntry*& parts) {
    if (!seekable && (wanted == typeid(ISeekableOutStream) || wanted == typeid(ISeekableDataOutStream))) return false;
    if (!resetable && (wanted == typeid(IResetableOutStream) || wanted == typeid(IResetableDataOutStream)))
        return false;
    return CObject::queryInterface(wanted, delegate, parts);
}

P<IStreamMarker> CDataOutStream::createMarker() {
    if (!resetable) throw CMethodNotImplementedError(String(null), this);
    return resetable->createMarker();
}

void CDataOutStream::reset(IStreamMarker* marker) {
    if (!resetable) throw CMethodNotImplementedError(String(null), this);
    resetable->reset(marker);
}

void CDataOutStream::seek(int64_t position) {
    if (!seekable) throw CMethodNotImplementedError(String(null), this);
    seekable->seek(position);
}

void CDataOutStream::seekFromEnd(int64_t offset) {
    if (!seekable) throw CMethodNotImplementedError(String(null), this);
    seekable->seekFromEnd(offset);
}

void CDataOutStream::seekRelative(int64_t offset) {
    if (!seekable) throw CMethodNotImplementedError(String(null), this);
    seekable->seekRelative(offset);
}

// Single-byte values still go through the little-endian path, which writes one byte unchanged.
void CDataOutStream::writeInt8(int8_t value) {
    writeLittleEndian(*target, value);
}
void CDataOutStream::writeInt16(int16_t value) {
    writeLittleEndian(*target, value);
}
void CDataOutStream::writeInt32(int32_t value) {
    writeLittleEndian(*target, value);
}
void CDataOutStream::writeInt64(int64_t value) {
    writeLittleEndian(*target, value);
}
void CDataOutStream::writeUInt8(uint8_t value) {
    writeLittleEndian(*target, value);
}
void CDataOutStream::writeUInt16(uint16_t value) {
    writeLittleEndian(*target, value);
}
void CDataOutStream::writeUInt32(uint32_t value) {
    writeLittleEndian(*target, value);
}
void CDataOutStream::writeUInt64(uint64_t value) {
    writeLittleEndian(*target, value);
}

// The bit pattern is stored as is, so readFloat rebuilds the exact value.
void CDataOutStream::writeFloat(float value) {
    writeUInt32(std::bit_cast<uint32_t>(value));
}

void CDataOutStream::writeDouble(double value) {
    writeUInt64(std::bit_cast<uint64_t>(value));
}

// Always 0 or 1, although readBool accepts any non-zero byte as true.
void CDataOutStream::writeBool(bool value) {
    writeUInt8(value ? 1 : 0);
}

// The count is the UTF-8 byte length, not the character count: "é" writes 2 followed by two bytes.
// An empty text writes only the count.
void CDataOutStream::writeString(const String& text) {
    String utf8 = toUTF8String(text);
    int32_t length = utf8->getByteLength();
    writeUInt(uint32_t(length));
    if (length > 0) target->write(utf8->getData(), length);
}

// The byte length halved gives the number of UTF-16 units.
void CDataOutStream::writeWString(const String& text) {
    String wide = toWCharString(text);
    int32_t units = wide->getByteLength() / 2;
    writeUInt(uint32_t(units));
    if (units == 0) return;
    const auto* data = static_cast<const char16_t*>(wide->getData());
    // On a little-endian host the units are already in stream order. Otherwise each unit is
    // byte-swapped in a copy, so 0x0041 still goes out as 41 00.
    if constexpr (std::endian::native == std::endian::little) {
        target->write(data, units * 2);
    } else {
        std::u16string swapped(data, size_t(units));
        for (char16_t& unit : swapped) unit = char16_t((unit >> 8) | (unit << 8));
        target->write(swapped.data(), units * 2);
    }
}

// The flag is true for null, and then nothing else follows. The trailing guard lets readObject
// detect a serialize and deserialize that do not match.
void CDataOutStream::writeObject(ISerializable* object) {
    writeBool(object == nullptr);
    if (!object) return;
    object->serialize(*this);
    writeInt(objectGuard);
}

// A null URI writes only the flag.
void CDataOutStream::writeURI(IURI* uri) {
    writeBool(uri == nullptr);
    if (uri) writeString(uri->toASCIIString());
}

P<IDataOutStream> createDataOutStream(IOutStream* target) {
    P<IDataOutStream> stream;
    return createObjectAs<CDataOutStream>(stream, target);
}

}  // namespace vexa
