// The stream interfaces: every byte source and sink of the framework is reached
// through them; a wider ability is asked for with interfaceCast.
#pragma once

#include <cstdint>

#include "framework/core/Object.h"

namespace vexa {

class IURI;
class IMemoryBlock;
class IOutStream;

// Asked once before each block of a long copy; true stops it.
class IAbortCheck : public virtual IBase {
public:
    virtual bool shouldAbort() = 0;
};

class IStreamBase : public virtual IBase {
public:
    virtual int64_t position() = 0;
    virtual int64_t size() = 0;
    virtual bool isClosed() = 0;
    virtual void close() = 0;
    // Null when the stream has no address.
    virtual P<IURI> uri() = 0;
};

class IInStream : public virtual IStreamBase {
public:
    // Copies everything up to the end into the target; a null buffer takes a
    // temporary one of bufferSize bytes.
    virtual void copyTo(IOutStream* target, uint8_t* buffer, int32_t bufferSize, IAbortCheck* abort);
    // Exactly count bytes, else CEndOfStreamError (the bytes read stay consumed).
    virtual void readExact(void* buffer, int32_t count) = 0;
    // Up to count bytes; 0 when nothing can be read now; negative on a failure
    // of the source. Never throws at the end of the data.
    virtual int32_t read(void* buffer, int32_t count) = 0;
    virtual int32_t readSome(void* buffer, int32_t count) = 0;
    virtual void skipExact(int64_t count) = 0;
    virtual int64_t skip(int64_t count) = 0;
    virtual int64_t skipSome(int64_t count) = 0;
    virtual bool isEnd() = 0;
};

class IOutStream : public virtual IStreamBase {
public:
    // Copies everything the source still holds into this stream.
    virtual void writeFrom(IInStream* source, uint8_t* buffer, int32_t bufferSize, IAbortCheck* abort);
    // All count bytes, or an error.
    virtual void write(const void* data, int32_t count) = 0;
    virtual int32_t writeSome(const void* data, int32_t count) = 0;
    virtual void flush() = 0;
};

// Not an IOutStream: classes that are both implement the two side by side.
class IIOStream : public virtual IInStream {
public:
    virtual void write(const void* data, int32_t count) = 0;
    virtual int32_t writeSome(const void* data, int32_t count) = 0;
    virtual void flush() = 0;
};

class IStreamMarker : public virtual IBase {
public:
    // The holder gives the marker up before its last reference goes.
    virtual void discard() = 0;
};

class IResetableStream : public virtual IStreamBase {
public:
    virtual P<IStreamMarker> createMarker() = 0;
    virtual void reset(IStreamMarker* marker) = 0;
};
class IResetableInStream : public virtual IInStream {
public:
    virtual P<IStreamMarker> createMarker() = 0;
    virtual void reset(IStreamMarker* marker) = 0;
};
class IResetableOutStream : public virtual IOutStream {
public:
    virtual P<IStreamMarker> createMarker() = 0;
    virtual void reset(IStreamMarker* marker) = 0;
};
class IResetableIOStream : public virtual IIOStream {
public:
    virtual P<IStreamMarker> createMarker() = 0;
    virtual void reset(IStreamMarker* marker) = 0;
};

class ISeekableStream : public virtual IResetableStream {
public:
    virtual void seek(int64_t position) = 0;
    // Offset 0 or negative; 0 is the end.
    virtual void seekFromEnd(int64_t offset) = 0;
    virtual void seekRelative(int64_t offset) = 0;
};
class ISeekableInStream : public virtual IResetableInStream {
public:
    virtual void seek(int64_t position) = 0;
    virtual void seekFromEnd(int64_t offset) = 0;
    virtual void seekRelative(int64_t offset) = 0;
};
class ISeekableOutStream : public virtual IResetableOutStream {
public:
    virtual void seek(int64_t position) = 0;
    virtual void seekFromEnd(int64_t offset) = 0;
    virtual void seekRelative(int64_t offset) = 0;
};
class ISeekableIOStream : public virtual IResetableIOStream {
public:
    virtual void seek(int64_t position) = 0;
    virtual void seekFromEnd(int64_t offset) = 0;
    virtual void seekRelative(int64_t offset) = 0;
};

// Look-ahead over an input stream.
class IPeekableInStream : public virtual IBase {
public:
    virtual int32_t peek(void* buffer, int32_t count) = 0;
    virtual int64_t getPeekPosition() = 0;
    // Offset from the peek cursor of the first occurrence of the pattern within
    // the next lookAhead bytes, or -1; consumes nothing.
    virtual int64_t indexOf(IMemoryBlock* pattern, int64_t lookAhead, IAbortCheck* abort) = 0;
    virtual void resetPeek() = 0;
    virtual void discardBuffer() = 0;
};

}  // namespace vexa
