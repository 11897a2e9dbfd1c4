// Typed writing over any output stream, in the layouts the data input stream reads.
#pragma once

#include <cstdint>

#include "framework/services/DataStream.h"
#include "framework/services/URI.h"

namespace vexa {

// Passes every stream operation on to the wrapped stream; answers the casts to
// the resettable and seekable interfaces only when the wrapped stream can.
class CDataOutStream : public CObject,
                       public virtual ISeekableDataOutStream,
                       public virtual ISeekableOutStream,
                       public virtual ISeekableStream {
public:
    explicit CDataOutStream(IOutStream* target);

    bool queryInterface(const std::type_info& wanted, IBase*& delegate, PartEntry*& parts) override;

    int64_t position() override { return target->position(); }
    int64_t size() override { return target->size(); }
    bool isClosed() override { return target->isClosed(); }
    void close() override { target->close(); }
    P<IURI> uri() override { return target->uri(); }
    void write(const void* data, int32_t count) override { target->write(data, count); }
    int32_t writeSome(const void* data, int32_t count) override { return target->writeSome(data, count); }
    void flush() override { target->flush(); }

    P<IStreamMarker> createMarker() override;
    void reset(IStreamMarker* marker) override;
    void seek(int64_t position) override;
    void seekFromEnd(int64_t offset) override;
    void seekRelative(int64_t offset) override;

    void writeInt8(int8_t value) override;
    void writeInt16(int16_t value) override;
    void writeInt32(int32_t value) override;
    void writeInt64(int64_t value) override;
    void writeUInt8(uint8_t value) override;
    void writeUInt16(uint16_t value) override;
    void writeUInt32(uint32_t value) override;
    void writeUInt64(uint64_t value) override;
    void writeInt(int32_t value) override { writeInt32(value); }
    void writeUInt(uint32_t value) override { writeUInt32(value); }
    // UTF-8 byte count, then the bytes.
    void writeString(const String& text) override;
    // UTF-16 unit count, then two bytes per unit.
    void writeWString(const String& text) override;
    void writeFloat(float value) override;
    void writeDouble(double value) override;
    void writeBool(bool value) override;
    void writeObject(ISerializable* object) override;
    // The URI's ASCII text form as a string.
    void writeURI(IURI* uri) override;

private:
    P<IOutStream> target;
    ISeekableOutStream* seekable;
    IResetableOutStream* resetable;
};

P<IDataOutStream> createDataOutStream(IOutStream* target);

}  // namespace vexa
