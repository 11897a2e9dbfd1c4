// Walks arbitrary bytes as a chunk file and as chunked data: every chunk,
// nested chunks to a few levels, every payload read to its end. Damaged data
// may raise the framework's errors; nothing else may happen.
#include <algorithm>
#include <string>

#include "framework/core/Exception.h"
#include "framework/services/ChunkReader.h"
#include "framework/services/MemoryStream.h"
#include "framework/services/tests/ChunkTestSupport.h"
#include "testsupport/FuzzTarget.h"

namespace {

using namespace vexa;

constexpr int maxDepth = 4;

void walk(chf::CChunkIterator& iterator, int depth) {
    while (iterator.next()) {
        P<chf::CChunkStream> payload;
        payload.attach(iterator.openChunkStream());
        std::string bytes(size_t(payload->getSize()), '\0');
        payload->read(bytes.data(), int32_t(bytes.size()));
        if (depth < maxDepth) {
            P<chf::CChunkIterator> nested;
            nested.attach(iterator.openChunkIterator());
            walk(*nested, depth + 1);
        }
    }
}

void walk(CChunkReader& reader, int depth) {
    std::string sink(512, '\0');
    for (const char* name : {"lang", "vers", "STMP", "SAMP", "data"}) {
        P<CChunkId> id = createChunkId(String(name));
        if (!reader.nextChunk(id.get())) continue;
        do {
            if (P<IDataInStream> payload = reader.getChunkStream())
                while (payload->read(sink.data(), int32_t(sink.size())) > 0) {
                }
            if (depth < maxDepth)
                if (P<CChunkReader> nested = reader.openSubReader()) {
                    walk(*nested, depth + 1);
                    nested->close();
                }
        } while (reader.findChunk(id.get()));
    }
}

}  // namespace

PLV_FUZZ_TARGET(ChunkFile) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        P<test::CMemoryChunkStream> stream;
        stream.attach(new test::CMemoryChunkStream(bytes));
        P<chf::CChunkFile> file;
        file.attach(chf::CChunkFile::create(stream.get()));
        walk(*file, 0);
    } catch (const CException&) {
    }
    try {
        P<CMemoryIOStream> stream = createMemoryIOStream(createMemoryBlock(int32_t(size), data).get());
        // From the start, and behind a file header, in both size widths.
        for (int64_t at : {int64_t(0), std::min<int64_t>(16, int64_t(size))})
            for (bool size32 : {false, true}) {
                try {
                    stream->seek(at);
                    walk(*createChunkReader(stream.get(), size32), 0);
                } catch (const CException&) {
                }
            }
    } catch (const CException&) {
    }
}
