// Helpers for the tests of chunked data: a chunk-file byte store in memory
// (which, unlike a file opened through the stream manager, can change its
// length), and payloads written by a function.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "framework/core/URIErrors.h"
#include "framework/services/ChunkFileStream.h"
#include "framework/services/MemoryBlock.h"
#include "framework/services/URI.h"

namespace vexa::test {

class CMemoryChunkStream : public chf::CBaseStream {
public:
    explicit CMemoryChunkStream(std::string bytes = std::string()) : bytes(std::move(bytes)) {}

    std::string bytes;
    int64_t at = 0;

    int64_t getPosition() override { return at; }
    int64_t getSize() override { return int64_t(bytes.size()); }
    void seek(int64_t position) override { at = position; }
    void write(const void* data, int32_t count) override {
        if (at + count > int64_t(bytes.size())) bytes.resize(size_t(at + count));
        std::memcpy(bytes.data() + at, data, size_t(count));
        at += count;
    }
    void read(void* buffer, int32_t count) override {
        if (count < 0 || at < 0 || at + count > int64_t(bytes.size())) throw CEndOfStreamError();
        std::memcpy(buffer, bytes.data() + at, size_t(count));
        at += count;
    }
    void setLength(int64_t length) override { bytes.resize(size_t(length)); }
};

// A payload that a function writes.
class CWrittenPayload : public CObject, public virtual ISerializable {
public:
    explicit CWrittenPayload(std::function<void(IDataOutStream&)> writer) : writer(std::move(writer)) {}
    void serialize(IDataOutStream& out) override { writer(out); }
    bool deserialize(IDataInStream&) override { return false; }

private:
    std::function<void(IDataOutStream&)> writer;
};

inline P<ISerializable> payload(std::function<void(IDataOutStream&)> writer) {
    return makeObject<CWrittenPayload>(std::move(writer));
}

inline P<ISerializable> bytesPayload(const std::string& bytes) {
    return payload([bytes](IDataOutStream& out) { out.write(bytes.data(), int32_t(bytes.size())); });
}

inline std::string le32(uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += char(value >> (8 * i));
    return bytes;
}

inline std::string le64(uint64_t value) {
    return le32(uint32_t(value)) + le32(uint32_t(value >> 32));
}

// The 12-byte header of a chunk with 64-bit sizes.
inline std::string chunkHeader(const char* id, uint64_t size) {
    return std::string(id, 4) + le64(size);
}

inline std::string chunk(const char* id, const std::string& payload) {
    return chunkHeader(id, payload.size()) + payload;
}

// A chunk file: type, length of the chunk area, the area.
inline std::string chunkFile(const std::string& area, const char* type = "URESFILE") {
    return std::string(type, 8) + le64(area.size()) + area;
}

}  // namespace vexa::test
