// Arbitrary bytes as base64 text: whatever decodes must encode to a text
// that decodes to the same bytes; arbitrary bytes encoded must decode back.
// Text outside the alphabet raises CParseError; nothing else may happen.
#include <cstring>

#include "framework/core/ByteCodecs.h"
#include "framework/core/Exception.h"
#include "framework/services/MemoryBlock.h"
#include "testsupport/FuzzTarget.h"

namespace {

using namespace vexa;

void roundTrip(const uint8_t* bytes, int32_t count) {
    std::string text = base64Encode(bytes, count).toUTF8();
    P<IMemoryBlock> back = base64Decode(text.data(), int32_t(text.size()));
    if (!back || back->getSize() != count || (count > 0 && std::memcmp(back->getData(), bytes, size_t(count)) != 0))
        __builtin_trap();
}

}  // namespace

PLV_FUZZ_TARGET(Base64) {
    roundTrip(data, int32_t(size));
    P<IMemoryBlock> decoded;
    try {
        decoded = base64Decode(reinterpret_cast<const char*>(data), int32_t(size));
    } catch (const CException&) {
        return;
    }
    if (decoded) roundTrip(decoded->getData(), decoded->getSize());
}
