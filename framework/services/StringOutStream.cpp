/*
 * Collects written bytes in a growable memory block and decodes the bytes so far as code-page or
 * UTF-8 text.
 */
#include "framework/services/StringOutStream.h"

namespace vexa {

CStringOutStream::CStringOutStream(int32_t initialCapacity) {
    P<IMemoryBlock> block = createMemoryBlock(0);
    block->reserve(initialCapacity > 0 ? initialCapacity : 0xFFFF);
    stream = createMemoryIOStream(block.get());
}

void CStringOutStream::write(const void* data, int32_t count) {
    stream->write(data, count);
    // Only positive counts are added. size and both getters use this count, not the memory
    // stream's own size.
    if (count > 0) written += count;
}

int32_t CStringOutStream::writeSome(const void* data, int32_t count) {
    write(data, count);
    return count;
}

String CStringOutStream::getCPString() {
    // With nothing written, this form gives an empty text built from an empty buffer, while
    // getString gives a default String.
    if (written == 0) return String::fromCPText("", 0);
    return String::fromCPText(reinterpret_cast<const char*>(stream->getMemoryBlock()->getData()), written);
}

String CStringOutStream::getString() {
    if (written == 0) return String();
    return String::fromUTF8Text(stream->getMemoryBlock()->getData(), written);
}

P<CStringOutStream> createStringOutStream() {
    return makeObject<CStringOutStream>(0);
}

}  // namespace vexa
