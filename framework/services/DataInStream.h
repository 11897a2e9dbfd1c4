// Typed reading over any input stream: numbers least significant byte first,
// strings with a 32-bit length, objects and URIs behind a presence byte.
#pragma once

#include <cstdint>

#include "framework/services/DataStream.h"
#include "framework/services/URI.h"

namespace vexa {

// Passes every stream operation on to the wrapped stream. It answers the casts
// to the resettable and seekable interfaces only when the wrapped stream can
// do that itself; otherwise marker and seek operations reached through a
// wider interface raise CMethodNotImplementedError.
class CDataInStream : public CObject,
                      public virtual ISeekableDataInStream,
                      public virtual ISeekableInStream,
                      public virtual ISeekableStream {
public:
    explicit CDataInStream(IInStream* source);

    bool queryInterface(const std::type_info& wanted, IBase*& delegate, PartEntry*& parts) override;

    int64_t position() override { return source->position(); }
    int64_t size() override { return source->size(); }
    bool isClosed() override { return source->isClosed(); }
    void close() override { source->close(); }
    P<IURI> uri() override { return source->uri(); }
    void readExact(void* buffer, int32_t count) override { source->readExact(buffer, count); }
    int32_t read(void* buffer, int32_t count) override { return source->read(buffer, count); }
    int32_t readSome(void* buffer, int32_t count) override { return source->readSome(buffer, count); }
    void skipExact(int64_t count) override { source->skipExact(count); }
    int64_t skip(int64_t count) override { return source->skip(count); }
    int64_t skipSome(int64_t count) override { return source->skipSome(count); }
    bool isEnd() override { return source->isEnd(); }

    P<IStreamMarker> createMarker() override;
    void reset(IStreamMarker* marker) override;
    void seek(int64_t position) override;
    void seekFromEnd(int64_t offset) override;
    void seekRelative(int64_t offset) override;

    int8_t readInt8() override;
    int16_t readInt16() override;
    int32_t readInt32() override;
    int64_t readInt64() override;
    uint8_t readUInt8() override;
    uint16_t readUInt16() override;
    uint32_t readUInt32() override;
    uint64_t readUInt64() override;
    double readDouble() override;
    float readFloat() override;
    // Any byte but 0 is true.
    bool readBool() override;
    int32_t readInt() override { return readInt32(); }
    uint32_t readUInt() override { return readUInt32(); }
    // The length read is believed only as far as the bytes really arrive: the
    // text is collected in bounded steps, so a damaged length ends in
    // CEndOfStreamError rather than in an allocation of what it claims.
    String readString() override;
    String readWString() override;
    String readStringOrEmpty() override;
    P<ISerializable> readObject(ISerializable* object) override;
    P<IURI> readURI() override;

private:
    String readUTF8(uint32_t byteCount);

    P<IInStream> source;
    ISeekableInStream* seekable;
    IResetableInStream* resetable;
};

P<IDataInStream> createDataInStream(IInStream* source);

}  // namespace vexa
