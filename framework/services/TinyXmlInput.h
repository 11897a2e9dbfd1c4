// Preparing text for TinyXML, and the lock around its process-wide settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

namespace vexa::tinyxml {

// TinyXML parses, and the document copies, prints and frees its trees, by
// recursion; a file nested deeper than any real document would exhaust the
// stack on the way.
constexpr int32_t maxNestingDepth = 256;

std::string withCodePageFallback(const std::string& text);
void blankDocumentType(std::string& text);
int32_t lineOfExcessNesting(const char* text, size_t size, int32_t limit);

// TinyXML's white-space condensing is one switch for the whole process, and
// the XML documents and the XML value store want it set differently: whoever
// sets it and parses or prints holds this lock meanwhile.
std::mutex& settingsMutex();

}  // namespace vexa::tinyxml
