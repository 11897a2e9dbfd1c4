// Reads a TMX file straight into the document, without an XML tree: a file
// of many thousand units is read in one pass over its text. The text must be
// well-formed XML; what is not raises a parse error naming the file and line.
#pragma once

#include <cstdint>
#include <string>

#include "framework/services/Stream.h"

namespace plv::formats::tmx {

class CTmxFile;

// The file's bytes as UTF-8: after a byte-order mark in its encoding, without
// one in the encoding the XML declaration names (UTF-8 when it names none);
// bytes that are not UTF-8 in a file said to be UTF-8 are read as the code page.
std::string tmxTextOf(std::string bytes, vexa::IURI* uri);

// The UTF-8 bytes of a code point.
void appendUTF8(std::string& out, uint32_t c);

// Fills the empty document from the text; raises CParseError for text that is
// not well-formed.
void readTmxText(const std::string& text, CTmxFile& file, vexa::IURI* uri);

}  // namespace plv::formats::tmx
