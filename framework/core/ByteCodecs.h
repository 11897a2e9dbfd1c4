// Byte data as text: hexadecimal digits and Base64.
#pragma once

#include <cstdint>

#include "framework/core/String.h"

namespace vexa {

class IMemoryManager;

class IMemoryBlock;

// Sets the block's size to offset + length / 2 and writes one byte per pair of
// digits from the offset on, high digit first; an odd last digit is ignored.
// Any other character raises CParseError and leaves the block as it was.
void parseHexData(const String& text, IMemoryBlock* block, int32_t offset);
// Two lower-case digits per byte, high digit first.
String hexEncode(const uint8_t* bytes, int32_t count);

// The standard alphabet with "=" padding and no line breaks.
String base64Encode(const uint8_t* bytes, int32_t count);
// Reads length / 4 groups of four characters (a rest beyond a multiple of four
// is ignored); "=" in the third or fourth place of a group ends its data. A
// character outside the alphabet raises CParseError. The block comes from
// `source` when one is given.
P<IMemoryBlock> base64Decode(const char* text, int32_t length, IMemoryManager* source = nullptr);

}  // namespace vexa
