// Typed binary reading and writing over byte streams: numbers least
// significant byte first, strings with a 32-bit length.
#pragma once

#include <cstdint>

#include "framework/core/String.h"
#include "framework/services/Stream.h"

namespace vexa {

class ISerializable;
class IURI;

// Reading side of the binary format. Values are consumed in the order they were written, with no
// type tags in the data.
class IDataInStream : public virtual IInStream {
public:
    virtual int8_t readInt8() = 0;
    virtual int16_t readInt16() = 0;
    virtual int32_t readInt32() = 0;
    virtual int64_t readInt64() = 0;
    virtual uint8_t readUInt8() = 0;
    virtual uint16_t readUInt16() = 0;
    virtual uint32_t readUInt32() = 0;
    virtual uint64_t readUInt64() = 0;
    virtual double readDouble() = 0;
    virtual float readFloat() = 0;
    virtual bool readBool() = 0;
    // In CDataInStream these are the 32-bit reads under another name.
    virtual int32_t readInt() = 0;
    virtual uint32_t readUInt() = 0;
    virtual String readString() = 0;
    virtual String readWString() = 0;
    // A missing length gives the empty string instead of an error.
    virtual String readStringOrEmpty() = 0;
    // Null when the stored object was null; otherwise `object`, filled.
    virtual P<ISerializable> readObject(ISerializable* object) = 0;
    virtual P<IURI> readURI() = 0;
};

// Adds markers for returning to an earlier position while reading typed data.
class IResetableDataInStream : public virtual IDataInStream, public virtual IResetableInStream {};

// Seeking implies resetting here, so a seekable data stream can also take markers.
class ISeekableDataInStream : public virtual IResetableDataInStream {
public:
    virtual void seek(int64_t position) = 0;
    virtual void seekFromEnd(int64_t offset) = 0;
    virtual void seekRelative(int64_t offset) = 0;
};

// Writing side. Each method's layout must match the corresponding read in IDataInStream.
class IDataOutStream : public virtual IOutStream {
public:
    virtual void writeInt8(int8_t value) = 0;
    virtual void writeInt16(int16_t value) = 0;
    virtual void writeInt32(int32_t value) = 0;
    virtual void writeInt64(int64_t value) = 0;
    virtual void writeUInt8(uint8_t value) = 0;
    virtual void writeUInt16(uint16_t value) = 0;
    virtual void writeUInt32(uint32_t value) = 0;
    virtual void writeUInt64(uint64_t value) = 0;
    virtual void writeInt(int32_t value) = 0;
    virtual void writeUInt(uint32_t value) = 0;
    virtual void writeString(const String& text) = 0;
    virtual void writeWString(const String& text) = 0;
    virtual void writeFloat(float value) = 0;
    virtual void writeDouble(double value) = 0;
    virtual void writeBool(bool value) = 0;
    virtual void writeObject(ISerializable* object) = 0;
    virtual void writeURI(IURI* uri) = 0;
};

// Adds markers to typed writing, which CChunkWriter needs to go back and fill in chunk sizes.
class IResetableDataOutStream : public virtual IResetableOutStream, public virtual IDataOutStream {};

// Random positioning on top of markers for typed output.
class ISeekableDataOutStream : public virtual IResetableDataOutStream {
public:
    virtual void seek(int64_t position) = 0;
    virtual void seekFromEnd(int64_t offset) = 0;
    virtual void seekRelative(int64_t offset) = 0;
};

}  // namespace vexa
